// What the Win32-based tests see of the Win32 backend. Free of the Windows
// headers, so that a test can include it beside the game's own headers (the
// game's entry WinMain() would clash with the Windows headers' declaration).
#pragma once

#include <vector>

#include "platform/platform.h"

// While on, every text drawn is logged as its box (left, top, left + advance,
// top + cell height); turning it on empties the log. For tests that compare
// pictures outside text.
void Win32LogTextBoxes(bool on);

// The font (an HFONT) the game's texts in a face are drawn in at a cell
// height and average width; owned by the backend.
void* Win32GameFont(const char* face, int cellHeight, int averageWidth);
const std::vector<PlatformRect>& Win32TextBoxLog();

// Destroys the main window without a word to its window procedure and forgets
// it (tests that build several windows in one run).
void Win32ResetForTest();
