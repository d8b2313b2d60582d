// Draws every scene of scenes.h through the Qt backend, offscreen, and writes
// the pictures and the boxes of their text into the folder named on the
// command line, for the comparison with the other backends.
#include <QImage>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstdio>
#include <filesystem>

#include "platform/platform.h"
#include "platform/qt/platform_qt.h"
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    PlatformStartup(argc, argv);
    int failures = 0;
    for (const SceneSize& size : SceneSizes) {
        for (const std::string& name : SceneNames()) {
            QtLogTextBoxes(true);
            DrawScene(name, size);
            const QImage* image = QtTargetImage(PlatformGetWindowTarget(MainWindow));
            const std::string base = folder + "/" + ScenePictureName(name, size);
            if (!image || image->width() != size.width || image->height() != size.height) {
                std::fprintf(stderr, "%s: the window's client is not %dx%d\n", base.c_str(),
                             size.width, size.height);
                ++failures;
            } else {
                QImage copy = *image;
                const RasterBuffer pixels{reinterpret_cast<RasterPixel*>(copy.bits()), copy.width(),
                                          copy.height(), static_cast<int>(copy.bytesPerLine() / 4)};
                if (!WritePicture(base + ".ppm", pixels) || !WriteBoxes(base + ".txt", QtTextBoxLog()))
                    ++failures;
            }
            QtLogTextBoxes(false);
            CloseScene();
            QtResetForTest();
        }
    }
    PlatformShutdown();
    return failures == 0 ? 0 : 1;
}
