// The Win32 backend's dealings with the system around the game, under Wine on
// an X display: a new display scale. The platform header comes before the
// Windows headers (the same names as their macros); the game's window header
// is not included here (its WinMain() clashes with theirs).
#include <gtest/gtest.h>

#include <algorithm>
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

// ---------------------------------------------------------------- the window

std::vector<unsigned> gameMessages;

// The game's window procedure, but for WM_DESTROY, where the game would save
// its settings into the prefix that the other tests use.
std::intptr_t RecordingWindowProc(WindowHandle window, unsigned message, std::uintptr_t wParam,
                                  std::intptr_t lParam)
{
    gameMessages.push_back(message);
    if (message == WM_DESTROY) return 0;
    return MainWindowProc(window, message, wParam, lParam);
}

class Win32Window : public ::testing::Test {
protected:
    void SetUp() override
    {
        gameMessages.clear();
        ClientWidth = 640;
        ClientHeight = 440;
        PlatformRect outer{0, 0, ClientWidth, ClientHeight};
        PlatformAdjustWindowRect(&outer, 1);
        MainWindow = nullptr;
        MainWindow = PlatformCreateMainWindow("Kolvane", "Kolvane for Windows 95", 40, 30,
                                              outer.right - outer.left, outer.bottom - outer.top,
                                              ICON_ID, FindMenuResource("KV_MENU"),
                                              RecordingWindowProc);
        ASSERT_TRUE(MainWindow);
        PlatformShowWindow(MainWindow);
        hwnd = FindWindowW(L"Kolvane", L"Kolvane for Windows 95");
        ASSERT_TRUE(hwnd);
    }
    void TearDown() override
    {
        Win32ResetForTest();
        DestroySurface();
        MainWindow = nullptr;
    }

    bool Received(unsigned message) const
    {
        return std::find(gameMessages.begin(), gameMessages.end(), message) != gameMessages.end();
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

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    PlatformStartup(argc, argv);
    const int result = RUN_ALL_TESTS();
    PlatformShutdown();
    return result;
}
