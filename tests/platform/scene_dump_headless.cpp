// Draws every scene of scenes.h through the headless backend and writes the
// pictures into the folder named on the command line: what the game's window
// must show outside text, for tests that look at a real screen.
#include <cstdio>
#include <filesystem>

#include "platform/headless/platform_headless.h"
#include "platform/platform.h"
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
            HeadlessReset();
            HeadlessSetTickCount(0x1234ABCD);
            DrawScene(name, size);
            const std::string base = folder + "/" + ScenePictureName(name, size);
            if (!WritePicture(base + ".ppm", HeadlessPixels(PlatformGetWindowTarget(MainWindow))))
                ++failures;
            CloseScene();
        }
    }
    PlatformShutdown();
    return failures == 0 ? 0 : 1;
}
