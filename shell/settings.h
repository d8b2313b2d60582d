// The settings file.
#pragma once

// Reads "KOLVANE.INI"; x, y, width and height hold the defaults of the window
// entry on entry and the values found on return. Chooses the language too.
void LoadSettings(int& x, int& y, int& width, int& height);
// Writes every key, the language only once the player has chosen one, unless
// the window is minimised.
void SaveSettings();

// Bounds a window placement read from the file to what the desktop can show:
// the client size to 1..desktop, and the position so that a part of the window
// (and of its caption) stays on the desktop. A position that leaves the window
// reachable is kept as it is, negative or not. Call after LoadSettings.
void BoundWindowPlacement(int& x, int& y, int& width, int& height);
