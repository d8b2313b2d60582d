// The game's texts in two languages: the table, the choice of the language at
// start (the settings file, else the environment), and the switch in the
// options menu, on the headless backend.
#include <gtest/gtest.h>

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

TEST(TextTable, EveryTextHasBothLanguagesAndTheSameArguments)
{
    for (int id = 0; id < TEXT_COUNT; ++id) {
        const char* japanese = GameText(static_cast<TextId>(id), LANGUAGE_JAPANESE);
        const char* english = GameText(static_cast<TextId>(id), LANGUAGE_ENGLISH);
        // An ASSERT, because the lines below read through both pointers.
        ASSERT_TRUE(japanese && english) << id;
        EXPECT_STRNE(japanese, "") << id;
        EXPECT_STRNE(english, "") << id;
        // The caller passes one list of arguments whichever language is shown, so a missing, extra
        // or swapped conversion in one text would make printf read an argument as the wrong type.
        EXPECT_EQ(Conversions(japanese), Conversions(english)) << japanese << " / " << english;
    }
    // These two check the helper itself: if it gave the same answer for any format, the loop above
    // would prove nothing.
    EXPECT_EQ(Conversions("%2d石:%s"), "ds");
    EXPECT_EQ(Conversions("100%% %d"), "d");
}

TEST(TextTable, TheJapaneseMenuIsTheOldOneWithTheSwitchToEnglishAtTheEndOfTheOptions)
{
    struct Item {
        int level;
        const char* text;
        unsigned command;
    };
    // Level 0 is a heading of the menu bar and level 1 an entry under the heading before it.
    // Entries with neither text nor command divide the groups.
    const Item before[] = {
        {0, "ﾌｧｲﾙ(&F)", 0},     {1, "最初から(&G)", 110},  {1, "", 0},
        {1, "終了(&X)", 120},     {0, "ｵﾌﾟｼｮﾝ(&O)", 0},      {1, "ゲーム設定...", 130},
        {1, "効果音", 140},       {1, "パス確認", 135},      {1, "着手可能点表示", 160},
        {1, "", 0},               {1, "English", CMD_LANGUAGE}, {0, "情報(&I)", 0},
        {1, "Kolvaneについて", 150},
    };
    const MenuItemTemplate* japanese = FindMenuResource("KV_MENU", LANGUAGE_JAPANESE);
    const MenuItemTemplate* english = FindMenuResource("KV_MENU", LANGUAGE_ENGLISH);
    const int count = static_cast<int>(sizeof before / sizeof before[0]);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(japanese[i].level, before[i].level) << i;
        EXPECT_STREQ(japanese[i].text, before[i].text) << i;
        EXPECT_EQ(japanese[i].command, before[i].command) << i;
        // The English menu: the same items, each with a text of its own.
        EXPECT_EQ(english[i].level, japanese[i].level) << i;
        EXPECT_EQ(english[i].command, japanese[i].command) << i;
        // The words may differ, but an entry is empty in both languages or in neither, so the
        // dividers stand in the same places.
        EXPECT_EQ(english[i].text[0] == 0, japanese[i].text[0] == 0) << i;
    }
    // A null text ends a menu, so an item added after the thirteenth fails here although the loop
    // never looks at it.
    EXPECT_EQ(japanese[count].text, nullptr);
    EXPECT_EQ(english[count].text, nullptr);
    // Index 10 is the CMD_LANGUAGE item. Its text names the language it leads to, in that
    // language: "English" in the Japanese menu, "日本語" in the English one.
    EXPECT_STREQ(english[10].text, "日本語");
    EXPECT_EQ(FindMenuResource("OTHER"), nullptr);
}

TEST(TextTable, BothLanguagesOfADialogHaveTheSameControlsInTheSamePlaces)
{
    for (const char* name : {"#500", "ABOUTDLG"}) {
        const DialogTemplate* japanese = FindDialogResource(name, LANGUAGE_JAPANESE);
        const DialogTemplate* english = FindDialogResource(name, LANGUAGE_ENGLISH);
        ASSERT_TRUE(japanese && english) << name;
        EXPECT_STRNE(english->title, japanese->title) << name;
        EXPECT_EQ(english->style, japanese->style);
        EXPECT_STREQ(english->fontFace, japanese->fontFace);
        // The loop below indexes both arrays by the Japanese count, so a difference has to end the
        // test here.
        ASSERT_EQ(english->controlCount, japanese->controlCount);
        for (int i = 0; i < japanese->controlCount; ++i) {
            const DialogControlTemplate& j = japanese->controls[i];
            const DialogControlTemplate& e = english->controls[i];
            // Comparing the numbers as vectors makes a failure print both whole lists, which shows
            // at once which control has moved.
            EXPECT_EQ(std::vector<int>({e.id, e.controlClass, e.x, e.y, e.width, e.height}),
                      std::vector<int>({j.id, j.controlClass, j.x, j.y, j.width, j.height}))
                << name << " " << i;
            EXPECT_EQ(e.style, j.style);
            EXPECT_EQ(e.text[0] == 0, j.text[0] == 0) << name << " " << i;
        }
    }
    EXPECT_STREQ(FindDialogResource("#500", LANGUAGE_JAPANESE)->title, "ゲーム設定");
}

// ---------------------------------------------------------------- the choice

TEST(LanguageChoice, TheSettingWinsWhenItNamesALanguageAndTheSystemOtherwise)
{
    struct Case {
        const char* setting;
        const char* system;
        int expected;
    };
    // A setting counts when it is exactly a language code, in either case: "EN" wins over a
    // Japanese system, but "english" and "ja-JP" do not count and the system decides. A system
    // name is Japanese when "ja" ends there or a separator follows, or when it is the long form
    // "japanese"; "jam" is neither.
    const Case cases[] = {
        {"", "ja-JP", LANGUAGE_JAPANESE},       {"", "ja_JP.UTF-8", LANGUAGE_JAPANESE},
        {"", "ja", LANGUAGE_JAPANESE},          {"", "ja@cjknarrow", LANGUAGE_JAPANESE},
        {"", "JA-jp", LANGUAGE_JAPANESE},       {"", "japanese.euc", LANGUAGE_JAPANESE},
        {"", "de-DE", LANGUAGE_ENGLISH},        {"", "en-GB", LANGUAGE_ENGLISH},
        {"", "jam", LANGUAGE_ENGLISH},          {"", "j", LANGUAGE_ENGLISH},
        {"", "C", LANGUAGE_ENGLISH},            {"", "", LANGUAGE_ENGLISH},
        {"ja", "de-DE", LANGUAGE_JAPANESE},     {"en", "ja-JP", LANGUAGE_ENGLISH},
        {"EN", "ja-JP", LANGUAGE_ENGLISH},      {"ja", "", LANGUAGE_JAPANESE},
        {"fr", "ja-JP", LANGUAGE_JAPANESE},     {"fr", "de-DE", LANGUAGE_ENGLISH},
        {"english", "ja-JP", LANGUAGE_JAPANESE}, {"ja-JP", "de-DE", LANGUAGE_ENGLISH},
        {"\xE6\x97\xA5", "de-DE", LANGUAGE_ENGLISH},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseLanguage(c.setting, c.system), c.expected) << c.setting << " / " << c.system;
    // A null setting is treated like an absent one.
    EXPECT_EQ(ChooseLanguage(nullptr, "ja"), LANGUAGE_JAPANESE);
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
    // With LANGUAGE "ja:en" and nothing else set, the locale is C and the list is ignored, giving
    // English; under "C.UTF-8" it still counts. "de:ja" gives English even on a Japanese system,
    // since its first entry decides, while ":ja" gives Japanese because an empty entry is skipped.
    const Case cases[] = {
        {none, nullptr, LANGUAGE_ENGLISH},
        {japanese, nullptr, LANGUAGE_JAPANESE},
        {german, nullptr, LANGUAGE_ENGLISH},
        {{nullptr, nullptr, nullptr, "ja_JP"}, nullptr, LANGUAGE_JAPANESE},
        {{nullptr, nullptr, nullptr, "ja"}, nullptr, LANGUAGE_JAPANESE},
        {{nullptr, nullptr, nullptr, "jam"}, nullptr, LANGUAGE_ENGLISH},
        {{nullptr, nullptr, nullptr, "C.UTF-8"}, nullptr, LANGUAGE_ENGLISH},
        // LANGUAGE first, its first entry; passed over under the C locale, as gettext does.
        {{"ja:en", nullptr, nullptr, "en_US.UTF-8"}, nullptr, LANGUAGE_JAPANESE},
        {{"ja:en", nullptr, nullptr, "C.UTF-8"}, nullptr, LANGUAGE_JAPANESE},
        {{"ja:en", nullptr, nullptr, nullptr}, nullptr, LANGUAGE_ENGLISH},
        {{"ja:en", "C", nullptr, "ja_JP.UTF-8"}, nullptr, LANGUAGE_ENGLISH},
        {{"de:ja", nullptr, nullptr, "ja_JP.UTF-8"}, nullptr, LANGUAGE_ENGLISH},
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
        {japanese, "fr", LANGUAGE_JAPANESE},
        {german, "japanese", LANGUAGE_ENGLISH},
        {japanese, "", LANGUAGE_JAPANESE},
        {german, "\xE6\x97\xA5", LANGUAGE_ENGLISH},
    };
    for (const Case& c : cases) {
        SetEnvironment(c.environment);
        // Without a key the file still has its section and another setting. That is a different
        // case from an empty text, which writes "LANGUAGE=" with no value.
        WriteIni(c.file ? std::string("[KOLVANE]\nLANGUAGE=") + c.file + "\n" : "[KOLVANE]\nMINE=30\n");
        // Neither language has this value, so a load that leaves the field alone fails instead of
        // passing on the answer of the case before.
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
        EXPECT_EQ(HeadlessBoxButtonText(IDCANCEL), c.expected == LANGUAGE_JAPANESE ? "キャンセル" : "Cancel");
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
    // These are saved below as BLACK=2 and WHITE=1.
    BlackPlayer = PLAYER_HUMAN;
    WhitePlayer = PLAYER_CPU;
    PlatformCheckMenuItem(MainWindow, CMD_SOUND, 1);

    Command(CMD_LANGUAGE);
    EXPECT_EQ(GameLanguage, LANGUAGE_ENGLISH);
    // The file is written when the game ends, the language after the others.
    EXPECT_EQ(ReadIni(), "[KOLVANE]\nMINE=30\n");
    SaveSettings();
    // MINE was in the file already and keeps its place; the missing keys are added behind it in
    // the order they are saved.
    EXPECT_EQ(ReadIni(), "[KOLVANE]\nMINE=30\nWINDOWSIZE=0,0,640,440\nLEVEL=2\nBLACK=2\nWHITE=1\n"
                         "SOUND=1\nPASS=1\nPUTABLE=0\nLANGUAGE=en\n");
    // The menu, with the check marks set again; the panel, redrawn at once.
    EXPECT_EQ(MenuTexts(HeadlessMenu()), MenuTexts(FindMenuResource("KV_MENU", LANGUAGE_ENGLISH)));
    // Compared as a truth value, since SoundEnabled may hold any integer the file gave.
    EXPECT_EQ(PlatformIsMenuItemChecked(MainWindow, CMD_SOUND), SoundEnabled != 0);
    EXPECT_EQ(PanelTexts(), (std::vector<std::string>{"★★Kolvane★★", "<Knight level>", " 2: You",
                                                      " 2: CPU", "Mines left 30"}));
    EXPECT_EQ(HeadlessLanguage(), "en");

    // The next dialog and box.
    std::string title;
    // The title is read while the dialog is open and checked after it has closed. Cancel leaves
    // the settings as they were, which the save further down relies on.
    HeadlessSetDialogScript([&](DialogHandle d) {
        title = HeadlessDialogTitle(d);
        HeadlessClickDialogButton(d, IDCANCEL);
    });
    Command(CMD_SETTINGS);
    EXPECT_EQ(title, "Settings");
    // A game under way at move 3, so that a new game has to ask first. The panel's heading shows
    // the same number in both languages below.
    StartIn({"--------", "--------", "--------", "---XO---", "---OX---", "--------", "--------",
             "--------"},
            SQ_BLACK, 3);
    // Queued before the command, because the box is answered while the command runs. Cancel keeps
    // the game, so the panel still says "Move 3" afterwards.
    HeadlessQueueMessageBoxAnswer(IDCANCEL);
    Command(CMD_NEW_GAME);
    // An ASSERT, since back() on an empty log would be undefined.
    ASSERT_FALSE(HeadlessMessageBoxLog().empty());
    EXPECT_EQ(HeadlessMessageBoxLog().back().text, "Abandon this game and start again?");
    EXPECT_EQ(PanelTexts()[0], "Move 3");
    EXPECT_STREQ(ColourName(SQ_WHITE), "White");

    // And back: the key holds the new choice, in its place.
    Command(CMD_LANGUAGE);
    EXPECT_EQ(GameLanguage, LANGUAGE_JAPANESE);
    SaveSettings();
    EXPECT_EQ(ReadIni(), "[KOLVANE]\nMINE=30\nWINDOWSIZE=0,0,640,440\nLEVEL=2\nBLACK=2\nWHITE=1\n"
                         "SOUND=1\nPASS=1\nPUTABLE=0\nLANGUAGE=ja\n");
    EXPECT_EQ(MenuTexts(HeadlessMenu()), MenuTexts(FindMenuResource("KV_MENU", LANGUAGE_JAPANESE)));
    EXPECT_EQ(PanelTexts()[0], "次は 3 手目");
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
