// Draws every scene of scenes.h through the Win32 backend, in real windows,
// and writes the pictures and the boxes of their text into the folder named
// on the command line, for the comparison with the other backends.
#include "platform/platform.h"
#include "platform/win32/platform_win32.h"
#include "shell/window.h"
#include "tests/platform/scenes.h"

namespace {

bool Dump(const std::string& name, const SceneSize& size, const std::string& base)
{
    Win32LogTextBoxes(true);
    DrawScene(name, size);
    RasterBuffer pixels{};
    BackendTargetPixels(PlatformGetWindowTarget(MainWindow), &pixels);
    const bool written = WriteScene(base, size, pixels, &Win32TextBoxLog());
    Win32LogTextBoxes(false);
    CloseScene();
    Win32ResetForTest();
    return written;
}

} // namespace

int main(int argc, char** argv) { return RunSceneDump(argc, argv, Dump); }
