// Draws every scene of scenes.h through the Qt backend, offscreen, and writes
// the pictures and the boxes of their text into the folder named on the
// command line, for the comparison with the other backends. The sizes are
// device pixels: on a scaled display (QT_SCALE_FACTOR) the window is that
// many pixels, fewer units. Each scene is also checked to reach the screen as
// drawn: the client area shows its buffer pixel for pixel.
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QWidget>
#include <QtGlobal>

#include <cstdio>

#include "platform/platform.h"
#include "platform/qt/platform_qt.h"
#include "shell/window.h"
#include "tests/platform/scenes.h"

namespace {

QImage WindowBuffer()
{
    const QImage* image = QtTargetImage(PlatformGetWindowTarget(MainWindow));
    return image ? image->copy().convertToFormat(QImage::Format_RGB32) : QImage();
}

// What the client area shows, in device pixels, against its buffer.
bool ShowsItsBuffer(const std::string& base)
{
    QWidget* client = QtMainWidget();
    const QImage shown = client->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage buffer = WindowBuffer();
    if (shown.size() != buffer.size()) {
        std::fprintf(stderr, "%s: the client shows %dx%d pixels, its buffer has %dx%d\n",
                     base.c_str(), shown.width(), shown.height(), buffer.width(), buffer.height());
        return false;
    }
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != buffer.pixel(x, y)) {
                std::fprintf(stderr, "%s: the client shows %06x at (%d,%d), its buffer %06x\n",
                             base.c_str(), shown.pixel(x, y) & 0xFFFFFF, x, y,
                             buffer.pixel(x, y) & 0xFFFFFF);
                return false;
            }
    return true;
}

bool Dump(const std::string& name, const SceneSize& size, const std::string& base)
{
    QtLogTextBoxes(true);
    DrawScene(name, size);
    QImage copy = WindowBuffer();
    const RasterBuffer pixels{reinterpret_cast<RasterPixel*>(copy.bits()), copy.width(),
                              copy.height(), static_cast<int>(copy.bytesPerLine() / 4)};
    bool written = WriteScene(base, size, pixels, &QtTextBoxLog());
    if (ClientWidth != size.width || ClientHeight != size.height) {
        std::fprintf(stderr, "%s: the game sees a client of %dx%d\n", base.c_str(), ClientWidth,
                     ClientHeight);
        written = false;
    }
    written = ShowsItsBuffer(base) && written;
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
