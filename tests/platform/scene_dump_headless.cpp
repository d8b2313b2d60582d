// Draws the scenes of scenes.h through the headless backend and writes their
// pictures: what the game's window must show outside text, for tests that
// look at a real screen or a page.
//   scene_dump_headless FOLDER                        every scene at every size
//   scene_dump_headless SCENE WIDTH HEIGHT OUT.ppm    one scene at one size, as
//                                                     the page arranges it
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/headless/platform_headless.h"
#include "platform/platform.h"
#include "shell/window.h"
#include "tests/platform/scenes.h"

namespace {

bool DumpScene(const std::string& name, const SceneSize& size, const std::string& path,
               bool upright)
{
    HeadlessReset();
    HeadlessSetTickCount(0x1234ABCD);
    HeadlessSetArrangesUpright(upright);
    DrawScene(name, size);
    const bool written = WritePicture(path, HeadlessPixels(PlatformGetWindowTarget(MainWindow)));
    CloseScene();
    return written;
}

bool Dump(const std::string& name, const SceneSize& size, const std::string& base)
{
    return DumpScene(name, size, base + ".ppm", false);
}

int Usage(const char* program)
{
    std::fprintf(stderr, "usage: %s FOLDER\n       %s SCENE WIDTH HEIGHT OUT.ppm\n", program, program);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5) {
        const int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
        bool known = false;
        for (const std::string& name : SceneNames()) known = known || name == argv[1];
        if (!known || width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF)
            return Usage(argv[0]);
        PlatformStartup(argc, argv);
        // As the page draws it: upright when taller than wide.
        const bool written = DumpScene(argv[1], {width, height}, argv[4], true);
        PlatformShutdown();
        return written ? 0 : 1;
    }
    if (argc != 2) return Usage(argv[0]);
    return RunSceneDump(argc, argv, Dump);
}
