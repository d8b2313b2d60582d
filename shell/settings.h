// The settings file.
#pragma once

void LoadSettings(int& x, int& y, int& width, int& height);
void SaveSettings();
