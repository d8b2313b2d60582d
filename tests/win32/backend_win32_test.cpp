// The Win32 backend's dealings with the system around the game, under Wine on
// an X display: the answers to the command line from a console, a file and a
// pipe; a new display scale. The platform header comes before the Windows
// headers (the same names as their macros); the game's window header is not
// included here (its WinMain() clashes with theirs).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "display/surface.h"
#include "platform/platform.h"
#include "platform/raster.h"
#include "platform/win32/platform_win32.h"
#include "resources/resources.h"
#include "tests/support/platform_test_main.h"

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
    // The help names the README.txt that comes with the program: Windows has
    // no manual pages.
    const std::string help = RunGame("--help", NO_STREAM).console;
    EXPECT_NE(help.find("README.txt"), std::string::npos) << help;
    EXPECT_EQ(help.find("kolvane(6)"), std::string::npos) << help;
    FreeConsole();
}

// What Explorer's properties and Task Manager show of the program.
TEST(Win32Program, TheVersionResourceNamesTheGameAndItsCopyright)
{
    const std::wstring path = GamePath();
    DWORD ignored = 0;
    std::vector<char> info(GetFileVersionInfoSizeW(path.c_str(), &ignored));
    ASSERT_FALSE(info.empty());
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(info.size()), info.data()));
    auto value = [&info](const wchar_t* name) {
        wchar_t* text = nullptr;
        UINT length = 0;
        const std::wstring key = std::wstring(L"\\StringFileInfo\\041104B0\\") + name;
        if (!VerQueryValueW(info.data(), key.c_str(), reinterpret_cast<void**>(&text), &length))
            return std::wstring();
        return std::wstring(text, length > 0 ? length - 1 : 0);
    };
    EXPECT_TRUE(value(L"FileDescription") == L"Kolvane");
    EXPECT_NE(value(L"LegalCopyright").find(L"Kolvane developers"), std::wstring::npos);
    EXPECT_TRUE(value(L"ProductVersion") == L"" KOLVANE_VERSION);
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

// ---------------------------------------------------------------- the menu bar

std::string Narrow(const std::wstring& text)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(std::max(n, 1)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), n, nullptr, nullptr);
    out.resize(out.size() - 1);
    return out;
}

// A picture of part of a device context, 0xRRGGBB a pixel.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

Picture Capture(HDC from, int left, int top, int width, int height)
{
    Picture picture{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
    BITMAPINFO info{};
    info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    BitBlt(dc, 0, 0, width, height, from, left, top, SRCCOPY);
    GdiFlush();
    const auto* p = static_cast<const std::uint32_t*>(bits);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = p[i] & 0xFFFFFFu;
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return picture;
}

// A text as the menu bar draws it (the menu's font and colour, "&" underlining
// the next letter) on the given background, cut to its ink.
Picture DrawAsMenu(const std::wstring& text, HFONT font, std::uint32_t background)
{
    const int width = 400, height = 60;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    HGDIOBJ previousBitmap = SelectObject(dc, bitmap);
    HBRUSH brush = CreateSolidBrush(RGB(background >> 16, (background >> 8) & 0xFF, background & 0xFF));
    RECT all{0, 0, width, height};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    HGDIOBJ previousFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_MENUTEXT));
    RECT at{10, 10, width - 10, height - 10};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &at, DT_LEFT | DT_TOP | DT_SINGLELINE);
    SelectObject(dc, previousFont);
    const Picture drawn = Capture(dc, 0, 0, width, height);
    SelectObject(dc, previousBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    int left = width, top = height, right = 0, bottom = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (drawn.at(x, y) != background) {
                left = std::min(left, x), right = std::max(right, x + 1);
                top = std::min(top, y), bottom = std::max(bottom, y + 1);
            }
    Picture ink{std::max(right - left, 0), std::max(bottom - top, 0), {}};
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) ink.pixels.push_back(drawn.at(x, y));
    return ink;
}

bool Contains(const Picture& big, const Picture& small)
{
    if (small.width == 0 || small.width > big.width || small.height > big.height) return false;
    for (int y = 0; y + small.height <= big.height; ++y)
        for (int x = 0; x + small.width <= big.width; ++x) {
            bool same = true;
            for (int v = 0; v < small.height && same; ++v)
                same = std::equal(small.pixels.begin() + v * small.width,
                                  small.pixels.begin() + (v + 1) * small.width,
                                  big.pixels.begin() + (y + v) * big.width + x);
            if (same) return true;
        }
    return false;
}

// The menu bar shows every title in every language: each letter in a face
// that has it (not the box of a missing glyph, as a prefix without the
// interface's fonts draws the Japanese titles), and the bar holds each title
// as the menu's font draws it.
TEST_F(Win32Window, TheMenuBarShowsItsTitlesInEveryLanguage)
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    HFONT font = CreateFontIndirectW(&metrics.lfMenuFont);
    ASSERT_TRUE(font);
    MENUBARINFO bar{};
    bar.cbSize = sizeof bar;
    for (int language = 0; language < LANGUAGE_COUNT; ++language) {
        SCOPED_TRACE(LanguageCodes[language]);
        PlatformSetMenu(MainWindow, FindMenuResource("KV_MENU", language));
        RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        ASSERT_TRUE(GetMenuBarInfo(hwnd, OBJID_MENU, 0, &bar));
        RECT window{};
        GetWindowRect(hwnd, &window);
        HDC dc = GetWindowDC(hwnd);
        const Picture shown = Capture(dc, bar.rcBar.left - window.left, bar.rcBar.top - window.top,
                                      bar.rcBar.right - bar.rcBar.left, bar.rcBar.bottom - bar.rcBar.top);
        ReleaseDC(hwnd, dc);
        const std::uint32_t background = shown.at(1, 1);
        // U+0378 is no character: every face draws its missing glyph for it.
        const Picture missing = DrawAsMenu(L"\u0378", font, background);
        HMENU menu = GetMenu(hwnd);
        const int count = GetMenuItemCount(menu);
        ASSERT_GT(count, 0);
        for (int i = 0; i < count; ++i) {
            wchar_t title[64] = {};
            GetMenuStringW(menu, static_cast<UINT>(i), title, 64, MF_BYPOSITION);
            const std::wstring text = title;
            SCOPED_TRACE(Narrow(text));
            for (wchar_t letter : text) {
                if (letter == L'&' || letter == L' ') continue;
                const Picture glyph = DrawAsMenu(std::wstring(1, letter), font, background);
                EXPECT_FALSE(glyph.width == missing.width && glyph.height == missing.height &&
                             glyph.pixels == missing.pixels)
                    << "U+" << std::hex << static_cast<unsigned>(letter) << " is a missing glyph";
            }
            EXPECT_TRUE(Contains(shown, DrawAsMenu(text, font, background))) << "not on the bar";
        }
    }
    DeleteObject(font);
}

// A font handed out just before the cache of fonts is cleared stays whole
// until the clear after that: a text drawn in two faces holds the first while
// it asks for the second.
TEST(Win32Fonts, AFontOutlivesTheClearOfTheCacheRightAfterIt)
{
    HFONT first = static_cast<HFONT>(Win32GameFont("ＭＳ ゴシック", 100, 50));
    ASSERT_TRUE(first);
    int cell = 101;
    // More than any cache holds, so that at least one clear comes after it...
    for (; cell < 101 + 200 && GetObjectType(first) == OBJ_FONT; ++cell)
        Win32GameFont("ＭＳ ゴシック", cell, cell / 2);
    // ...and the font lived through the first clear: it was still whole after
    // the cache took as many fonts again as it holds.
    EXPECT_GT(cell - 101, 48);
}

int CALLBACK NoteFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

// The system's own faces, without which the frame's buttons show letters
// ("0 1 r") and the interface another face.
TEST(Win32Fonts, TheSystemsFacesAreThere)
{
    HDC dc = CreateCompatibleDC(nullptr);
    for (const wchar_t* face : {L"Marlett", L"Tahoma"}) {
        LOGFONTW wanted{};
        wanted.lfCharSet = DEFAULT_CHARSET;
        wcscpy(wanted.lfFaceName, face);
        bool found = false;
        EnumFontFamiliesExW(dc, &wanted, NoteFace, reinterpret_cast<LPARAM>(&found), 0);
        EXPECT_TRUE(found) << Narrow(face);
    }
    DeleteDC(dc);
}

} // namespace

int main(int argc, char** argv) { return RunPlatformTests(argc, argv); }
