// The menu and the two dialog templates, as data. Positions and sizes are in
// dialog units of the dialog font.
#include <cstring>

#include "resources/resources.h"

namespace {

constexpr std::uint32_t CHILD = WS_CHILD | WS_VISIBLE;

} // namespace

// Items in this order on purpose: the sound switch comes before the pass notice.
const MenuItemTemplate KvMenu[] = {
    {0, "ﾌｧｲﾙ(&F)", 0},
    {1, "最初から(&G)", 110},
    {1, "", 0},
    {1, "終了(&X)", 120},
    {0, "ｵﾌﾟｼｮﾝ(&O)", 0},
    {1, "ゲーム設定...", 130},
    {1, "効果音", 140},
    {1, "パス確認", 135},
    {1, "着手可能点表示", 160},
    {0, "情報(&I)", 0},
    {1, "Kolvaneについて", 150},
    {0, nullptr, 0},
};

namespace {

constexpr DialogControlTemplate SettingsControls[] = {
    {1, DLG_BUTTON, "OK", 108, 8, 40, 14, CHILD | BS_DEFPUSHBUTTON | WS_TABSTOP},
    {2, DLG_BUTTON, "ｷｬﾝｾﾙ", 108, 32, 40, 14, CHILD | BS_PUSHBUTTON | WS_TABSTOP},
    {501, DLG_BUTTON, "人間", 36, 12, 26, 10, CHILD | BS_AUTORADIOBUTTON | WS_GROUP},
    {502, DLG_BUTTON, "CPU", 74, 12, 23, 10, CHILD | BS_AUTORADIOBUTTON},
    {503, DLG_BUTTON, "人間", 36, 28, 26, 10, CHILD | BS_AUTORADIOBUTTON | WS_GROUP},
    {504, DLG_BUTTON, "CPU", 74, 28, 23, 10, CHILD | BS_AUTORADIOBUTTON},
    {-1, DLG_STATIC, "黒番", 6, 12, 16, 10, CHILD | SS_LEFT},
    {-1, DLG_STATIC, "白番", 6, 28, 16, 10, CHILD | SS_LEFT | WS_GROUP},
    {505, DLG_EDIT, "", 40, 46, 24, 13, CHILD | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {-1, DLG_STATIC, "地雷数", 6, 46, 24, 8, CHILD | SS_LEFT | WS_GROUP},
    {-1, DLG_STATIC, "(0～60)", 71, 46, 29, 8, CHILD | SS_LEFT | WS_GROUP},
    {506, DLG_COMBOBOX, "", 56, 65, 40, 90, CHILD | CBS_DROPDOWNLIST | WS_TABSTOP},
    {-1, DLG_STATIC, "CPU の強さ", 8, 65, 40, 12, CHILD | SS_LEFT | WS_GROUP},
};

constexpr DialogControlTemplate AboutControls[] = {
    {1, DLG_BUTTON, "OK", 57, 70, 50, 14, CHILD | BS_DEFPUSHBUTTON | WS_TABSTOP},
    {-1, DLG_STATIC, "IDI_KV", 2, 13, 18, 20, CHILD | SS_ICON},
    {-1, DLG_STATIC, "Kolvane for Windows 95", 25, 12, 115, 11, CHILD | SS_CENTER | WS_GROUP},
    {-1, DLG_STATIC, "地雷の潜むリバーシ", 4, 50, 156, 12, CHILD | SS_CENTER | WS_GROUP},
    {-1, DLG_STATIC, "Version 1.00", 48, 28, 68, 11, CHILD | SS_CENTER | WS_GROUP},
};

} // namespace

const DialogTemplate SettingsDialogTemplate = {
    "ゲーム設定",
    20, 20, 160, 85,
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    "ＭＳ ゴシック", 10,
    SettingsControls, static_cast<int>(sizeof SettingsControls / sizeof SettingsControls[0]),
};

const DialogTemplate AboutDialogTemplate = {
    "Kolvaneについて",
    80, 70, 164, 93,
    WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME | DS_SETFONT,
    "ＭＳ ゴシック", 10,
    AboutControls, static_cast<int>(sizeof AboutControls / sizeof AboutControls[0]),
};

const DialogTemplate* FindDialogResource(const char* name)
{
    if (!name) return nullptr;
    if (std::strcmp(name, "#500") == 0) return &SettingsDialogTemplate;
    if (std::strcmp(name, "ABOUTDLG") == 0) return &AboutDialogTemplate;
    return nullptr;
}
