// STUB: placeholder until the settings file lands; delete this file then.
#include "shell/settings.h"

void LoadSettings(int&, int&, int&, int&) {}
void SaveSettings() {}
