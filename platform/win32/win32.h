// What the files of the Win32 backend share among themselves. Nothing outside
// the backend includes this header.
//
// The platform header comes first: its constants carry the same names as the
// Windows headers' macros, with the same values.
#pragma once

#include <string>

#include "platform/platform.h"
#include "platform/win32/platform_win32.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

// Texts are UTF-8 in the game and UTF-16 at the system's calls.
std::wstring Win32Widen(const char* text);
std::string Win32Narrow(const wchar_t* text);

// The module whose resources (the icon) the windows and dialogs use.
HINSTANCE Win32Instance();

// The installed face that text in the given face is drawn in: the face itself
// when it is installed, else another face of fixed pitch for the same letters
// (the game's face "ＭＳ ゴシック" is missing from most Windows installations
// outside Japan, and Korean, Chinese and Russian ask for faces of their own),
// else any face of their character set, else the face as given, left to the
// system's font mapper.
std::wstring Win32InstalledFace(const char* face);

// The main window's system handle; null before it exists and after it is gone.
HWND Win32MainWindowHandle();
