// Draws every scene of scenes.h through the Qt backend, offscreen, and writes
// the pictures and the boxes of their text into the folder named on the
// command line, for the comparison with the other backends.
#include <QImage>
#include <QTemporaryDir>
#include <QtGlobal>

#include "platform/platform.h"
#include "platform/qt/platform_qt.h"
#include "shell/window.h"
#include "tests/platform/scenes.h"

namespace {

bool Dump(const std::string& name, const SceneSize& size, const std::string& base)
{
    QtLogTextBoxes(true);
    DrawScene(name, size);
    const QImage* image = QtTargetImage(PlatformGetWindowTarget(MainWindow));
    QImage copy = image ? *image : QImage();
    const RasterBuffer pixels{reinterpret_cast<RasterPixel*>(copy.bits()), copy.width(),
                              copy.height(), static_cast<int>(copy.bytesPerLine() / 4)};
    const bool written = WriteScene(base, size, pixels, &QtTextBoxLog());
    QtLogTextBoxes(false);
    CloseScene();
    QtResetForTest();
    return written;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    return RunSceneDump(argc, argv, Dump);
}
