// How the game ends on the Linux desktop when it is not closed from its own
// window, and when it cannot start at all.
//
// - SIGTERM, SIGHUP and SIGINT (Ctrl+C in a terminal) close the window as
//   its close box does, so the settings are saved as at any exit. The handler only writes the signal's
//   number into a pipe; the event loop reads it (a socket notifier) and does
//   the rest, never the handler itself.
// - The session manager's request to commit data at logout asks and tells the
//   window procedure that the session ends, as Windows does at logout; it
//   saves the settings then.
// - When the display goes away Qt says so on its log and ends the process
//   (status 1). Its message is the only notice there is, so the log is
//   watched for it and the settings are saved before the end.
// - Without a display Qt reports through its log and aborts; the game prints
//   one line of its own instead and ends with status 1.
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QString>
#include <QtGlobal>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "platform/qt/platform_qt.h"

namespace {

// ---------------------------------------------------------------- the log

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
bool starting = false;
std::vector<HeldMessage> heldMessages;

// What Qt's window-system plugins say when their connection is lost or
// cannot be made (xcb and Wayland, Qt 6).
bool SaysConnectionBroke(const QString& text)
{
    return text.contains(QLatin1String("connection broke"));
}

bool SaysNoDisplay(const QString& text)
{
    return text.contains(QLatin1String("could not connect to display")) ||
           text.contains(QLatin1String("Failed to create wl_display"));
}

void Forward(QtMsgType type, const char* category, const QString& text)
{
    const QMessageLogContext context(nullptr, 0, nullptr, category);
    if (previousHandler) {
        previousHandler(type, context, text);
        return;
    }
    // Qt's own handler prints this way (it is not installed while ours is).
    const QString line = qFormatLogMessage(type, context, text);
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

[[noreturn]] void EndWithoutADisplay()
{
    bool noDisplay = false, wayland = false;
    for (const HeldMessage& m : heldMessages) {
        noDisplay = noDisplay || SaysNoDisplay(m.text);
        wayland = wayland || m.text.contains(QLatin1String("wl_display"));
    }
    if (noDisplay) {
        const char* variable = wayland ? "WAYLAND_DISPLAY" : "DISPLAY";
        const char* display = std::getenv(variable);
        if (display && *display)
            std::fprintf(stderr, "kolvane: no display could be opened (%s=%s)\n", variable,
                         display);
        else
            std::fprintf(stderr, "kolvane: no display could be opened (%s is not set)\n",
                         variable);
    } else {
        // Some other reason the window system would not start: Qt's own words.
        for (const HeldMessage& m : heldMessages)
            std::fprintf(stderr, "kolvane: %s\n", m.text.toLocal8Bit().constData());
    }
    std::fflush(stderr);
    _exit(1);
}

void WatchMessages(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // Only the window's thread starts and ends the window system.
    if (starting) {
        heldMessages.push_back({type, QByteArray(context.category), text});
        if (type == QtFatalMsg) EndWithoutADisplay();
        return;
    }
    Forward(type, context.category, text);
    if (SaysConnectionBroke(text)) {
        // Qt ends the process right after this message: what it would leave
        // unsaved is saved now, and the end is the same as the game's own.
        QtEndSession();
        std::fflush(nullptr);
        _exit(1);
    }
}

// ---------------------------------------------------------------- signals

int signalPipe[2] = {-1, -1};

void OnSignal(int number)
{
    const int saved = errno;
    const char byte = static_cast<char>(number);
    // A full pipe already holds a request to close.
    [[maybe_unused]] ssize_t written = write(signalPipe[1], &byte, 1);
    errno = saved;
}

void ReadSignals()
{
    char bytes[16];
    while (read(signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    QtCloseMainWindow();
}

// Goes with the application object.
QPointer<QSocketNotifier> signalNotifier;

void CatchSignals()
{
    if (signalPipe[0] < 0 && pipe2(signalPipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        signalPipe[0] = signalPipe[1] = -1;
        return;
    }
    if (signalNotifier) return;
    signalNotifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read,
                                         QCoreApplication::instance());
    QObject::connect(signalNotifier, &QSocketNotifier::activated, signalNotifier,
                     [] { ReadSignals(); });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    // Ctrl+C in the terminal the game was started from. A shell that starts
    // a program in the background without job control has it ignore the
    // interrupt, so that Ctrl+C meant for another program spares it: then
    // it stays ignored.
    struct sigaction interrupt {};
    if (sigaction(SIGINT, nullptr, &interrupt) == 0 && interrupt.sa_handler != SIG_IGN)
        sigaction(SIGINT, &action, nullptr);
}

} // namespace

void QtWatchStartup()
{
    heldMessages.clear();
    starting = true;
    previousHandler = qInstallMessageHandler(WatchMessages);
}

void QtStartupDone()
{
    starting = false;
    // What Qt said while it came up goes out as it would have.
    std::vector<HeldMessage> held;
    held.swap(heldMessages);
    for (const HeldMessage& m : held)
        Forward(m.type, m.category.isEmpty() ? nullptr : m.category.constData(), m.text);
    CatchSignals();
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (app)
        QObject::connect(app, &QGuiApplication::commitDataRequest, app,
                         [](QSessionManager&) { QtEndSession(); });
}
