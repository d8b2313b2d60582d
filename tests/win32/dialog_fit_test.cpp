// Every dialog and box of the game on the Win32 backend, in every language,
// shows each of its texts whole: at the templates' dialog coordinates, each
// control's text measured in the control's own font against the room the
// control gives it. A thread timer inspects each dialog or box as it comes up
// and closes it. Runs under Wine on a display of its own, in the prefix of the
// game's tests (its Japanese font).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/board.h"
#include "core/rules.h"
#include "platform/platform.h"
#include "resources/resources.h"
#include "shell/language.h"
#include "shell/menu.h"
#include "tests/support/platform_test_main.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <commctrl.h>

namespace {

struct Inspection {
    std::vector<std::string> titles;  // of the dialogs and boxes inspected, in order
    std::vector<std::string> cut;     // "text: needed > room"
    std::vector<std::string> buttons; // the texts of the boxes' buttons
};
Inspection inspection;
std::vector<HWND> inspected;

std::string Narrow(const std::wstring& text)
{
    if (text.empty()) return "";
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), n, nullptr, nullptr);
    out.resize(static_cast<std::size_t>(n - 1));
    return out;
}

std::wstring WindowText(HWND window)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

void Check(const std::wstring& text, long needed, long room)
{
    if (needed > room)
        inspection.cut.push_back(Narrow(text) + ": " + std::to_string(needed) + " > " + std::to_string(room));
}

BOOL CALLBACK MeasureControl(HWND control, LPARAM)
{
    if (!IsWindowVisible(control)) return TRUE;
    const std::wstring kind = ClassOf(control);
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    RECT client{};
    GetClientRect(control, &client);
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    const std::wstring text = WindowText(control);
    if (_wcsicmp(kind.c_str(), L"Button") == 0) {
        if ((style & BS_TYPEMASK) == BS_PUSHBUTTON || (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            inspection.buttons.push_back(Narrow(text));
        // The size the button needs for its text (and a radio button's mark).
        SIZE ideal{0, 0};
        if (SendMessageW(control, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal))) {
            Check(text, ideal.cx, client.right);
            Check(text + L" (height)", ideal.cy, client.bottom);
        } else {
            inspection.cut.push_back(Narrow(text) + ": no ideal size");
        }
    } else if (_wcsicmp(kind.c_str(), L"Static") == 0 && (style & SS_TYPEMASK) != SS_ICON &&
               !text.empty()) {
        // As the static draws itself: broken at words, and wider when a word is.
        RECT needed{0, 0, client.right, 0};
        UINT flags = DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS;
        if (style & SS_NOPREFIX) flags |= DT_NOPREFIX;
        DrawTextW(dc, text.c_str(), -1, &needed, flags);
        Check(text, needed.right, client.right);
        Check(text + L" (height)", needed.bottom, client.bottom);
    } else if (_wcsicmp(kind.c_str(), L"ComboBox") == 0) {
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        GetComboBoxInfo(control, &info);
        const LRESULT count = SendMessageW(control, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            std::wstring item(static_cast<std::size_t>(SendMessageW(control, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
            item.resize(static_cast<std::size_t>(
                SendMessageW(control, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()))));
            SIZE size{};
            GetTextExtentPoint32W(dc, item.c_str(), static_cast<int>(item.size()), &size);
            Check(item, size.cx, info.rcItem.right - info.rcItem.left);
        }
    }
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return TRUE;
}

BOOL CALLBACK InspectWindow(HWND window, LPARAM)
{
    if (!IsWindowVisible(window) || ClassOf(window) != L"#32770") return TRUE;
    for (HWND seen : inspected)
        if (seen == window) return TRUE;
    inspected.push_back(window);
    inspection.titles.push_back(Narrow(WindowText(window)));
    EnumChildWindows(window, MeasureControl, 0);
    // Every dialog and box of the game closes on OK.
    PostMessageW(window, WM_COMMAND, IDOK, 0);
    return FALSE;
}

void CALLBACK LookForWindows(HWND, UINT, UINT_PTR, DWORD)
{
    EnumThreadWindows(GetCurrentThreadId(), InspectWindow, 0);
}

std::string Join(const std::vector<std::string>& parts)
{
    std::string all;
    for (const std::string& p : parts) all += (all.empty() ? "" : "; ") + p;
    return all;
}

class DialogFit : public ::testing::TestWithParam<int> {};

TEST_P(DialogFit, EveryTextIsShownWhole)
{
    UseLanguage(GetParam());
    inspection = {};
    inspected.clear();
    BlackPlayer = PLAYER_HUMAN;
    WhitePlayer = PLAYER_CPU;
    MineCountSetting = 30;
    CpuLevel = 2;
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, LookForWindows);
    PlatformDialogBox(FindDialogResource("#500"), nullptr, SettingsDialogProc, 0);
    PlatformDialogBox(FindDialogResource("ABOUTDLG"), nullptr, AboutDialogProc, 0);
    PlatformMessageBox(nullptr, GameText(TEXT_START_OVER), GameText(TEXT_START_OVER_CAPTION),
                       MB_OKCANCEL | MB_ICONEXCLAMATION);
    char result[MESSAGE_BUFFER_SIZE];
    FormatResultText(result, sizeof result, -64);
    PlatformMessageBox(nullptr, result, GameText(TEXT_INFORMATION), MB_ICONINFORMATION);
    KillTimer(nullptr, timer);

    EXPECT_EQ(inspection.titles, (std::vector<std::string>{
                                     FindDialogResource("#500")->title,
                                     FindDialogResource("ABOUTDLG")->title,
                                     GameText(TEXT_START_OVER_CAPTION), GameText(TEXT_INFORMATION)}));
    EXPECT_TRUE(inspection.cut.empty()) << Join(inspection.cut);
    std::printf("buttons: %s\n", Join(inspection.buttons).c_str());
}

INSTANTIATE_TEST_SUITE_P(Languages, DialogFit, ::testing::Range(0, int(LANGUAGE_COUNT)),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // "zh-CN" as a test name: zh_CN.
                             std::string name = LanguageCodes[info.param];
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

} // namespace

int main(int argc, char** argv) { return RunPlatformTests(argc, argv); }
