// Every text of the status panel stays in the panel, between the board's
// frame and the window's right edge, in every scene, language and size, as
// the Win32 backend draws it (the boxes of its text). Runs under Wine on a
// display of its own: in the prefix of the game's tests (a Japanese face of
// fixed pitch), and with --proportional in one whose only Japanese face is
// proportional, as a Windows without the game's face may give.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "display/geometry.h"
#include "platform/platform.h"
#include "platform/win32/platform_win32.h"
#include "tests/platform/scenes.h"
#include "tests/support/platform_test_main.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

// The game's window (shell/window.h, which cannot go beside the Windows headers).
extern WindowHandle MainWindow;
extern int ClientWidth, ClientHeight;

namespace {

bool proportional = false;

constexpr const char* GAME_FACE = "ＭＳ ゴシック";

bool DrawnInFixedPitch()
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, static_cast<HFONT>(Win32GameFont(GAME_FACE, 32, 16)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    DeleteDC(dc);
    // The bit says the opposite of its name: set for a face of variable pitch.
    return (metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0;
}

TEST(Win32Panel, EveryTextStaysBetweenTheBoardAndTheWindowsEdge)
{
    // Else the run shows nothing of what it is for.
    EXPECT_EQ(DrawnInFixedPitch(), !proportional);
    std::vector<std::string> outside;
    for (const SceneSize& size : SceneSizes) {
        for (const std::string& name : SceneNames()) {
            Win32LogTextBoxes(true);
            DrawScene(name, size);
            const Rect area = LogicalBoardArea();
            // The frame is two pixels wide.
            const int frame = LogicalToPixelX(area.right) + 1;
            for (const PlatformRect& box : Win32TextBoxLog()) {
                if ((box.left + box.right) / 2 <= frame) continue; // on the board
                if (box.left <= frame || box.right > ClientWidth || box.top < 0 ||
                    box.bottom > ClientHeight)
                    outside.push_back(name + " " + std::to_string(size.width) + "x" +
                                      std::to_string(size.height) + ": " +
                                      std::to_string(box.left) + ".." + std::to_string(box.right) +
                                      " across, the panel " + std::to_string(frame + 1) + ".." +
                                      std::to_string(ClientWidth));
            }
            Win32LogTextBoxes(false);
            CloseScene();
            Win32ResetForTest();
        }
    }
    for (const std::string& text : outside) ADD_FAILURE() << text;
}

} // namespace

int main(int argc, char** argv)
{
    return RunPlatformTests(argc, argv, [](int count, char** arguments) {
        for (int i = 1; i < count; ++i)
            if (std::strcmp(arguments[i], "--proportional") == 0) proportional = true;
    });
}
