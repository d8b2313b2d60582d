// Program entry and the main window.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr unsigned GAME_TIMER_ID = 1;
constexpr unsigned GAME_TIMER_MS = 100;

extern WindowHandle MainWindow;
extern int ClientWidth;
extern int ClientHeight;
extern int WindowMinimized;
extern int BusyFlag;

int WinMain();
// Places, sizes and creates the main window (the steps of WinMain before the
// timer); sets MainWindow. Null when the window cannot be made.
WindowHandle OpenMainWindow();
std::intptr_t MainWindowProc(WindowHandle window, unsigned message, std::uintptr_t wParam,
                             std::intptr_t lParam);
