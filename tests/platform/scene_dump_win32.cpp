// Draws every scene of scenes.h through the Win32 backend, in real windows,
// and writes the pictures and the boxes of their text into the folder named
// on the command line, for the comparison with the other backends.
#include <cstdio>
#include <filesystem>

#include "platform/platform.h"
#include "platform/win32/platform_win32.h"
#include "shell/window.h"
#include "tests/platform/scenes.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    PlatformStartup(argc, argv);
    int failures = 0;
    for (const SceneSize& size : SceneSizes) {
        for (const std::string& name : SceneNames()) {
            Win32LogTextBoxes(true);
            DrawScene(name, size);
            RasterBuffer pixels{};
            const std::string base = folder + "/" + ScenePictureName(name, size);
            if (!BackendTargetPixels(PlatformGetWindowTarget(MainWindow), &pixels) ||
                pixels.width != size.width || pixels.height != size.height) {
                std::fprintf(stderr, "%s: the window's client is %dx%d, not %dx%d\n", base.c_str(),
                             pixels.width, pixels.height, size.width, size.height);
                ++failures;
            } else if (!WritePicture(base + ".ppm", pixels) ||
                       !WriteBoxes(base + ".txt", Win32TextBoxLog())) {
                ++failures;
            }
            Win32LogTextBoxes(false);
            CloseScene();
            Win32ResetForTest();
        }
    }
    PlatformShutdown();
    return failures == 0 ? 0 : 1;
}
