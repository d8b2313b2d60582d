// The game's texts in ten languages: the table, the choice of the language at
// start (the settings file, else the environment), and the switch in the
// language menu, on the headless backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/rules.h"
#include "display/scene.h"
#include "shell/language.h"
#include "shell/menu.h"
#include "shell/settings.h"
#include "tests/shell/game_fixture.h"

namespace fs = std::filesystem;

namespace {

// The conversions of a format in order ("%2d石:%s" gives "ds").
std::string Conversions(const char* format)
{
    std::string kinds;
    // Every byte of a character outside ASCII is above 0x7F in UTF-8, so none can be taken for '%'
    // and a plain byte walk is enough. For "%2d石:%s" the first '%' skips "2" and keeps 'd', the
    // bytes of 石 and ':' are passed over, and the second keeps 's'.
    for (const char* p = format; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        // "%%" prints a percent sign and takes no argument. p rests on the second '%' here and the
        // loop's own step moves past it, so that sign can't start another conversion.
        if (*p == '%') continue;
        while (*p && std::string("-+ #0123456789.hlLzjt").find(*p) != std::string::npos) ++p;
        // The text ended inside a conversion. Leaving here keeps the loop's ++p from stepping over
        // the terminator.
        if (!*p) break;
        // Flags and widths are dropped, so a translation may pad its numbers differently, but the
        // order of the letters must agree.
        kinds += *p;
    }
    return kinds;
}

// The texts of a menu up to the entry whose text is null. Entries with an empty text count as
// items and stay in the list as "". The texts are copied into strings so that two lists compare by
// content and not by pointer; a null menu gives an empty list.
std::vector<std::string> MenuTexts(const MenuItemTemplate* menu)
{
    std::vector<std::string> texts;
    for (const MenuItemTemplate* item = menu; item && item->text; ++item) texts.push_back(item->text);
    return texts;
}

} // namespace

// ---------------------------------------------------------------- the table

namespace {

// The cells of the game font a text takes: two for a kanji, kana, Hangul
// syllable or full-width form, one for a Latin or Cyrillic letter.
int Cells(const std::string& text)
{
    int cells = 0;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        unsigned code = length == 1 ? c : c & (0x7F >> length);
        for (int k = 1; k < length && i + k < text.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += static_cast<std::size_t>(length);
        const bool wide = (code >= 0x1100 && code <= 0x115F) || code == 0x2605 ||
                          (code >= 0x2E80 && code <= 0xA4CF) || (code >= 0xAC00 && code <= 0xD7A3) ||
                          (code >= 0xF900 && code <= 0xFAFF) || (code >= 0xFF01 && code <= 0xFF60);
        cells += wide ? 2 : 1;
    }
    return cells;
}

std::string Format(TextId id, int language, int number, const char* name = nullptr)
{
    char text[128];
    const char* format = GameText(id, language);
    if (name && Conversions(format) == "ds") std::snprintf(text, sizeof text, format, number, name);
    else if (name) std::snprintf(text, sizeof text, format, name);
    else std::snprintf(text, sizeof text, format, number);
    return text;
}

// The access letter of a menu or control text ("E&xit" gives "X"), empty for
// none; a letter outside ASCII whole, as its UTF-8 bytes.
std::string AccessLetter(const char* text)
{
    for (const char* p = text; *p; ++p)
        if (*p == '&') {
            if (p[1] == '&') {
                ++p;
                continue;
            }
            const unsigned char c = static_cast<unsigned char>(p[1]);
            if (c >= 'a' && c <= 'z') return std::string(1, static_cast<char>(c - 32));
            std::size_t n = 1;
            while (p[1 + n] && (static_cast<unsigned char>(p[1 + n]) & 0xC0) == 0x80) ++n;
            return std::string(p + 1, n);
        }
    return "";
}

} // namespace

TEST(TextTable, EveryTextInEveryLanguageTakesTheSameArguments)
{
    for (int language = 0; language < LANGUAGE_COUNT; ++language)
        for (int id = 0; id < TEXT_COUNT; ++id) {
            const char* japanese = GameText(static_cast<TextId>(id), LANGUAGE_JAPANESE);
            const char* text = GameText(static_cast<TextId>(id), language);
            ASSERT_TRUE(text) << id;
            EXPECT_STRNE(text, "") << language << " " << id;
            EXPECT_EQ(Conversions(text), Conversions(japanese)) << text << " / " << japanese;
        }
    EXPECT_EQ(Conversions("%2d石:%s"), "ds");
    EXPECT_EQ(Conversions("100%% %d"), "d");
    // The title and the version stay as they are.
    for (int language = 0; language < LANGUAGE_COUNT; ++language) {
        EXPECT_STREQ(GameText(TEXT_PANEL_TITLE, language), "★★Kolvane★★");
        const DialogTemplate* about = FindDialogResource("ABOUTDLG", language);
        EXPECT_STREQ(about->controls[2].text, "Kolvane for Windows 95");
        EXPECT_STREQ(about->controls[4].text, "Version 1.00");
    }
}

// The panel is 250 units wide from x = 390 at 16-unit cells: its two lines
// hold 15 cells, the counts from x = 460 eleven and the mines line from 430
// thirteen, with the widest numbers each can show.
TEST(TextTable, EveryPanelTextFitsItsLine)
{
    for (int l = 0; l < LANGUAGE_COUNT; ++l) {
        std::vector<std::pair<std::string, int>> lines = {
            {GameText(TEXT_PANEL_TITLE, l), 15}, {Format(TEXT_PANEL_MOVE, l, 64), 15},
            {GameText(TEXT_PANEL_GAME_OVER, l), 15}, {Format(TEXT_PANEL_MINES, l, 60), 13},
            {Format(TEXT_PANEL_COUNT, l, 64, GameText(TEXT_PANEL_HUMAN, l)), 11},
            {Format(TEXT_PANEL_COUNT, l, 64, GameText(TEXT_PANEL_CPU, l)), 11},
            {Format(TEXT_PANEL_TURN, l, 0, GameText(TEXT_BLACK, l)), 15},
            {Format(TEXT_PANEL_TURN, l, 0, GameText(TEXT_WHITE, l)), 15}};
        for (int level = 0; level < 5; ++level)
            lines.push_back({Format(TEXT_PANEL_LEVEL, l, 0, LevelName(level, l)), 15});
        for (const auto& [text, room] : lines)
            EXPECT_LE(Cells(text), room) << LanguageCodes[l] << ": " << text;
    }
    EXPECT_EQ(Cells("<騎士級>"), 8);
    EXPECT_EQ(Cells("Сила: Рыцарь"), 12);
    EXPECT_EQ(Cells("15: 컴퓨터"), 10);
}

TEST(TextTable, TheJapaneseMenuIsTheDesignsWithTheLanguagesAtTheEndOfTheOptions)
{
    struct Item {
        int level;
        const char* text;
        unsigned command;
    };
    const Item japanese[] = {
        {0, "ﾌｧｲﾙ(&F)", 0},    {1, "最初から(&G)", 110}, {1, "", 0},
        {1, "終了(&X)", 120},    {0, "ｵﾌﾟｼｮﾝ(&O)", 0},     {1, "ゲーム設定...", 130},
        {1, "効果音", 140},      {1, "パス確認", 135},     {1, "着手可能点表示", 160},
        {1, "", 0},              {1, "言語(&L)", 0},
        {2, "日本語", 170},      {2, "English", 171},      {2, "简体中文", 172},
        {2, "繁體中文", 173},    {2, "한국어", 174},       {2, "Deutsch", 175},
        {2, "Français", 176},    {2, "Español", 177},      {2, "Português (Brasil)", 178},
        {2, "Русский", 179},     {0, "情報(&I)", 0},       {1, "Kolvaneについて", 150},
    };
    const int count = static_cast<int>(sizeof japanese / sizeof japanese[0]);
    for (int l = 0; l < LANGUAGE_COUNT; ++l) {
        const MenuItemTemplate* menu = FindMenuResource("KV_MENU", l);
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(menu[i].level, japanese[i].level) << i;
            EXPECT_EQ(menu[i].command, japanese[i].command) << i;
            if (l == LANGUAGE_JAPANESE || japanese[i].level == 2)
                EXPECT_STREQ(menu[i].text, japanese[i].text) << l << " " << i;
            else
                EXPECT_EQ(menu[i].text[0] == 0, japanese[i].text[0] == 0) << l << " " << i;
        }
        EXPECT_EQ(menu[count].text, nullptr);
    }
    EXPECT_STREQ(FindMenuResource("KV_MENU", LANGUAGE_ENGLISH)[21].text, "&Help");
    EXPECT_EQ(FindMenuResource("OTHER"), nullptr);
}

// Every title and item of the other languages' menus has an access letter of
// its own in its drop-down; the languages' names, the same in every menu,
// have none.
TEST(TextTable, EveryMenuItemOutsideJapaneseHasAnAccessLetterOfItsOwn)
{
    for (int l = LANGUAGE_ENGLISH; l < LANGUAGE_COUNT; ++l) {
        std::vector<std::string> titles, items;
        for (const MenuItemTemplate* item = FindMenuResource("KV_MENU", l); item->text; ++item) {
            if (item->level == 2 || !item->text[0]) continue;
            const std::string letter = AccessLetter(item->text);
            EXPECT_NE(letter, "") << item->text;
            std::vector<std::string>& seen = item->level == 0 ? titles : items;
            if (item->level == 0) items.clear();
            EXPECT_EQ(std::count(seen.begin(), seen.end(), letter), 0) << LanguageCodes[l] << " " << item->text;
            seen.push_back(letter);
        }
    }
}

namespace {

struct Box {
    int left, top, right, bottom;
};

Box Place(const DialogControlTemplate& c)
{
    // A combo box's height holds its dropped-down list; closed it is one line.
    return {c.x, c.y, c.x + c.width, c.y + (c.controlClass == DLG_COMBOBOX ? 13 : c.height)};
}

} // namespace

// Each language lays its dialogs out for its own words: the same controls, each
// inside the dialog and none over another; a label's access letter leads to
// the control after it, never to another label.
TEST(TextTable, EveryLanguagesDialogsHoldTheSameControlsApart)
{
    for (const char* name : {"#500", "ABOUTDLG"}) {
        const DialogTemplate* japanese = FindDialogResource(name, LANGUAGE_JAPANESE);
        std::vector<std::pair<int, int>> designIds;
        for (int i = 0; i < japanese->controlCount; ++i)
            designIds.push_back({japanese->controls[i].id, japanese->controls[i].controlClass});
        std::sort(designIds.begin(), designIds.end());
        for (int l = 0; l < LANGUAGE_COUNT; ++l) {
            const DialogTemplate* d = FindDialogResource(name, l);
            ASSERT_TRUE(d) << name;
            if (l != LANGUAGE_JAPANESE) {
                EXPECT_STRNE(d->title, japanese->title) << name << " " << l;
            }
            EXPECT_EQ(d->style, japanese->style);
            EXPECT_STREQ(d->fontFace, TextFace(l));
            std::vector<std::pair<int, int>> ids;
            for (int i = 0; i < d->controlCount; ++i) {
                const DialogControlTemplate& c = d->controls[i];
                ids.push_back({c.id, c.controlClass});
                const Box b = Place(c);
                EXPECT_TRUE(b.left >= 0 && b.top >= 0 && b.right <= d->width && b.bottom <= d->height)
                    << LanguageCodes[l] << " " << name << " " << c.text;
                for (int k = 0; k < i; ++k) {
                    const Box o = Place(d->controls[k]);
                    EXPECT_FALSE(b.left < o.right && o.left < b.right && b.top < o.bottom && o.top < b.bottom)
                        << LanguageCodes[l] << " " << c.text << " over " << d->controls[k].text;
                }
                if (c.controlClass == DLG_STATIC && !AccessLetter(c.text).empty()) {
                    ASSERT_LT(i + 1, d->controlCount);
                    EXPECT_NE(d->controls[i + 1].controlClass, DLG_STATIC) << c.text;
                }
            }
            std::sort(ids.begin(), ids.end());
            EXPECT_EQ(ids, designIds) << LanguageCodes[l] << " " << name;
        }
    }
    EXPECT_STREQ(FindDialogResource("#500", LANGUAGE_JAPANESE)->title, "ゲーム設定");
}

// The page's manifest describes the game in every language as its about box
// does (the store and the phone show it).
TEST(TextTable, TheManifestDescribesTheGameInEveryLanguageAsTheAboutBox)
{
    std::ifstream in(KOLVANE_MANIFEST, std::ios::binary);
    const std::string manifest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(manifest.empty());
    auto line = [](int l) { return std::string(FindDialogResource("ABOUTDLG", l)->controls[3].text); };
    EXPECT_NE(manifest.find("\"description\": \"" + line(LANGUAGE_JAPANESE) + "\""), std::string::npos);
    for (int l = LANGUAGE_ENGLISH; l < LANGUAGE_COUNT; ++l)
        EXPECT_NE(manifest.find(std::string("\"") + LanguageCodes[l] + "\": { \"description\": \"" + line(l) + "\" }"),
                  std::string::npos)
            << LanguageCodes[l];
}

// ---------------------------------------------------------------- the choice

TEST(LanguageChoice, TheSettingWinsWhenItNamesALanguageThenTheSystemsThenEnglish)
{
    struct Case {
        const char* setting;
        const char* system;
        int expected;
    };
    const Case cases[] = {
        // Each language's own code, and the names systems give it.
        {"ja", "", LANGUAGE_JAPANESE},           {"", "ja_JP.UTF-8", LANGUAGE_JAPANESE},
        {"", "japanese.euc", LANGUAGE_JAPANESE}, {"", "ja@cjknarrow", LANGUAGE_JAPANESE},
        {"en", "ja-JP", LANGUAGE_ENGLISH},       {"", "en-GB", LANGUAGE_ENGLISH},
        {"zh-CN", "", LANGUAGE_CHINESE_SIMPLIFIED}, {"", "zh_CN.UTF-8", LANGUAGE_CHINESE_SIMPLIFIED},
        {"", "zh", LANGUAGE_CHINESE_SIMPLIFIED},  {"", "zh-Hans-HK", LANGUAGE_CHINESE_SIMPLIFIED},
        {"", "zh-SG", LANGUAGE_CHINESE_SIMPLIFIED}, {"zh-TW", "", LANGUAGE_CHINESE_TRADITIONAL},
        {"", "zh_TW.UTF-8", LANGUAGE_CHINESE_TRADITIONAL}, {"", "zh-HK", LANGUAGE_CHINESE_TRADITIONAL},
        {"", "zh_MO", LANGUAGE_CHINESE_TRADITIONAL}, {"", "zh-Hant", LANGUAGE_CHINESE_TRADITIONAL},
        {"ZH-hant-CN", "", LANGUAGE_CHINESE_TRADITIONAL}, {"ko", "", LANGUAGE_KOREAN},
        {"", "ko_KR.UTF-8", LANGUAGE_KOREAN},     {"de", "ja-JP", LANGUAGE_GERMAN},
        {"", "de_AT@euro", LANGUAGE_GERMAN},      {"", "fr-CA", LANGUAGE_FRENCH},
        {"fr", "", LANGUAGE_FRENCH},              {"", "es-419", LANGUAGE_SPANISH},
        {"es", "", LANGUAGE_SPANISH},             {"pt-BR", "", LANGUAGE_PORTUGUESE},
        {"", "pt_PT.UTF-8", LANGUAGE_PORTUGUESE}, {"", "pt", LANGUAGE_PORTUGUESE},
        {"pt_br", "", LANGUAGE_PORTUGUESE},       {"ru", "", LANGUAGE_RUSSIAN},
        {"", "ru_RU.KOI8-R", LANGUAGE_RUSSIAN},
        // Anything else: the system's, then English.
        {"", "it-IT", LANGUAGE_ENGLISH},          {"", "jam", LANGUAGE_ENGLISH},
        {"", "j", LANGUAGE_ENGLISH},              {"", "C", LANGUAGE_ENGLISH},
        {"", "", LANGUAGE_ENGLISH},               {"it", "ko-KR", LANGUAGE_KOREAN},
        {"english", "ja-JP", LANGUAGE_JAPANESE},  {"\xE6\x97\xA5", "de-DE", LANGUAGE_GERMAN},
        {"-", "", LANGUAGE_ENGLISH},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseLanguage(c.setting, c.system), c.expected) << c.setting << " / " << c.system;
    EXPECT_EQ(ChooseLanguage(nullptr, "ja"), LANGUAGE_JAPANESE);
    // Every code names its own language.
    for (int l = 0; l < LANGUAGE_COUNT; ++l) EXPECT_EQ(LanguageFromName(LanguageCodes[l]), l);
}

namespace {

// The variables that decide the language. Null means unset, which differs from "", set but empty.
// The struct doesn't own the texts.
struct Environment {
    const char* language;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
};

void SetVariable(const char* name, const char* value)
{
#ifdef _WIN32
    // Windows names the user's language in its own settings, not here.
    (void)name;
    (void)value;
#else
    // The last argument lets setenv replace an existing value; with 0 the value of the case before
    // would stay.
    if (value) setenv(name, value, 1);
    else unsetenv(name);
#endif
}

// Writes all four variables, the null ones too, so that nothing set for an earlier case can
// influence the next.
void SetEnvironment(const Environment& e)
{
    SetVariable("LANGUAGE", e.language);
    SetVariable("LC_ALL", e.lcAll);
    SetVariable("LC_MESSAGES", e.lcMessages);
    SetVariable("LANG", e.lang);
}

class LanguageTest : public GameTest {
protected:
    void TearDown() override
    {
        // Variables belong to the process and not to the fixture, so they outlast the test that
        // sets them.
        SetEnvironment(saved_);
        GameTest::TearDown();
    }
    static Environment Saved()
    {
        static std::vector<std::string> keep;
        auto get = [](const char* name) -> const char* {
            const char* v = std::getenv(name);
            if (!v) return nullptr;
            keep.push_back(v);
            return keep.back().c_str();
        };
        return {get("LANGUAGE"), get("LC_ALL"), get("LC_MESSAGES"), get("LANG")};
    }
    fs::path Ini() const { return configDir_ / "KOLVANE.INI"; }
    // Binary mode keeps "\n" a single byte on every platform, which the exact comparisons of the
    // file need. The stream is a temporary, so the file is closed by the end of the statement and
    // a load may follow at once.
    void WriteIni(const std::string& text) const { std::ofstream(Ini(), std::ios::binary) << text; }
    std::string ReadIni() const
    {
        std::ifstream in(Ini(), std::ios::binary);
        // Stream buffer iterators skip no blanks or line ends, so this is the file byte for byte;
        // a file that can't be opened reads as "".
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Loads for the sake of the global settings. The window placement that LoadSettings also fills
    // in is thrown away.
    static void Load()
    {
        int x = 0, y = 0, w = 640, h = 440;
        LoadSettings(x, y, w, h);
    }
    // The texts of the panel (right of the board) as drawn by a redraw now.
    static std::vector<std::string> PanelTexts()
    {
        HeadlessLogTexts(true);
        RedrawAll(MainWindow);
        std::vector<std::string> texts;
        // The order of drawing is kept, and the tests depend on it: element 0 is the heading of
        // the panel.
        for (const HeadlessTextRecord& r : HeadlessTextLog())
            if (r.x > 390) texts.push_back(r.text);
        HeadlessLogTexts(false);
        return texts;
    }

    // Filled while the fixture is constructed, before a test body can change a variable.
    Environment saved_ = Saved();
};

} // namespace

#ifndef _WIN32
TEST_F(LanguageTest, TheFileDecidesWhenItNamesALanguageAndTheEnvironmentOtherwise)
{
    const Environment none{nullptr, nullptr, nullptr, nullptr};
    const Environment japanese{nullptr, nullptr, nullptr, "ja_JP.UTF-8"};
    const Environment german{nullptr, nullptr, nullptr, "de_DE.UTF-8"};
    struct Case {
        Environment environment;
        const char* file; // null: no LANGUAGE key
        int expected;
    };
    const Case cases[] = {
        {none, nullptr, LANGUAGE_ENGLISH},
        {japanese, nullptr, LANGUAGE_JAPANESE},
        {german, nullptr, LANGUAGE_GERMAN},
        {{nullptr, nullptr, nullptr, "zh_TW.UTF-8"}, nullptr, LANGUAGE_CHINESE_TRADITIONAL},
        {{nullptr, nullptr, nullptr, "it_IT.UTF-8"}, nullptr, LANGUAGE_ENGLISH},
        {{nullptr, nullptr, nullptr, "ja_JP"}, nullptr, LANGUAGE_JAPANESE},
        {{nullptr, nullptr, nullptr, "ja"}, nullptr, LANGUAGE_JAPANESE},
        {{nullptr, nullptr, nullptr, "jam"}, nullptr, LANGUAGE_ENGLISH},
        {{nullptr, nullptr, nullptr, "C.UTF-8"}, nullptr, LANGUAGE_ENGLISH},
        // LANGUAGE first, its first entry; passed over under the C locale, as gettext does.
        {{"ja:en", nullptr, nullptr, "en_US.UTF-8"}, nullptr, LANGUAGE_JAPANESE},
        {{"ja:en", nullptr, nullptr, "C.UTF-8"}, nullptr, LANGUAGE_JAPANESE},
        {{"ja:en", nullptr, nullptr, nullptr}, nullptr, LANGUAGE_ENGLISH},
        {{"ja:en", "C", nullptr, "ja_JP.UTF-8"}, nullptr, LANGUAGE_ENGLISH},
        {{"de:ja", nullptr, nullptr, "ja_JP.UTF-8"}, nullptr, LANGUAGE_GERMAN},
        {{":ja", nullptr, nullptr, "en_US.UTF-8"}, nullptr, LANGUAGE_JAPANESE},
        {{"", nullptr, nullptr, "ja_JP.UTF-8"}, nullptr, LANGUAGE_JAPANESE},
        // Then LC_ALL, LC_MESSAGES and LANG; an empty one counts as unset.
        {{nullptr, "ja_JP.UTF-8", "en_US.UTF-8", "en_US.UTF-8"}, nullptr, LANGUAGE_JAPANESE},
        {{nullptr, "en_US.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8"}, nullptr, LANGUAGE_ENGLISH},
        {{nullptr, nullptr, "ja_JP.UTF-8", "en_US.UTF-8"}, nullptr, LANGUAGE_JAPANESE},
        {{nullptr, "", "", "ja_JP.UTF-8"}, nullptr, LANGUAGE_JAPANESE},
        // The file's key wins when it names a language, and only then.
        {german, "ja", LANGUAGE_JAPANESE},
        {japanese, "en", LANGUAGE_ENGLISH},
        {japanese, " en ", LANGUAGE_ENGLISH}, // as Windows reads a value: blanks around it go
        {none, "ja", LANGUAGE_JAPANESE},
        {german, "JA", LANGUAGE_JAPANESE},
        {japanese, "fr", LANGUAGE_FRENCH},
        {japanese, "pt_BR", LANGUAGE_PORTUGUESE},
        {japanese, "it", LANGUAGE_JAPANESE},
        {japanese, "", LANGUAGE_JAPANESE},
        {german, "\xE6\x97\xA5", LANGUAGE_GERMAN},
    };
    for (const Case& c : cases) {
        SetEnvironment(c.environment);
        WriteIni(c.file ? std::string("[KOLVANE]\nLANGUAGE=") + c.file + "\n" : "[KOLVANE]\nMINE=30\n");
        GameLanguage = -1;
        Load();
        const std::string what = std::string(c.environment.language ? c.environment.language : "-") +
                                 " " + (c.environment.lcAll ? c.environment.lcAll : "-") + " " +
                                 (c.environment.lcMessages ? c.environment.lcMessages : "-") + " " +
                                 (c.environment.lang ? c.environment.lang : "-") + " file " +
                                 (c.file ? c.file : "absent");
        EXPECT_EQ(GameLanguage, c.expected) << what;
        // The backend hears of it, with the buttons of boxes in that language.
        EXPECT_EQ(HeadlessLanguage(), LanguageCodes[c.expected]) << what;
        EXPECT_EQ(HeadlessBoxButtonText(IDCANCEL), GameText(TEXT_BOX_CANCEL, c.expected)) << what;
    }
}
#endif

TEST_F(LanguageTest, TheSwitchChangesEveryTextAtOnceAndRecordsTheChoice)
{
    SetEnvironment({nullptr, nullptr, nullptr, "ja_JP.UTF-8"});
    WriteIni("[KOLVANE]\nMINE=30\n");
    Load();
    // As a Japanese user's system would have it (on Windows the UI language decides).
    UseLanguage(LANGUAGE_JAPANESE);
    EXPECT_EQ(PanelTexts(), (std::vector<std::string>{"★★Kolvane★★", "<騎士級>", " 2石:人間",
                                                      " 2石: CPU", "残り地雷 30"}));
    BlackPlayer = PLAYER_HUMAN;
    WhitePlayer = PLAYER_CPU;
    PlatformCheckMenuItem(MainWindow, CMD_SOUND, 1);

    Command(CMD_LANGUAGE + LANGUAGE_ENGLISH);
    EXPECT_EQ(GameLanguage, LANGUAGE_ENGLISH);
    // The file is written when the game ends, the language after the others.
    EXPECT_EQ(ReadIni(), "[KOLVANE]\nMINE=30\n");
    SaveSettings();
    EXPECT_EQ(ReadIni(), "[KOLVANE]\nMINE=30\nWINDOWSIZE=0,0,640,440\nLEVEL=2\nBLACK=2\nWHITE=1\n"
                         "SOUND=1\nPASS=1\nPUTABLE=0\nLANGUAGE=en\n");
    // The menu, with the check marks set again; the panel, redrawn at once.
    EXPECT_EQ(MenuTexts(HeadlessMenu()), MenuTexts(FindMenuResource("KV_MENU", LANGUAGE_ENGLISH)));
    EXPECT_EQ(PlatformIsMenuItemChecked(MainWindow, CMD_SOUND), SoundEnabled != 0);
    EXPECT_EQ(PanelTexts(), (std::vector<std::string>{"★★Kolvane★★", "Level: Knight", " 2: Human",
                                                      " 2: CPU", "Mines left 30"}));
    EXPECT_EQ(HeadlessLanguage(), "en");

    // The next dialog and box.
    std::string title;
    HeadlessSetDialogScript([&](DialogHandle d) {
        title = HeadlessDialogTitle(d);
        HeadlessClickDialogButton(d, IDCANCEL);
    });
    Command(CMD_SETTINGS);
    EXPECT_EQ(title, "Game settings");
    StartIn({"--------", "--------", "--------", "---XO---", "---OX---", "--------", "--------",
             "--------"},
            SQ_BLACK, 3);
    HeadlessQueueMessageBoxAnswer(IDCANCEL);
    Command(CMD_NEW_GAME);
    ASSERT_FALSE(HeadlessMessageBoxLog().empty());
    EXPECT_EQ(HeadlessMessageBoxLog().back().text, "Abandon this game and start again?");
    EXPECT_EQ(PanelTexts()[0], "Move 3");
    EXPECT_STREQ(ColourName(SQ_WHITE), "White");

    // And back: the key holds the new choice, in its place.
    Command(CMD_LANGUAGE + LANGUAGE_JAPANESE);
    EXPECT_EQ(GameLanguage, LANGUAGE_JAPANESE);
    SaveSettings();
    EXPECT_EQ(ReadIni(), "[KOLVANE]\nMINE=30\nWINDOWSIZE=0,0,640,440\nLEVEL=2\nBLACK=2\nWHITE=1\n"
                         "SOUND=1\nPASS=1\nPUTABLE=0\nLANGUAGE=ja\n");
    EXPECT_EQ(MenuTexts(HeadlessMenu()), MenuTexts(FindMenuResource("KV_MENU", LANGUAGE_JAPANESE)));
    EXPECT_EQ(PanelTexts()[0], "次は 3 手目");
}

// Each item of the language menu: the game in that language, its item alone
// checked, the choice saved under the language's code.
TEST_F(LanguageTest, EveryLanguageOfTheMenuTakesOverAndIsSaved)
{
    WriteIni("[KOLVANE]\nMINE=30\n");
    Load();
    for (int l = 0; l < LANGUAGE_COUNT; ++l) {
        Command(CMD_LANGUAGE + static_cast<unsigned>(l));
        EXPECT_EQ(GameLanguage, l);
        EXPECT_EQ(HeadlessLanguage(), LanguageCodes[l]);
        EXPECT_EQ(MenuTexts(HeadlessMenu()), MenuTexts(FindMenuResource("KV_MENU", l)));
        // As when the options menu opens.
        UpdateMenuChecks();
        for (int other = 0; other < LANGUAGE_COUNT; ++other)
            EXPECT_EQ(PlatformIsMenuItemChecked(MainWindow, CMD_LANGUAGE + static_cast<unsigned>(other)),
                      other == l)
                << LanguageCodes[l] << " " << LanguageCodes[other];
        EXPECT_EQ(PanelTexts().back(), Format(TEXT_PANEL_MINES, l, 30));
        SaveSettings();
        EXPECT_NE(ReadIni().find(std::string("\nLANGUAGE=") + LanguageCodes[l] + "\n"), std::string::npos);
        // What it saved is what the next start reads.
        GameLanguage = -1;
        Load();
        EXPECT_EQ(GameLanguage, l);
    }
}

TEST_F(LanguageTest, AFileWithoutTheKeyKeepsItsKeysAndOrderWhenThePlayerNeverSwitches)
{
    SetEnvironment({nullptr, nullptr, nullptr, "de_DE.UTF-8"});
    // On this desktop the placement in the file is the centred one, (1024 - 640) / 2 = 192 and
    // (768 - 440) / 2 = 164, so it is in reach and must come back unchanged.
    PlatformOverrideDesktopSize(1024, 768);
    // The keys stand in another order than a new file would get, behind a foreign section and with
    // several values that aren't the defaults, so a rewrite from scratch or from defaults would
    // show.
    const std::string file = "[OTHER]\nA=1\n[KOLVANE]\nPUTABLE=1\nMINE=12\nWINDOWSIZE=192,164,640,440\n"
                             "LEVEL=3\nBLACK=2\nWHITE=1\nSOUND=0\nPASS=1\n";
    WriteIni(file);
    HeadlessReset();
    HeadlessSetConfigDirectory(configDir_.string());
    ASSERT_TRUE(OpenMainWindow());
    Command(CMD_SETTINGS); // cancelled
    Command(CMD_EXIT);
    // The game ran in English because of the environment, not by the player's choice, so no
    // LANGUAGE key may appear.
    EXPECT_EQ(ReadIni(), file);
    PlatformOverrideDesktopSize(0, 0);
}
