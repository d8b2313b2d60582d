// STUB: silent sound for the Qt backend until shell/platform_qt_sound.cpp
// lands (the build leaves this file out as soon as that one exists; delete
// it then with git rm).
#include "shell/platform_qt.h"

void PlatformPlaySound(const std::uint8_t*, std::size_t) {}
void PlatformPreloadSound(const std::uint8_t*, std::size_t) {}
void QtSoundShutdown() {}
