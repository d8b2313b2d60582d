// The Win32 backend's dealings with the system around the game, under Wine on
// an X display: the answers to the command line from a console, a file and a
// pipe; a new display scale. The platform header comes before the Windows
// headers (the same names as their macros); the game's window header is not
// included here (its WinMain() clashes with theirs).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/surface.h"
#include "platform/platform.h"
#include "platform/raster.h"
#include "platform/win32/platform_win32.h"
#include "resources/resources.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

// The game's window (shell/window.h, which cannot go beside the Windows headers).
extern WindowHandle MainWindow;
extern int ClientWidth, ClientHeight;
std::intptr_t MainWindowProc(WindowHandle window, unsigned message, std::uintptr_t wParam,
                             std::intptr_t lParam);

namespace {

// ---------------------------------------------------------------- the command line

std::wstring GamePath()
{
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path.substr(0, path.find_last_of(L"\\/") + 1) + L"kolvane.exe";
}

// The console's text, rows without their trailing blanks, each ended by "\n".
std::string ConsoleText()
{
    HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                 nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(console, &info);
    std::string text;
    std::vector<char> row(static_cast<std::size_t>(info.dwSize.X));
    for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
        DWORD read = 0;
        ReadConsoleOutputCharacterA(console, row.data(), info.dwSize.X, COORD{0, y}, &read);
        std::string line(row.data(), read);
        line.erase(line.find_last_not_of(' ') + 1);
        text += line + "\n";
    }
    CloseHandle(console);
    return text;
}

void ClearConsole()
{
    HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                 nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(console, &info);
    DWORD written = 0;
    FillConsoleOutputCharacterA(console, ' ', info.dwSize.X * info.dwSize.Y, COORD{0, 0}, &written);
    SetConsoleCursorPosition(console, COORD{0, 0});
    CloseHandle(console);
}

std::string ReadAll(HANDLE file)
{
    std::string text;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) text.append(buffer, read);
    return text;
}

enum StandardOutput { NO_STREAM, TO_FILE, TO_PIPE };

struct Answer {
    int exitCode;
    std::string console, output; // what the console shows; what the file or pipe got
};

// Runs the game as a GUI program is run from a console: with no standard
// streams but those the parent gives (a GUI program gets no console's), or
// with its output redirected.
Answer RunGame(const std::string& arguments, StandardOutput output)
{
    ClearConsole();
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE write = nullptr, read = nullptr;
    wchar_t fileName[MAX_PATH] = L"";
    if (output == TO_FILE) {
        wchar_t folder[MAX_PATH];
        GetTempPathW(MAX_PATH, folder);
        GetTempFileNameW(folder, L"kvo", 0, fileName);
        write = CreateFileW(fileName, GENERIC_WRITE, FILE_SHARE_READ, &inheritable, CREATE_ALWAYS,
                            0, nullptr);
    } else if (output == TO_PIPE) {
        CreatePipe(&read, &write, &inheritable, 0);
        SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = write;
    std::wstring command = L"\"" + GamePath() + L"\" ";
    for (char c : arguments) command += static_cast<wchar_t>(c);
    PROCESS_INFORMATION process{};
    Answer answer{-1, {}, {}};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process)) {
        ADD_FAILURE() << "cannot start the game: error " << GetLastError();
        return answer;
    }
    if (write) CloseHandle(write);
    if (read) {
        answer.output = ReadAll(read);
        CloseHandle(read);
    }
    WaitForSingleObject(process.hProcess, 60000);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    answer.exitCode = static_cast<int>(code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (output == TO_FILE) {
        HANDLE file = CreateFileW(fileName, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
        answer.output = ReadAll(file);
        CloseHandle(file);
        DeleteFileW(fileName);
    }
    answer.console = ConsoleText();
    return answer;
}

TEST(Win32CommandLine, AnswersReachTheParentsConsoleOrWhereTheOutputWasSent)
{
    // A console of the test's own, which the game's answers must reach.
    FreeConsole();
    ASSERT_TRUE(AllocConsole());
    const std::string version = "kolvane " KOLVANE_VERSION;
    const std::string refusal = "kolvane: unexpected argument '--bogus' (try kolvane --help)\n";
    struct Case {
        const char* arguments;
        StandardOutput output;
        int exitCode;
        std::string console, output_;
    };
    const Case cases[] = {
        {"--version", NO_STREAM, 0, version + "\n", ""},
        {"--help", NO_STREAM, 0, "Usage: kolvane [--version | --help]\n", ""},
        {"--bogus", NO_STREAM, 2, refusal, ""},
        // Redirected, the answer goes there and the console stays empty.
        {"--version", TO_FILE, 0, "\n", version + "\r\n"},
        {"--version", TO_PIPE, 0, "\n", version + "\r\n"},
        // Only the stream that was not given goes to the console.
        {"--bogus", TO_FILE, 2, refusal, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.arguments) + " with output " + std::to_string(c.output));
        const Answer answer = RunGame(c.arguments, c.output);
        EXPECT_EQ(answer.exitCode, c.exitCode);
        EXPECT_EQ(answer.console.substr(0, c.console.size()), c.console) << answer.console;
        EXPECT_EQ(answer.output, c.output_);
    }
    FreeConsole();
}

// ---------------------------------------------------------------- the window

class Win32Window : public ::testing::Test {
protected:
    void SetUp() override { Open(640, 440); }
    // The game's window with a client of that size, shown.
    void Open(int width, int height)
    {
        ClientWidth = width;
        ClientHeight = height;
        PlatformRect outer{0, 0, width, height};
        PlatformAdjustWindowRect(&outer, 1);
        MainWindow = nullptr;
        MainWindow = PlatformCreateMainWindow("Kolvane", "Kolvane for Windows 95", 40, 30,
                                              outer.right - outer.left, outer.bottom - outer.top,
                                              ICON_ID, FindMenuResource("KV_MENU"), MainWindowProc);
        ASSERT_TRUE(MainWindow);
        PlatformShowWindow(MainWindow);
        hwnd = FindWindowW(L"Kolvane", L"Kolvane for Windows 95");
        ASSERT_TRUE(hwnd);
    }
    void TearDown() override
    {
        // Gone without a word to the game, which would save its settings
        // into the prefix that the other tests use.
        Win32ResetForTest();
        DestroySurface();
        MainWindow = nullptr;
    }

    HWND hwnd = nullptr;
};

// The window moves to a screen at 150 %: it takes the rectangle the system
// suggests, and the game's client size and the window's pixels follow.
TEST_F(Win32Window, ANewScaleTakesTheSuggestedRectangle)
{
    RECT before{};
    GetWindowRect(hwnd, &before);
    const RECT suggested{before.left + 30, before.top + 20,
                         before.left + 30 + (before.right - before.left) * 3 / 2,
                         before.top + 20 + (before.bottom - before.top) * 3 / 2};
    SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    RECT after{}, client{};
    GetWindowRect(hwnd, &after);
    GetClientRect(hwnd, &client);
    EXPECT_EQ(after.left, suggested.left);
    EXPECT_EQ(after.top, suggested.top);
    EXPECT_EQ(after.right, suggested.right);
    EXPECT_EQ(after.bottom, suggested.bottom);
    EXPECT_GT(client.right, 640);
    EXPECT_EQ(ClientWidth, client.right);
    EXPECT_EQ(ClientHeight, client.bottom);
    RasterBuffer pixels{};
    ASSERT_TRUE(BackendTargetPixels(PlatformGetWindowTarget(MainWindow), &pixels));
    EXPECT_EQ(pixels.width, client.right);
    EXPECT_EQ(pixels.height, client.bottom);
}

// The window's and the surface's DIB sections are kept across sizes (and a
// destroyed surface's goes to the next): a window made smaller and larger
// shows at every size what a window opened at that size shows.
TEST_F(Win32Window, AResizedWindowShowsWhatAFreshOneShows)
{
    auto picture = [] {
        RasterBuffer b{};
        std::vector<RasterPixel> pixels;
        if (!BackendTargetPixels(PlatformGetWindowTarget(MainWindow), &b)) return pixels;
        for (int y = 0; y < b.height; ++y)
            pixels.insert(pixels.end(), b.pixels + y * b.stride, b.pixels + y * b.stride + b.width);
        return pixels;
    };
    const SIZE sizes[] = {{600, 400}, {517, 353}, {640, 440}, {660, 460}, {520, 360}};
    for (const SIZE& size : sizes) {
        PlatformRect outer{0, 0, size.cx, size.cy};
        PlatformAdjustWindowRect(&outer, 1);
        SetWindowPos(hwnd, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        ASSERT_EQ(ClientWidth, size.cx);
        ASSERT_EQ(ClientHeight, size.cy);
        const std::vector<RasterPixel> resized = picture();
        TearDown();
        Open(size.cx, size.cy);
        ASSERT_EQ(ClientWidth, size.cx);
        EXPECT_TRUE(resized == picture()) << size.cx << "x" << size.cy;
    }
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    PlatformStartup(argc, argv);
    const int result = RUN_ALL_TESTS();
    PlatformShutdown();
    return result;
}
