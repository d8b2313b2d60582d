// The Qt backend and the main window, offscreen: placement and client size,
// the busy guard, size messages, the drawing primitives, keys, clicks,
// paints, boxes and the menu as the window procedure sees them.
#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstring>
#include <functional>
#include <vector>

#include "core/board.h"
#include "display/surface.h"
#include "shell/menu.h"
#include "platform/platform.h"
#include "platform/qt/platform_qt.h"
#include "shell/window.h"
#include "tests/support/qt_test_main.h"

namespace {

// One window message as it arrived, with both parameters kept raw so that a test can compare them
// with a packed value such as MakePointParam gives.
struct Message {
    unsigned message;
    std::uintptr_t wParam;
    std::intptr_t lParam;
};

// Filled only through RecordingProc, in order of arrival. Opening and showing a window leave
// messages here too, so a test clears the list just before the step whose messages it wants to
// count.
std::vector<Message> received;
// Called after the message is recorded and before default processing. OpenRecordingWindow resets
// it, so a test sets it after opening its window. A callback that captures a test's locals by
// reference must be gone before that test returns.
std::function<void(unsigned)> onMessage; // runs inside the recording procedure

// A bare window procedure that only records, for the backend's own tests.
std::intptr_t RecordingProc(WindowHandle window, unsigned message, std::uintptr_t wParam,
                            std::intptr_t lParam)
{
    // Recording comes first so that messages sent from within default processing land after the
    // one that caused them: WM_CLOSE stands before the WM_DESTROY it leads to.
    received.push_back({message, wParam, lParam});
    if (onMessage) onMessage(message);
    // Passing everything on keeps the window working as a real one would, so closing it really
    // destroys it.
    return PlatformDefaultWindowProc(window, message, wParam, lParam);
}

// Filters the recorded messages and keeps their order and repeats. With WM_PAINT, WM_TIMER,
// WM_PAINT recorded, asking for WM_PAINT gives two entries, so the size of the result serves as a
// count.
std::vector<unsigned> MessagesOnly(std::initializer_list<unsigned> keep)
{
    std::vector<unsigned> out;
    for (const Message& m : received)
        for (unsigned k : keep)
            if (m.message == k) out.push_back(m.message);
    return out;
}

// The first number is the level: 0 opens a menu in the bar, 1 is an entry below it, and the last
// is the command. The row with the null text ends the table. File thus holds three actions: New
// (10), a separator and Sound (20).
constexpr MenuItemTemplate TEST_MENU[] = {
    {0, "&File", 0}, {1, "&New", 10}, {1, "", 0}, {1, "&Sound", 20},
    {0, "&Help", 0}, {1, "&About", 30}, {0, nullptr, 0},
};

// Takes the size of the client area, while creation takes the outer size, so the rectangle is
// first grown by the frame. Messages sent during creation are still in the list on return.
WindowHandle OpenRecordingWindow(int clientWidth = 200, int clientHeight = 120)
{
    // Both are reset before the window exists, because creation may already call RecordingProc,
    // and a callback left from another test could refer to locals that are gone.
    received.clear();
    onMessage = nullptr;
    PlatformRect outer{0, 0, clientWidth, clientHeight};
    PlatformAdjustWindowRect(&outer, 1);
    // The size is taken as differences, so it is right wherever the adjustment moved the
    // rectangle's corner.
    return PlatformCreateMainWindow("Test", "Test", 10, 10, outer.right - outer.left,
                                    outer.bottom - outer.top, 0, TEST_MENU, RecordingProc);
}

// Answers the next modal boxes, one action per box, from inside their loops.
void AnswerModals(std::vector<std::function<void(QWidget*)>> actions)
{
    // On the heap because it has to outlive this call: the boxes open only after AnswerModals has
    // returned. It deletes itself once the queue is empty, so the caller gives exactly one action
    // for each box it expects.
    auto* timer = new QTimer;
    // Shared with the timer's slot, which runs after this function's own variables are gone. The
    // actions may hold references to the caller's locals, so the caller must stay in scope until
    // its boxes are answered.
    auto queue = std::make_shared<std::vector<std::function<void(QWidget*)>>>(std::move(actions));
    // The QPointer turns null when the answered box is destroyed, so a later box at the same
    // address is not mistaken for it.
    auto last = std::make_shared<QPointer<QWidget>>(); // boxes may reuse an address
    QObject::connect(timer, &QTimer::timeout, timer, [timer, queue, last] {
        QWidget* modal = QApplication::activeModalWidget();
        // A box stays the active one for a few ticks between being noticed and closing. Without
        // the second test those ticks would spend the next box's action on it.
        if (!modal || (*last && *last == modal)) return;
        // A tick can still come after the last action was taken and before the deferred deletion
        // happens; front() on the empty queue would then be undefined.
        if (queue->empty()) {
            timer->deleteLater();
            return;
        }
        *last = modal;
        // Copied and removed before it runs, so that a box opened by this action finds the next
        // action at the front of the queue.
        auto action = queue->front();
        queue->erase(queue->begin());
        if (queue->empty()) timer->deleteLater();
        // Outside this timer's own slot, so that it can answer a box that the
        // action itself opens.
        QMetaObject::invokeMethod(
            modal, [action, modal] { action(modal); }, Qt::QueuedConnection);
    });
    // Started before any box is open, since the call that opens a modal box does not return until
    // it is answered. The box's own event loop delivers the ticks.
    timer->start(10);
}

// The button must be one the box really has, as QMessageBox::button returns null for others.
void ClickBox(QWidget* modal, QMessageBox::StandardButton which)
{
    auto* box = qobject_cast<QMessageBox*>(modal);
    // A failed check returns from this helper only, not from the test that called it.
    QVERIFY(box);
    box->button(which)->click();
}

// The application style with standard buttons that carry pictures, as some
// desktop themes give them.
class PicturedButtonsStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        // A nonzero answer makes Qt give standard buttons an icon. Without this style
        // boxButtonsArePlainText would pass on any theme that has no such icons, whatever the
        // backend does.
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Masks out the alpha byte, so that an opaque red 0xFFFF0000 compares equal to RED_PIXEL. The
// point must lie inside the image.
QRgb At(DrawTarget target, int x, int y) { return QtTargetImage(target)->pixel(x, y) & 0xFFFFFF; }

constexpr ColorRef RED = PLAIN_RGB(255, 0, 0);
// The same red as RED, in the 0xRRGGBB form in which QImage gives it back: RED goes into drawing
// calls, RED_PIXEL into comparisons.
constexpr QRgb RED_PIXEL = 0xFF0000;
constexpr QRgb BLACK_PIXEL = 0x000000;

// The set pixels of a surface as rows of '#' and '.'.
QStringList Picture(DrawTarget target)
{
    // Everything that is not black counts as set, white included. The tests draw on new surfaces
    // without clearing them and so rely on a new surface being black. A pixel is found as
    // picture[y][x], row first.
    const QImage* image = QtTargetImage(target);
    QStringList rows;
    for (int y = 0; y < image->height(); ++y) {
        QString row;
        for (int x = 0; x < image->width(); ++x)
            row += (image->pixel(x, y) & 0xFFFFFF) == BLACK_PIXEL ? '.' : '#';
        rows << row;
    }
    return rows;
}

} // namespace

// Each private slot is one test, and a slot ending in _data supplies the rows for the slot of the
// same name. Some tests open the game's window with OpenMainWindow and call MainWindowProc
// directly; the others open a recording window to look at the backend alone. Both kinds work on
// global state, which init and cleanup put back around every test and every data row.
class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Deletes the whole settings directory, so that no KOLVANE.INI written by an earlier test
        // decides this one's window size or options.
        QDir(QString::fromStdString(PlatformConfigDirectory())).removeRecursively();
        PlatformOverrideDesktopSize(0, 0);
    }

    void cleanup()
    {
        // Tests with only a recording window make no offscreen surface, hence the check. The
        // surface goes before the backend is reset, and the handle is cleared last, so the next
        // test starts with no window at all.
        if (OffscreenSurface) DestroySurface();
        QtResetForTest();
        MainWindow = nullptr;
        // 1 means no message is being handled. A test that fails while the flag is 0 would
        // otherwise make the following tests lose their timer ticks.
        BusyFlag = 1;
        received.clear();
        onMessage = nullptr;
        PlatformOverrideDesktopSize(0, 0);
    }

    // ------------------------------------------------------------ main window

    void placement_data()
    {
        QTest::addColumn<int>("desktopWidth");
        QTest::addColumn<int>("desktopHeight");
        QTest::addColumn<int>("clientWidth");
        QTest::addColumn<int>("clientHeight");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        // The place centres the client size, without the frame, on the desktop: (1024 - 640) / 2 =
        // 192 and (768 - 440) / 2 = 164. The next row gives (640 - 480) / 2 = 80 and (480 - 330) /
        // 2 = 75.
        QTest::newRow("1024x768") << 1024 << 768 << 640 << 440 << 192 << 164;
        QTest::newRow("640x480") << 640 << 480 << 480 << 330 << 80 << 75;
        // The smaller client is expected although 500 is more than 440, so the choice is not
        // simply whether the large client fits.
        QTest::newRow("800x500 small by height") << 800 << 500 << 480 << 330 << 160 << 85;
        // Centring would give (400 - 480) / 2 = -40, which is held at 0 so that the left edge
        // stays on the desktop. Vertically (700 - 330) / 2 = 185 stands as it is.
        QTest::newRow("narrower than the client") << 400 << 700 << 480 << 330 << 0 << 185;
    }

    void placement()
    {
        QFETCH(int, desktopWidth);
        QFETCH(int, desktopHeight);
        // Has to come before OpenMainWindow, which picks both the client size and the position
        // from the desktop size.
        PlatformOverrideDesktopSize(desktopWidth, desktopHeight);
        QVERIFY(OpenMainWindow());
        QTEST(ClientWidth, "clientWidth");
        QTEST(ClientHeight, "clientHeight");
        PlatformRect rect{};
        PlatformGetWindowRect(MainWindow, &rect);
        // This is the corner of the outer window, frame included, though the expected value was
        // worked out from the client size.
        QTEST(rect.left, "x");
        QTEST(rect.top, "y");
        QCOMPARE(QtMainWindowWidget()->windowTitle(), QString("Kolvane for Windows 95"));
        QVERIFY(!QtMainWindowWidget()->windowIcon().isNull());
    }

    void clientAreaIsTheGameSizeWithTheMenuOutside()
    {
        PlatformOverrideDesktopSize(1024, 768);
        QVERIFY(OpenMainWindow());
        // Already at creation, before the window is shown.
        QCOMPARE(QtMainWidget()->size(), QSize(640, 440));
        PlatformShowWindow(MainWindow);
        QVERIFY(QTest::qWaitForWindowExposed(QtMainWindowWidget()));
        QCOMPARE(QtMainWidget()->size(), QSize(ClientWidth, ClientHeight));
        QCOMPARE(QSize(ClientWidth, ClientHeight), QSize(640, 440));
        QVERIFY(QtMenuBar()->isVisible());
        // QRect::bottom() is the last row inside the rectangle, so the first row below the menu
        // bar is one more.
        QVERIFY(QtMainWidget()->geometry().top() >= QtMenuBar()->geometry().bottom() + 1);
        QCOMPARE(QtTargetImage(OffscreenSurface)->size(), QSize(640, 440));

        // A real resize follows the client widget.
        QtMainWindowWidget()->resize(QtMainWindowWidget()->width() + 60,
                                     QtMainWindowWidget()->height() + 30);
        // The resize may reach the window procedure only through the event loop, so this waits:
        // 640 + 60 = 700. Once the width has followed, the height (440 + 30 = 470) and both images
        // must have followed too and are compared at once.
        QTRY_COMPARE(ClientWidth, 700);
        QCOMPARE(ClientHeight, 470);
        QCOMPARE(QtMainWidget()->size(), QSize(700, 470));
        QCOMPARE(QtTargetImage(OffscreenSurface)->size(), QSize(700, 470));
        // The window's own buffer is a second image beside OffscreenSurface, and both have to keep
        // the client's size.
        const QImage* buffer = QtTargetImage(PlatformGetWindowTarget(MainWindow));
        QCOMPARE(buffer->size(), QSize(700, 470));
    }

    // A size from the settings file larger than the default size: window
    // creation draws its first scene at that size, and every later start
    // works too. (Drawing at it on a 640 x 440 surface wrote outside it.)
    void startsWithAWideWindowFromTheFile_data()
    {
        QTest::addColumn<QString>("windowSize");
        QTest::newRow("after a wide resize") << "640,320,1400,881";
        QTest::newRow("1300 x 700") << "0,0,1300,700";
        // The size that results from such values is not fixed here. The test only asks that the
        // globals, the widget and the surface agree and that the client is at least 64 x 44, which
        // also covers the row with no client.
        QTest::newRow("beyond the desktop") << "5000,5000,3000000,3000000";
        QTest::newRow("no client at all") << "50,60,0,0";
    }

    void startsWithAWideWindowFromTheFile()
    {
        QFETCH(QString, windowSize);
        PlatformOverrideDesktopSize(1920, 1080);
        // init has removed the directory, and QFile does not create missing ones.
        QDir().mkpath(QString::fromStdString(PlatformConfigDirectory()));
        QFile ini(QString::fromStdString(PlatformConfigDirectory()) + "/KOLVANE.INI");
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(("[KOLVANE]\nWINDOWSIZE=" + windowSize + "\n").toUtf8());
        ini.close();
        // The first start reads the file written above, the second the one that the first start
        // saved on leaving.
        for (int start = 0; start < 2; ++start) {
            QVERIFY(OpenMainWindow());
            QCOMPARE(QtTargetImage(OffscreenSurface)->size(), QSize(ClientWidth, ClientHeight));
            PlatformShowWindow(MainWindow);
            QVERIFY(QTest::qWaitForWindowExposed(QtMainWindowWidget()));
            QCOMPARE(QtMainWidget()->size(), QSize(ClientWidth, ClientHeight));
            QVERIFY(ClientWidth >= 64 && ClientHeight >= 44);
            if (start == 0) {
                // The player makes the window 1400 x 900 and leaves.
                const QSize frame = QtMainWindowWidget()->size() - QtMainWidget()->size();
                // The frame is the difference between outer and client size, so adding it makes
                // the client itself 1400 x 900.
                QtMainWindowWidget()->resize(QSize(1400, 900) + frame);
                QTRY_COMPARE(QSize(ClientWidth, ClientHeight), QSize(1400, 900));
                QCOMPARE(QtTargetImage(OffscreenSurface)->size(), QSize(1400, 900));
            }
            // Leaving by the command takes the program's own way out, on which the window size is
            // written to the file for the next start.
            MainWindowProc(MainWindow, WM_COMMAND, CMD_EXIT, 0);
            // The same teardown in the same order as cleanup, so that the second OpenMainWindow
            // finds neither a window nor a surface.
            DestroySurface();
            QtResetForTest();
            MainWindow = nullptr;
        }
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QVERIFY(ini.readAll().contains("WINDOWSIZE="));
        // The second start makes no resize of its own, so it must have come up at the size the
        // first one ended with. The 1920 x 1080 desktop has room for it.
        QCOMPARE(QSize(ClientWidth, ClientHeight), QSize(1400, 900));
    }

    void timerDuringAnotherMessageIsDropped()
    {
        QVERIFY(OpenMainWindow());
        MoveNumber = 0;
        // As if inside another message: the tick does nothing and is lost.
        std::strcpy(MessageBuffer, "pending");
        // 0 is what the window procedure sees while it is still inside an earlier message.
        BusyFlag = 0;
        // Had the tick reached the turn controller, it would have shown the pending text in a box
        // and emptied the buffer, and nothing here would answer that box.
        QCOMPARE(MainWindowProc(MainWindow, WM_TIMER, 1, 0), std::intptr_t{0});
        QCOMPARE(BusyFlag, 0);
        QCOMPARE(QString(MessageBuffer), QString("pending"));
        // Both are put back by hand, since a leftover text would be shown by the next tick that
        // does get through.
        BusyFlag = 1;
        MessageBuffer[0] = 0;
    }

    void timerAfterANestedMessageIsHandled()
    {
        // A box opened by a menu command: its deactivation notices pass the
        // window procedure, so a tick inside the box runs the turn controller
        // (which here shows its pending message in a box of its own).
        QVERIFY(OpenMainWindow());
        PlatformShowWindow(MainWindow);
        BlackPlayer = WhitePlayer = PLAYER_HUMAN;
        NewGame();
        MoveNumber = 5; // a game under way asks before starting anew
        bool tickRan = false;
        // Two boxes, one inside the other: the first action runs in the confirm box and sends the
        // tick, which opens the second box. Only when the second action has closed that one does
        // the first continue and click Cancel.
        AnswerModals({
            [&](QWidget* confirm) {
                // The WM_COMMAND below is still being handled at this point. The tick passes only
                // because messages sent while the box opened have gone through the window
                // procedure and left BusyFlag at 1 again.
                std::strcpy(MessageBuffer, "probe");
                MainWindowProc(MainWindow, WM_TIMER, 1, 0); // runs the pending box below
                // The handler empties the buffer when it shows the text, so an empty string proves
                // that the tick was not dropped.
                tickRan = MessageBuffer[0] == 0;
                ClickBox(confirm, QMessageBox::Cancel);
            },
            [&](QWidget* info) {
                QCOMPARE(static_cast<QMessageBox*>(info)->text(), QString("probe"));
                ClickBox(info, QMessageBox::Ok);
            },
        });
        // Returns only after both boxes are closed. Cancel leaves the running game alone.
        MainWindowProc(MainWindow, WM_COMMAND, CMD_NEW_GAME, 0);
        QVERIFY(tickRan);
        QCOMPARE(BusyFlag, 1);
    }

    void minimiseThenRestoreRebuildsTheSurface()
    {
        QVERIFY(OpenMainWindow());
        PlatformShowWindow(MainWindow);
        QVERIFY(QTest::qWaitForWindowExposed(QtMainWindowWidget()));
        const int width = ClientWidth, height = ClientHeight;
        // A red pixel in the corner serves as a marker: it survives as long as the surface is
        // neither replaced nor redrawn.
        PlatformFillRect(OffscreenSurface, 0, 0, 1, 1, RED);

        QtMainWindowWidget()->showMinimized();
        QCOMPARE(WindowMinimized, 1);
        QCOMPARE(At(OffscreenSurface, 0, 0), RED_PIXEL); // untouched

        QtMainWindowWidget()->showNormal();
        QCOMPARE(WindowMinimized, 0);
        // Restoring sends the same client size as before, and the surface is rebuilt all the same.
        QCOMPARE(QSize(ClientWidth, ClientHeight), QSize(width, height));
        QVERIFY(At(OffscreenSurface, 0, 0) != RED_PIXEL); // made anew and redrawn
    }

    void sizeMessages_data()
    {
        QTest::addColumn<unsigned>("type");
        QTest::addColumn<bool>("rebuilds");
        QTest::addColumn<int>("minimized");
        // The type is the wParam of WM_SIZE. Types 0 and 2 take over the new size and make a new
        // surface, type 1 only sets the minimised flag, and types 3 and 4, which on Windows tell
        // of some other window, change nothing.
        QTest::newRow("restored") << 0u << true << 0;
        QTest::newRow("minimised") << 1u << false << 1;
        QTest::newRow("maximised") << 2u << true << 0;
        QTest::newRow("type 3") << 3u << false << 0;
        QTest::newRow("type 4") << 4u << false << 0;
    }

    void sizeMessages()
    {
        QFETCH(unsigned, type);
        QFETCH(bool, rebuilds);
        QVERIFY(OpenMainWindow());
        const int width = ClientWidth, height = ClientHeight;
        PlatformFillRect(OffscreenSurface, 0, 0, 1, 1, RED);
        // The message goes straight to the procedure and the widget itself is not resized, so only
        // the 300 x 200 packed in lParam can explain a change of size.
        MainWindowProc(MainWindow, WM_SIZE, type, MakePointParam(300, 200));
        QTEST(WindowMinimized, "minimized");
        if (rebuilds) {
            QCOMPARE(QSize(ClientWidth, ClientHeight), QSize(300, 200));
            QCOMPARE(QtTargetImage(OffscreenSurface)->size(), QSize(300, 200));
            QVERIFY(At(OffscreenSurface, 0, 0) != RED_PIXEL);
        } else {
            // The 300 x 200 must be ignored here: the old size stands and the marker pixel is
            // still in place.
            QCOMPARE(QSize(ClientWidth, ClientHeight), QSize(width, height));
            QCOMPARE(At(OffscreenSurface, 0, 0), RED_PIXEL);
        }
    }

    void closingDestroysTheWindowAndPostsQuit()
    {
        WindowHandle window = OpenRecordingWindow();
        QVERIFY(window);
        QtMainWindowWidget()->close();
        // The recording procedure does nothing of its own with WM_CLOSE, so the destruction comes
        // from the default processing.
        QCOMPARE(MessagesOnly({WM_CLOSE, WM_DESTROY}), (std::vector<unsigned>{WM_CLOSE, WM_DESTROY}));
        // The handle stays a valid argument after the window is gone: the target is null, and
        // setting a timer is refused with 0.
        QVERIFY(!PlatformGetWindowTarget(window));
        QCOMPARE(PlatformSetTimer(window, 1, 100), 0);
    }

    // The session's end asks, then tells; the game saves its settings then
    // and its window stays until the system ends the process.
    void sessionEndSavesTheSettings()
    {
        WindowHandle window = OpenRecordingWindow();
        QVERIFY(window);
        QtEndSession();
        QCOMPARE(MessagesOnly({WM_QUERYENDSESSION, WM_ENDSESSION}),
                 (std::vector<unsigned>{WM_QUERYENDSESSION, WM_ENDSESSION}));
        // WM_ENDSESSION has to be the last message of all, with wParam 1 to say that the session
        // really ends.
        QCOMPARE(received.back().wParam, std::uintptr_t{1});
        // The recording window has to go before the game opens its own window in the same test.
        QtResetForTest();

        PlatformOverrideDesktopSize(1024, 768);
        QVERIFY(OpenMainWindow());
        // Only the globals are changed, so their values can reach the file only if the end of the
        // session writes it.
        SoundEnabled = 0;
        MineCountSetting = 7;
        QtEndSession();
        QFile ini(QString::fromStdString(PlatformConfigDirectory()) + "/KOLVANE.INI");
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(ini.readAll());
        // The line ends are part of the search, since "MINE=7" alone would also be found in
        // "MINE=70".
        QVERIFY2(text.contains("SOUND=0\n") && text.contains("MINE=7\n"), qPrintable(text));
        QVERIFY(PlatformGetWindowTarget(MainWindow));
    }

    // ------------------------------------------------------------ primitives

    void linesLeaveOutTheirEndPoint_data()
    {
        QTest::addColumn<int>("x1");
        QTest::addColumn<int>("y1");
        QTest::addColumn<int>("x2");
        QTest::addColumn<int>("y2");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("picture");
        // From x = 1 to x = 5 the pixels 1 to 4 are set and 5 is left out. The next row draws the
        // same line backwards, which sets 5 down to 2 and leaves out 1, so the two directions
        // differ by one pixel.
        QTest::newRow("left to right") << 1 << 1 << 5 << 1 << 1
                                       << QStringList{"......", ".####.", "......", "......"};
        QTest::newRow("right to left") << 5 << 1 << 1 << 1 << 1
                                       << QStringList{"......", "..####", "......", "......"};
        QTest::newRow("downwards") << 2 << 0 << 2 << 3 << 1
                                   << QStringList{"..#...", "..#...", "..#...", "......"};
        QTest::newRow("upwards") << 2 << 3 << 2 << 0 << 1
                                 << QStringList{"......", "..#...", "..#...", "..#..."};
        // The pixels (0,0), (1,1) and (2,2) are set, and the end (3,3) is not.
        QTest::newRow("diagonal") << 0 << 0 << 3 << 3 << 1
                                  << QStringList{"#.....", ".#....", "..#...", "......"};
        QTest::newRow("no length") << 2 << 2 << 2 << 2 << 1
                                   << QStringList{"......", "......", "......", "......"};
        // A pen of width 2 covers each point's own pixel and the one before it on both axes. The
        // points x = 1 to 4 on y = 2 thus fill columns 0 to 4 of rows 1 and 2. The vertical row
        // below works the same way: x = 3 fills columns 2 and 3.
        QTest::newRow("2 px horizontal") << 1 << 2 << 5 << 2 << 2
                                         << QStringList{"......", "#####.", "#####.", "......"};
        QTest::newRow("2 px vertical") << 3 << 1 << 3 << 3 << 2
                                       << QStringList{"..##..", "..##..", "..##..", "......"};
    }

    void linesLeaveOutTheirEndPoint()
    {
        QFETCH(int, x1);
        QFETCH(int, y1);
        QFETCH(int, x2);
        QFETCH(int, y2);
        QFETCH(int, width);
        DrawTarget surface = PlatformCreateSurface(6, 4);
        PlatformLine(surface, x1, y1, x2, y2, RED, width);
        QTEST(Picture(surface), "picture");
        PlatformDestroySurface(surface);
    }

    void closedPolylines()
    {
        DrawTarget surface = PlatformCreateSurface(8, 7);
        // The first point is repeated at the end because the line does not close by itself. The
        // last segment leaves out its end point (1,1), which the first segment has already set.
        const PlatformPoint box[5] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}, {1, 1}};
        PlatformPolyline(surface, box, 5, RED, 1);
        QCOMPARE(Picture(surface), (QStringList{"........", ".#####..", ".#...#..", ".#...#..",
                                                ".#####..", "........", "........"}));
        // Width 2: two pixels on either side of the path's lines, corners closed.
        PlatformFillRect(surface, 0, 0, 8, 7, PLAIN_RGB(0, 0, 0));
        // The left side at x = 2 covers columns 1 and 2 and the right side at x = 6 columns 5 and
        // 6, which leaves columns 3 and 4 of row 3 open.
        const PlatformPoint wide[5] = {{2, 2}, {6, 2}, {6, 5}, {2, 5}, {2, 2}};
        PlatformPolyline(surface, wide, 5, RED, 2);
        QCOMPARE(Picture(surface), (QStringList{"........", ".######.", ".######.", ".##..##.",
                                                ".######.", ".######.", "........"}));
        PlatformDestroySurface(surface);
    }

    void ellipseStaysInsideItsBox()
    {
        DrawTarget surface = PlatformCreateSurface(20, 16);
        const ColorRef white = PLAIN_RGB(255, 255, 255);
        // Right and bottom are exclusive, as for the fills: the box from (3,2) to (15,12) holds
        // columns 3 to 14 and rows 2 to 11. The first colour fills, the second draws the outline.
        PlatformEllipse(surface, 3, 2, 15, 12, white, RED);
        // White filling and red outline both read as '#' here, so this picture shows the whole
        // shape, while the colours are checked with At.
        const QStringList picture = Picture(surface);
        // Nothing outside 3..14 x 2..11; every edge of the box is touched.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 20; ++x)
                if (x < 3 || x > 14 || y < 2 || y > 11)
                    QCOMPARE(picture[y][x], QChar('.'));
        QVERIFY(picture[2].contains('#') && picture[11].contains('#'));
        // Row 7 is one of the two middle rows of 2 to 11, where the shape is widest and the
        // outline has to reach both side edges.
        QCOMPARE(At(surface, 3, 7), RED_PIXEL);
        QCOMPARE(At(surface, 14, 7), RED_PIXEL);
        QCOMPARE(At(surface, 9, 7), 0xFFFFFFu); // filled
        // Symmetric about the box's centre line.
        for (int y = 2; y < 12; ++y)
            for (int x = 3; x < 15; ++x) QCOMPARE(picture[y][x], picture[y][17 - x]);
        PlatformDestroySurface(surface);
    }

    void fillsAndWhiteness()
    {
        DrawTarget surface = PlatformCreateSurface(6, 5);
        // Right and bottom are exclusive: columns 1 to 3 and rows 1 to 2 are filled.
        PlatformFillRect(surface, 1, 1, 4, 3, RED);
        QCOMPARE(Picture(surface), (QStringList{"......", ".###..", ".###..", "......", "......"}));
        PlatformFillRect(surface, 4, 0, 4, 5, RED);  // no width
        PlatformFillRect(surface, 5, 3, 2, 5, RED);  // right before left
        // Columns -3 to 1 and rows 4 to 98 are asked for, of which only columns 0 and 1 of row 4
        // lie on the surface.
        PlatformFillRect(surface, -3, 4, 2, 99, RED); // clipped
        QCOMPARE(Picture(surface), (QStringList{"......", ".###..", ".###..", "......", "##...."}));
        // This call takes a width and a height, not a right and bottom edge: it covers columns 4
        // and 5 of rows 0 and 1. The red pixel next to it at (3,1) must stay.
        PlatformWhiteness(surface, 4, 0, 2, 2);
        QCOMPARE(At(surface, 5, 1), 0xFFFFFFu);
        QCOMPARE(At(surface, 3, 1), RED_PIXEL);
        PlatformDestroySurface(surface);
        // Every call on a null target does nothing.
        PlatformFillRect(nullptr, 0, 0, 1, 1, RED);
        PlatformBlit(nullptr, 0, 0, 1, 1, nullptr, 0, 0);
        PlatformTextOut(nullptr, 0, 0, "ＭＳ ゴシック", 10, 5, "x", RED);
        // A surface without any area is refused with null, which the drawing calls above accept as
        // a target.
        QVERIFY(!PlatformCreateSurface(0, 10));
    }

    void blitClipsToBothImages_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("sourceX");
        QTest::addColumn<int>("sourceY");
        QTest::addColumn<QStringList>("picture");
        // The source is 4 x 4 with its pixel (1, 1) set.
        QTest::newRow("inside") << 1 << 0 << 4 << 4 << 0 << 0
                                << QStringList{"......", "..#...", "......", "......"};
        // The set pixel lands at -1 + 1 = 0 on both axes. Only the part that falls outside is cut
        // off, and the rest is not moved.
        QTest::newRow("destination off the top left") << -1 << -1 << 4 << 4 << 0 << 0
                                << QStringList{"#.....", "......", "......", "......"};
        // The copy starts one pixel before the source, so source (1,1) lies two into the block and
        // lands at (2 + 2, 1 + 2) = (4,3). Clipping the source has to move the destination along
        // with it.
        QTest::newRow("source off the top left") << 2 << 1 << 4 << 4 << -1 << -1
                                << QStringList{"......", "......", "......", "....#."};
        // The set pixel lands at (4 + 1, 2 + 1) = (5,3), the last pixel of the 6 x 4 destination.
        // The size of 9 runs past both images.
        QTest::newRow("past the destination") << 4 << 2 << 9 << 9 << 0 << 0
                                << QStringList{"......", "......", "......", ".....#"};
        // Only source column 3 exists from here on, and it is empty. The columns beyond it must
        // add nothing.
        QTest::newRow("past the source") << 0 << 0 << 6 << 4 << 3 << 0
                                << QStringList{"......", "......", "......", "......"};
        // Column 6 is the first one past the destination's last, so nothing is left to copy.
        QTest::newRow("outside") << 6 << 0 << 4 << 4 << 0 << 0
                                 << QStringList{"......", "......", "......", "......"};
    }

    void blitClipsToBothImages()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, sourceX);
        QFETCH(int, sourceY);
        DrawTarget source = PlatformCreateSurface(4, 4);
        PlatformFillRect(source, 1, 1, 2, 2, RED);
        DrawTarget destination = PlatformCreateSurface(6, 4);
        PlatformBlit(destination, x, y, width, height, source, sourceX, sourceY);
        QTEST(Picture(destination), "picture");
        PlatformDestroySurface(source);
        PlatformDestroySurface(destination);
    }

    void blitWithinOneSurface()
    {
        DrawTarget surface = PlatformCreateSurface(5, 5);
        PlatformFillRect(surface, 0, 0, 2, 2, RED);
        // Each row must be read as it was before the copy. Copied from the top down in place, row
        // 2 would take its pixels from the row 1 just written and become ".###." in place of
        // ".##..".
        PlatformBlit(surface, 1, 1, 3, 3, surface, 0, 0); // overlapping, downwards
        QCOMPARE(Picture(surface), (QStringList{"##...", "###..", ".##..", ".....", "....."}));
        PlatformDestroySurface(surface);
    }

    void textCellsAndPlacement_data()
    {
        QTest::addColumn<int>("cellHeight");
        QTest::addColumn<int>("averageWidth");
        QTest::newRow("panel 16 x 32") << 32 << 16;
        QTest::newRow("mark 15 x 30") << 30 << 15;
        QTest::newRow("number 22 x 22") << 22 << 22;
        QTest::newRow("small window 12 x 24") << 24 << 12;
    }

    void textCellsAndPlacement()
    {
        QFETCH(int, cellHeight);
        QFETCH(int, averageWidth);
        // The face is asked for by its usual Windows name, and the backend has to find an
        // installed font for it.
        const char* face = "ＭＳ ゴシック";
        int width = 0, height = 0;
        PlatformTextExtent(face, cellHeight, averageWidth, "0", &width, &height);
        // The text may be up to two pixels lower than its cell but never higher, so that lines set
        // one cell apart cannot run into each other.
        QVERIFY2(height <= cellHeight && height >= cellHeight - 2, qPrintable(QString::number(height)));
        QVERIFY2(qAbs(width - averageWidth) <= 1, qPrintable(QString::number(width)));
        int pair = 0, fullWidth = 0;
        PlatformTextExtent(face, cellHeight, averageWidth, "00", &pair, &height);
        // A full-width character takes two half-width cells. Every one of these calls writes
        // height again, and the checks on the drawn digit use the value from this last one.
        PlatformTextExtent(face, cellHeight, averageWidth, "黒", &fullWidth, &height);
        // Exactly twice, without tolerance: the same character takes the same advance each time,
        // so digits keep their columns.
        QCOMPARE(pair, 2 * width);
        QVERIFY2(qAbs(fullWidth - 2 * averageWidth) <= 2, qPrintable(QString::number(fullWidth)));
        // Drawn from its top-left corner, in pure colour, inside its cell.
        DrawTarget surface = PlatformCreateSurface(80, 60);
        PlatformTextOut(surface, 10, 12, face, cellHeight, averageWidth, "0", RED);
        const QImage* image = QtTargetImage(surface);
        // The starting values lie outside the 80 x 60 surface on the opposite side, so the first
        // red pixel replaces them all. If nothing is drawn, bottom stays at -1 and the check below
        // fails.
        int top = 99, left = 99, bottom = -1, right = -1, others = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x) {
                const QRgb p = image->pixel(x, y) & 0xFFFFFF;
                if (p == RED_PIXEL) {
                    top = qMin(top, y);
                    bottom = qMax(bottom, y);
                    left = qMin(left, x);
                    right = qMax(right, x);
                } else if (p != BLACK_PIXEL) {
                    ++others;
                }
            }
        // Any colour between red and black would come from smoothed glyph edges, so this demands
        // text drawn without antialiasing.
        QCOMPARE(others, 0);
        QVERIFY(bottom >= 0);
        // The text was placed at (10,12), and that point is the top-left corner of its cell, not
        // the baseline.
        QVERIFY(top >= 12 && bottom < 12 + height);
        QVERIFY(left >= 10 && right < 10 + width);
        // The digit sits in the body of the cell, not above or below it.
        QVERIFY(top < 12 + height / 2 && bottom > 12 + height / 2);
        PlatformDestroySurface(surface);
    }

    void gameFaceIsAJapaneseMonospace()
    {
        // QFontInfo tells which font was really matched, whereas the QFont itself would only
        // repeat what was asked for.
        const QFontInfo info(QtGameFont("ＭＳ ゴシック", 32, 16));
        QVERIFY2(info.family() != "DejaVu Sans", qPrintable(info.family()));
        int digit = 0, letter = 0, height = 0;
        PlatformTextExtent("ＭＳ ゴシック", 32, 16, "i", &letter, &height);
        PlatformTextExtent("ＭＳ ゴシック", 32, 16, "W", &digit, &height);
        // A narrow and a wide letter with the same advance show that the font is a monospace one.
        QCOMPARE(letter, digit);
    }

    // A window dragged through hundreds of sizes asks for hundreds of cells:
    // only a few dozen fonts are kept, and one made again is the same font.
    void fontCacheIsBounded()
    {
        const QFont first = QtGameFont("ＭＳ ゴシック", 32, 16);
        // Heights 10 to 69 with widths 5 to 14 give 60 x 10 = 600 different cells, far more than
        // the 128 allowed below. Width 16 is not among them, so the loop never asks again for the
        // first font, which may have to be made anew afterwards.
        for (int i = 0; i < 600; ++i) QtGameFont("ＭＳ ゴシック", 10 + i % 60, 5 + i / 60);
        QVERIFY2(QtCachedFontCount() <= 128, qPrintable(QString::number(QtCachedFontCount())));
        // Equal, not necessarily the same cached entry: dropping a font from the cache must not
        // change how text looks later.
        QCOMPARE(QtGameFont("ＭＳ ゴシック", 32, 16), first);
    }

    // Qt lists a face by one name, that of the user's language; the lookup
    // finds it by any of its names and by its file.
    void facesFoundByEveryNameAndByFile_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("found");
        // The rows that expect a hit need the IPA Gothic font on the machine that runs the tests.
        QTest::newRow("English name") << QStringList{"IPAGothic"} << QStringList{} << true;
        QTest::newRow("Japanese name") << QStringList{"IPAゴシック"} << QStringList{} << true;
        QTest::newRow("other case") << QStringList{"ipagothic"} << QStringList{} << true;
        QTest::newRow("file") << QStringList{} << QStringList{"ipag.ttf"} << true;
        // The files are a second choice: they still count when none of the names is installed.
        QTest::newRow("missing name, then file")
            << QStringList{"No Such Face"} << QStringList{"ipag.ttf"} << true;
        QTest::newRow("missing") << QStringList{"No Such Face"} << QStringList{"none.ttf"} << false;
    }

    void facesFoundByEveryNameAndByFile()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, files);
        QFETCH(bool, found);
        const QString family = QtInstalledFamily(names, files);
        if (!found) {
            QVERIFY2(family.isEmpty(), qPrintable(family));
            return;
        }
        QVERIFY(QFontDatabase::families().contains(family));
        // Either name is right, as the one Qt lists depends on the user's language. What matters
        // to callers is that it is a name QFontDatabase knows.
        QVERIFY2(family == "IPAGothic" || family == "IPAゴシック", qPrintable(family));
    }

    // The Japanese faces in cells: the gothic (dual pitch), not its
    // proportional sister.
    void cellSpacedFacesLeaveOutProportionalOnes()
    {
        const QStringList faces = QtCellSpacedFamilies("ja");
        // Looked up rather than written out, because the list may hold the face under either of
        // its names.
        const QString gothic = QtInstalledFamily({"IPAGothic"}, {});
        const QString proportional = QtInstalledFamily({"IPAPGothic"}, {});
        QVERIFY(faces.contains(gothic));
        // The proportional face need not be installed, and then there is nothing to leave out.
        if (!proportional.isEmpty()) QVERIFY(!faces.contains(proportional));
    }

    // ------------------------------------------------------------ input and paint

    void keysAsVirtualKeyCodes_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("code");
        QTest::newRow("left") << int(Qt::Key_Left) << 0 << VK_LEFT;
        QTest::newRow("up") << int(Qt::Key_Up) << 0 << VK_UP;
        QTest::newRow("right") << int(Qt::Key_Right) << 0 << VK_RIGHT;
        QTest::newRow("down") << int(Qt::Key_Down) << 0 << VK_DOWN;
        QTest::newRow("return") << int(Qt::Key_Return) << 0 << VK_RETURN;
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << VK_RETURN;
        QTest::newRow("space") << int(Qt::Key_Space) << 0 << VK_SPACE;
        QTest::newRow("escape") << int(Qt::Key_Escape) << 0 << VK_ESCAPE;
        QTest::newRow("letter") << int(Qt::Key_Q) << 0 << int('Q');
        QTest::newRow("digit") << int(Qt::Key_2) << 0 << int('2');
        // Qt uses the same key value for both digit keys and tells them apart only by the keypad
        // modifier, while Windows has separate codes. Ignoring the modifier would turn keypad 2
        // into the plain digit.
        QTest::newRow("keypad 2") << int(Qt::Key_2) << int(Qt::KeypadModifier) << VK_NUMPAD2;
        QTest::newRow("keypad 4") << int(Qt::Key_4) << int(Qt::KeypadModifier) << VK_NUMPAD4;
        QTest::newRow("keypad 6") << int(Qt::Key_6) << int(Qt::KeypadModifier) << VK_NUMPAD6;
        QTest::newRow("keypad 8") << int(Qt::Key_8) << int(Qt::KeypadModifier) << VK_NUMPAD8;
        QTest::newRow("keypad 0") << int(Qt::Key_0) << int(Qt::KeypadModifier) << 96;
        // With the keypad acting as arrows it has to give the same code as the arrow keys, in
        // spite of the modifier.
        QTest::newRow("keypad arrow") << int(Qt::Key_Left) << int(Qt::KeypadModifier) << VK_LEFT;
        QTest::newRow("tab") << int(Qt::Key_Tab) << 0 << 9;
        QTest::newRow("comma") << int(Qt::Key_Comma) << 0 << 0xBC;
        QTest::newRow("minus") << int(Qt::Key_Minus) << 0 << 0xBD;
        QTest::newRow("period") << int(Qt::Key_Period) << 0 << 0xBE;
        QTest::newRow("slash") << int(Qt::Key_Slash) << 0 << 0xBF;
        QTest::newRow("semicolon") << int(Qt::Key_Semicolon) << 0 << 0xBA;
        QTest::newRow("bracket") << int(Qt::Key_BracketLeft) << 0 << 0xDB;
        // Qt reports the character that Shift produces, Windows the key itself. '<' has to be led
        // back to the comma key, and '!' in the next row to the key of digit 1.
        QTest::newRow("shifted comma") << int(Qt::Key_Less) << int(Qt::ShiftModifier) << 0xBC;
        QTest::newRow("shifted digit") << int(Qt::Key_Exclam) << int(Qt::ShiftModifier) << int('1');
        QTest::newRow("keypad minus") << int(Qt::Key_Minus) << int(Qt::KeypadModifier) << 0x6D;
        QTest::newRow("keypad slash") << int(Qt::Key_Slash) << int(Qt::KeypadModifier) << 0x6F;
        QTest::newRow("menu key") << int(Qt::Key_Menu) << 0 << 0x5D;
        QTest::newRow("F1") << int(Qt::Key_F1) << 0 << 0x70;
        // A key without a Windows code still sends one WM_KEYDOWN, with 0xFF, and is not
        // swallowed.
        QTest::newRow("a key of no code") << int(Qt::Key_Adiaeresis) << 0 << 0xFF;
    }

    void keysAsVirtualKeyCodes()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, code);
        WindowHandle window = OpenRecordingWindow();
        QVERIFY(window);
        PlatformShowWindow(window);
        // Cleared after showing the window, so that only what the key click causes is looked at.
        received.clear();
        QTest::keyClick(QtMainWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        std::vector<std::uintptr_t> keys;
        // A shifted key comes after Shift's own press, as on Windows.
        for (const Message& m : received)
            if (m.message == WM_KEYDOWN && !(modifiers == Qt::ShiftModifier && m.wParam == 16))
                keys.push_back(m.wParam);
        // Comparing the whole list also catches a key that is reported twice or not at all.
        QCOMPARE(keys, (std::vector<std::uintptr_t>{static_cast<std::uintptr_t>(code)}));
    }

    void clicksInTheWindowsOrder()
    {
        WindowHandle window = OpenRecordingWindow();
        QVERIFY(window);
        PlatformShowWindow(window);
        QVERIFY(QTest::qWaitForWindowExposed(QtMainWindowWidget()));
        QWindow* handle = QtMainWindowWidget()->windowHandle();
        const QPoint client(37, 21);
        // The click goes to the native window, whose coordinates include the menu bar above the
        // client area. The messages must nevertheless carry the client point (37,21).
        const QPoint at = QtMainWidget()->mapTo(QtMainWindowWidget(), client);
        received.clear();
        QTest::mouseDClick(handle, Qt::LeftButton, {}, at);
        QTest::mouseDClick(handle, Qt::RightButton, {}, at);
        // The second press of a pair arrives as the double-click message in place of another
        // button-down, and each press keeps its own button-up.
        const std::vector<unsigned> expected{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK,
                                             WM_LBUTTONUP,   WM_RBUTTONDOWN, WM_RBUTTONUP,
                                             WM_RBUTTONDBLCLK, WM_RBUTTONUP};
        QCOMPARE(MessagesOnly({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN,
                               WM_RBUTTONUP, WM_RBUTTONDBLCLK}),
                 expected);
        for (const Message& m : received)
            if (m.message == WM_LBUTTONDOWN || m.message == WM_RBUTTONDBLCLK)
                QCOMPARE(m.lParam, MakePointParam(client.x(), client.y()));
        // A move is reported without a button held, in client coordinates.
        received.clear();
        QTest::mouseMove(handle, at + QPoint(5, 6));
        // Waits, since the move may arrive only through the event loop. It must report (37 + 5, 21
        // + 6) = (42,27).
        QTRY_VERIFY(!MessagesOnly({WM_MOUSEMOVE}).empty());
        for (const Message& m : received)
            if (m.message == WM_MOUSEMOVE)
                QCOMPARE(m.lParam, MakePointParam(client.x() + 5, client.y() + 6));
    }

    // Moving the cursor frame from square to square shows again only what
    // changed around the squares, not the whole client: at a large size a
    // whole picture per pointer move costs milliseconds.
    void movingTheCursorFrameRepaintsOnlyAroundIt()
    {
        PlatformOverrideDesktopSize(1920, 1080);
        QVERIFY(OpenMainWindow());
        PlatformShowWindow(MainWindow);
        QVERIFY(QTest::qWaitForWindowExposed(QtMainWindowWidget()));
        const QSize frame = QtMainWindowWidget()->size() - QtMainWidget()->size();
        // Exactly twice the 640 x 440 client, so every position of that layout is simply doubled
        // below.
        QtMainWindowWidget()->resize(QSize(1280, 880) + frame);
        QTRY_COMPARE(QSize(ClientWidth, ClientHeight), QSize(1280, 880));
        BlackPlayer = WhitePlayer = PLAYER_HUMAN;
        MainWindowProc(MainWindow, WM_COMMAND, CMD_NEW_GAME, 0);
        QCOMPARE(MoveNumber, 1);
        // Notes the area of each paint event and returns false, so that the widget still paints as
        // usual.
        struct PaintRecorder : QObject {
            std::vector<QRect> areas;
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::Paint) areas.push_back(static_cast<QPaintEvent*>(event)->rect());
                return false;
            }
        } recorder;
        QtMainWidget()->installEventFilter(&recorder);
        // Lets the paints still pending from the new game happen before the first pointer move.
        QCoreApplication::processEvents();
        const std::pair<QPoint, QRgb> moves[] = {
            {{4, 3}, 0x800000}, {{6, 5}, 0x800000}, {{1, 8}, RED_PIXEL}, {{5, 6}, 0x800000}};
        for (const auto& [square, colour] : moves) {
            // The grab at the end of each round makes the widget paint as well, and its full-size
            // area must not count against the next move.
            recorder.areas.clear();
            // In the 640 x 440 layout the squares are 40 pixels apart, with the centre of (column,
            // row) at (40 * column + 30, 40 * row + 40). Column 4, row 3 gives (190,160), and
            // doubled (380,320).
            const QPoint centre(2 * (40 * square.x() + 30), 2 * (40 * square.y() + 40));
            MainWindowProc(MainWindow, WM_MOUSEMOVE, 0, MakePointParam(centre.x(), centre.y()));
            QTRY_VERIFY(!recorder.areas.empty());
            QCOMPARE(CursorSquare.column, square.x());
            // The limit is a quarter of the client, 1280 * 880 / 4 = 281600 pixels, for each paint
            // area. One whole-window repaint among them fails the test.
            for (const QRect& area : recorder.areas)
                QVERIFY2(area.width() * area.height() <= ClientWidth * ClientHeight / 4,
                         qPrintable(QString("%1x%2").arg(area.width()).arg(area.height())));
            // And the frame is on the screen: its left side, two pixels wide.
            const QImage shown = QtMainWidget()->grab().toImage();
            // A square is 80 pixels wide here, so its left edge lies 40 to the left of the centre:
            // for column 4 at 380 - 40 = 340. Columns 340 and 341 belong to the frame, and 339
            // must still show the green of the board.
            QCOMPARE(shown.pixel(centre.x() - 40, centre.y()) & 0xFFFFFF, colour);
            QCOMPARE(shown.pixel(centre.x() - 39, centre.y()) & 0xFFFFFF, colour);
            QCOMPARE(shown.pixel(centre.x() - 41, centre.y()) & 0xFFFFFF, 0x00FF00u);
        }
        QtMainWidget()->removeEventFilter(&recorder);
    }

    void quickSecondLeftClickPlacesNothing()
    {
        // The first press starts a game; the double-click message that
        // follows goes to default processing, so no stone lands on d3.
        PlatformOverrideDesktopSize(1024, 768);
        QVERIFY(OpenMainWindow());
        PlatformShowWindow(MainWindow);
        QVERIFY(QTest::qWaitForWindowExposed(QtMainWindowWidget()));
        BlackPlayer = WhitePlayer = PLAYER_HUMAN;
        QCOMPARE(MoveNumber, 0);
        // The centre of column 4, row 3 in the 640 x 440 layout: 40 * 4 + 30 = 190 and 40 * 3 + 40
        // = 160. The 1024 x 768 desktop above makes the client that size.
        const QPoint d3 = QtMainWidget()->mapTo(QtMainWindowWidget(), QPoint(190, 160));
        QTest::mouseDClick(QtMainWindowWidget()->windowHandle(), Qt::LeftButton, {}, d3);
        // 1 means that the first press started the game and the second made no move.
        QCOMPARE(MoveNumber, 1);
        QCOMPARE(int(Board[SquareIndex(4, 3)]), SQ_EMPTY);
        QTest::mouseClick(QtMainWindowWidget()->windowHandle(), Qt::LeftButton, {}, d3);
        QCOMPARE(MoveNumber, 2); // a single click does move
    }

    void paintOnlyWhenTheSystemAsks()
    {
        WindowHandle window = OpenRecordingWindow();
        QVERIFY(window);
        PlatformShowWindow(window);
        QVERIFY(QTest::qWaitForWindowExposed(QtMainWindowWidget()));
        // Showing the window asks for paints of its own, which have to be over before the list is
        // cleared.
        QCoreApplication::processEvents();
        // Drawing on the window's buffer shows it without asking for WM_PAINT.
        received.clear();
        DrawTarget target = PlatformGetWindowTarget(window);
        PlatformFillRect(target, 0, 0, 10, 10, RED);
        // The grab paints the widget from the window's buffer, so it shows what a user would see.
        // That painting must not count as a WM_PAINT either, as the next check tells.
        QTRY_COMPARE(QtMainWidget()->grab().toImage().pixel(5, 5) & 0xFFFFFF, RED_PIXEL);
        QVERIFY(MessagesOnly({WM_PAINT}).empty());
        // An invalidation is a system request: one WM_PAINT, the buffer kept
        // unless erasing was asked for.
        PlatformInvalidate(window, 0);
        QTRY_COMPARE(MessagesOnly({WM_PAINT}).size(), std::size_t{1});
        QCOMPARE(At(target, 5, 5), RED_PIXEL);
        PlatformInvalidate(window, 1);
        // The list is not cleared in between, so 2 means one more message for the second request.
        // This time the buffer is erased to black before the procedure is called.
        QTRY_COMPARE(MessagesOnly({WM_PAINT}).size(), std::size_t{2});
        QCOMPARE(At(target, 5, 5), BLACK_PIXEL);
    }

    // ------------------------------------------------------------ boxes, timer, menu

    void boxesSendTheDeactivationNotices()
    {
        WindowHandle window = OpenRecordingWindow();
        QVERIFY(window);
        PlatformShowWindow(window);
        const std::initializer_list<unsigned> notices{WM_ENABLE, WM_NCACTIVATE, WM_ACTIVATE,
                                                      WM_KILLFOCUS, WM_SETFOCUS};
        QString cancelText;
        // One action for each of the three boxes below, in the order they open. The Cancel text is
        // read before Escape, because the box is gone afterwards.
        AnswerModals({[&](QWidget* box) {
                          cancelText = static_cast<QMessageBox*>(box)->button(QMessageBox::Cancel)->text();
                          QTest::keyClick(box, Qt::Key_Escape);
                      },
                      [](QWidget* box) { ClickBox(box, QMessageBox::Ok); },
                      [](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); }});
        received.clear();
        QCOMPARE(PlatformMessageBox(window, "text", "caption", MB_OKCANCEL | MB_ICONINFORMATION),
                 IDCANCEL);
        // The first four are sent as the box opens and the last four as it closes. The window is
        // enabled again before it becomes active, as a disabled window could not take the focus.
        QCOMPARE(MessagesOnly(notices),
                 (std::vector<unsigned>{WM_ENABLE, WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS,
                                        WM_ENABLE, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS}));
        // The very first message has to be the WM_ENABLE that disables the owner, wParam being 0.
        QCOMPARE(received.front().wParam, std::uintptr_t{0});
        QCOMPARE(cancelText, QString("キャンセル"));
        QCOMPARE(PlatformMessageBox(window, "text", "caption", MB_OKCANCEL), IDOK);
        // Unowned: not disabled; Escape on a lone OK is OK.
        received.clear();
        QCOMPARE(PlatformMessageBox(nullptr, "text", "caption", MB_ICONEXCLAMATION), IDOK);
        // The same notices without the two WM_ENABLE: the window still loses and regains
        // activation, but a box without an owner does not disable it.
        QCOMPARE(MessagesOnly(notices), (std::vector<unsigned>{WM_NCACTIVATE, WM_ACTIVATE,
                                                                WM_KILLFOCUS, WM_NCACTIVATE,
                                                                WM_ACTIVATE, WM_SETFOCUS}));
    }

    // Under a desktop theme whose standard buttons carry pictures, a box's
    // buttons are still plain text, as in the dialogs.
    void boxButtonsArePlainText()
    {
        // QApplication deletes the old style when a new one is set, so only its name can be kept
        // for restoring it.
        const QString styleName = QApplication::style()->name();
        QApplication::setStyle(new PicturedButtonsStyle);
        QStringList texts;
        bool pictures = false;
        AnswerModals({[&](QWidget* box) {
            for (QAbstractButton* b : static_cast<QMessageBox*>(box)->buttons()) {
                texts << b->text();
                pictures = pictures || !b->icon().isNull();
            }
            QTest::keyClick(box, Qt::Key_Escape);
        }});
        PlatformMessageBox(nullptr, "text", "caption", MB_OKCANCEL | MB_ICONEXCLAMATION);
        // Restored before any check, since a failing check returns at once and would leave the
        // pictured style to the tests that follow.
        QApplication::setStyle(styleName);
        // The order of a box's buttons depends on the style, so the texts are sorted before they
        // are compared.
        texts.sort();
        QCOMPARE(texts, (QStringList{"OK", "キャンセル"}));
        QVERIFY(!pictures);
    }

    void ticksGoOnInsideABoxWhenRestartedInTheirHandler()
    {
        WindowHandle window = OpenRecordingWindow();
        QVERIFY(window);
        PlatformShowWindow(window);
        int ticks = 0;
        // Stops and starts the timer with the same id from inside its own message. The new timer
        // has to go on ticking although the handler for the old one has not yet returned.
        onMessage = [&](unsigned message) {
            if (message != WM_TIMER) return;
            ++ticks;
            PlatformKillTimer(window, 1);
            PlatformSetTimer(window, 1, 5);
        };
        QVERIFY(PlatformSetTimer(window, 1, 5) != 0);
        // A timer of its own in place of AnswerModals, since the box must stay open until three
        // ticks have come and not be answered as soon as it appears.
        auto* closer = new QTimer;
        QObject::connect(closer, &QTimer::timeout, closer, [&] {
            if (ticks >= 3 && QApplication::activeModalWidget()) {
                ClickBox(QApplication::activeModalWidget(), QMessageBox::Ok);
                closer->deleteLater();
            }
        });
        // Ticks from before the box opened must not count.
        ticks = 0;
        closer->start(5);
        PlatformMessageBox(window, "wait", "caption", MB_OK);
        QVERIFY(ticks >= 3);
        // The timer is stopped before the callback is cleared, as the callback would start it
        // again and refers to this function's locals.
        PlatformKillTimer(window, 1);
        onMessage = nullptr;
    }

    void menuCommandsAndChecks()
    {
        WindowHandle window = OpenRecordingWindow();
        QVERIFY(window);
        PlatformShowWindow(window);
        QMenu* file = QtMenuBar()->actions().at(0)->menu();
        QVERIFY(file);
        // New, the separator and Sound, so Sound is found at index 2 below.
        QCOMPARE(file->actions().size(), 3); // with the separator
        received.clear();
        // Raises the signal that Qt sends just before a menu opens, without opening it, so the
        // test needs nobody to close the menu again.
        emit file->aboutToShow();
        QCOMPARE(MessagesOnly({WM_INITMENUPOPUP}).size(), std::size_t{1});

        PlatformCheckMenuItem(window, 20, 1);
        QCOMPARE(PlatformIsMenuItemChecked(window, 20), 1);
        QCOMPARE(PlatformIsMenuItemChecked(window, 10), 0);
        QAction* sound = file->actions().at(2);
        received.clear();
        // Triggering a checkable action in Qt also flips its mark. A Windows menu leaves the mark
        // to the program, so it must still be set after the command has arrived.
        sound->trigger();
        // The command comes after the menu's own handling, the mark unchanged.
        QVERIFY(MessagesOnly({WM_COMMAND}).empty());
        // The command comes through the event loop, and exactly once even though the mark had to
        // be put back.
        QTRY_COMPARE(MessagesOnly({WM_COMMAND}).size(), std::size_t{1});
        for (const Message& m : received)
            if (m.message == WM_COMMAND) QCOMPARE(m.wParam, std::uintptr_t{20});
        QCOMPARE(PlatformIsMenuItemChecked(window, 20), 1);
        PlatformCheckMenuItem(window, 20, 0);
        // The item's mark and the QAction's checked state are one and the same for the user, so
        // clearing the one must clear the other.
        QVERIFY(!sound->isChecked());
    }
};

int main(int argc, char** argv)
{
    // WindowTest has Q_OBJECT in a source file and not in a header, which is why moc's output for
    // it has to be included at the end of this one.
    return RunQtTest<WindowTest>(argc, argv);
}

#include "window_test.moc"
