// Qt-only parts of the Qt backend: what its other files (dialogs, sound) and
// the Qt-based tests need to see of the window and the pixel buffers.
// Nothing outside the backend and those tests includes this header.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <vector>

#include "platform/platform.h"

class QImage;
class QMainWindow;
class QMenuBar;
class QWidget;

// The pixels behind a drawing target (a surface or the window's buffer);
// null for a null target.
const QImage* QtTargetImage(DrawTarget target);

// The client area: the widget that shows the window's buffer and turns
// mouse and key events into messages. Null before the window exists.
QWidget* QtMainWidget();
QMainWindow* QtMainWindowWidget();
QMenuBar* QtMenuBar();
// The top-level widget behind a window handle, as the parent of a modal box
// or dialog; null for a null or destroyed window.
QWidget* QtWindowWidget(WindowHandle window);

// A modal box or dialog opens (or closes): the main window gets, through its
// window procedure, what a window losing (regaining) activation is sent; an
// owned box also disables (enables) it.
void QtNotifyModalStart(bool owned);
void QtNotifyModalEnd(bool owned);

// Qt's name of the installed face that fontconfig knows by one of the names
// (any of its names, in any language) or whose file has one of the file
// names; empty when none is installed.
QString QtInstalledFamily(const QStringList& names, const QStringList& files);
// Qt's names of the installed faces that speak a language (an ISO 639 code)
// and are drawn in cells (fixed or dual pitch), in order of name.
QStringList QtCellSpacedFamilies(const char* language);
// The game's face ("ＭＳ ゴシック") becomes the installed face that stands
// for it, whatever the user's language.
void QtInstallFontSubstitutions();

// The font for a face, a cell height and an average character width, as the
// text calls use it (cached).
QFont QtGameFont(const char* face, int cellHeight, int averageWidth);
// How many fonts the text calls keep made.
std::size_t QtCachedFontCount();

// While on, every text drawn is logged as its box (left, top, left + advance,
// top + cell height); turning it on empties the log. For tests that compare
// pictures outside text.
void QtLogTextBoxes(bool on);
const std::vector<PlatformRect>& QtTextBoxLog();

// Releases every sound object; PlatformShutdown calls it before the
// application object goes (provided by the sound file of the backend).
void QtSoundShutdown();

// The main window closes as by its close box (the window procedure decides);
// nothing happens without a window.
void QtCloseMainWindow();
// The session ends: the window procedure is asked whether it may
// (WM_QUERYENDSESSION) and told that it does (WM_ENDSESSION), as a program
// is at logout on Windows.
void QtEndSession();

// Around the making of the application object (provided by the session file
// of the backend): while it starts, Qt's log is held back, and a failure to
// reach a display ends the program with one line and status 1; once it has
// started, SIGTERM, SIGHUP and SIGINT close the window, the session's end
// and the loss of the display save the settings.
void QtWatchStartup();
void QtStartupDone();

// Forgets the window, its timers and the quit state (tests that build
// several windows in one run).
void QtResetForTest();
