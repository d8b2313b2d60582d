// The Qt window on a scaled display (run with QT_SCALE_FACTOR at 2 and 1.5,
// and on two screens of their own scales, two_screens.json): the game sees
// device pixels, as a Windows program aware of each monitor's scale does.
// Client sizes, pointer positions, the window's place and the desktop are the
// screen's own pixels; Qt's units are those over the scale.
#include <QCursor>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <vector>

#include "core/board.h"
#include "display/surface.h"
#include "platform/platform.h"
#include "platform/qt/platform_qt.h"
#include "shell/window.h"
#include "tests/support/qt_test_main.h"

namespace {

struct Message {
    unsigned message;
    std::intptr_t lParam;
};

std::vector<Message> received;

std::intptr_t RecordingProc(WindowHandle window, unsigned message, std::uintptr_t wParam,
                            std::intptr_t lParam)
{
    received.push_back({message, lParam});
    return PlatformDefaultWindowProc(window, message, wParam, lParam);
}

constexpr MenuItemTemplate TEST_MENU[] = {{0, "&File", 0}, {1, "&New", 10}, {0, nullptr, 0}};

// The scale of the screen the test windows open on, at (30, 40).
qreal Scale() { return QGuiApplication::screenAt(QPoint(30, 40))->devicePixelRatio(); }

WindowHandle OpenRecordingWindow(int clientWidth, int clientHeight)
{
    received.clear();
    PlatformRect outer{0, 0, clientWidth, clientHeight};
    PlatformAdjustWindowRect(&outer, 1);
    return PlatformCreateMainWindow("Test", "Test", 30, 40, outer.right - outer.left,
                                    outer.bottom - outer.top, 0, TEST_MENU, RecordingProc);
}

PlatformPoint LastPoint(unsigned message)
{
    for (auto it = received.rbegin(); it != received.rend(); ++it)
        if (it->message == message)
            return {static_cast<std::int16_t>(it->lParam & 0xFFFF),
                    static_cast<std::int16_t>((it->lParam >> 16) & 0xFFFF)};
    return {-1, -1};
}

} // namespace

class ScaledWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QtResetForTest(); }

    void runsScaled() { QVERIFY2(Scale() > 1.25, "QT_SCALE_FACTOR is 2 or 1.5 here"); }

    // A client of 960 x 660 pixels is 960 / scale units wide; the buffer and
    // the size message have the pixels.
    void clientSizeInDevicePixels()
    {
        WindowHandle window = OpenRecordingWindow(960, 660);
        QVERIFY(window);
        QCOMPARE(LastPoint(WM_SIZE).x, 960);
        QCOMPARE(LastPoint(WM_SIZE).y, 660);
        QCOMPARE(QtMainWidget()->width(), qRound(960 / Scale()));
        QCOMPARE(QtTargetImage(PlatformGetWindowTarget(window))->size(), QSize(960, 660));
        // The outer rectangle and the desktop in pixels too.
        PlatformRect rect{};
        PlatformGetWindowRect(window, &rect);
        QVERIFY2(qAbs(rect.right - rect.left - 960) <= 2, qPrintable(QString::number(rect.right - rect.left)));
        QCOMPARE(rect.left, 30);
        int width = 0, height = 0;
        PlatformGetDesktopSize(&width, &height);
        const QScreen* primary = QGuiApplication::primaryScreen();
        QCOMPARE(width, qRound(primary->geometry().width() * primary->devicePixelRatio()));
        QCOMPARE(PlatformScreenDpi(), qRound(96 * primary->devicePixelRatio()));
        // A resize by the user arrives in pixels.
        PlatformShowWindow(window);
        QMainWindow* frame = QtMainWindowWidget();
        frame->resize(frame->width() + 100, frame->height());
        QTRY_COMPARE(LastPoint(WM_SIZE).x, qRound((qRound(960 / Scale()) + 100) * Scale()));
    }

    // The pointer in pixels, both ways.
    void pointerInDevicePixels()
    {
        WindowHandle window = OpenRecordingWindow(960, 660);
        PlatformShowWindow(window);
        QWindow* handle = QtMainWindowWidget()->windowHandle();
        const QPoint units(101, 57);
        const QPoint at = QtMainWidget()->mapTo(QtMainWindowWidget(), units);
        QTest::mouseClick(handle, Qt::LeftButton, {}, at);
        QTRY_COMPARE(LastPoint(WM_LBUTTONDOWN).x, qRound(101 * Scale()));
        QCOMPARE(LastPoint(WM_LBUTTONDOWN).y, qRound(57 * Scale()));
        // The game moves the pointer onto a square: a client point in
        // pixels, through the screen's pixels, lands where Qt has it.
        PlatformPoint point{300, 150};
        PlatformClientToScreen(window, &point);
        PlatformSetCursorPos(point.x, point.y);
        const QPoint expected = QtMainWidget()->mapToGlobal(QPointF(300 / Scale(), 150 / Scale())).toPoint();
        QVERIFY2((QCursor::pos() - expected).manhattanLength() <= 1,
                 qPrintable(QString("%1,%2").arg(QCursor::pos().x()).arg(QCursor::pos().y())));
    }

    // Moved to a screen of another scale, the window keeps its units and
    // the game gets the new pixels.
    void movedToAnotherScale()
    {
        QScreen* first = QGuiApplication::screenAt(QPoint(30, 40));
        QScreen* other = nullptr;
        for (QScreen* screen : QGuiApplication::screens())
            if (screen->devicePixelRatio() != first->devicePixelRatio()) other = screen;
        if (!other) QSKIP("one scale");
        WindowHandle window = OpenRecordingWindow(300, 210);
        PlatformShowWindow(window);
        QMainWindow* frame = QtMainWindowWidget();
        const int units = QtMainWidget()->width();
        QCOMPARE(units, qRound(300 / first->devicePixelRatio()));
        const QPoint origin = other->geometry().topLeft();
        frame->windowHandle()->setScreen(other);
        frame->move(origin + QPoint(40, 30));
        const qreal scale = other->devicePixelRatio();
        QTRY_COMPARE(LastPoint(WM_SIZE).x, qRound(units * scale));
        QCOMPARE(QtMainWidget()->width(), units);
        QCOMPARE(QtTargetImage(PlatformGetWindowTarget(window))->width(), qRound(units * scale));
        // The screen's pixels start where its units do.
        PlatformRect rect{};
        PlatformGetWindowRect(window, &rect);
        QCOMPARE(rect.left, origin.x() + qRound(40 * scale));
        QCOMPARE(rect.top, origin.y() + qRound(30 * scale));
        // What the client shows is its buffer, pixel for pixel.
        const QImage shown = QtMainWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), QtTargetImage(PlatformGetWindowTarget(window))->size());
    }

    // The game's own window: its default size and the scene in pixels, on a
    // desktop big enough for it.
    void gameWindowAtItsDefaultSize()
    {
        PlatformOverrideDesktopSize(3840, 2160);
        QVERIFY(OpenMainWindow());
        PlatformOverrideDesktopSize(0, 0);
        // Sized by the primary screen's scale, as Windows does.
        const qreal scale = QGuiApplication::primaryScreen()->devicePixelRatio();
        QCOMPARE(ClientWidth, qRound(640 * scale));
        QCOMPARE(ClientHeight, qRound(440 * scale));
        QCOMPARE(QtMainWidget()->width(), 640);
        QCOMPARE(QtTargetImage(PlatformGetWindowTarget(MainWindow))->size(),
                 QSize(ClientWidth, ClientHeight));
        DestroySurface();
        MainWindow = nullptr;
    }
};

int main(int argc, char** argv) { return RunQtTest<ScaledWindowTest>(argc, argv); }

#include "scaled_window_test.moc"
