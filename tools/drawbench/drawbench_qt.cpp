// The drawing bench on the Qt backend: on the X display when there is one,
// offscreen otherwise. A step ends once the client widget has been painted
// (and so the picture handed to the window system) after the change.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>

#include "platform/platform.h"
#include "platform/qt/platform_qt.h"
#include "tools/drawbench/drawbench.h"

namespace {

// Counts the client widget's paint events.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

PaintCounter* counter = nullptr;

void Watch()
{
    if (counter) return;
    counter = new PaintCounter;
    QtMainWidget()->installEventFilter(counter);
}

// Runs the loop until a paint more than before, at the size wanted, and
// then what the loop has waiting (Qt paints a resized window twice).
void WaitForPaint(int before, int width, int height)
{
    QElapsedTimer timer;
    timer.start();
    QWidget* client = QtMainWidget();
    while (counter->paints == before || client->width() != width || client->height() != height) {
        if (timer.elapsed() > 5000) {
            std::fprintf(stderr, "drawbench: no paint at %dx%d within 5 s\n", width, height);
            return;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QCoreApplication::processEvents();
}

void Resize(int width, int height)
{
    Watch();
    QMainWindow* frame = QtMainWindowWidget();
    QWidget* client = QtMainWidget();
    if (client->width() == width && client->height() == height) return;
    const int before = counter->paints;
    frame->resize(width + frame->width() - client->width(),
                  height + frame->height() - client->height());
    WaitForPaint(before, width, height);
}

void Show()
{
    Watch();
    QWidget* client = QtMainWidget();
    WaitForPaint(counter->paints, client->width(), client->height());
}

void Idle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents,
                                        static_cast<int>(milliseconds - timer.elapsed()));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    PlatformStartup(argc, argv);
    const int status = RunDrawBench(argc, argv, {"Qt", Resize, Show, Idle});
    delete counter;
    PlatformShutdown();
    return status;
}
