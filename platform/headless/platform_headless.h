// Controls of the headless backend, for the command-line tools and tests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/raster.h"

struct HeadlessMessageBoxRecord {
    std::string text;
    std::string caption;
    unsigned style;
    bool owned;
};

// The one window created by PlatformCreateMainWindow (null before).
WindowHandle HeadlessWindow();
// Delivers a message to the window procedure, as the window system would.
std::intptr_t HeadlessSendMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
// Delivers WM_TIMER for the game timer if it is running; returns whether it was.
bool HeadlessFireTimer(unsigned id = 1);
bool HeadlessTimerRunning(unsigned id = 1);
bool HeadlessQuitPosted(int* code = nullptr);
// Forgets the window, timers, quit state and logs (between tests).
void HeadlessReset();

void HeadlessSetTickCount(std::uint32_t tick); // fixes PlatformTickCount
void HeadlessSetConfigDirectory(const std::string& path);
// The screen's pixels per inch that PlatformScreenDpi reports (96 after a reset).
void HeadlessSetScreenDpi(int dpi);
// Whether PlatformArrangesUpright says 1, as the page does (off after a reset,
// as the desktop windows).
void HeadlessSetArrangesUpright(bool on);

// Message boxes answer from this queue (IDOK once it is empty) and are logged.
void HeadlessQueueMessageBoxAnswer(int answer);
// When set, called for every box instead of the queue; returns the answer.
void HeadlessSetMessageBoxHandler(std::function<int(const HeadlessMessageBoxRecord&)> handler);
std::vector<HeadlessMessageBoxRecord>& HeadlessMessageBoxLog();

// A dialog runs this script after WM_INITDIALOG; with none it is cancelled
// (WM_COMMAND with IDCANCEL). The script acts through the dialog calls below.
void HeadlessSetDialogScript(std::function<void(DialogHandle)> script);
void HeadlessClickDialogButton(DialogHandle dialog, int id); // checks radios, sends WM_COMMAND
void HeadlessTypeDialogText(DialogHandle dialog, int id, const std::string& text); // obeys the limit
bool HeadlessDialogEnded(DialogHandle dialog);
std::string HeadlessDialogTitle(DialogHandle dialog);
int HeadlessDialogCount(); // dialogs run so far

// Sounds asked for, in order (the image addresses).
std::vector<const std::uint8_t*>& HeadlessSoundLog();
std::vector<const std::uint8_t*>& HeadlessPreloadLog();

// Whether surfaces and the window get pixels (on unless a tool that never
// looks at pictures turns it off; every drawing call is then skipped).
void HeadlessSetDrawing(bool on);
// Gives the window a new client size (its pixel buffer too) and sends the
// size message, as a resize by the user would.
void HeadlessResizeClient(int width, int height);
// The pixels of a surface or of the window's buffer (empty for a null target).
RasterBuffer HeadlessPixels(DrawTarget target);

// While on, every text drawn is logged with its top-left corner; turning it
// on empties the log.
struct HeadlessTextRecord {
    int x, y;
    std::string text;
};
void HeadlessLogTexts(bool on);
std::vector<HeadlessTextRecord>& HeadlessTextLog();

// The menu the window has now (null before a window).
const MenuItemTemplate* HeadlessMenu();
// What the program last told PlatformSetLanguage: the language ("" before),
// and the button texts a box would show (IDOK, IDCANCEL).
const std::string& HeadlessLanguage();
std::string HeadlessBoxButtonText(int button);

int HeadlessCursorShape();
PlatformPoint HeadlessCursorPos();

// The most memory the process has held so far, in KiB (for the tools' figures).
long HeadlessPeakMemoryKilobytes();
