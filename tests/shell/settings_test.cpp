// The settings file and the profile functions under it, on the headless backend
// with the configuration folder in a fresh temporary directory.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/board.h"
#include "cpu/nodes.h"
#include "display/surface.h"
#include "platform/platform.h"
#include "platform/headless/platform_headless.h"
#include "platform/profile.h"
#include "shell/settings.h"
#include "shell/window.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

std::intptr_t QuietWindowProc(WindowHandle, unsigned, std::uintptr_t, std::intptr_t) { return 0; }

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "kolvane-settings-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back(0);
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        dir = name.data();
        HeadlessReset();
        HeadlessSetConfigDirectory(dir.string());
        PlatformOverrideDesktopSize(1024, 768);
        // Values no load would give, so that a field left alone shows.
        MineCountSetting = CpuLevel = BlackPlayer = WhitePlayer = -77;
        SoundEnabled = PassNotice = ShowLegalMoves = -77;
        WindowMinimized = 0;
        MainWindow = nullptr;
    }
    void TearDown() override
    {
        HeadlessReset();
        HeadlessSetConfigDirectory("");
        PlatformOverrideDesktopSize(0, 0);
        MainWindow = nullptr;
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    fs::path Ini() const { return dir / "KOLVANE.INI"; }
    void WriteIni(const std::string& text) const
    {
        std::ofstream(Ini(), std::ios::binary) << text;
    }
    std::string ReadIni() const
    {
        std::ifstream in(Ini(), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // A window at (x, y) whose client area is width x height, as the game ends with it.
    void OpenWindow(int x, int y, int width, int height)
    {
        MainWindow = PlatformCreateMainWindow("Kolvane", "Kolvane", x, y, width, height, 100,
                                              nullptr, QuietWindowProc);
        ClientWidth = width;
        ClientHeight = height;
    }
    void SetFields(int mine, int level, int black, int white, int sound, int pass, int putable)
    {
        MineCountSetting = mine;
        CpuLevel = level;
        BlackPlayer = black;
        WhitePlayer = white;
        SoundEnabled = sound;
        PassNotice = pass;
        ShowLegalMoves = putable;
    }

    fs::path dir;
};

struct Placement {
    int x, y, width, height;
    friend bool operator==(const Placement&, const Placement&) = default;
};

std::ostream& operator<<(std::ostream& out, const Placement& p)
{
    return out << p.x << "," << p.y << "," << p.width << "," << p.height;
}

Placement LoadPlacement(Placement defaults)
{
    LoadSettings(defaults.x, defaults.y, defaults.width, defaults.height);
    return defaults;
}

// A file as a player's is at the start: written at the last exit, an hour ago.
void Backdate(const fs::path& path)
{
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
}

// Counts the times a file of the folder is opened.
class OpenCounter {
public:
    OpenCounter(const fs::path& folder, std::string name) : name_(std::move(name))
    {
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        // The closes too: the kernel folds repeated events that are alike.
        inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_CLOSE);
    }
    ~OpenCounter() { close(fd_); }
    // The opens since the last call.
    int Count()
    {
        int opens = 0;
        alignas(inotify_event) char buffer[65536];
        ssize_t n;
        while ((n = read(fd_, buffer, sizeof buffer)) > 0) {
            for (char* p = buffer; p < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                if ((event->mask & IN_OPEN) && event->len > 0 && name_ == event->name) ++opens;
                p += sizeof(inotify_event) + event->len;
            }
        }
        return opens;
    }

private:
    int fd_ = -1;
    std::string name_;
};

std::string Utf8(const std::u16string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size())
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string Utf16(const std::u16string& text, bool bigEndian)
{
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t c : text) {
        const char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    }
    return out;
}

} // namespace

TEST_F(SettingsTest, NoFileGivesEveryDefaultAndCreatesNothing)
{
    EXPECT_EQ(LoadPlacement({192, 164, 640, 440}), (Placement{192, 164, 640, 440}));
    EXPECT_EQ(MineCountSetting, 30);
    EXPECT_EQ(CpuLevel, 2);
    EXPECT_EQ(BlackPlayer, PLAYER_HUMAN);
    EXPECT_EQ(WhitePlayer, PLAYER_CPU);
    EXPECT_EQ(SoundEnabled, 1);
    EXPECT_EQ(PassNotice, 1);
    EXPECT_EQ(ShowLegalMoves, 0);
    EXPECT_FALSE(fs::exists(Ini()));
}

TEST_F(SettingsTest, IntegerKeysAreReadAndRepaired)
{
    struct Case {
        const char* file;
        int* field;
        int expected;
    };
    const Case cases[] = {
        {"[KOLVANE]\nMINE=75\n", &MineCountSetting, 60},
        {"[KOLVANE]\nMINE=-3\n", &MineCountSetting, 0},
        {"[KOLVANE]\nMINE=60\n", &MineCountSetting, 60},
        {"[KOLVANE]\nLEVEL=9\n", &CpuLevel, 4},
        {"[KOLVANE]\nLEVEL=5\n", &CpuLevel, 4},
        {"[KOLVANE]\nLEVEL=-1\n", &CpuLevel, 0},
        {"[KOLVANE]\nLEVEL=0\n", &CpuLevel, 0},
        {"[KOLVANE]\nBLACK=0\n", &BlackPlayer, PLAYER_HUMAN},
        {"[KOLVANE]\nBLACK=1\n", &BlackPlayer, PLAYER_CPU},
        {"[KOLVANE]\nWHITE=3\n", &WhitePlayer, PLAYER_HUMAN},
        {"[KOLVANE]\nWHITE=2\n", &WhitePlayer, PLAYER_HUMAN},
        {"[KOLVANE]\nMINE=10\n", &WhitePlayer, PLAYER_CPU},
        {"[KOLVANE]\nSOUND=5\n", &SoundEnabled, 5},
        {"[KOLVANE]\nPASS=0\n", &PassNotice, 0},
        {"[KOLVANE]\nPUTABLE=-2\n", &ShowLegalMoves, -2},
        // How text that is not a plain number reads from an integer key.
        {"[KOLVANE]\nMINE=  12abc\n", &MineCountSetting, 12},
        {"[KOLVANE]\nMINE=+7\n", &MineCountSetting, 7},
        {"[KOLVANE]\nMINE=abc\n", &MineCountSetting, 0},
        {"[KOLVANE]\nMINE=-\n", &MineCountSetting, 0},
        {"[KOLVANE]\nMINE=0x20\n", &MineCountSetting, 0},
        {"[KOLVANE]\nMINE=\n", &MineCountSetting, 30},
        {"[KOLVANE]\nMINE=   \n", &MineCountSetting, 30},
        {"[KOLVANE]\nSOUND=99999999999999999999\n", &SoundEnabled, 2147483647},
        {"[KOLVANE]\nSOUND=-99999999999999999999\n", &SoundEnabled, -2147483647 - 1},
        // Names without regard to case, blanks around them, CRLF line ends.
        {"[kolvane]\nmine=12\n", &MineCountSetting, 12},
        {"  [ Kolvane ]  \r\n  Mine  =  13  \r\n", &MineCountSetting, 13},
        // A key in another section, or before any section, is not ours.
        {"MINE=14\n[OTHER]\nMINE=15\n", &MineCountSetting, 30},
        {";MINE=14\n[KOLVANE]\n;MINE=15\n", &MineCountSetting, 30},
        // The first of two entries wins, also across a section given twice.
        {"[KOLVANE]\nMINE=16\nMINE=17\n", &MineCountSetting, 16},
        {"[KOLVANE]\nLEVEL=1\n[X]\nMINE=1\n[KOLVANE]\nMINE=18\n", &MineCountSetting, 18},
    };
    for (const Case& c : cases) {
        WriteIni(c.file);
        int x = 0, y = 0, w = 640, h = 440;
        LoadSettings(x, y, w, h);
        EXPECT_EQ(*c.field, c.expected) << c.file;
    }
}

TEST_F(SettingsTest, WindowSizeScansLikeAFormattedScan)
{
    const std::string longFourth = "1,2,3," + std::string(100, '0') + "7";
    struct Case {
        std::string value;
        Placement expected;
    };
    const Case cases[] = {
        {"1,2,3,4", {1, 2, 3, 4}},
        {"100,50", {100, 50, 640, 440}},
        {"A100,50,1,1", {192, 164, 640, 440}},
        {"", {192, 164, 640, 440}},
        {"-30,-5,800,600", {-30, -5, 800, 600}},
        {"10, 20,+30,40junk", {10, 20, 30, 40}}, // a number may start with blanks
        {"10 ,20,30,40", {10, 164, 640, 440}},   // but the comma must come at once
        {"1,2,x,4", {1, 2, 640, 440}},
        {"99999999999,-99999999999,5,5", {2147483647, -2147483647 - 1, 5, 5}},
        {longFourth, {1, 2, 3, 0}}, // only 77 characters are read
    };
    for (const Case& c : cases) {
        WriteIni("[KOLVANE]\nWINDOWSIZE=" + c.value + "\n");
        EXPECT_EQ(LoadPlacement({192, 164, 640, 440}), c.expected) << c.value;
    }
}

TEST_F(SettingsTest, SaveWritesEveryKeyAndKeepsTheRestOfTheFile)
{
    WriteIni("; my settings\r\n"
             "[OTHER]\r\n"
             "MINE=3\r\n"
             "\r\n"
             "[kolvane]\r\n"
             "sound=5\r\n"
             "Comment without an equals sign\r\n"
             "EXTRA = kept \r\n"
             "\r\n"
             "[LAST]\r\n"
             "A=1");
    int x = 0, y = 0, w = 0, h = 0;
    LoadSettings(x, y, w, h);
    EXPECT_EQ(SoundEnabled, 5);
    OpenWindow(192, 164, 640, 440);
    SaveSettings();
    EXPECT_EQ(ReadIni(), "; my settings\r\n"
                         "[OTHER]\r\n"
                         "MINE=3\r\n"
                         "\r\n"
                         "[kolvane]\r\n"
                         "SOUND=5\r\n"
                         "Comment without an equals sign\r\n"
                         "EXTRA = kept \r\n"
                         "WINDOWSIZE=192,164,640,440\r\n"
                         "MINE=30\r\n"
                         "LEVEL=2\r\n"
                         "BLACK=2\r\n"
                         "WHITE=1\r\n"
                         "PASS=1\r\n"
                         "PUTABLE=0\r\n"
                         "\r\n"
                         "[LAST]\r\n"
                         "A=1");
}

TEST_F(SettingsTest, SaveCreatesTheFileAndLoadReadsItBack)
{
    OpenWindow(-40, 12, 800, 550);
    SetFields(7, 4, PLAYER_CPU, PLAYER_HUMAN, 0, 0, 1);
    SaveSettings();
    EXPECT_EQ(ReadIni(), "[KOLVANE]\nWINDOWSIZE=-40,12,800,550\nMINE=7\nLEVEL=4\nBLACK=1\n"
                         "WHITE=2\nSOUND=0\nPASS=0\nPUTABLE=1\n");
    SetFields(0, 0, 0, 0, 9, 9, 9);
    EXPECT_EQ(LoadPlacement({1, 1, 1, 1}), (Placement{-40, 12, 800, 550}));
    EXPECT_EQ(MineCountSetting, 7);
    EXPECT_EQ(CpuLevel, 4);
    EXPECT_EQ(BlackPlayer, PLAYER_CPU);
    EXPECT_EQ(WhitePlayer, PLAYER_HUMAN);
    EXPECT_EQ(SoundEnabled, 0);
    EXPECT_EQ(PassNotice, 0);
    EXPECT_EQ(ShowLegalMoves, 1);
    // The file is replaced whole: no temporary file stays behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// What the player changed before minimising is kept: a minimised end saves
// every key, the window's place being its normal one.
TEST_F(SettingsTest, MinimisedEndSavesEveryKey)
{
    OpenWindow(192, 164, 640, 440);
    SetFields(5, 1, 1, 1, 0, 1, 1);
    WriteIni("[KOLVANE]\nMINE=12\nSOUND=1\n");
    WindowMinimized = 1;
    SaveSettings();
    EXPECT_EQ(ReadIni(), "[KOLVANE]\nMINE=5\nSOUND=0\nWINDOWSIZE=192,164,640,440\nLEVEL=1\n"
                         "BLACK=1\nWHITE=1\nPASS=1\nPUTABLE=1\n");
}

// The search's end at an exhausted pool is an end like any other: the
// settings of the game's window are saved before the box's status 1.
TEST_F(SettingsTest, AnExhaustedNodePoolSavesTheSettingsBeforeItEnds)
{
    GTEST_FLAG_SET(death_test_style, "fast"); // the child keeps this test's folder
    ASSERT_TRUE(OpenMainWindow());
    SetFields(17, 3, PLAYER_CPU, PLAYER_CPU, 0, 0, 1);
    EXPECT_EXIT(
        {
            ResetNodePool();
            for (int i = 0; i <= NODE_POOL_SIZE; ++i) AllocNode();
            std::_Exit(0);
        },
        testing::ExitedWithCode(1), "");
    const std::string ini = ReadIni();
    for (const char* line : {"MINE=17\n", "LEVEL=3\n", "BLACK=1\n", "WHITE=1\n", "SOUND=0\n",
                             "PASS=0\n", "PUTABLE=1\n", "WINDOWSIZE="})
        EXPECT_NE(ini.find(line), std::string::npos) << line << " in\n" << ini;
    DestroySurface();
}

TEST_F(SettingsTest, BareNameLivesInTheConfigFolderAndAPathIsUsedAsGiven)
{
    const fs::path nested = dir / "not" / "yet";
    HeadlessSetConfigDirectory(nested.string());
    EXPECT_EQ(PlatformWriteProfileString("S", "K", "v", "KOLVANE.INI"), 1);
    EXPECT_TRUE(fs::exists(nested / "KOLVANE.INI"));

    const std::string elsewhere = (dir / "other.ini").string();
    EXPECT_EQ(PlatformWriteProfileString("S", "K", "w", elsewhere.c_str()), 1);
    char buffer[8];
    EXPECT_EQ(PlatformGetProfileString("s", "k", "d", buffer, sizeof buffer, elsewhere.c_str()), 1);
    EXPECT_STREQ(buffer, "w");
    EXPECT_EQ(PlatformGetProfileString("S", "K", "v", buffer, sizeof buffer, "KOLVANE.INI"), 1);
    EXPECT_STREQ(buffer, "v");
}

TEST_F(SettingsTest, ProfileWriteEdits)
{
    struct Case {
        std::string before;
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    };
    const Case cases[] = {
        // The first entry is replaced under the name given, the second left alone.
        {"[S]\nkey=1\nKEY=2\n", "s", "Key", "3", "[S]\nKey=3\nKEY=2\n"},
        // A last line without a newline gets one before the new entry.
        {"[S]\nA=1", "S", "B", "2", "[S]\nA=1\nB=2\n"},
        {"[S]\nA=1", "S", "A", "9", "[S]\nA=9"},
        {"[S]\nA=1", "T", "B", "2", "[S]\nA=1\n[T]\nB=2\n"},
        // A new key goes to the end of the first section of that name.
        {"[S]\nA=1\n\n[T]\n[S]\nC=1\n", "S", "B", "2", "[S]\nA=1\nB=2\n\n[T]\n[S]\nC=1\n"},
        // ...unless a later one already holds it.
        {"[S]\nA=1\n[S]\nB=1\n", "S", "B", "2", "[S]\nA=1\n[S]\nB=2\n"},
        // Bytes that are not text pass through untouched.
        {"\x01\xff\x00zz\n[S]\nA=1\n"s, "S", "A", "2", "\x01\xff\x00zz\n[S]\nA=2\n"s},
    };
    for (const Case& c : cases) {
        WriteIni(c.before);
        EXPECT_EQ(PlatformWriteProfileString(c.section, c.key, c.value, "KOLVANE.INI"), 1);
        EXPECT_EQ(ReadIni(), c.after) << c.before;
    }
}

TEST_F(SettingsTest, ProfileRefusesWhatItCannotWriteSafely)
{
    WriteIni("[S]\nA=1\n");
    // A line break would add lines the caller never wrote.
    EXPECT_EQ(PlatformWriteProfileString("S", "A", "1\nB=2", "KOLVANE.INI"), 0);
    EXPECT_EQ(PlatformWriteProfileString("S", "A=B", "1", "KOLVANE.INI"), 0);
    EXPECT_EQ(ReadIni(), "[S]\nA=1\n");

    // A folder that cannot be made: the write fails and the game goes on.
    std::ofstream(dir / "plain-file") << "x";
    HeadlessSetConfigDirectory((dir / "plain-file" / "sub").string());
    EXPECT_EQ(PlatformWriteProfileString("S", "A", "1", "KOLVANE.INI"), 0);
    OpenWindow(0, 0, 640, 440);
    SaveSettings();
    int x = 1, y = 2, w = 3, h = 4;
    LoadSettings(x, y, w, h);
    EXPECT_EQ(MineCountSetting, 30);

    // A settings "file" that is a folder is never replaced.
    HeadlessSetConfigDirectory(dir.string());
    fs::remove(Ini());
    fs::create_directory(Ini());
    fs::create_directory(Ini() / "inside");
    EXPECT_EQ(PlatformWriteProfileString("S", "A", "1", "KOLVANE.INI"), 0);
    EXPECT_TRUE(fs::is_directory(Ini() / "inside"));
}

TEST_F(SettingsTest, ProfileStringTruncatesToTheBuffer)
{
    WriteIni("[S]\nA=abcdef\n");
    char buffer[4];
    EXPECT_EQ(PlatformGetProfileString("S", "A", "", buffer, sizeof buffer, "KOLVANE.INI"), 3);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(PlatformGetProfileString("S", "B", "xyz123", buffer, sizeof buffer, "KOLVANE.INI"), 3);
    EXPECT_STREQ(buffer, "xyz");
}

// Whatever the file holds, the game starts with a window it can show, and the
// next save still works.
TEST_F(SettingsTest, GarbageFilesNeverBreakTheStart)
{
    std::string binary;
    for (int i = 0; i < 512; ++i) binary += static_cast<char>((i * 37) & 0xFF);
    const std::string files[] = {
        binary,
        "[KOLVANE]\nWINDOWSIZE=" + std::string(100000, '9') + "\nMINE=" + binary + "\n",
        "[KOLVANE]\n" + std::string(100000, 'x') + "\nMINE=5",
        "[KOLVANE]\r\nWINDOWSIZE=1,2,3,4\r\nMINE=5",
        "[KOLVANE]\nMINE=1\n[KOLVANE]\nMINE=2\nWINDOWSIZE=10,10,10,10\n",
        "[KOLVANE]\nWINDOWSIZE=2147483647,2147483647,2147483647,2147483647\n",
        "[KOLVANE]\nWINDOWSIZE=-2147483648,-2147483648,-2147483648,-2147483648\n",
        "[KOLVANE]\nWINDOWSIZE=0,0,0,0\n",
        "[KOLVANE\nWINDOWSIZE=5000,-5000,-1,1\n",
        "[KOLVANE]\nWINDOWSIZE=1,2\0,3,4\n"s,
    };
    for (const std::string& file : files) {
        WriteIni(file);
        Placement p = LoadPlacement({192, 164, 640, 440});
        BoundWindowPlacement(p.x, p.y, p.width, p.height);
        SCOPED_TRACE(file.substr(0, 60));
        EXPECT_GE(p.width, 1);
        EXPECT_LE(p.width, 1024);
        EXPECT_GE(p.height, 1);
        EXPECT_LE(p.height, 768);
        EXPECT_GT(p.x + p.width, 0);
        EXPECT_LT(p.x, 1024);
        EXPECT_GE(p.y, -16);
        EXPECT_LT(p.y, 768);
        EXPECT_GE(MineCountSetting, 0);
        EXPECT_LE(MineCountSetting, 60);

        OpenWindow(p.x, p.y, p.width, p.height);
        SaveSettings();
        Placement again = LoadPlacement({0, 0, 0, 0});
        EXPECT_EQ(again, p);
    }
}

TEST_F(SettingsTest, BoundingKeepsAReachableWindowAsItIs)
{
    struct Case {
        Placement loaded;
        Placement bounded;
    };
    // Headless: the outer window is the client area; desktop 1024 x 768.
    const Case cases[] = {
        {{192, 164, 640, 440}, {192, 164, 640, 440}},
        {{-500, -10, 640, 440}, {-500, -10, 640, 440}}, // partly off the screen, still reachable
        {{-700, 0, 640, 440}, {-576, 0, 640, 440}},      // only 64 pixels stay
        {{2000, 900, 640, 440}, {960, 704, 640, 440}},
        {{0, -300, 640, 440}, {0, -16, 640, 440}}, // the caption stays on the screen
        {{0, 0, 5000, -20}, {0, 0, 1024, 1}},
        {{100, 100, 0, 0}, {100, 100, 1, 1}},
        {{-5, 0, 10, 10}, {0, 0, 10, 10}}, // a window smaller than the margin stays whole
    };
    for (const Case& c : cases) {
        Placement p = c.loaded;
        BoundWindowPlacement(p.x, p.y, p.width, p.height);
        EXPECT_EQ(p, c.bounded) << c.loaded;
    }
    PlatformOverrideDesktopSize(640, 480);
    Placement p{0, 0, 640, 440};
    BoundWindowPlacement(p.x, p.y, p.width, p.height);
    EXPECT_EQ(p, (Placement{0, 0, 640, 440}));
}

// Only a regular file is read or replaced: a FIFO (which would block an
// ordinary open until a writer came) gives the defaults at once and stays.
TEST_F(SettingsTest, AFifoIsLeftAloneAndTheDefaultsUsed)
{
    ASSERT_EQ(mkfifo(Ini().c_str(), 0600), 0);
    EXPECT_EQ(LoadPlacement({192, 164, 640, 440}), (Placement{192, 164, 640, 440}));
    EXPECT_EQ(MineCountSetting, 30);
    OpenWindow(10, 10, 640, 440);
    ::testing::internal::CaptureStderr();
    SaveSettings();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "kolvane: " + Ini().string() +
                  ": not a settings file that can be read; the settings were not saved\n");
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(Ini())));
}

// An editor's byte-order mark before the section: the keys are found, and a
// save keeps the mark and the one section.
TEST_F(SettingsTest, AByteOrderMarkIsPassedOverAndKept)
{
    WriteIni("\xEF\xBB\xBF[KOLVANE]\r\nMINE=12\r\nLEVEL=4\r\n");
    LoadPlacement({0, 0, 640, 440});
    EXPECT_EQ(MineCountSetting, 12);
    EXPECT_EQ(CpuLevel, 4);
    OpenWindow(1, 2, 640, 440);
    SaveSettings();
    EXPECT_EQ(ReadIni(), "\xEF\xBB\xBF[KOLVANE]\r\nMINE=12\r\nLEVEL=4\r\nWINDOWSIZE=1,2,640,440\r\n"
                         "BLACK=2\r\nWHITE=1\r\nSOUND=1\r\nPASS=1\r\nPUTABLE=0\r\n");
    char buffer[8];
    EXPECT_EQ(PlatformGetProfileString("KOLVANE", "MINE", "", buffer, sizeof buffer, "KOLVANE.INI"), 2);
}

// A settings file that is a symbolic link (into a dotfiles folder, say) stays
// a link, and the file it points to takes the new settings.
TEST_F(SettingsTest, ASymbolicLinkIsWrittenThrough)
{
    fs::create_directories(dir / "dotfiles");
    std::ofstream(dir / "dotfiles" / "kolvane.ini") << "[KOLVANE]\nMINE=3\n";
    fs::create_symlink(fs::path("dotfiles") / "kolvane.ini", Ini());
    LoadPlacement({0, 0, 640, 440});
    EXPECT_EQ(MineCountSetting, 3);
    MineCountSetting = 44;
    OpenWindow(1, 2, 640, 440);
    SaveSettings();
    ASSERT_TRUE(fs::is_symlink(Ini()));
    std::ifstream in(dir / "dotfiles" / "kolvane.ini");
    const std::string target((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(target.find("MINE=44\n"), std::string::npos);
    // The temporary file was made beside the target and is gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "dotfiles"), fs::directory_iterator()), 1);
}

// A new file gets the mode any new file of the user would (0666 less the
// umask); an existing file keeps its own.
TEST_F(SettingsTest, NewFileModeFollowsTheUmaskAndAnOldFileKeepsItsMode)
{
    const mode_t old = umask(022);
    OpenWindow(1, 2, 640, 440);
    SaveSettings();
    EXPECT_EQ(fs::status(Ini()).permissions(), fs::perms(0644));
    fs::permissions(Ini(), fs::perms(0600));
    SaveSettings();
    EXPECT_EQ(fs::status(Ini()).permissions(), fs::perms(0600));
    umask(old);
}

// A window size with no usable client gives the default size, not a window
// of a pixel.
TEST_F(SettingsTest, ATinyClientFromTheFileGivesTheDefaultSize)
{
    struct Case {
        const char* windowSize;
        int width, height;
    };
    const Case cases[] = {
        {"50,60,0,0", 640, 440},
        {"50,60,63,500", 640, 440},
        {"50,60,500,43", 640, 440},
        {"50,60,64,44", 64, 44},
    };
    for (const Case& c : cases) {
        WriteIni("[KOLVANE]\nWINDOWSIZE="s + c.windowSize + "\n");
        ASSERT_TRUE(OpenMainWindow()) << c.windowSize;
        EXPECT_EQ(ClientWidth, c.width) << c.windowSize;
        EXPECT_EQ(ClientHeight, c.height) << c.windowSize;
        DestroySurface();
        HeadlessReset();
        HeadlessSetConfigDirectory(dir.string());
    }
}

// With no file the window keeps its size to the eye on a display scaled up:
// the default client size, and the desktop size below which the small one is
// taken, grow with the screen's pixels per inch. A size in the file is taken
// as the pixels it says (see the 192 case with a file).
TEST_F(SettingsTest, TheDefaultSizeFollowsTheScreensScale)
{
    struct Case {
        int dpi, desktopWidth, desktopHeight;
        const char* file;
        Placement window;
    };
    const Case cases[] = {
        {96, 1024, 768, "", {192, 164, 640, 440}},
        {120, 1280, 800, "", {240, 125, 800, 550}},   // 125 %
        {144, 1920, 1080, "", {480, 210, 960, 660}},  // 150 %
        {110, 1024, 768, "", {145, 132, 733, 504}},   // rounded to the nearest pixel
        {192, 2560, 1600, "", {640, 360, 1280, 880}},
        {192, 1366, 768, "", {203, 54, 960, 660}}, // 683 x 384 at the usual scale: small
        {192, 2560, 1600, "[KOLVANE]\nWINDOWSIZE=30,40,640,440\n", {30, 40, 640, 440}},
    };
    for (const Case& c : cases) {
        HeadlessReset();
        HeadlessSetConfigDirectory(dir.string());
        HeadlessSetScreenDpi(c.dpi);
        PlatformOverrideDesktopSize(c.desktopWidth, c.desktopHeight);
        WriteIni(c.file);
        ASSERT_TRUE(OpenMainWindow()) << c.dpi;
        PlatformRect outer{};
        PlatformGetWindowRect(MainWindow, &outer);
        EXPECT_EQ((Placement{outer.left, outer.top, ClientWidth, ClientHeight}), c.window)
            << c.dpi << " dpi, desktop " << c.desktopWidth << " x " << c.desktopHeight;
        DestroySurface();
    }
}

// A run killed at any moment of its save leaves either the old settings or
// the new ones, complete; the temporary file of a killed run is removed at
// the next start.
TEST_F(SettingsTest, AKillDuringASaveLeavesTheOldOrTheNewFile)
{
    // A long comment makes the write take long enough to be cut in the middle.
    const std::string comment = "; " + std::string(4 << 20, 'c') + "\n";
    const std::string before = comment + "[KOLVANE]\nWINDOWSIZE=1,1,640,440\nMINE=1\nLEVEL=1\n"
                                         "BLACK=1\nWHITE=1\nSOUND=1\nPASS=1\nPUTABLE=1\n";
    const std::string after = comment + "[KOLVANE]\nWINDOWSIZE=2,2,700,500\nMINE=2\nLEVEL=2\n"
                                        "BLACK=2\nWHITE=2\nSOUND=2\nPASS=2\nPUTABLE=2\n";
    auto startSave = [this] {
        const pid_t child = fork();
        if (child == 0) {
            OpenWindow(2, 2, 700, 500);
            SetFields(2, 2, 2, 2, 2, 2, 2);
            SaveSettings();
            _exit(0);
        }
        return child;
    };
    // How long one whole save takes here, so that the kills below fall
    // anywhere from its start to past its end.
    WriteIni(before);
    const auto start = std::chrono::steady_clock::now();
    const pid_t whole = startSave();
    ASSERT_GE(whole, 0);
    int wholeStatus = 0;
    waitpid(whole, &wholeStatus, 0);
    const auto saveTime = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    ASSERT_EQ(ReadIni(), after);

    constexpr int ATTEMPTS = 60;
    int oldFiles = 0, newFiles = 0;
    for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
        WriteIni(before);
        const pid_t child = startSave();
        ASSERT_GE(child, 0);
        usleep(static_cast<useconds_t>(saveTime.count() * attempt / (ATTEMPTS - 6)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        const std::string now = ReadIni();
        ASSERT_TRUE(now == before || now == after) << "attempt " << attempt;
        (now == before ? oldFiles : newFiles)++;
    }
    RecordProperty("old", oldFiles);
    RecordProperty("new", newFiles);
    // The next start (a new process) tidies what killed runs left.
    const pid_t next = fork();
    ASSERT_GE(next, 0);
    if (next == 0) {
        int x = 0, y = 0, w = 0, h = 0;
        LoadSettings(x, y, w, h);
        _exit(0);
    }
    int status = 0;
    waitpid(next, &status, 0);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// A start removes the temporary files of killed saves, and nothing else:
// every other name beside the file, however much it looks like one, is the
// player's. The same holds beside the file a symbolic link leads to.
TEST_F(SettingsTest, AStartRemovesOnlyTheTemporaryFilesOfKilledSaves)
{
    fs::create_directories(dir / "dotfiles");
    fs::create_directories(dir / "elsewhere");
    std::ofstream(dir / "elsewhere" / "notes") << "the player's";
    struct Case {
        fs::path folder;
        const char* name;
        bool removed;
    };
    const fs::path dotfiles = dir / "dotfiles";
    const Case cases[] = {
        {dir, "KOLVANE.INI.backup", false},
        {dir, "KOLVANE.INI.BACKUP", false},
        {dir, "KOLVANE.INI.saved1", false},
        {dir, "KOLVANE.INI.2024ab", false},
        {dir, "KOLVANE.INI.oldest", false},
        {dir, "KOLVANE.INI.Ab3dE9", false},
        {dir, ".KOLVANE.INI.Ab3dE9", false},
        {dir, ".KOLVANE.INI.kolvane-save-Ab3dE9x", false},
        {dir, ".OTHER.INI.kolvane-save-Ab3dE9", false},
        {dir, ".KOLVANE.INI.kolvane-save-Ab3dE9", true},
        {dotfiles, "kolvane.ini.backup", false},
        {dotfiles, "kolvane.ini.2024ab", false},
        {dotfiles, ".kolvane.ini.kolvane-save-Ab3dE9", true},
    };
    std::ofstream(dotfiles / "kolvane.ini") << "[KOLVANE]\nMINE=3\n";
    std::ofstream(dir / "OTHER.INI") << "[KOLVANE]\nMINE=3\n";
    for (const Case& c : cases) std::ofstream(c.folder / c.name) << "kept?";
    // Our own name, but not a file of ours: a link to the player's file, a folder.
    fs::create_symlink(dir / "elsewhere" / "notes", dir / ".KOLVANE.INI.kolvane-save-Link00");
    fs::create_directory(dir / ".KOLVANE.INI.kolvane-save-Dir000");

    WriteIni("[KOLVANE]\nMINE=4\n");
    LoadPlacement({0, 0, 640, 440});
    EXPECT_EQ(MineCountSetting, 4);
    HeadlessReset();
    HeadlessSetConfigDirectory((dir / "second").string());
    fs::create_directories(dir / "second");
    fs::create_symlink(dotfiles / "kolvane.ini", dir / "second" / "KOLVANE.INI");
    LoadPlacement({0, 0, 640, 440});
    EXPECT_EQ(MineCountSetting, 3);

    for (const Case& c : cases) EXPECT_EQ(fs::exists(c.folder / c.name), !c.removed) << c.name;
    EXPECT_TRUE(fs::is_symlink(dir / ".KOLVANE.INI.kolvane-save-Link00"));
    EXPECT_TRUE(fs::exists(dir / "elsewhere" / "notes"));
    EXPECT_TRUE(fs::is_directory(dir / ".KOLVANE.INI.kolvane-save-Dir000"));
}

namespace {

int heldReady = -1, heldGo = -1;

void HoldTheSave()
{
    const char byte = 1;
    char answer = 0;
    if (write(heldReady, &byte, 1) != 1 || read(heldGo, &answer, 1) != 1) _exit(3);
}

} // namespace

// A player starts the game again while the first copy is saving: the new
// start leaves the save's temporary file alone, and the save lands.
TEST_F(SettingsTest, ASaveInProgressSurvivesAnotherStart)
{
    WriteIni("[KOLVANE]\nMINE=1\n");
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t saver = fork();
    ASSERT_GE(saver, 0);
    if (saver == 0) {
        heldReady = ready[1];
        heldGo = go[0];
        ProfileStoreBeforeRename = HoldTheSave;
        const char* keys[] = {"MINE"};
        const char* values[] = {"44"};
        _exit(PlatformWriteProfileStrings("KOLVANE", keys, values, 1, "KOLVANE.INI") == 1 ? 0 : 1);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    // The temporary file is there, held by the saver.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);

    const pid_t starter = fork();
    ASSERT_GE(starter, 0);
    if (starter == 0) {
        int x = 0, y = 0, w = 0, h = 0;
        LoadSettings(x, y, w, h);
        _exit(MineCountSetting == 1 ? 0 : 1);
    }
    int status = 0;
    waitpid(starter, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    ASSERT_EQ(write(go[1], &byte, 1), 1);
    waitpid(saver, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(ReadIni(), "[KOLVANE]\nMINE=44\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);
}

// Notepad's "Unicode" files (UTF-16 with a byte-order mark, either byte
// order) read like any other, and a save writes them back in their own
// encoding, every other byte as it was; so does UTF-8 with or without a mark.
TEST_F(SettingsTest, ASaveKeepsTheFilesEncoding)
{
    const std::u16string before = u"; 設定 \U0001F3B2\r\n[他]\r\n名前=値\U0001F3B2\r\n[KOLVANE]\r\nMINE=12\r\nLEVEL=4\r\n";
    const std::u16string after = u"; 設定 \U0001F3B2\r\n[他]\r\n名前=値\U0001F3B2\r\n[KOLVANE]\r\nMINE=12\r\n"
                                 u"LEVEL=4\r\nWINDOWSIZE=1,2,640,440\r\nBLACK=2\r\nWHITE=1\r\n"
                                 u"SOUND=1\r\nPASS=1\r\nPUTABLE=0\r\n";
    // UTF-16 that is not quite text: a lone surrogate and an odd last byte stay.
    const std::u16string lone = u"[X]\r\nA=\xD800\r\n[KOLVANE]\r\nMINE=12\r\nLEVEL=4\r\n";
    const std::u16string loneAfter = lone + u"WINDOWSIZE=1,2,640,440\r\nBLACK=2\r\nWHITE=1\r\n"
                                            u"SOUND=1\r\nPASS=1\r\nPUTABLE=0\r\n";
    struct Case {
        const char* name;
        std::string file, saved;
    };
    const Case cases[] = {
        {"UTF-8", Utf8(before), Utf8(after)},
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + Utf8(before), "\xEF\xBB\xBF" + Utf8(after)},
        {"UTF-16 LE", Utf16(before, false), Utf16(after, false)},
        {"UTF-16 BE", Utf16(before, true), Utf16(after, true)},
        {"UTF-16 LE, not quite text", Utf16(lone, false) + "\x07", Utf16(loneAfter, false) + "\x07"},
        {"UTF-16 BE, not quite text", Utf16(lone, true) + "\x07", Utf16(loneAfter, true) + "\x07"},
    };
    for (const Case& c : cases) {
        WriteIni(c.file);
        MineCountSetting = CpuLevel = 0;
        LoadPlacement({0, 0, 640, 440});
        EXPECT_EQ(MineCountSetting, 12) << c.name;
        EXPECT_EQ(CpuLevel, 4) << c.name;
        OpenWindow(1, 2, 640, 440);
        SaveSettings();
        EXPECT_EQ(ReadIni(), c.saved) << c.name;
    }
    // Names and values outside ASCII come to the game in UTF-8, a character
    // beyond 16 bits as one, not as its two halves.
    WriteIni(Utf16(before, true));
    char value[16];
    PlatformGetProfileString("他", "名前", "", value, sizeof value, "KOLVANE.INI");
    EXPECT_STREQ(value, "値\U0001F3B2");
}

// The start reads the file once, however many keys it takes from it, and the
// exit reads it once more to write it; a file changed meanwhile is read anew.
TEST_F(SettingsTest, AStartReadsTheFileOnce)
{
    WriteIni("[OTHER]\nA=1\n[KOLVANE]\nWINDOWSIZE=10,20,700,500\nMINE=12\nLEVEL=3\n");
    Backdate(Ini());
    OpenCounter opens(dir, "KOLVANE.INI");
    Placement p = LoadPlacement({0, 0, 640, 440});
    EXPECT_EQ(p, (Placement{10, 20, 700, 500}));
    EXPECT_EQ(MineCountSetting, 12);
    EXPECT_EQ(CpuLevel, 3);
    EXPECT_EQ(opens.Count(), 1);

    OpenWindow(30, 40, 640, 440);
    SaveSettings();
    EXPECT_EQ(opens.Count(), 1);
    EXPECT_EQ(ReadIni(), "[OTHER]\nA=1\n[KOLVANE]\nWINDOWSIZE=30,40,640,440\nMINE=12\nLEVEL=3\n"
                         "BLACK=2\nWHITE=1\nSOUND=1\nPASS=1\nPUTABLE=0\n");

    // Changed by an editor after the start's read (same size, and then again).
    Backdate(Ini());
    EXPECT_EQ(PlatformGetProfileInt("KOLVANE", "MINE", 0, "KOLVANE.INI"), 12);
    std::string text = ReadIni();
    text.replace(text.find("MINE=12"), 7, "MINE=21");
    WriteIni(text);
    EXPECT_EQ(PlatformGetProfileInt("KOLVANE", "MINE", 0, "KOLVANE.INI"), 21);
    Backdate(Ini());
    EXPECT_EQ(PlatformGetProfileInt("KOLVANE", "MINE", 0, "KOLVANE.INI"), 21);
    fs::remove(Ini());
    WriteIni("[KOLVANE]\nMINE=22\n");
    EXPECT_EQ(PlatformGetProfileInt("KOLVANE", "MINE", 0, "KOLVANE.INI"), 22);
}

// A save that the system refuses (a full disk, a file size limit, a folder
// closed to writing) leaves the old file whole and nothing beside it, and
// says so in one line naming the file and the reason. Each case runs in a
// child process: a mount of its own, a limit, another user.
TEST_F(SettingsTest, AFailedSaveSaysWhyInOneLine)
{
    const std::string old = "[KOLVANE]\nMINE=12\n";
    struct Case {
        const char* what;
        const char* reason;
        // In the child, before the save: the folder the file is in, or "" to skip.
        std::string (*prepare)(const fs::path& dir, const std::string& old);
    } cases[] = {
        {"a full file system", "No space left on device",
         [](const fs::path& dir, const std::string& old) -> std::string {
             const fs::path full = dir / "full";
             fs::create_directory(full);
             // A mount that only this child sees, gone when it ends.
             if (::unshare(CLONE_NEWNS) != 0 ||
                 ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                 ::mount("tmpfs", full.c_str(), "tmpfs", 0, "size=64k") != 0)
                 return "";
             std::ofstream(full / "KOLVANE.INI", std::ios::binary) << old;
             const int fd = ::open((full / "filler").c_str(), O_WRONLY | O_CREAT, 0600);
             const std::string block(4096, 'x');
             while (::write(fd, block.data(), block.size()) > 0) {
             }
             while (::write(fd, block.data(), 1) > 0) {
             }
             ::close(fd);
             return full.string();
         }},
        {"a file size limit", "File too large",
         [](const fs::path& dir, const std::string& old) -> std::string {
             std::ofstream(dir / "KOLVANE.INI", std::ios::binary) << old;
             ::signal(SIGXFSZ, SIG_IGN);
             const rlimit limit{64, 64};
             ::setrlimit(RLIMIT_FSIZE, &limit);
             return dir.string();
         }},
        {"a folder closed to writing", "Permission denied",
         [](const fs::path& dir, const std::string& old) -> std::string {
             std::ofstream(dir / "KOLVANE.INI", std::ios::binary) << old;
             ::chmod(dir.c_str(), 0555);
             // Root writes anywhere: the save is made as nobody.
             if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return "";
             return dir.string();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int out[2];
        ASSERT_EQ(::pipe(out), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(out[0]);
            ::dup2(out[1], 2);
            const std::string folder = c.prepare(dir, old);
            if (folder.empty()) _exit(77);
            HeadlessSetConfigDirectory(folder);
            OpenWindow(1, 2, 640, 440);
            SaveSettings();
            // What is there afterwards, told to the parent (the mount is
            // this child's alone).
            std::ifstream in(fs::path(folder) / "KOLVANE.INI", std::ios::binary);
            const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            int entries = 0;
            for (const auto& entry : fs::directory_iterator(folder))
                if (entry.path().filename() != "filler") ++entries;
            std::fprintf(stderr, "%s|%s|%d", folder.c_str(), kept == old ? "kept" : "changed", entries);
            _exit(0);
        }
        ::close(out[1]);
        std::string said;
        char buffer[512];
        ssize_t n;
        while ((n = ::read(out[0], buffer, sizeof buffer)) > 0) said.append(buffer, static_cast<std::size_t>(n));
        ::close(out[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::chmod(dir.c_str(), 0700);
        fs::remove(dir / "KOLVANE.INI");
        fs::remove_all(dir / "full");
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 77) {
            std::printf("skipped %s: no mount or user of its own here\n", c.what);
            continue;
        }
        ASSERT_EQ(WEXITSTATUS(status), 0) << said;
        const std::size_t end = said.find('\n');
        ASSERT_NE(end, std::string::npos) << said;
        const std::string folder = said.substr(end + 1, said.find('|') - end - 1);
        EXPECT_EQ(said, "kolvane: " + folder + "/KOLVANE.INI: " + c.reason +
                            "; the settings were not saved\n" + folder + "|kept|1");
    }
}

// A file that its owner made read-only is not replaced (a rename would not
// ask it), and one line says why.
TEST_F(SettingsTest, AReadOnlyFileIsLeftAloneWithALine)
{
    WriteIni("[KOLVANE]\nMINE=12\n");
    fs::permissions(Ini(), fs::perms(0444));
    OpenWindow(1, 2, 640, 440);
    ::testing::internal::CaptureStderr();
    SaveSettings();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadIni(), "[KOLVANE]\nMINE=12\n");
    EXPECT_EQ(fs::status(Ini()).permissions(), fs::perms(0444));
    EXPECT_EQ(said, "kolvane: " + Ini().string() + " is read-only; the settings were not saved\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}
