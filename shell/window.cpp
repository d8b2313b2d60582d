// Program entry and the main window.
#include "shell/window.h"

WindowHandle MainWindow = nullptr;
int ClientWidth = 640;
int ClientHeight = 440;
int WindowMinimized = 0;
int BusyFlag = 1;
