// The settings file's store on Windows, through the profile calls and the
// game's own load and save, on the headless backend with its configuration
// folder in a fresh folder under %TEMP%. The platform header comes before the
// Windows headers (the same names as their macros); the game's window header
// is not included here (its WinMain() clashes with theirs).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "core/board.h"
#include "platform/headless/platform_headless.h"
#include "platform/platform.h"
#include "platform/profile.h"
#include "shell/settings.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace fs = std::filesystem;

// The game's window state (shell/window.h, which cannot go beside the Windows headers).
extern WindowHandle MainWindow;
extern int ClientWidth, ClientHeight;

namespace {

constexpr const char* SETTINGS = "KOLVANE.INI";
// The program's own path, for the child processes of the kill test.
std::wstring program;

std::string Utf8(const fs::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::intptr_t QuietWindowProc(WindowHandle, unsigned, std::uintptr_t, std::intptr_t) { return 0; }

void OpenWindow()
{
    MainWindow = PlatformCreateMainWindow("Kolvane", "Kolvane", 2, 2, 700, 500, 100, nullptr,
                                          QuietWindowProc);
}

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static std::atomic<int> counter{0};
        dir = fs::temp_directory_path() /
              ("kolvane-store-" + std::to_string(GetCurrentProcessId()) + "-" +
               std::to_string(counter++));
        fs::remove_all(dir);
        fs::create_directories(dir);
        HeadlessReset();
        HeadlessSetConfigDirectory(Utf8(dir));
    }
    void TearDown() override
    {
        HeadlessReset();
        HeadlessSetConfigDirectory("");
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    fs::path Ini() const { return dir / SETTINGS; }
    static void Write(const fs::path& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static std::string Value(const char* key, const char* file = SETTINGS)
    {
        char buffer[64];
        PlatformGetProfileString("S", key, "(none)", buffer, sizeof buffer, file);
        return buffer;
    }

    fs::path dir;
};

// The folder is made when missing, also with a name outside ASCII (names go
// to the system as UTF-16); a name with a folder in it is used as given.
TEST_F(StoreTest, ABareNameLivesInTheFolderMadeWhenMissing)
{
    const fs::path nested = dir / u8"設定" / "sub";
    HeadlessSetConfigDirectory(Utf8(nested));
    EXPECT_EQ(Value("K"), "(none)");
    EXPECT_FALSE(fs::exists(nested));
    EXPECT_EQ(PlatformWriteProfileString("S", "K", "v", SETTINGS), 1);
    EXPECT_EQ(Read(nested / SETTINGS), "[S]\r\nK=v\r\n");
    EXPECT_EQ(Value("K"), "v");

    const std::string elsewhere = Utf8(dir / u8"別の.ini");
    EXPECT_EQ(PlatformWriteProfileString("S", "K", "w", elsewhere.c_str()), 1);
    EXPECT_EQ(Value("K", elsewhere.c_str()), "w");
    EXPECT_EQ(Value("K"), "v");
}

// A folder or a device under the name is neither read nor replaced: the game
// plays with its defaults and the thing stays.
TEST_F(StoreTest, OnlyARegularFileIsReadOrReplaced)
{
    fs::create_directories(Ini() / "inside");
    EXPECT_EQ(Value("K"), "(none)");
    EXPECT_EQ(PlatformWriteProfileString("S", "K", "v", SETTINGS), 0);
    EXPECT_TRUE(fs::is_directory(Ini() / "inside"));

    // NUL names the null device in every folder.
    EXPECT_EQ(Value("K", "NUL"), "(none)");
    EXPECT_EQ(PlatformWriteProfileString("S", "K", "v", "NUL"), 0);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// New lines take Windows' CRLF in a file that has no line end yet, and the
// file's own line end otherwise.
TEST_F(StoreTest, NewLinesTakeTheFilesLineEnds)
{
    struct Case {
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"", "[S]\r\nK=v\r\n"},
        {"[S]", "[S]\r\nK=v\r\n"},
        {"[S]\nA=1\n", "[S]\nA=1\nK=v\n"},
        {"; x\r\n[T]\nA=1", "; x\r\n[T]\nA=1\r\n[S]\r\nK=v\r\n"},
    };
    for (const Case& c : cases) {
        Write(Ini(), c.before);
        EXPECT_EQ(PlatformWriteProfileString("S", "K", "v", SETTINGS), 1);
        EXPECT_EQ(Read(Ini()), c.after) << c.before;
    }
}

// A read-only file is read but not replaced, as Windows' own profile calls
// would leave it, and one line says why; nothing is left beside it.
TEST_F(StoreTest, AReadOnlyFileIsLeftAlone)
{
    Write(Ini(), "[S]\r\nK=old\r\n");
    ASSERT_TRUE(SetFileAttributesW(Ini().c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(Value("K"), "old");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(PlatformWriteProfileString("S", "K", "new", SETTINGS), 0);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "kolvane: " + Utf8(Ini()) + " is read-only; the settings were not saved\n");
    EXPECT_EQ(Read(Ini()), "[S]\r\nK=old\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// Every other save that fails says so too, naming the file and the system's
// reason: here its folder cannot be made, since a file stands in its place.
TEST_F(StoreTest, AFailedSaveSaysWhyInOneLine)
{
    Write(dir / "plain-file", "x");
    const fs::path ini = dir / "plain-file" / "sub" / SETTINGS;
    const std::string file = Utf8(ini);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(PlatformWriteProfileString("S", "K", "new", file.c_str()), 0);
    const std::string said = ::testing::internal::GetCapturedStderr();
    const std::string start = "kolvane: " + file + ": ";
    const std::string end = "; the settings were not saved\n";
    ASSERT_GT(said.size(), start.size() + end.size()) << said;
    EXPECT_EQ(said.substr(0, start.size()), start) << said;
    EXPECT_EQ(said.substr(said.size() - end.size()), end) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    EXPECT_EQ(said.find("error "), std::string::npos) << "the system's words: " << said;
    EXPECT_EQ(Read(dir / "plain-file"), "x");
}

// The start reads the file once: while it is unchanged, later questions are
// answered without opening it again (here it is held open by another program
// that lets nobody else read it), and a change is seen at the next question.
TEST_F(StoreTest, AStartReadsTheFileOnce)
{
    Write(Ini(), "[S]\r\nK=v\r\nJ=w\r\n");
    // Written at the last exit, an hour ago.
    auto backdate = [this] {
        HANDLE h = CreateFileW(Ini().c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, 0, nullptr);
        FILETIME now{};
        GetSystemTimeAsFileTime(&now);
        ULARGE_INTEGER t{};
        t.LowPart = now.dwLowDateTime;
        t.HighPart = now.dwHighDateTime;
        t.QuadPart -= 36'000'000'000ULL;
        const FILETIME hourAgo{t.LowPart, t.HighPart};
        SetFileTime(h, nullptr, nullptr, &hourAgo);
        CloseHandle(h);
    };
    backdate();
    EXPECT_EQ(Value("K"), "v");
    HANDLE held = CreateFileW(Ini().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Value("J"), "w");
    EXPECT_EQ(Value("K"), "v");
    CloseHandle(held);

    Write(Ini(), "[S]\r\nK=x\r\nJ=w\r\n");
    EXPECT_EQ(Value("K"), "x");
    backdate();
    EXPECT_EQ(Value("K"), "x");
}

// A hidden file stays hidden after a replacement.
TEST_F(StoreTest, AReplacementKeepsTheFilesAttributes)
{
    Write(Ini(), "[S]\nK=old\n");
    ASSERT_TRUE(SetFileAttributesW(Ini().c_str(), FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(PlatformWriteProfileString("S", "K", "new", SETTINGS), 1);
    EXPECT_EQ(Read(Ini()), "[S]\nK=new\n");
    EXPECT_TRUE(GetFileAttributesW(Ini().c_str()) & FILE_ATTRIBUTE_HIDDEN);

    // The temporary file is hidden; the new file it becomes is not.
    const fs::path fresh = dir / "fresh.ini";
    EXPECT_EQ(PlatformWriteProfileString("S", "K", "new", Utf8(fresh).c_str()), 1);
    EXPECT_FALSE(GetFileAttributesW(fresh.c_str()) & FILE_ATTRIBUTE_HIDDEN);
}

// A settings file that is a symbolic link stays a link, and the file it
// points to takes the new settings.
TEST_F(StoreTest, ASymbolicLinkIsWrittenThrough)
{
    fs::create_directories(dir / "dotfiles");
    const fs::path target = dir / "dotfiles" / "kolvane.ini";
    Write(target, "[S]\nK=3\n");
    // Wine's CreateSymbolicLinkW says yes and makes nothing.
    if (!CreateSymbolicLinkW(Ini().c_str(), target.c_str(),
                             SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) ||
        !fs::exists(Ini()))
        GTEST_SKIP() << "this system makes no symbolic links";
    EXPECT_EQ(Value("K"), "3");
    EXPECT_EQ(PlatformWriteProfileString("S", "K", "44", SETTINGS), 1);
    EXPECT_TRUE(GetFileAttributesW(Ini().c_str()) & FILE_ATTRIBUTE_REPARSE_POINT);
    EXPECT_EQ(Read(target), "[S]\nK=44\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "dotfiles"), fs::directory_iterator()), 1);
}

// A start removes the temporary files of killed saves (hidden, as they are
// made), and nothing else: every other name beside the file, however much it
// looks like one, is the player's.
TEST_F(StoreTest, AStartRemovesOnlyTheTemporaryFilesOfKilledSaves)
{
    struct Case {
        const char* name;
        bool removed;
    };
    const Case cases[] = {
        {"KOLVANE.INI.backup", false},
        {"KOLVANE.INI.BACKUP", false},
        {"KOLVANE.INI.saved1", false},
        {"KOLVANE.INI.2024ab", false},
        {"KOLVANE.INI.oldest", false},
        {"KOLVANE.INI.Ab3dE9", false},
        {".KOLVANE.INI.kolvane-save-Ab3dE9x", false},
        {".OTHER.INI.kolvane-save-Ab3dE9", false},
        {".KOLVANE.INI.kolvane-save-Ab3dE9", true},
        {".KOLVANE.INI.kolvane-save-Zz0000", true},
    };
    Write(Ini(), "[S]\nK=v\n");
    for (const Case& c : cases) {
        Write(dir / c.name, "kept?");
        SetFileAttributesW((dir / c.name).c_str(), FILE_ATTRIBUTE_HIDDEN);
    }
    fs::create_directory(dir / ".KOLVANE.INI.kolvane-save-Dir000");
    EXPECT_EQ(Value("K"), "v");
    for (const Case& c : cases) EXPECT_EQ(fs::exists(dir / c.name), !c.removed) << c.name;
    EXPECT_TRUE(fs::is_directory(dir / ".KOLVANE.INI.kolvane-save-Dir000"));
}

// ---------------------------------------------------------------- kills

HANDLE holdReady = nullptr, holdGo = nullptr;

void HoldTheSave()
{
    SetEvent(holdReady);
    WaitForSingleObject(holdGo, 60000);
}

// What the child processes of the kill tests do, in a run of this program of
// its own: "save FOLDER EVENT" signals the event, then saves the settings;
// "load FOLDER" loads them (and says 3 when it found MINE=1); "hold FOLDER
// READY GO" writes MINE=44, signals READY before its rename and waits for GO.
int RunChild(int argc, wchar_t** argv)
{
    HeadlessSetConfigDirectory(Utf8(fs::path(argv[2])));
    if (std::wstring(argv[1]) == L"load") {
        int x = 0, y = 0, w = 0, h = 0;
        LoadSettings(x, y, w, h);
        return MineCountSetting == 1 ? 3 : 0;
    }
    if (argc < 4) return 2;
    if (std::wstring(argv[1]) == L"hold") {
        if (argc < 5) return 2;
        holdReady = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[3]);
        holdGo = OpenEventW(SYNCHRONIZE, FALSE, argv[4]);
        if (!holdReady || !holdGo) return 2;
        ProfileStoreBeforeRename = HoldTheSave;
        return PlatformWriteProfileString("KOLVANE", "MINE", "44", SETTINGS) == 1 ? 0 : 1;
    }
    OpenWindow();
    MineCountSetting = CpuLevel = BlackPlayer = WhitePlayer = 2;
    SoundEnabled = PassNotice = ShowLegalMoves = 2;
    ClientWidth = 700;
    ClientHeight = 500;
    HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[3]);
    if (ready) SetEvent(ready);
    SaveSettings();
    return 0;
}

struct Child {
    PROCESS_INFORMATION process{};
    DWORD error = 0;

    Child(const std::wstring& arguments)
    {
        // Under Wine a process start right after a killed one now and then
        // fails at once; a few more tries, then the failure stands.
        for (int attempt = 0; attempt < 5 && !process.hProcess; ++attempt) {
            if (attempt > 0) Sleep(100 * attempt);
            std::wstring line = L"\"" + program + L"\" " + arguments;
            STARTUPINFOW startup{};
            startup.cb = sizeof startup;
            if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                nullptr, &startup, &process)) {
                error = GetLastError();
                process = {};
            }
        }
    }
    ~Child()
    {
        if (process.hProcess) {
            WaitForSingleObject(process.hProcess, INFINITE);
            CloseHandle(process.hProcess);
            CloseHandle(process.hThread);
        }
    }
    bool Started() const { return process.hProcess != nullptr; }
    DWORD ExitCode() const
    {
        DWORD code = 259;
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &code);
        return code;
    }
};

// A player starts the game again while the first copy is saving: the new
// start leaves the save's temporary file alone, and the save lands.
TEST_F(StoreTest, ASaveInProgressSurvivesAnotherStart)
{
    Write(Ini(), "[KOLVANE]\r\nMINE=1\r\n");
    const std::wstring tag = std::to_wstring(GetCurrentProcessId()) + L"-" + dir.filename().wstring();
    const std::wstring readyName = L"kolvane-hold-ready-" + tag, goName = L"kolvane-hold-go-" + tag;
    HANDLE ready = CreateEventW(nullptr, FALSE, FALSE, readyName.c_str());
    HANDLE go = CreateEventW(nullptr, TRUE, FALSE, goName.c_str());
    ASSERT_TRUE(ready && go);
    {
        Child saver(L"hold \"" + dir.wstring() + L"\" " + readyName + L" " + goName);
        ASSERT_TRUE(saver.Started());
        ASSERT_EQ(WaitForSingleObject(ready, 60000), WAIT_OBJECT_0);
        // The temporary file is there, held by the saver.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
        {
            Child starter(L"load \"" + dir.wstring() + L"\"");
            ASSERT_TRUE(starter.Started());
            EXPECT_EQ(starter.ExitCode(), 3u);
        }
        SetEvent(go);
        EXPECT_EQ(saver.ExitCode(), 0u);
    }
    CloseHandle(ready);
    CloseHandle(go);
    EXPECT_EQ(Read(Ini()), "[KOLVANE]\r\nMINE=44\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// A run killed at any moment of its save leaves either the old settings or
// the new ones, complete; the temporary file of a killed run is removed at
// the next start.
TEST_F(StoreTest, AKillDuringASaveLeavesTheOldOrTheNewFile)
{
    // A long comment makes the write take long enough to be cut in the middle.
    const std::string comment = "; " + std::string(4 << 20, 'c') + "\n";
    const std::string before = comment + "[KOLVANE]\nWINDOWSIZE=1,1,640,440\nMINE=1\nLEVEL=1\n"
                                         "BLACK=1\nWHITE=1\nSOUND=1\nPASS=1\nPUTABLE=1\n";
    const std::string after = comment + "[KOLVANE]\nWINDOWSIZE=2,2,700,500\nMINE=2\nLEVEL=2\n"
                                        "BLACK=2\nWHITE=2\nSOUND=2\nPASS=2\nPUTABLE=2\n";
    const std::wstring eventName = L"kolvane-store-test-" + std::to_wstring(GetCurrentProcessId());
    HANDLE ready = CreateEventW(nullptr, FALSE, FALSE, eventName.c_str());
    ASSERT_NE(ready, nullptr);
    const std::wstring save = L"save \"" + dir.wstring() + L"\" " + eventName;
    using Clock = std::chrono::steady_clock;

    // How long a save takes from the child's signal to its end, so that the
    // kills below fall anywhere from its start to past its end.
    Write(Ini(), before);
    Clock::duration saveTime{};
    {
        Child whole(save);
        ASSERT_TRUE(whole.Started());
        ASSERT_EQ(WaitForSingleObject(ready, 60000), WAIT_OBJECT_0);
        const auto start = Clock::now();
        WaitForSingleObject(whole.process.hProcess, INFINITE);
        saveTime = Clock::now() - start;
    }
    ASSERT_EQ(Read(Ini()), after);

    constexpr int ATTEMPTS = 40;
    int oldFiles = 0, newFiles = 0;
    for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
        Write(Ini(), before);
        Child child(save);
        ASSERT_TRUE(child.Started()) << "error " << child.error;
        ASSERT_EQ(WaitForSingleObject(ready, 60000), WAIT_OBJECT_0);
        std::this_thread::sleep_for(saveTime * attempt / (ATTEMPTS - 6));
        TerminateProcess(child.process.hProcess, 9);
        WaitForSingleObject(child.process.hProcess, INFINITE);
        const std::string now = Read(Ini());
        ASSERT_TRUE(now == before || now == after) << "attempt " << attempt;
        (now == before ? oldFiles : newFiles)++;
    }
    CloseHandle(ready);
    RecordProperty("old", oldFiles);
    RecordProperty("new", newFiles);
    {
        Child next(L"load \"" + dir.wstring() + L"\"");
        ASSERT_TRUE(next.Started());
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    std::wstring self(32767, L'\0');
    self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    program = self;
    if (argc >= 3 && (std::wstring(argv[1]) == L"save" || std::wstring(argv[1]) == L"load" ||
                      std::wstring(argv[1]) == L"hold"))
        return RunChild(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
