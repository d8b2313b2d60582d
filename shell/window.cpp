// Program entry and the main window: placement, creation, the timer, the
// message loop, and the window procedure that hands every message to the
// part of the program that owns it.
#include "shell/window.h"

#include "core/board.h"
#include "core/mines.h"
#include "core/random.h"
#include "core/turn.h"
#include "cpu/nodes.h"
#include "display/scene.h"
#include "display/surface.h"
#include "resources/resources.h"
#include "shell/input.h"
#include "shell/menu.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/suspend.h"

WindowHandle MainWindow = nullptr;
int ClientWidth = 640;
int ClientHeight = 440;
int WindowMinimized = 0;
int BusyFlag = 1;

namespace {

constexpr const char* WINDOW_CLASS_NAME = "Kolvane";
constexpr const char* WINDOW_TITLE = "Kolvane for Windows 95";
// A client smaller than this from the settings file is taken for a mistake.
constexpr int SMALLEST_CLIENT_WIDTH = 64;
constexpr int SMALLEST_CLIENT_HEIGHT = 44;
constexpr int STANDARD_DPI = 96;
constexpr int DEFAULT_CLIENT_WIDTH = 640;
constexpr int DEFAULT_CLIENT_HEIGHT = 440;
constexpr int SMALL_DESKTOP_WIDTH = 800;
constexpr int SMALL_DESKTOP_HEIGHT = 600;
constexpr int SMALL_CLIENT_WIDTH = 480;
constexpr int SMALL_CLIENT_HEIGHT = 330;

// Pixels of the usual scale (96 per inch) in the screen's own.
int ToScreenPixels(int pixels, int dpi)
{
    if (dpi <= 0) dpi = STANDARD_DPI;
    return (pixels * dpi + STANDARD_DPI / 2) / STANDARD_DPI;
}

// From the window's end on, nothing may start its timer again.
bool windowDestroyed = false;

// The WM_CREATE action; runs before MainWindow is set.
void CreateWindowContents()
{
    windowDestroyed = false;
    SeedRandom();
    // At the client size the scene is drawn with: a fixed 640 x 440 surface
    // under the scaling of a larger window drew outside it.
    CreateSurface(ClientWidth, ClientHeight);
    BuildGamePalette();
    CursorSquare = {0, 0};
    HighlightedSquare = {0, 0};
    MoveNumber = 0;
    ResetBoard();
    LayMines(0);
    SideToMove = SQ_BLACK;
    // Where the last run stored a game, the player comes back to it.
    ResumeStoredGame();
    RedrawAll(nullptr);
    PlaySoundResource("BOMB_WAV", 0);
    PlaySoundResource("PUT_WAV", 0);
}

void ResizeWindowContents(WindowHandle window, std::uintptr_t sizeType, std::intptr_t size)
{
    if (sizeType == SIZE_RESTORED || sizeType == SIZE_MAXIMIZED) {
        WindowMinimized = 0;
        DestroySurface();
        ClientWidth = static_cast<int>(size & 0xFFFF);
        ClientHeight = static_cast<int>((size >> 16) & 0xFFFF);
        CreateSurface(ClientWidth, ClientHeight);
        RedrawAll(window);
    } else if (sizeType == SIZE_MINIMIZED) {
        WindowMinimized = 1;
    }
}

} // namespace

WindowHandle OpenMainWindow()
{
    WindowMinimized = 0;
    // On a display scaled up the window keeps its size to the eye: the
    // default sizes, and the desktop sizes they are chosen by, are pixels of
    // the usual scale.
    const int dpi = PlatformScreenDpi();
    ClientWidth = ToScreenPixels(DEFAULT_CLIENT_WIDTH, dpi);
    ClientHeight = ToScreenPixels(DEFAULT_CLIENT_HEIGHT, dpi);
    int desktopWidth = 0, desktopHeight = 0;
    PlatformGetDesktopSize(&desktopWidth, &desktopHeight);
    if (desktopWidth < ToScreenPixels(SMALL_DESKTOP_WIDTH, dpi) ||
        desktopHeight < ToScreenPixels(SMALL_DESKTOP_HEIGHT, dpi)) {
        ClientWidth = ToScreenPixels(SMALL_CLIENT_WIDTH, dpi);
        ClientHeight = ToScreenPixels(SMALL_CLIENT_HEIGHT, dpi);
    }
    // Centred by the client size, not the outer size, in the part of the
    // desktop that a taskbar leaves.
    PlatformRect work{};
    PlatformGetWorkArea(&work);
    int x = work.left + (work.right - work.left - ClientWidth) / 2;
    int y = work.top + (work.bottom - work.top - ClientHeight) / 2;
    if (x < work.left) x = work.left;
    if (y < work.top) y = work.top;
    const int defaultX = x, defaultY = y, defaultWidth = ClientWidth, defaultHeight = ClientHeight;
    LoadSettings(x, y, ClientWidth, ClientHeight);
    // The search's end at an exhausted pool keeps the settings too.
    NodePoolExhaustedHook = SaveSettings;
    if (ClientWidth < SMALLEST_CLIENT_WIDTH || ClientHeight < SMALLEST_CLIENT_HEIGHT) {
        ClientWidth = defaultWidth;
        ClientHeight = defaultHeight;
    }
    // Only what the file brought in is bounded; the computed default stands.
    if (x != defaultX || y != defaultY || ClientWidth != defaultWidth ||
        ClientHeight != defaultHeight)
        BoundWindowPlacement(x, y, ClientWidth, ClientHeight);
    PlatformRect outer{0, 0, ClientWidth, ClientHeight};
    PlatformAdjustWindowRect(&outer, 1);
    MainWindow = nullptr;
    MainWindow = PlatformCreateMainWindow(WINDOW_CLASS_NAME, WINDOW_TITLE, x, y,
                                          outer.right - outer.left, outer.bottom - outer.top,
                                          ICON_ID, FindMenuResource("KV_MENU"), MainWindowProc);
    return MainWindow;
}

int WinMain()
{
    if (!OpenMainWindow()) {
        // Without a window there is nothing to show or close: say so and stop.
        PlatformMessageBox(nullptr, GameText(TEXT_NO_WINDOW), GameText(TEXT_ERROR),
                           MB_ICONEXCLAMATION | MB_OK);
        return 1;
    }
    // Started here whatever the game has to do, so that a system without a
    // timer is told at once; the first tick stops it while there is nothing to do.
    if (StartGameTimer() == 0) {
        PlatformMessageBox(MainWindow, GameText(TEXT_NO_TIMER), GameText(TEXT_ERROR),
                           MB_ICONEXCLAMATION | MB_OK);
        return 0;
    }
    PlatformShowWindow(MainWindow);
    ShowResumedBox();
    int code = PlatformRunMessageLoop();
    StopGameTimer();
    DestroySurface();
    return code;
}

std::intptr_t MainWindowProc(WindowHandle window, unsigned message, std::uintptr_t wParam,
                             std::intptr_t lParam)
{
    // A tick that comes while another message is being handled is lost.
    if (message == WM_TIMER && BusyFlag == 0) return 0;
    BusyFlag = 0;
    std::intptr_t result = 0;
    switch (message) {
    case WM_CREATE:
        MessageBuffer[0] = 0;
        CreateWindowContents();
        break;
    case WM_DESTROY:
        windowDestroyed = true;
        SaveSettings();
        PlatformPostQuitMessage(0);
        break;
    case WM_ENDSESSION:
        // The session ends without the window being closed: the process
        // may be gone the moment this returns.
        if (wParam != 0) SaveSettings();
        break;
    case WM_SUSPEND:
        SuspendGame();
        break;
    case WM_SIZE:
        ResizeWindowContents(window, wParam, lParam);
        break;
    case WM_PAINT: {
        DrawTarget target = PlatformGetWindowTarget(window);
        PaintWindow(target);
        PlatformReleaseTarget(window, target);
        break;
    }
    case WM_KEYDOWN:
        OnKeyDown(static_cast<int>(wParam));
        break;
    case WM_COMMAND:
        OnMenuCommand(static_cast<std::uint32_t>(wParam), window);
        break;
    case WM_TIMER:
        TimerTick();
        break;
    case WM_INITMENUPOPUP:
        UpdateMenuChecks();
        break;
    case WM_MOUSEMOVE:
        OnMouseMove(lParam);
        break;
    case WM_LBUTTONDOWN:
        OnLeftClick(lParam);
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        OnRightClick(lParam);
        break;
    case WM_QUERYNEWPALETTE: {
        DrawTarget target = PlatformGetWindowTarget(window);
        if (SelectGamePalette(target) != 0) PlatformInvalidate(window, 1);
        PlatformReleaseTarget(window, target);
        break;
    }
    case WM_PALETTECHANGED: {
        // On a true-colour display nothing changes, so no pixel needs remapping.
        DrawTarget target = PlatformGetWindowTarget(window);
        SelectGamePalette(target);
        PlatformReleaseTarget(window, target);
        break;
    }
    default:
        result = PlatformDefaultWindowProc(window, message, wParam, lParam);
        break;
    }
    // A click, a key, a command, a closed dialog or box: any of them may have
    // given the game something to do (a computer to move, an explosion).
    if (message != WM_TIMER && message != WM_CREATE && !windowDestroyed) RestartGameTimer();
    BusyFlag = 1;
    return result;
}
