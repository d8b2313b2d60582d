// The game as a player meets it, on the Qt backend offscreen: real mouse and
// key events on the client widget, the real menu bar, and boxes and dialogs
// answered by a short timer that finds the active modal widget. Ticks are
// sent through the real window procedure (the timer is stopped again after
// each), except where a test is about the real timer.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/mines.h"
#include "core/turn.h"
#include "core/random.h"
#include "core/rules.h"
#include "display/animation.h"
#include "display/geometry.h"
#include "display/scene.h"
#include "resources/resources.h"
#include "shell/language.h"
#include "shell/settings.h"
#include "shell/menu.h"
#include "platform/platform.h"
#include "platform/qt/platform_qt.h"
#include "shell/window.h"
#include "tests/support/qt_test_main.h"

namespace {

// ---------------------------------------------------------------- a reference board

// An 8 x 8 board of our own, [row][column] from 0: 0 empty, 1 black, 2 white.
struct RefBoard {
    // Filled with the same numbers that the game's Board holds for empty, black and white, so
    // FromGame copies cells without converting them, and FormatResultText's input can be counted
    // with SQ_BLACK and SQ_WHITE.
    int cell[8][8] = {};

    // The game numbers columns and rows from 1, and SquareIndex takes the column first, while cell
    // is [row][column] from 0. So cell[2][3] comes from column 4, row 3, which is index 9 * 3 + 4
    // = 31 on the game's board.
    static RefBoard FromGame()
    {
        RefBoard b;
        for (int r = 0; r < 8; r++)
            for (int c = 0; c < 8; c++) b.cell[r][c] = Board[SquareIndex(c + 1, r + 1)];
        return b;
    }
    // Walks the eight directions from the cell over stones of the other colour (3 - colour turns 1
    // into 2 and 2 into 1) and counts those closed in by a stone of its own colour. With white on
    // cell[0][0] and black on cell[0][1], white at cell[0][2] finds one stone to the left and gets
    // 1. The starting cell is neither tested nor filled: Legal and Place do that.
    int Flips(int r, int c, int colour, bool apply)
    {
        int total = 0;
        for (int dr = -1; dr <= 1; dr++) {
            for (int dc = -1; dc <= 1; dc++) {
                if (!dr && !dc) continue;
                int n = 0, rr = r + dr, cc = c + dc;
                while (rr >= 0 && rr < 8 && cc >= 0 && cc < 8 && cell[rr][cc] == 3 - colour) {
                    rr += dr;
                    cc += dc;
                    n++;
                }
                // The walk stopped at the first cell that is off the board or not the other
                // colour. The bounds must be tested before the cell is read. A run that ends at
                // the edge or at an empty cell flips nothing.
                if (n == 0 || rr < 0 || rr >= 8 || cc < 0 || cc >= 8 || cell[rr][cc] != colour) continue;
                total += n;
                // Turning stones over while still counting is harmless to the total, since two
                // directions share no cell but the starting one.
                for (int k = 1; apply && k <= n; k++) cell[r + k * dr][c + k * dc] = colour;
            }
        }
        return total;
    }
    // Flips does not look at the cell itself, so an occupied one has to be ruled out here first.
    bool Legal(int r, int c, int colour) { return cell[r][c] == 0 && Flips(r, c, colour, false) > 0; }
    // Does not ask whether the move is legal. That matters after a mine: the square goes to the
    // opponent, for whom it may flip nothing, and then just the one stone is set.
    void Place(int r, int c, int colour)
    {
        Flips(r, c, colour, true);
        cell[r][c] = colour;
    }
    bool HasMove(int colour)
    {
        for (int r = 0; r < 8; r++)
            for (int c = 0; c < 8; c++)
                if (Legal(r, c, colour)) return true;
        return false;
    }
    bool operator==(const RefBoard& o) const { return std::memcmp(cell, o.cell, sizeof cell) == 0; }
};

// QCOMPARE finds this overload when two boards differ and prints them as eight rows, '-' empty,
// 'X' black, 'O' white, with '/' after each row. Qt Test frees the result with delete[], hence
// qstrdup.
char* toString(const RefBoard& b)
{
    std::string s;
    for (int r = 0; r < 8; r++) {
        for (int c = 0; c < 8; c++) s += "-XO"[b.cell[r][c]];
        s += '/';
    }
    return qstrdup(s.c_str());
}

// ---------------------------------------------------------------- helpers

QWidget* Client() { return QtMainWidget(); }

// The pixel in the middle of a square at the current client size.
QPoint SquarePoint(int column, int row)
{
    Point p = SquareToClient(column, row);
    // The 20 is an offset at 640 x 440 and is scaled like the board, rounded down: at a client
    // width of 517 it becomes 517 * 20 / 640 = 16.
    return {p.x + (ClientWidth * 20) / 640, p.y + (ClientHeight * 20) / 440};
}

// Runs one tick to its end, a box it opens included, because the poller closes the box from inside
// this call. Stopping the timer keeps real ticks from slipping in between the steps of a test
// whenever events are processed.
void Tick()
{
    MainWindowProc(MainWindow, WM_TIMER, GAME_TIMER_ID, 0);
    StopGameTimer();
}

// Goes from command to text in the menu template, then from text to the action in the real menu
// bar, one submenu deep. The bar must therefore have been built from the template that
// FindMenuResource gives now: after a change of language without a new menu the texts would not
// match. Null when nothing matches.
QAction* MenuAction(unsigned command)
{
    const char* text = nullptr;
    // An entry with a null text ends the template, and entries of level 0 are passed over.
    for (const MenuItemTemplate* item = FindMenuResource("KV_MENU"); item->text; ++item)
        if (item->level >= 1 && item->command == command) text = item->text;
    for (QAction* top : QtMenuBar()->actions())
        if (top->menu())
            for (QAction* a : top->menu()->actions()) {
                if (text && a->text() == QString::fromUtf8(text)) return a;
                // An item of a submenu.
                if (a->menu())
                    for (QAction* inner : a->menu()->actions())
                        if (text && inner->text() == QString::fromUtf8(text)) return inner;
            }
    return nullptr;
}

// The menu command as the player gives it: the item triggered, the command
// arriving once the menu has closed.
void Choose(unsigned command)
{
    // QVERIFY in a helper returns from the helper alone. The test that called Choose goes on,
    // already marked as failed.
    QAction* action = MenuAction(command);
    QVERIFY(action);
    action->trigger();
    // The command is carried out in here. If it opens a box or dialog, this call does not return
    // until that is closed, so the handler that answers it has to be in onModal_ before Choose is
    // called.
    QCoreApplication::processEvents();
}

int Stones() { return CountBlack() + CountWhite(); }

// A style whose menu bar would not answer a lone Alt by itself.
class NoAltNavigationStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        // Zero means the style does not want Alt to select the menu bar. The other hints pass
        // through to the style underneath, so the look stays the same.
        if (hint == SH_MenuBar_AltKeyNavigation) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// The application's style for one test, the old one back afterwards.
struct StyleForTheTest {
    // Keeps the old style's name, not a pointer to it: QApplication owns the style it is given and
    // deletes the one it replaces. The name is read in the initialiser, before the body changes
    // the style.
    explicit StyleForTheTest(QStyle* style) : previous(QApplication::style()->name())
    {
        QApplication::setStyle(style);
    }
    // As a destructor this also runs when a QVERIFY leaves the test early, so the style does not
    // leak into the next test.
    ~StyleForTheTest() { QApplication::setStyle(previous); }
    QString previous;
};
// The texts of a dialog or box that its controls cannot show whole, each as
// "text: needed > room" in pixels of the control's own font and style.
QStringList TextsCutOff(QWidget* top)
{
    QStringList cut;
    // A text that needs exactly the room it has still fits. Width and height are checked
    // separately, so one text can be listed twice.
    auto check = [&](const QString& text, int needed, int room) {
        if (needed > room) cut << QString("%1: %2 > %3").arg(text).arg(needed).arg(room);
    };
    for (QWidget* w : top->findChildren<QWidget*>()) {
        // Measured against the top widget, so controls that are hidden on purpose are left out.
        if (!w->isVisibleTo(top)) continue;
        const QFontMetrics metrics = w->fontMetrics();
        QStyle* style = w->style();
        // Radio buttons and push buttons both come through here, but the style gives them
        // different room: a radio button loses the width of its round mark, a push button that of
        // its frame.
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            const bool radio = qobject_cast<QRadioButton*>(w) != nullptr;
            const QRect room = style->subElementRect(
                radio ? QStyle::SE_RadioButtonContents : QStyle::SE_PushButtonContents, &option, w);
            // The "&" marks the access letter and takes no width on the screen, so it must not be
            // measured.
            const QString text = QString(button->text()).remove('&');
            check(text, metrics.horizontalAdvance(text), room.width());
            check(text + " (height)", metrics.height(), room.height());
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            // A label without text, such as one that holds the icon, has nothing to measure.
            if (label->text().isEmpty()) continue;
            const QRect room = label->contentsRect();
            // With word wrap the text is broken to the room's width first, so a text that is too
            // long shows up as too much height. Without it the same text shows up as too much
            // width.
            const int flags = (label->wordWrap() ? Qt::TextWordWrap : 0) | int(label->alignment());
            // A label with a buddy shows its access letter underlined, without the "&".
            const QString shown = label->buddy() ? QString(label->text()).remove('&') : label->text();
            const QRect needed = metrics.boundingRect(room, flags, shown);
            check(label->text(), needed.width(), room.width());
            check(label->text() + " (height)", needed.height(), room.height());
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.editable = combo->isEditable();
            option.frame = combo->hasFrame();
            const QRect room = style->subControlRect(QStyle::CC_ComboBox, &option,
                                                     QStyle::SC_ComboBoxEditField, combo);
            // The whole list is measured, not just the entry shown now, because the player can
            // select any of them. The room is the edit field without the arrow.
            for (int i = 0; i < combo->count(); ++i)
                check(combo->itemText(i), metrics.horizontalAdvance(combo->itemText(i)), room.width());
        }
    }
    return cut;
}

} // namespace

// Lets QCOMPARE print a cursor position as (column, row) when it fails.
char* toString(const BoardSquare& s) { return qstrdup(qPrintable(QString("(%1, %2)").arg(s.column).arg(s.row))); }

// A box or dialog holds up the call that opened it, so a test cannot answer it on its next line.
// Instead poller_ runs on inside the modal event loop and hands the active modal widget to
// onModal_, which a test sets beforehand. init gives each test a new window and default settings,
// and cleanup takes the window away again.
class GameQtTest : public QObject {
    Q_OBJECT

    QTimer poller_;
    // Called on each timeout while a modal widget is open, so a handler can see the same widget
    // several times; those that must act once keep a flag. Handlers often capture a test's locals
    // by reference and must not run after the test has returned: cleanup stops the poller, and
    // init puts the default handler in before starting it again.
    std::function<void(QWidget*)> onModal_;
    // The texts of boxes in the order they were answered. DefaultAnswers adds to it, but most
    // handlers set by a test do not, so a count is meaningful just where the handler in force
    // logs.
    std::vector<QString> boxTexts_;

    // Closes every box with OK and every dialog with Escape, logging the boxes.
    void DefaultAnswers()
    {
        // QMessageBox is itself a QDialog, so it has to be tried first. OK also says yes to the
        // question asked before a running game is given up.
        onModal_ = [this](QWidget* w) {
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                boxTexts_.push_back(box->text());
                box->button(QMessageBox::Ok)->click();
            } else if (auto* dialog = qobject_cast<QDialog*>(w)) {
                QTest::keyClick(dialog, Qt::Key_Escape);
            }
        };
    }

    // The backend names each control with its resource id in decimal, so id 505 is the child
    // called "505". Null when the dialog has no such control of type T.
    template <typename T>
    static T* Control(QWidget* dialog, int id)
    {
        return dialog->findChild<T*>(QString::number(id));
    }

    // Opens the settings dialog and runs the script on it.
    void WithSettingsDialog(const std::function<void(QDialog*)>& script)
    {
        bool ran = false;
        onModal_ = [&](QWidget* w) {
            auto* dialog = qobject_cast<QDialog*>(w);
            // The flag is set before the script runs, because the script's clicks can process
            // events and let the poller call this again for the same dialog. It also means the
            // script must close the dialog itself: later polls do nothing, and Choose would go on
            // waiting.
            if (!dialog || qobject_cast<QMessageBox*>(w) || ran) return;
            ran = true;
            script(dialog);
        };
        Choose(CMD_SETTINGS);
        QVERIFY(ran);
        QVERIFY(!QApplication::activeModalWidget());
        // The handler refers to this function's locals, so it is replaced before they go.
        DefaultAnswers();
    }

private slots:
    // The settings and the game are globals that outlive a test, so the ones the tests depend on
    // are set here. The language comes before the window because the menu is taken from the
    // resources of the current language.
    void init()
    {
        UseLanguage(LANGUAGE_JAPANESE);
        LanguageChosen = 0;
        BlackPlayer = PLAYER_HUMAN;
        WhitePlayer = PLAYER_HUMAN;
        CpuLevel = 0;
        MineCountSetting = 0;
        SoundEnabled = 0;
        PassNotice = 1;
        ShowLegalMoves = 0;
        MessageBuffer[0] = 0;
        boxTexts_.clear();
        // Starts from the client area wanted and grows it by the frame and the menu bar. The
        // corner can move as well, so the window's size is taken as right - left and bottom - top.
        PlatformRect outer{0, 0, 640, 440};
        PlatformAdjustWindowRect(&outer, 1);
        MainWindow = PlatformCreateMainWindow("Kolvane", "Kolvane for Windows 95", 100, 100,
                                              outer.right - outer.left, outer.bottom - outer.top,
                                              ICON_ID, FindMenuResource("KV_MENU"), MainWindowProc);
        QVERIFY(MainWindow);
        PlatformShowWindow(MainWindow);
        QVERIFY(QTest::qWaitForWindowExposed(QtMainWindowWidget()));
        // A fixed seed makes the mines and whatever else the game draws the same on each run.
        SeedRandomFromTick(0x00C0FFEE);
        DefaultAnswers();
        connect(&poller_, &QTimer::timeout, this, [this] {
            if (QWidget* w = QApplication::activeModalWidget())
                if (onModal_) onModal_(w);
        });
        poller_.start(5);
    }

    void cleanup()
    {
        poller_.stop();
        // init connects the poller anew for each test. Without this the second test would have its
        // handler called twice per timeout, the third three times.
        poller_.disconnect();
        QtResetForTest();
        MainWindow = nullptr;
    }

    // Two humans play a whole game by clicks on a seeded mine layout; after
    // every move the board matches a reference of our own. One mine is set
    // off on purpose and followed to its last tick; the game has a pass.
    void twoHumansPlayByClicks()
    {
        // Set before the click that starts the game, since the mines are laid at that moment.
        MineCountSetting = 12;
        QTest::mouseClick(Client(), Qt::LeftButton, {}, QPoint(5, 5)); // no game: a click starts one
        QCOMPARE(MoveNumber, 1);
        QCOMPARE(CountMines(), 12);
        RefBoard ref = RefBoard::FromGame();
        int explosions = 0, passes = 0, moves = 0;
        // pendingSquare is nonzero from the click on a mined square until its explosion is over.
        // pendingColour is the side that clicked, and frames counts the ticks since.
        int pendingSquare = 0, pendingColour = 0, frames = 0;
        // A bound well above what 60 empty squares, their explosions and passes need. If the game
        // gets stuck, the loop runs out and the check on MoveNumber after it fails.
        for (int guard = 0; guard < 400; guard++) {
            // Side and box count are taken before the tick, so that afterwards a changed side can
            // be read as a pass and a higher count as a box this tick opened.
            int side = SideToMove;
            std::size_t boxes = boxTexts_.size();
            Tick();
            if (pendingSquare) {
                frames++;
                if (ExplosionAnimation.column != 0) {
                    // While the explosion runs the board must stand still and no box may open.
                    QCOMPARE(RefBoard::FromGame(), ref);
                    QVERIFY(boxTexts_.size() == boxes);
                    continue;
                }
                // Nine ticks leave the animation running and the tenth ends it, which is also the
                // tick that puts the stone down.
                QCOMPARE(frames, 10);
                // The mined square falls to the opponent of the side that played it, with the
                // stones this closes in. For square 31 that is cell[2][3]: 31 / 9 - 1 = 2 and 31 %
                // 9 - 1 = 3.
                ref.Place(pendingSquare / 9 - 1, pendingSquare % 9 - 1, Opponent(pendingColour));
                pendingSquare = 0;
            }
            // Also reached on an explosion's last tick, which can end the game or bring a pass
            // just as an ordinary one can.
            QCOMPARE(RefBoard::FromGame(), ref);
            if (MoveNumber == -1) {
                QCOMPARE(boxTexts_.size(), boxes + 1);
                int b = 0, w = 0;
                for (auto& row : ref.cell) {
                    for (int v : row) {
                        b += v == SQ_BLACK;
                        w += v == SQ_WHITE;
                    }
                }
                char expected[64];
                // The margin is black's stones less white's, except that a side with no stones
                // left loses by the full 64, whatever is still empty. 40 black and 20 white give
                // 20; 0 black and 13 white give -64, not -13.
                FormatResultText(expected, sizeof expected, b == 0 ? -64 : w == 0 ? 64 : b - w);
                QCOMPARE(boxTexts_.back(), QString::fromUtf8(expected));
                break;
            }
            // No click has been made since side was read, so if the turn has changed, the tick
            // passed for a side without a move. The reference board must agree, and one box must
            // have said so.
            if (SideToMove != side) {
                QVERIFY(!ref.HasMove(side));
                QCOMPARE(boxTexts_.size(), boxes + 1);
                QCOMPARE(boxTexts_.back(), QString::fromUtf8(side == SQ_BLACK ? "黒はパスです" : "白はパスです"));
                passes++;
                continue;
            }
            QCOMPARE(boxTexts_.size(), boxes);
            // The move: the last legal square without a mine, except once a mined one.
            int chosen = 0;
            for (int s = FIRST_SQUARE; s <= LAST_SQUARE; s++) {
                // Index numbers run on through the wall in column 0 of each row (s % 9 == 0),
                // which has no cell on the reference board.
                if (s % 9 == 0 || !ref.Legal(s / 9 - 1, s % 9 - 1, side)) continue;
                bool mined = MineLayout[s] != 0;
                // After six moves the first mined legal square met is taken, provided nothing has
                // exploded yet.
                if (explosions == 0 && moves >= 6 && mined) {
                    chosen = s;
                    break;
                }
                // When all the legal squares are mined, the first of them stays chosen. So there
                // can be more explosions than the deliberate one, and the check at the end asks
                // for at least one.
                if (!mined || !chosen) chosen = s;
            }
            QVERIFY(chosen);
            QPoint at = SquarePoint(chosen % 9, chosen / 9);
            QTest::mouseMove(Client(), at);
            QTest::mouseClick(Client(), Qt::LeftButton, {}, at);
            moves++;
            // The turn changes with the click even when a mine goes off, although the stone comes
            // ten ticks later.
            QCOMPARE(SideToMove, Opponent(side));
            if (ExplosionAnimation.column != 0) {
                explosions++;
                pendingSquare = chosen;
                pendingColour = side;
                frames = 0;
                QCOMPARE(RefBoard::FromGame(), ref); // the square stays empty
            } else {
                ref.Place(chosen / 9 - 1, chosen % 9 - 1, side);
                QCOMPARE(RefBoard::FromGame(), ref);
            }
        }
        QCOMPARE(MoveNumber, -1);
        QVERIFY(explosions >= 1);
        // Whether a pass occurs depends on the seed, the number of mines and the way squares are
        // chosen above. A change to any of them can make this line fail with the game itself in
        // order.
        QVERIFY(passes >= 1);
    }

    // The pass box stops the game: the computer to move next does not move
    // while it is open, though the real timer would have ticked many times.
    void computerWaitsWhileTheBoxIsOpen()
    {
        WhitePlayer = PLAYER_CPU;
        SetPositionForPass();
        QElapsedTimer open;
        bool movedDuringBox = false, sawBox = false;
        onModal_ = [&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box) return;
            // The poller comes back for the same box about every 5 ms. The first visit logs it and
            // starts the clock, and the later ones watch the board until 600 ms are up.
            if (!sawBox) {
                sawBox = true;
                boxTexts_.push_back(box->text());
                open.start();
            }
            // (3, 1) is the one square white can play in this position, so a stone there means the
            // computer moved behind the open box.
            if (Board[SquareIndex(3, 1)] != SQ_EMPTY) movedDuringBox = true;
            if (open.elapsed() >= 600) {
                sawBox = false;
                box->button(QMessageBox::Ok)->click();
                // Must stay the last statement: it replaces the very handler that is running, and
                // the captures are gone with it.
                DefaultAnswers();
            }
        };
        StartGameTimer();
        QTRY_VERIFY_WITH_TIMEOUT(!boxTexts_.empty(), 5000);
        QCOMPARE(boxTexts_[0], QString::fromUtf8("黒はパスです"));
        // After the box the computer plays, and the game ends.
        QTRY_COMPARE_WITH_TIMEOUT(MoveNumber, -1, 5000);
        QVERIFY(!movedDuringBox);
        QCOMPARE(Board[SquareIndex(3, 1)], SQ_WHITE);
        QTRY_COMPARE_WITH_TIMEOUT(boxTexts_.size(), std::size_t(2), 5000);
        // White's stone on (3, 1) flips the single black one. Three stones stand, but black has
        // none, so the result counts as 64.
        QCOMPARE(boxTexts_[1], QString::fromUtf8("白の 64 石勝ちです"));
    }

    // Two computer players on the real 100 ms timer play to the result box.
    void twoComputersPlayToTheResult()
    {
        BlackPlayer = PLAYER_CPU;
        WhitePlayer = PLAYER_CPU;
        Choose(CMD_NEW_GAME);
        QCOMPARE(MoveNumber, 1);
        StartGameTimer();
        // Waits for the box as well as for the end of the game, because the text is read from
        // boxTexts_ right after. The 30 s are a limit, not the expected length.
        QTRY_VERIFY_WITH_TIMEOUT(MoveNumber == -1 && !boxTexts_.empty(), 30000);
        StopGameTimer();
        char expected[64];
        FormatResultText(expected, sizeof expected, FinalDiscMargin());
        QCOMPARE(boxTexts_.back(), QString::fromUtf8(expected));
        QVERIFY(Stones() > 4);
        QCOMPARE(CountLegalMoves(), -1);
    }

    void keyboard()
    {
        Choose(CMD_NEW_GAME);
        QTest::mouseMove(Client(), QPoint(ClientWidth - 5, 5)); // off the board
        QCOMPARE(CursorSquare.column, 0);
        struct Step {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            BoardSquare cursor;
        };
        // Played in order, each step starting from the cursor the one before left. Left and Up at
        // (1, 1) show that the cursor stops at the edge, and the four keypad digits lead round a
        // square back to (2, 2).
        const Step steps[] = {
            {Qt::Key_Return, {}, {1, 1}}, // no cursor: it appears, nothing is played
            {Qt::Key_Left, {}, {1, 1}},   {Qt::Key_Up, {}, {1, 1}},
            {Qt::Key_Right, {}, {2, 1}},  {Qt::Key_Down, {}, {2, 2}},
            {Qt::Key_6, Qt::KeypadModifier, {3, 2}}, {Qt::Key_2, Qt::KeypadModifier, {3, 3}},
            {Qt::Key_4, Qt::KeypadModifier, {2, 3}}, {Qt::Key_8, Qt::KeypadModifier, {2, 2}},
            {Qt::Key_6, {}, {2, 2}}, // the main-row digit is not the keypad
        };
        for (const Step& s : steps) {
            QTest::keyClick(Client(), s.key, s.modifiers);
            QCOMPARE(CursorSquare, s.cursor);
        }
        QCOMPARE(MoveNumber, 1);
        // Ten presses are more than the board is wide, so this also tests the stop at column 8 and
        // row 8.
        for (int i = 0; i < 10; i++) QTest::keyClick(Client(), Qt::Key_Right);
        for (int i = 0; i < 10; i++) QTest::keyClick(Client(), Qt::Key_Down);
        QCOMPARE(CursorSquare, (BoardSquare{8, 8}));
        // Space cycles the mark: "Ｘ", "○", none.
        for (int mark : {1, 2, 0}) {
            QTest::keyClick(Client(), Qt::Key_Space);
            QCOMPARE(int(PlayerMarks[SquareIndex(8, 8)]), mark);
        }
        // Enter plays at the cursor: (4, 3) is legal for black.
        for (int i = 0; i < 4; i++) QTest::keyClick(Client(), Qt::Key_Left);
        for (int i = 0; i < 5; i++) QTest::keyClick(Client(), Qt::Key_Up);
        QCOMPARE(CursorSquare, (BoardSquare{4, 3}));
        // The keypad's Enter is a key of its own in Qt, apart from the Return used in the table
        // above, and has to play too.
        QTest::keyClick(Client(), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(Board[SquareIndex(4, 3)], SQ_BLACK);
        QCOMPARE(MoveNumber, 2);
    }

    void menuChecksAndConfirmation()
    {
        QMenuBar* bar = QtMenuBar();
        QVERIFY(bar);
        QAction* options = bar->actions().at(1);
        struct Case {
            int sound, pass, legal;
        };
        // The two cases are opposites, so a mark that is stuck fails in one of them. The sound
        // value 5 shows that any nonzero setting counts as on.
        for (Case c : {Case{0, 1, 1}, Case{5, 0, 0}}) {
            SoundEnabled = c.sound;
            PassNotice = c.pass;
            ShowLegalMoves = c.legal;
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(options).center());
            QTRY_VERIFY(options->menu()->isVisible());
            QCOMPARE(MenuAction(CMD_SOUND)->isChecked(), c.sound != 0);
            QCOMPARE(MenuAction(CMD_PASS_NOTICE)->isChecked(), c.pass != 0);
            QCOMPARE(MenuAction(CMD_SHOW_LEGAL)->isChecked(), c.legal != 0);
            options->menu()->hide();
        }
        // The menu's switch turns the mark over with the value.
        Choose(CMD_SOUND);
        // The last case left 5 here, and the switch has to turn that into plain 0.
        QCOMPARE(SoundEnabled, 0);
        QCOMPARE(MenuAction(CMD_SOUND)->isChecked(), false);

        // No question before the first move.
        Choose(CMD_NEW_GAME);
        QCOMPARE(MoveNumber, 1);
        QVERIFY(boxTexts_.empty());
        QPoint at = SquarePoint(4, 3);
        QTest::mouseMove(Client(), at);
        QTest::mouseClick(Client(), Qt::LeftButton, {}, at);
        QCOMPARE(MoveNumber, 2);
        RefBoard before = RefBoard::FromGame();
        // Escape on the question is Cancel: the game stays.
        for (bool ok : {false, true}) {
            bool asked = false;
            onModal_ = [&](QWidget* w) {
                auto* box = qobject_cast<QMessageBox*>(w);
                if (!box || asked) return;
                // Set before the checks: if one of them fails it returns from the handler, and the
                // next poll must not start over on the same box.
                asked = true;
                QCOMPARE(box->text(), QString::fromUtf8("最初からやり直しますか？"));
                QCOMPARE(box->windowTitle(), QString::fromUtf8("試合中止"));
                QCOMPARE(box->icon(), QMessageBox::Warning);
                QVERIFY(box->button(QMessageBox::Cancel));
                if (ok) box->button(QMessageBox::Ok)->click();
                else QTest::keyClick(box, Qt::Key_Escape);
            };
            Choose(CMD_NEW_GAME);
            QVERIFY(asked);
            if (!ok) {
                QCOMPARE(MoveNumber, 2);
                QCOMPARE(RefBoard::FromGame(), before);
            }
        }
        QCOMPARE(MoveNumber, 1);
        QCOMPARE(Stones(), 4);
    }

    // F10, or Alt pressed and released alone, selects the menu bar, and the
    // selected title shows it: the arrows and Enter then work the menus;
    // Escape, or the same key again, gives the keys back to the board. Alt
    // held with another key does not.
    void menuBarByKeys_data()
    {
        QTest::addColumn<bool>("f10");
        QTest::newRow("alt") << false;
        QTest::newRow("f10") << true;
    }

    void menuBarByKeys()
    {
        QFETCH(bool, f10);
        // Under a style that does not ask for it too.
        StyleForTheTest style(new NoAltNavigationStyle);
        QMenuBar* bar = QtMenuBar();
        // Keys go to the window, not to a widget, so that Qt decides whether the board or the menu
        // bar gets them. Sent straight to the client widget they would skip the very choice under
        // test.
        QWindow* window = QtMainWindowWidget()->windowHandle();
        auto select = [&] {
            if (f10) {
                QTest::keyClick(window, Qt::Key_F10);
            } else {
                QTest::keyPress(window, Qt::Key_Alt, Qt::AltModifier);
                QTest::keyRelease(window, Qt::Key_Alt, Qt::NoModifier);
            }
        };
        // Moves the cursor one column to the right as its proof, so it can be called just while
        // the cursor is short of column 8. Further calls in this test must keep that in mind.
        auto boardHasTheKeys = [&] {
            QVERIFY(Client()->hasFocus());
            QVERIFY(!bar->activeAction());
            const BoardSquare before = CursorSquare;
            QTest::keyClick(window, Qt::Key_Right);
            QVERIFY(!(CursorSquare == before));
        };
        // The pixels of the first two titles, and whether each looks as
        // it did before anything was selected.
        auto title = [&](int i) { return bar->grab(bar->actionGeometry(bar->actions().at(i))).toImage(); };
        // Taken before the first selection, since a later picture could already hold a highlight
        // that failed to go away.
        const QImage untouched[2] = {title(0), title(1)};
        auto looksSelected = [&](bool first, bool second) {
            QCOMPARE(title(0) != untouched[0], first);
            QCOMPARE(title(1) != untouched[1], second);
        };
        Choose(CMD_NEW_GAME);
        QTest::keyClick(window, Qt::Key_Right); // the cursor appears at (1, 1)
        QCOMPARE(SoundEnabled, 0);

        select();
        QCOMPARE(bar->activeAction(), bar->actions().at(0));
        QVERIFY(!bar->actions().at(0)->menu()->isVisible());
        looksSelected(true, false);
        // Right now belongs to the menu bar: the selection moves to the second title while the
        // cursor on the board stays put.
        const BoardSquare cursor = CursorSquare;
        QTest::keyClick(window, Qt::Key_Right);
        QCOMPARE(bar->activeAction(), bar->actions().at(1));
        looksSelected(false, true);
        QCOMPARE(CursorSquare, cursor);
        QTest::keyClick(window, Qt::Key_Down);
        QMenu* options = bar->actions().at(1)->menu();
        QTRY_VERIFY(options->isVisible());
        QTest::keyClick(options, Qt::Key_Down); // from the settings to the sound switch
        QTest::keyClick(options, Qt::Key_Return);
        // The command arrives after the menu has closed, so the value has to be waited for.
        QTRY_COMPARE(SoundEnabled, 1);
        QVERIFY(!options->isVisible());
        boardHasTheKeys();

        for (bool byEscape : {true, false}) {
            select();
            QCOMPARE(bar->activeAction(), bar->actions().at(0));
            if (byEscape) QTest::keyClick(window, Qt::Key_Escape);
            else select();
            boardHasTheKeys();
            looksSelected(false, false);
        }

        // Alt with another key in between is no lone Alt.
        QTest::keyPress(window, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyClick(window, Qt::Key_Left, Qt::AltModifier);
        QTest::keyRelease(window, Qt::Key_Alt, Qt::NoModifier);
        boardHasTheKeys();
        // None of the keys given to the menu bar may have reached the board as a move.
        QCOMPARE(MoveNumber, 1);
    }

    void settingsDialogLayout()
    {
        WithSettingsDialog([](QDialog* d) {
            QCOMPARE(d->windowTitle(), QString::fromUtf8("ゲーム設定"));
            QCOMPARE(d->size(), QSize(280, 149));
            // Placed from the owner's client area.
            QCOMPARE(d->pos(), Client()->mapToGlobal(QPoint(0, 0)) + QPoint(35, 35));
            QCOMPARE(Control<QPushButton>(d, IDOK)->geometry(), QRect(189, 14, 70, 25));
            QVERIFY(Control<QPushButton>(d, IDOK)->isDefault());
            QCOMPARE(Control<QPushButton>(d, IDCANCEL)->text(), QString::fromUtf8("ｷｬﾝｾﾙ"));
            QCOMPARE(Control<QRadioButton>(d, 503)->geometry(), QRect(63, 49, 46, 18));
            auto* edit = Control<QLineEdit>(d, 505);
            QCOMPARE(edit->geometry(), QRect(70, 81, 42, 23));
            QCOMPARE(edit->maxLength(), 2);
            auto* combo = Control<QComboBox>(d, 506);
            // The height of a combo box follows the style, so it is compared with the widget's own
            // hint and not with a fixed number as the other controls are.
            QCOMPARE(combo->height(), combo->sizeHint().height());
            QCOMPARE(combo->count(), 5);
            QCOMPARE(combo->itemText(4), QString::fromUtf8("国王"));
            QCOMPARE(combo->currentIndex(), 0);
            QTest::keyClick(d, Qt::Key_Escape);
        });
        // WithSettingsDialog opens nothing but the settings, so the about dialog needs a handler
        // of its own, with the same flag against a second visit.
        bool ran = false;
        onModal_ = [&](QWidget* w) {
            auto* d = qobject_cast<QDialog*>(w);
            if (!d || ran) return;
            ran = true;
            QCOMPARE(d->windowTitle(), QString::fromUtf8("Kolvaneについて"));
            QCOMPARE(d->size(), QSize(287, 163));
            QLabel* icon = nullptr;
            for (QLabel* label : d->findChildren<QLabel*>())
                if (!label->pixmap().isNull()) icon = label;
            QVERIFY(icon);
            QCOMPARE(icon->pos(), QPoint(4, 23));
            QTest::keyClick(d, Qt::Key_Escape);
        };
        Choose(CMD_ABOUT);
        QVERIFY(ran);
        QVERIFY(!QApplication::activeModalWidget());
    }

    void mineCountTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("mines");
        // The setting is held between 0 and 60. Text is read up to the first character that is no
        // digit, and "123" gives 12 because the field takes two characters.
        QTest::newRow("above the range") << "99" << 60;
        QTest::newRow("negative") << "-5" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("digit then letter") << "7a" << 7;
        QTest::newRow("three digits stop at two") << "123" << 12;
        QTest::newRow("in range") << "45" << 45;
    }

    void mineCountTyped()
    {
        QFETCH(QString, typed);
        QFETCH(int, mines);
        // 30 is not the result expected in any row, so a dialog that applied nothing would be
        // noticed. It also has two digits, which the two Backspaces below remove.
        MineCountSetting = 30;
        WithSettingsDialog([&](QDialog* d) {
            auto* edit = Control<QLineEdit>(d, 505);
            QCOMPARE(edit->text(), QString("30"));
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_End);
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClicks(edit, typed);
            QTest::mouseClick(Control<QPushButton>(d, IDOK), Qt::LeftButton);
        });
        QCOMPARE(MineCountSetting, mines);
    }

    void settingsDialogAppliesOnlyOnOk()
    {
        // All four values differ from what change sets, so any one that is applied by mistake, or
        // left out on OK, shows.
        BlackPlayer = PLAYER_HUMAN;
        WhitePlayer = PLAYER_CPU;
        MineCountSetting = 25;
        CpuLevel = 3;
        // Buttons 501 and 502 are black's human and computer, 503 and 504 white's, 505 is the mine
        // count and 506 the level. change leaves the dialog open; its caller closes it.
        auto change = [](QDialog* d) {
            auto* blackCpu = Control<QRadioButton>(d, 502);
            auto* whiteHuman = Control<QRadioButton>(d, 503);
            // A click near the left edge lands on the round mark, whatever the length of the text.
            QTest::mouseClick(blackCpu, Qt::LeftButton, {}, QPoint(6, blackCpu->height() / 2));
            QTest::mouseClick(whiteHuman, Qt::LeftButton, {}, QPoint(6, whiteHuman->height() / 2));
            // Two groups: each keeps one button checked.
            QVERIFY(!Control<QRadioButton>(d, 501)->isChecked());
            QVERIFY(blackCpu->isChecked());
            QVERIFY(whiteHuman->isChecked());
            QVERIFY(!Control<QRadioButton>(d, 504)->isChecked());
            Control<QComboBox>(d, 506)->setCurrentIndex(1);
            auto* edit = Control<QLineEdit>(d, 505);
            edit->selectAll();
            QTest::keyClicks(edit, "9");
        };
        // Cancel, Escape and the close box apply nothing.
        for (int way = 0; way < 3; way++) {
            WithSettingsDialog([&](QDialog* d) {
                change(d);
                if (way == 0) QTest::mouseClick(Control<QPushButton>(d, IDCANCEL), Qt::LeftButton);
                else if (way == 1) QTest::keyClick(d, Qt::Key_Escape);
                else d->close();
            });
            QCOMPARE(BlackPlayer, PLAYER_HUMAN);
            QCOMPARE(WhitePlayer, PLAYER_CPU);
            QCOMPARE(MineCountSetting, 25);
            QCOMPARE(CpuLevel, 3);
        }
        // OK without a change keeps every value.
        WithSettingsDialog([](QDialog* d) { QTest::keyClick(d, Qt::Key_Return); });
        QCOMPARE(BlackPlayer, PLAYER_HUMAN);
        QCOMPARE(WhitePlayer, PLAYER_CPU);
        QCOMPARE(MineCountSetting, 25);
        QCOMPARE(CpuLevel, 3);
        WithSettingsDialog([&](QDialog* d) {
            change(d);
            QTest::mouseClick(Control<QPushButton>(d, IDOK), Qt::LeftButton);
        });
        QCOMPARE(BlackPlayer, PLAYER_CPU);
        QCOMPARE(WhitePlayer, PLAYER_HUMAN);
        QCOMPARE(MineCountSetting, 9);
        QCOMPARE(CpuLevel, 1);
    }

    // A dialog opened from the menu tells the main window it lost
    // activation; that lets the ticks through, and the computer goes on
    // playing while the dialog is open.
    void gameGoesOnWhileTheSettingsDialogIsOpen()
    {
        WhitePlayer = PLAYER_CPU;
        Choose(CMD_NEW_GAME);
        QPoint at = SquarePoint(4, 3);
        QTest::mouseMove(Client(), at);
        QTest::mouseClick(Client(), Qt::LeftButton, {}, at);
        QCOMPARE(MoveNumber, 2);
        StartGameTimer();
        QElapsedTimer open;
        open.start();
        int seenMoveNumber = 0;
        // Held open until the computer has moved or time is up.
        onModal_ = [&](QWidget* w) {
            auto* d = qobject_cast<QDialog*>(w);
            if (!d || qobject_cast<QMessageBox*>(w)) return;
            // Black's move made it 2, so 3 means the computer has answered. If it does not within
            // 5 s, the dialog is closed all the same and the check below fails instead of the test
            // hanging.
            if (MoveNumber == 3 || open.elapsed() > 5000) {
                // Recorded while the dialog is still open: a move made just after it closed would
                // prove nothing.
                seenMoveNumber = MoveNumber;
                QTest::keyClick(d, Qt::Key_Escape);
            }
        };
        Choose(CMD_SETTINGS);
        QVERIFY(!QApplication::activeModalWidget());
        StopGameTimer();
        QCOMPARE(seenMoveNumber, 3);
        QCOMPARE(SideToMove, SQ_BLACK);
    }

    // Thousands of seeded random events through the real window, boxes and
    // dialogs answered at random; the game stays consistent throughout.
    void storm()
    {
        // The loop and the handler for boxes draw from this one generator, so adding or removing a
        // draw anywhere changes all that follows.
        std::mt19937 random(77);
        auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        onModal_ = [&](QWidget* w) {
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                // Just the question about a new game has a Cancel button. The boxes without one
                // are closed with OK and use up no random number here.
                if (box->button(QMessageBox::Cancel) && pick(2)) QTest::keyClick(box, Qt::Key_Escape);
                else box->button(QMessageBox::Ok)->click();
            } else if (auto* d = qobject_cast<QDialog*>(w)) {
                // The about dialog comes through here too. It has none of these controls, so each
                // one is tested for null.
                if (auto* radio = Control<QRadioButton>(d, 501 + pick(4)))
                    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
                if (auto* combo = Control<QComboBox>(d, 506)) combo->setCurrentIndex(pick(3));
                if (auto* edit = Control<QLineEdit>(d, 505)) {
                    edit->selectAll();
                    // Types numbers from -10 to 79, past both ends of the range. The two-character
                    // field cuts "-10" to "-1".
                    QTest::keyClicks(edit, QString::number(pick(90) - 10));
                }
                QTest::keyClick(d, pick(3) ? Qt::Key_Return : Qt::Key_Escape);
            }
        };
        const unsigned commands[] = {CMD_NEW_GAME, CMD_SETTINGS, CMD_PASS_NOTICE, CMD_SOUND,
                                     CMD_ABOUT, CMD_SHOW_LEGAL};
        const Qt::Key keys[] = {Qt::Key_Return, Qt::Key_Space, Qt::Key_Left, Qt::Key_Up,
                                Qt::Key_Right, Qt::Key_Down, Qt::Key_A, Qt::Key_Escape};
        MineCountSetting = 20;
        int games = 0, explosions = 0;
        for (int step = 0; step < 3000; step++) {
            // pick takes a remainder by its argument, so the size must not reach it as zero.
            int w = qMax(ClientWidth, 2), h = qMax(ClientHeight, 2);
            QPoint anywhere(pick(w), pick(h));
            switch (pick(14)) {
            case 0:
            case 1: {
                int legal = 0;
                // The first legal square is taken for certain, and each later one replaces it one
                // time in three. That spreads the moves over the board without collecting a list.
                for (int s = FIRST_SQUARE; s <= LAST_SQUARE; s++)
                    if (IsLegalMove(s, SideToMove) && (!legal || pick(3) == 0)) legal = s;
                if (legal) {
                    QPoint at = SquarePoint(legal % 9, legal / 9);
                    QTest::mouseMove(Client(), at);
                    QTest::mouseClick(Client(), Qt::LeftButton, {}, at);
                    if (ExplosionAnimation.column != 0 && ExplosionAnimation.frame == 0) explosions++;
                }
                break;
            }
            case 2: QTest::mouseClick(Client(), Qt::LeftButton, {}, anywhere); break;
            case 3: QTest::mouseMove(Client(), anywhere); break;
            case 4: QTest::mouseClick(Client(), Qt::RightButton, {}, anywhere); break;
            case 5:
            case 6: QTest::keyClick(Client(), keys[pick(8)], pick(4) ? Qt::NoModifier : Qt::KeypadModifier); break;
            case 7:
                // One step in 112 gives a menu command, about 27 in the whole run, so that games
                // get long enough to reach explosions, passes and results.
                if (pick(8) == 0) {
                    Choose(commands[pick(6)]);
                    // Counts any command after which the game stands at move 1, which is mostly a
                    // new game but can be another command given before the first move.
                    games += MoveNumber == 1;
                }
                break;
            case 8:
                if (pick(10) == 0) {
                    QtMainWindowWidget()->resize(200 + pick(700), 150 + pick(500));
                    QCoreApplication::processEvents();
                }
                break;
            // The remaining five cases of fourteen are ticks, since animations, passes and the end
            // of a game move on by ticks alone.
            default: Tick(); break;
            }
            CheckConsistent(step);
            // A failed check inside CheckConsistent returns from that function alone. Stopping
            // here keeps the first bad step as the last thing reported.
            if (QTest::currentTestFailed()) return;
        }
        // Without these two the storm could pass by never getting to the parts it is there to
        // test.
        QVERIFY(games > 0);
        QVERIFY(explosions > 0);
    }

    // The language menu at the end of the options menu: every text changes at
    // once, the choice is written to the settings file, and back again.
    void languageSwitchFromTheMenu()
    {
        QMenu* options = QtMenuBar()->actions()[1]->menu();
        QList<QAction*> items = options->actions();
        QVERIFY(items[items.size() - 2]->isSeparator());
        QCOMPARE(items.back()->text(), QString::fromUtf8("言語(&L)"));
        QMenu* languages = items.back()->menu();
        QVERIFY(languages);
        QStringList names;
        for (QAction* item : languages->actions()) names << item->text();
        // Each name is written in its own language, so the list reads the same whichever one is in
        // use. A language's command is CMD_LANGUAGE plus its number.
        QCOMPARE(names, (QStringList{"日本語", "English", "简体中文", "繁體中文", "한국어", "Deutsch",
                                     "Français", "Español", "Português (Brasil)", "Русский"}));
        SoundEnabled = 1;
        const QImage japanese = Client()->grab().toImage();

        Choose(CMD_LANGUAGE + LANGUAGE_ENGLISH);
        QCOMPARE(GameLanguage, int(LANGUAGE_ENGLISH));
        QStringList titles;
        for (QAction* top : QtMenuBar()->actions()) titles << top->text();
        QCOMPARE(titles, (QStringList{"&File", "&Options", "&Help"}));
        // Fetched again because the actions read before the switch belong to the old menu.
        items = QtMenuBar()->actions()[1]->menu()->actions();
        QCOMPARE(items.back()->text(), QString("&Language"));
        // The current language checked, as the menu opens.
        UpdateMenuChecks();
        QVERIFY(MenuAction(CMD_LANGUAGE + LANGUAGE_ENGLISH)->isChecked());
        QVERIFY(!MenuAction(CMD_LANGUAGE + LANGUAGE_JAPANESE)->isChecked());
        QCOMPARE(MenuAction(CMD_SOUND)->text(), QString("Sound &effects"));
        QVERIFY(MenuAction(CMD_SOUND)->isChecked());
        // The panel at once: what a fresh redraw in English gives.
        const QImage english = Client()->grab().toImage();
        // Comparing with the redraw alone would also pass if the panel showed no text of either
        // language, so the two pictures must differ first.
        QVERIFY(english != japanese);
        RedrawAll(MainWindow);
        QCOMPARE(Client()->grab().toImage(), english);
        // Kept when the game ends, as every other setting.
        SaveSettings();
        QFile ini(QString::fromStdString(PlatformConfigDirectory()) + "/KOLVANE.INI");
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QVERIFY(ini.readAll().contains("LANGUAGE=en"));
        // Closed so that opening it again below reads the file as it is after the second save.
        ini.close();

        // The next box and dialog.
        MoveNumber = 2;
        bool asked = false;
        onModal_ = [&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || asked) return;
            asked = true;
            QCOMPARE(box->text(), QString("Abandon this game and start again?"));
            QCOMPARE(box->button(QMessageBox::Cancel)->text(), QString("Cancel"));
            QCOMPARE(box->button(QMessageBox::Ok)->text(), QString("OK"));
            box->button(QMessageBox::Cancel)->click();
        };
        Choose(CMD_NEW_GAME);
        QVERIFY(asked);
        WithSettingsDialog([](QDialog* d) {
            QCOMPARE(d->windowTitle(), QString("Game settings"));
            QCOMPARE(Control<QComboBox>(d, 506)->itemText(2), QString("Knight"));
            QTest::keyClick(d, Qt::Key_Escape);
        });

        Choose(CMD_LANGUAGE + LANGUAGE_JAPANESE);
        QCOMPARE(GameLanguage, int(LANGUAGE_JAPANESE));
        QCOMPARE(QtMenuBar()->actions()[0]->text(), QString::fromUtf8("ﾌｧｲﾙ(&F)"));
        SaveSettings();
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QVERIFY(ini.readAll().contains("LANGUAGE=ja"));
        asked = false;
        // WithSettingsDialog has put the default answers back, so the handler must be set again,
        // and asked cleared with it.
        onModal_ = [&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || asked) return;
            asked = true;
            // The box has a different text from the settings dialog, whose Cancel button is
            // written in half-width letters.
            QCOMPARE(box->button(QMessageBox::Cancel)->text(), QString::fromUtf8("キャンセル"));
            box->button(QMessageBox::Cancel)->click();
        };
        Choose(CMD_NEW_GAME);
        QVERIFY(asked);
    }

    void everyDialogAndBoxShowsItsTextsWhole_data()
    {
        QTest::addColumn<int>("language");
        // One row for each language, named by its code, so a failure tells which translation is
        // too long.
        for (int language = 0; language < LANGUAGE_COUNT; ++language)
            QTest::newRow(LanguageCodes[language]) << language;
    }

    // At the templates' dialog coordinates, in the dialog font.
    void everyDialogAndBoxShowsItsTextsWhole()
    {
        QFETCH(int, language);
        UseLanguage(language);
        // UseLanguage changes the texts but not the bar already built. MenuAction looks for the
        // new texts, so the menu has to be set anew before the first Choose.
        PlatformSetMenu(MainWindow, FindMenuResource("KV_MENU"));
        // seen gathers the title of each window that was looked at. Without it, one that failed to
        // open would count as having no text cut off.
        QStringList seen, cut;
        WithSettingsDialog([&](QDialog* d) {
            seen << d->windowTitle();
            cut << TextsCutOff(d);
            QTest::keyClick(d, Qt::Key_Escape);
        });
        auto inspect = [&](QWidget* w) {
            seen << w->windowTitle();
            cut << TextsCutOff(w);
            // Cancel is preferred where there is one, so the question is closed without starting a
            // game.
            if (auto* box = qobject_cast<QMessageBox*>(w))
                (box->button(QMessageBox::Cancel) ? box->button(QMessageBox::Cancel)
                                                  : box->button(QMessageBox::Ok))->click();
            else QTest::keyClick(w, Qt::Key_Escape);
        };
        onModal_ = inspect;
        Choose(CMD_ABOUT);
        // Makes the new game command ask its question.
        MoveNumber = 2;
        Choose(CMD_NEW_GAME);
        char text[MESSAGE_BUFFER_SIZE];
        FormatResultText(text, sizeof text, -64);
        // Opens the result box directly instead of playing a game to its end. -64 is the full win
        // for white.
        PlatformMessageBox(MainWindow, text, GameText(TEXT_INFORMATION), MB_ICONINFORMATION);
        QCOMPARE(seen, (QStringList{FindDialogResource("#500")->title, FindDialogResource("ABOUTDLG")->title,
                                    GameText(TEXT_START_OVER_CAPTION), GameText(TEXT_INFORMATION)}));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join("; ")));
    }

private:
    // The top row is white, black, then empty. Black has no move, because beyond the white stone
    // is the edge, while white can play (3, 1).
    static void SetPositionForPass()
    {
        // Run first for the walls it leaves around the board, which the loop below keeps while it
        // clears the squares.
        ResetBoard();
        std::memset(MineLayout, 0, sizeof MineLayout);
        std::memset(PlayerMarks, 0, sizeof PlayerMarks);
        for (int s = FIRST_SQUARE; s <= LAST_SQUARE; s++)
            if (Board[s] != SQ_WALL) Board[s] = SQ_EMPTY;
        Board[SquareIndex(1, 1)] = SQ_WHITE;
        Board[SquareIndex(2, 1)] = SQ_BLACK;
        SideToMove = SQ_BLACK;
        // Any number above 0 makes this a game in progress; 0 is before the first game and -1
        // after the end.
        MoveNumber = 10;
    }

    // Called after each step of the storm. It goes over the border cells too, so a write just
    // outside the 64 squares is found, and step goes into the messages to tell where in the run it
    // happened.
    static void CheckConsistent(int step)
    {
        int stones = 0, empties = 0;
        for (int s = 0; s < BOARD_CELLS; s++) {
            bool playable = s >= FIRST_SQUARE && s <= LAST_SQUARE && s % 9 != 0;
            if (!playable) {
                QVERIFY2(Board[s] == SQ_WALL, qPrintable(QString("wall %1 at step %2").arg(s).arg(step)));
                continue;
            }
            if (Board[s] == SQ_EMPTY) empties++;
            else stones++;
        }
        QCOMPARE(stones + empties, 64);
        QVERIFY(SideToMove == SQ_BLACK || SideToMove == SQ_WHITE);
        QVERIFY(MoveNumber >= -1);
        // Before any game the board shows the four opening stones.
        if (MoveNumber == 0) QCOMPARE(stones, 4);
        // Move 1 begins with 4 stones and each move adds one, while passes do not count: at move 5
        // there are 8. While an explosion runs the move is already counted but its stone is not
        // down yet, so move 5 then has 7.
        if (MoveNumber >= 1)
            QVERIFY2(stones == MoveNumber + 3 - (ExplosionAnimation.column != 0 ? 1 : 0),
                     qPrintable(QString("step %1: %2 stones at move %3").arg(step).arg(stones).arg(MoveNumber)));
    }
};

int main(int argc, char** argv)
{
    return RunQtTest<GameQtTest>(argc, argv);
}

#include "game_qt_test.moc"
