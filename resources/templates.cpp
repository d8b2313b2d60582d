// Every text of the game, as data: the menu, the two dialog templates and
// the texts shown on the panel and in boxes, each in Japanese and in English
// side by side. Positions and sizes of controls are in dialog units of the
// dialog font, the same in both languages: an English text fits the control
// that the Japanese one was laid out for (in the fixed-pitch dialog font a
// letter takes four dialog units across, as much as half a kanji).
#include <array>
#include <cstring>

#include "resources/resources.h"

int GameLanguage = LANGUAGE_JAPANESE;
const char* const LanguageCodes[LANGUAGE_COUNT] = {"ja", "en"};

// ---------------------------------------------------------------- texts

constexpr TextEntry GameTexts[TEXT_COUNT] = {
    // id                       Japanese                    English
    {TEXT_BLACK,              {"黒",                       "Black"}},
    {TEXT_WHITE,              {"白",                       "White"}},
    {TEXT_PASS,               {"%sはパスです",             "%s passes."}},
    {TEXT_BLACK_WINS,         {"黒の %d 石勝ちです",       "Black wins by %d."}},
    {TEXT_WHITE_WINS,         {"白の %d 石勝ちです",       "White wins by %d."}},
    {TEXT_DRAW,               {"引き分けです",             "It's a draw."}},
    {TEXT_INFORMATION,        {"情報",                     "Information"}},
    {TEXT_PANEL_TITLE,        {"★★Kolvane★★",             "★★Kolvane★★"}},
    {TEXT_PANEL_LEVEL,        {"<%s級>",                   "<%s level>"}},
    {TEXT_PANEL_MOVE,         {"次は %d 手目",             "Move %d"}},
    {TEXT_PANEL_TURN,         {"%s番です",                 "%s to move"}},
    {TEXT_PANEL_GAME_OVER,    {"終局です",                 "Game over"}},
    {TEXT_PANEL_COUNT,        {"%2d石:%s",                 "%2d: %s"}},
    {TEXT_PANEL_HUMAN,        {"人間",                     "You"}},
    {TEXT_PANEL_CPU,          {" CPU",                     "CPU"}},
    {TEXT_PANEL_MINES,        {"残り地雷 %d",              "Mines left %d"}},
    {TEXT_LEVEL_0,            {"赤子",                     "Baby"}},
    {TEXT_LEVEL_1,            {"平民",                     "Pawn"}},
    {TEXT_LEVEL_2,            {"騎士",                     "Knight"}},
    {TEXT_LEVEL_3,            {"大臣",                     "Duke"}},
    {TEXT_LEVEL_4,            {"国王",                     "King"}},
    {TEXT_START_OVER,         {"最初からやり直しますか？", "Abandon this game and start again?"}},
    {TEXT_START_OVER_CAPTION, {"試合中止",                 "Abandon game"}},
    {TEXT_BOX_OK,             {"OK",                       "OK"}},
    {TEXT_BOX_CANCEL,         {"キャンセル",               "Cancel"}},
    {TEXT_ERROR,              {"Error",                    "Error"}},
    {TEXT_NO_WINDOW,          {"Cannot create the window.", "Cannot create the window."}},
    {TEXT_NO_TIMER,           {"No more timer.",           "No more timer."}},
    {TEXT_NODES_ERROR,        {"エラー",                   "Error"}},
    {TEXT_NODES_EXHAUSTED,    {"cell over flow",           "The search ran out of memory."}},
    // The browser page: why the game cannot start, a notice, the sign of the computer thinking.
    {TEXT_PAGE_NO_WASM,
     {"このブラウザでは WebAssembly が使えないため、Kolvane を始められません。"
      "WebAssembly を有効にするか、新しいブラウザで開いてください。",
      "Kolvane cannot start: this browser has no WebAssembly. "
      "Turn WebAssembly on, or open the page in a newer browser."}},
    {TEXT_PAGE_NO_SIMD,
     {"このブラウザは WebAssembly の SIMD に対応していないため、Kolvane を始められません。"
      "新しいブラウザ（Chrome・Edge 91、Firefox 89、Safari 16.4 以降）で開いてください。",
      "Kolvane cannot start: this browser lacks WebAssembly SIMD. "
      "Open the page in a newer browser (Chrome or Edge 91, Firefox 89, Safari 16.4 or later)."}},
    {TEXT_PAGE_COMPILE,
     {"このブラウザではゲームの本体（kolvane.wasm）を動かせません。"
      "新しいブラウザで開くか、ページを読み込み直してください。",
      "This browser cannot run the game (kolvane.wasm). "
      "Open the page in a newer browser, or reload it."}},
    {TEXT_PAGE_FILE,
     {"ファイルとして開いたページ（file://）からは、ゲームの本体を読み込めません。"
      "このフォルダを Web サーバーで配信して、http:// で開いてください"
      "（例: このフォルダで python3 -m http.server を実行して、http://localhost:8000/ を開く）。",
      "The game cannot be loaded into a page opened as a file (file://). "
      "Serve this folder from a web server and open it over http:// "
      "(for example: run python3 -m http.server in this folder and open http://localhost:8000/)."}},
    {TEXT_PAGE_SANDBOX,
     {"このページは制限された枠（sandbox）の中にあるため、ゲームの本体を読み込めません。"
      "ページを直接開いてください。",
      "This page is inside a sandboxed frame, which keeps it from loading the game. "
      "Open the page directly."}},
    {TEXT_PAGE_LOAD,
     {"ゲームの本体（kolvane.wasm）を読み込めませんでした。接続を確かめて、ページを読み込み直してください。",
      "The game (kolvane.wasm) could not be loaded. Check the connection and reload the page."}},
    {TEXT_PAGE_STORAGE,
     {"このブラウザはページにデータの保存を許していないため、設定は保存されません。",
      "This browser does not let the page store data, so your settings will not be kept."}},
    {TEXT_PAGE_UNSAVED,
     {"ブラウザが保存を断ったため、設定は保存されませんでした（このサイトの保存領域がいっぱいかもしれません）。",
      "The browser refused to store the settings, so they were not saved (the site's storage may be full)."}},
    {TEXT_PAGE_BUSY,          {"考え中",                   "Thinking"}},
    {TEXT_PAGE_ENDED,         {"Kolvane for Windows 95 は終了しました。", "Kolvane for Windows 95 has ended."}},
    {TEXT_PAGE_AGAIN,         {"もう一度",                 "Play again"}},
};

const PageTextEntry PageTexts[PAGE_TEXT_COUNT] = {
    {"noWasm", TEXT_PAGE_NO_WASM},   {"noSimd", TEXT_PAGE_NO_SIMD},  {"compile", TEXT_PAGE_COMPILE},
    {"file", TEXT_PAGE_FILE},        {"sandbox", TEXT_PAGE_SANDBOX}, {"load", TEXT_PAGE_LOAD},
    {"storage", TEXT_PAGE_STORAGE},  {"busy", TEXT_PAGE_BUSY},       {"ended", TEXT_PAGE_ENDED},
    {"again", TEXT_PAGE_AGAIN},      {"ok", TEXT_BOX_OK},            {"unsaved", TEXT_PAGE_UNSAVED},
};

namespace {

constexpr bool TextsInIdOrder()
{
    for (int i = 0; i < TEXT_COUNT; ++i)
        if (GameTexts[i].id != i) return false;
    return true;
}
static_assert(TextsInIdOrder(), "GameTexts is looked up by its index");

} // namespace

const char* GameText(TextId id, int language)
{
    if (id < 0 || id >= TEXT_COUNT) return "";
    if (language < 0 || language >= LANGUAGE_COUNT) language = LANGUAGE_JAPANESE;
    return GameTexts[id].text[language];
}

const char* LevelName(int level, int language)
{
    if (level < 0 || level > 4) return "";
    return GameText(static_cast<TextId>(TEXT_LEVEL_0 + level), language);
}

// ---------------------------------------------------------------- menu

namespace {

struct MenuRow {
    int level;
    const char* text[LANGUAGE_COUNT];
    unsigned command;
};

// Items in this order on purpose: the sound switch comes before the pass
// notice. The last item names the other language in that language.
constexpr MenuRow KvMenuRows[] = {
    // level  Japanese            English                command
    {0,     {"ﾌｧｲﾙ(&F)",        "&File"},              0},
    {1,     {"最初から(&G)",    "&New game"},          110},
    {1,     {"",                ""},                   0},
    {1,     {"終了(&X)",        "E&xit"},              120},
    {0,     {"ｵﾌﾟｼｮﾝ(&O)",      "&Options"},           0},
    {1,     {"ゲーム設定...",   "Settings..."},        130},
    {1,     {"効果音",          "Sound effects"},      140},
    {1,     {"パス確認",        "Pass notice"},        135},
    {1,     {"着手可能点表示",  "Show legal moves"},   160},
    {1,     {"",                ""},                   0},
    {1,     {"English",         "日本語"},             170},
    {0,     {"情報(&I)",        "&Info"},              0},
    {1,     {"Kolvaneについて", "About Kolvane"},      150},
};

template <std::size_t N>
constexpr std::array<MenuItemTemplate, N + 1> MenuIn(const MenuRow (&rows)[N], int language)
{
    std::array<MenuItemTemplate, N + 1> menu{};
    for (std::size_t i = 0; i < N; ++i)
        menu[i] = {rows[i].level, rows[i].text[language], rows[i].command};
    menu[N] = {0, nullptr, 0};
    return menu;
}

constexpr std::array KvMenus = {MenuIn(KvMenuRows, LANGUAGE_JAPANESE),
                                MenuIn(KvMenuRows, LANGUAGE_ENGLISH)};

// ---------------------------------------------------------------- dialogs

constexpr std::uint32_t CHILD = WS_CHILD | WS_VISIBLE;

struct ControlRow {
    int id;
    DialogControlClass controlClass;
    const char* text[LANGUAGE_COUNT];
    int x, y, width, height;
    std::uint32_t style;
};

constexpr ControlRow SettingsRows[] = {
    // id   class         Japanese        English         x    y    w   h   styles
    {1,   DLG_BUTTON,   {"OK",          "OK"},          108, 8,   40, 14, CHILD | BS_DEFPUSHBUTTON | WS_TABSTOP},
    {2,   DLG_BUTTON,   {"ｷｬﾝｾﾙ",       "Cancel"},      108, 32,  40, 14, CHILD | BS_PUSHBUTTON | WS_TABSTOP},
    {501, DLG_BUTTON,   {"人間",        "You"},         36,  12,  26, 10, CHILD | BS_AUTORADIOBUTTON | WS_GROUP},
    {502, DLG_BUTTON,   {"CPU",         "CPU"},         74,  12,  23, 10, CHILD | BS_AUTORADIOBUTTON},
    {503, DLG_BUTTON,   {"人間",        "You"},         36,  28,  26, 10, CHILD | BS_AUTORADIOBUTTON | WS_GROUP},
    {504, DLG_BUTTON,   {"CPU",         "CPU"},         74,  28,  23, 10, CHILD | BS_AUTORADIOBUTTON},
    {-1,  DLG_STATIC,   {"黒番",        "Blk"},         6,   12,  16, 10, CHILD | SS_LEFT},
    {-1,  DLG_STATIC,   {"白番",        "Wht"},         6,   28,  16, 10, CHILD | SS_LEFT | WS_GROUP},
    {505, DLG_EDIT,     {"",            ""},            40,  46,  24, 13, CHILD | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {-1,  DLG_STATIC,   {"地雷数",      "Mines"},       6,   46,  24, 8,  CHILD | SS_LEFT | WS_GROUP},
    {-1,  DLG_STATIC,   {"(0～60)",     "(0-60)"},      71,  46,  29, 8,  CHILD | SS_LEFT | WS_GROUP},
    {506, DLG_COMBOBOX, {"",            ""},            56,  65,  40, 90, CHILD | CBS_DROPDOWNLIST | WS_TABSTOP},
    {-1,  DLG_STATIC,   {"CPU の強さ",  "CPU level"},   8,   65,  40, 12, CHILD | SS_LEFT | WS_GROUP},
};

constexpr ControlRow AboutRows[] = {
    // id  class        Japanese                    English                       x   y   w    h   styles
    {1,  DLG_BUTTON,  {"OK",                      "OK"},                        57, 70, 50,  14, CHILD | BS_DEFPUSHBUTTON | WS_TABSTOP},
    {-1, DLG_STATIC,  {"IDI_KV",                  "IDI_KV"},                    2,  13, 18,  20, CHILD | SS_ICON},
    {-1, DLG_STATIC,  {"Kolvane for Windows 95",  "Kolvane for Windows 95"},    25, 12, 115, 11, CHILD | SS_CENTER | WS_GROUP},
    {-1, DLG_STATIC,  {"地雷の潜むリバーシ",      "Reversi with hidden mines"}, 4,  50, 156, 12, CHILD | SS_CENTER | WS_GROUP},
    {-1, DLG_STATIC,  {"Version 1.00",            "Version 1.00"},              48, 28, 68,  11, CHILD | SS_CENTER | WS_GROUP},
};

constexpr const char* SettingsTitles[LANGUAGE_COUNT] = {"ゲーム設定", "Settings"};
constexpr const char* AboutTitles[LANGUAGE_COUNT] = {"Kolvaneについて", "About Kolvane"};

template <std::size_t N>
constexpr std::array<DialogControlTemplate, N> ControlsIn(const ControlRow (&rows)[N], int language)
{
    std::array<DialogControlTemplate, N> controls{};
    for (std::size_t i = 0; i < N; ++i) {
        const ControlRow& r = rows[i];
        controls[i] = {r.id, r.controlClass, r.text[language], r.x, r.y, r.width, r.height, r.style};
    }
    return controls;
}

constexpr std::array SettingsControls = {ControlsIn(SettingsRows, LANGUAGE_JAPANESE),
                                         ControlsIn(SettingsRows, LANGUAGE_ENGLISH)};
constexpr std::array AboutControls = {ControlsIn(AboutRows, LANGUAGE_JAPANESE),
                                      ControlsIn(AboutRows, LANGUAGE_ENGLISH)};

DialogTemplate SettingsDialogIn(int language)
{
    return {SettingsTitles[language],
            20, 20, 160, 85,
            WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
            TextFace(language), 10,
            SettingsControls[language].data(), static_cast<int>(SettingsControls[language].size())};
}

DialogTemplate AboutDialogIn(int language)
{
    return {AboutTitles[language],
            80, 70, 164, 93,
            WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME | DS_SETFONT,
            TextFace(language), 10,
            AboutControls[language].data(), static_cast<int>(AboutControls[language].size())};
}

const DialogTemplate SettingsDialogs[LANGUAGE_COUNT] = {SettingsDialogIn(LANGUAGE_JAPANESE),
                                                            SettingsDialogIn(LANGUAGE_ENGLISH)};
const DialogTemplate AboutDialogs[LANGUAGE_COUNT] = {AboutDialogIn(LANGUAGE_JAPANESE),
                                                         AboutDialogIn(LANGUAGE_ENGLISH)};

int KnownLanguage(int language)
{
    return language >= 0 && language < LANGUAGE_COUNT ? language : LANGUAGE_JAPANESE;
}

} // namespace

const MenuItemTemplate* FindMenuResource(const char* name, int language)
{
    if (!name || std::strcmp(name, "KV_MENU") != 0) return nullptr;
    return KvMenus[static_cast<std::size_t>(KnownLanguage(language))].data();
}

const DialogTemplate* FindDialogResource(const char* name, int language)
{
    if (!name) return nullptr;
    language = KnownLanguage(language);
    if (std::strcmp(name, "#500") == 0) return &SettingsDialogs[language];
    if (std::strcmp(name, "ABOUTDLG") == 0) return &AboutDialogs[language];
    return nullptr;
}
