// Pixels of the scene as the Qt backend draws it, offscreen: the surface and
// the window's own buffer are read back through the backend's test hook.
#include <QImage>
#include <QTest>
#include <QtGlobal>

#include <cstdlib>

#include "core/board.h"
#include "core/mines.h"
#include "core/rules.h"
#include "display/animation.h"
#include "display/geometry.h"
#include "display/scene.h"
#include "display/surface.h"
#include "display_fixture.h"
#include "platform/platform.h"
#include "platform/qt/platform_qt.h"
#include "resources/resources.h"
#include "shell/window.h"
#include "tests/support/qt_test_main.h"

namespace {

// A window procedure of our own: it keeps the client size and the surface in
// step with the window and ignores paint requests, so that nothing but the
// test itself copies the surface to the window.
std::intptr_t TestWindowProc(WindowHandle window, unsigned message, std::uintptr_t wParam,
                             std::intptr_t lParam)
{
    if (message == WM_SIZE && (wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED)) {
        ClientWidth = static_cast<int>(lParam & 0xFFFF);
        ClientHeight = static_cast<int>((lParam >> 16) & 0xFFFF);
        CreateSurface(ClientWidth, ClientHeight);
        return 0;
    }
    if (message == WM_PAINT || message == WM_TIMER) return 0;
    return PlatformDefaultWindowProc(window, message, wParam, lParam);
}

const QImage& Surface() { return *QtTargetImage(OffscreenSurface); }

const QImage& WindowImage()
{
    DrawTarget target = PlatformGetWindowTarget(MainWindow);
    const QImage* image = QtTargetImage(target);
    PlatformReleaseTarget(MainWindow, target);
    return *image;
}

QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

QRgb Colour(int r, int g, int b) { return qRgb(r, g, b) & 0xFFFFFF; }

// Pixels of one colour inside left..right-1 x top..bottom-1.
int CountIn(const QImage& image, int left, int top, int right, int bottom, QRgb colour)
{
    int n = 0;
    for (int y = qMax(top, 0); y < qMin(bottom, image.height()); ++y)
        for (int x = qMax(left, 0); x < qMin(right, image.width()); ++x)
            if (At(image, x, y) == colour) ++n;
    return n;
}

int X(int logical) { return LogicalToPixelX(logical); }
int Y(int logical) { return LogicalToPixelY(logical); }

// The start position with a mine next to the white stone at (4, 4).
void StartPosition()
{
    const char* const rows[8] = {
        "--------",
        "--------",
        "--*-----",
        "---OX---",
        "---XO---",
        "--------",
        "--------",
        "--------",
    };
    SetPosition(rows);
}

struct ClientSize {
    int width, height;
};
const ClientSize Sizes[] = {{640, 440}, {480, 330}};

} // namespace

class SceneQtTest : public QObject {
    Q_OBJECT

    void OpenWindow(int width, int height)
    {
        CloseWindow();
        PlatformRect rect{0, 0, width, height};
        PlatformAdjustWindowRect(&rect, 0);
        MainWindow = PlatformCreateMainWindow("Kolvane", "Kolvane for Windows 95", 0, 0,
                                              rect.right - rect.left, rect.bottom - rect.top, 100,
                                              nullptr, TestWindowProc);
        QVERIFY(MainWindow != nullptr);
        BuildGamePalette();
        QCOMPARE(ClientWidth, width);
        QCOMPARE(ClientHeight, height);
        QVERIFY(OffscreenSurface != nullptr);
        QCOMPARE(Surface().width(), width);
        QCOMPARE(Surface().height(), height);
        QCOMPARE(WindowImage().width(), width);
    }

    void CloseWindow()
    {
        if (!MainWindow) return;
        DestroySurface();
        QtResetForTest();
        MainWindow = nullptr;
    }

    void NewScene(int width, int height)
    {
        ResetGameState();
        OpenWindow(width, height);
        StartPosition();
        MoveNumber = 5;
    }

private slots:
    void cleanup()
    {
        CloseWindow();
        ResetGameState();
        GameLanguage = LANGUAGE_JAPANESE;
    }

    // The panel's texts at their longest stay right of the board and inside
    // the window at every size, in both languages.
    void panelTextsFitAtEverySize()
    {
        const char* const full[8] = {
            "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX",
            "OOOOOOOO", "OOOOOOOO", "OOOOOO--", "OOOOOO--",
        };
        QStringList outside;
        for (int language = 0; language < LANGUAGE_COUNT; ++language) {
            GameLanguage = language;
            for (int width = 160; width <= 1400; width += 37) {
                for (int height : {110, 330, 441, 900}) {
                    ResetGameState();
                    OpenWindow(width, height);
                    QtLogTextBoxes(true);
                    MineCountSetting = 60;
                    for (int level = 0; level < 5; ++level) {
                        CpuLevel = level; // the level names, before a game
                        RedrawAll(nullptr);
                    }
                    SetPosition(full);
                    WhitePlayer = PLAYER_HUMAN;
                    for (int move : {60, 9}) {
                        MoveNumber = move;
                        for (int side : {SQ_BLACK, SQ_WHITE}) {
                            SideToMove = side;
                            RedrawAll(nullptr);
                        }
                    }
                    MoveNumber = -1;
                    RedrawAll(nullptr);
                    for (const PlatformRect& box : QtTextBoxLog())
                        if ((box.left + box.right) / 2 > X(400) && (box.left < X(390) || box.right > width))
                            outside << QString("%1 at %2x%3: %4..%5")
                                           .arg(language)
                                           .arg(width)
                                           .arg(height)
                                           .arg(box.left)
                                           .arg(box.right);
                    QtLogTextBoxes(false);
                }
            }
        }
        QVERIFY2(outside.isEmpty(), qPrintable(outside.mid(0, 8).join("; ")));
    }

    void boardAndStones()
    {
        for (const ClientSize& size : Sizes) {
            NewScene(size.width, size.height);
            PlayerMarks[SquareIndex(1, 1)] = 1;
            PlayerMarks[SquareIndex(4, 3)] = 2; // a legal square: mark on cyan
            ShowLegalMoves = 1;
            RedrawAll(MainWindow);
            const QImage& s = Surface();
            const QString where = QString("%1x%2").arg(size.width).arg(size.height);

            QCOMPARE(At(s, 2, 2), Colour(0, 128, 128));
            QCOMPARE(At(s, size.width - 1, size.height - 1), Colour(0, 128, 128));
            QCOMPARE(At(s, X(35), Y(45)), Colour(0, 255, 0));
            QCOMPARE(At(s, X(200), Y(40)), Colour(0, 0, 0)); // board frame
            QCOMPARE(At(s, X(30), Y(200)), Colour(0, 0, 0));
            QCOMPARE(At(s, X(90), Y(70)), Colour(0, 0, 0));  // grid, vertical
            QCOMPARE(At(s, X(60), Y(100)), Colour(0, 0, 0)); // grid, horizontal
            QCOMPARE(At(s, X(91), Y(70)), Colour(0, 255, 0));

            // Stones at their centres + a little off, clear of the number.
            QCOMPARE(At(s, X(230) + X(5), Y(200) + Y(5)), Colour(0, 0, 0));        // (5,4) black
            QCOMPARE(At(s, X(230) + X(5), Y(240) + Y(5)), Colour(255, 255, 255));  // (5,5) white
            QCOMPARE(At(s, X(190) + X(5), Y(240) + Y(5)), Colour(0, 0, 0));        // (4,5) black
            // (4,4) is next to the mine at (3,3): a red "1" on the white stone.
            QVERIFY2(CountIn(s, X(190) - X(11), Y(200) - Y(11), X(190) + X(11), Y(200) + Y(11),
                             Colour(255, 0, 0)) > 0,
                     qPrintable(where));
            QCOMPARE(CountIn(s, X(230) - X(11), Y(200) - Y(11), X(230) + X(11), Y(200) + Y(11),
                             Colour(255, 0, 0)),
                     0);
            QCOMPARE(NeighbourMineCounts[SquareIndex(4, 4)], 1);

            // Marks in yellow; legal squares cyan, the others green.
            QVERIFY(CountIn(s, X(55), Y(65), X(85), Y(95), Colour(255, 255, 0)) > 0);
            QVERIFY(CountIn(s, X(175), Y(145), X(205), Y(175), Colour(255, 255, 0)) > 0);
            QCOMPARE(At(s, X(177), Y(147)), Colour(0, 255, 255));  // (4,3) legal for black
            QCOMPARE(At(s, X(257), Y(227)), Colour(0, 255, 255));  // (6,5)
            // The fill takes in the box's right column and bottom row.
            QCOMPARE(At(s, X(205), Y(175)), Colour(0, 255, 255));
            QCOMPARE(At(s, X(205) + 1, Y(175)), Colour(0, 255, 0));
            QCOMPARE(At(s, X(205), Y(175) + 1), Colour(0, 255, 0));
            QCOMPARE(At(s, X(217), Y(147)), Colour(0, 255, 0));    // (5,3) not legal
            QCOMPARE(At(s, X(57), Y(67)), Colour(0, 255, 0));      // (1,1) marked, not legal

            // The window shows the same picture (no cursor yet).
            QCOMPARE(WindowImage(), s);
        }
    }

    // Legal squares stay cyan during the computer's turn and before a game.
    void legalColourWhateverTheTurn()
    {
        NewScene(640, 440);
        ShowLegalMoves = 1;
        BlackPlayer = PLAYER_CPU;
        RedrawAll(MainWindow);
        QCOMPARE(At(Surface(), 177, 147), Colour(0, 255, 255));
        MoveNumber = 0;
        BlackPlayer = PLAYER_HUMAN;
        RedrawAll(MainWindow);
        QCOMPARE(At(Surface(), 177, 147), Colour(0, 255, 255));
        ShowLegalMoves = 0;
        RedrawAll(MainWindow);
        QCOMPARE(At(Surface(), 177, 147), Colour(0, 255, 0));
    }

    void cursorFrame()
    {
        struct FrameCase {
            int side, column, row;
            QRgb colour;
        };
        const FrameCase cases[] = {
            {SQ_BLACK, 4, 3, Colour(128, 0, 0)},      // legal for black
            {SQ_WHITE, 5, 3, Colour(255, 255, 255)},  // legal for white
            {SQ_BLACK, 1, 1, Colour(255, 0, 0)},      // not legal
            {SQ_WHITE, 4, 3, Colour(255, 0, 0)},      // legal for black only
        };
        for (const ClientSize& size : Sizes) {
            for (const FrameCase& c : cases) {
                NewScene(size.width, size.height);
                BlackPlayer = PLAYER_HUMAN;
                WhitePlayer = PLAYER_HUMAN;
                SideToMove = c.side;
                CursorSquare = {c.column, c.row};
                RedrawAll(MainWindow);
                QCOMPARE(HighlightedSquare, CursorSquare);
                const int x = X(40 * c.column + 10);
                const int y = Y(40 * c.row + 20);
                const int w = X(40);
                const int h = Y(40);
                const QImage& win = WindowImage();
                // Left and top lines at x + 1 and y + 1; right and bottom on
                // the square's right and bottom edges.
                QCOMPARE(At(win, x + 1, y + h / 2), c.colour);
                QCOMPARE(At(win, x + w / 2, y + 1), c.colour);
                QCOMPARE(At(win, x + w, y + h / 2), c.colour);
                QCOMPARE(At(win, x + w / 2, y + h), c.colour);
                QVERIFY(At(Surface(), x + 1, y + h / 2) != c.colour);

                // Erasing copies the block back: the window equals the surface.
                EraseCursorFrame(MainWindow, c.column, c.row);
                QCOMPARE(WindowImage(), Surface());
                DrawCursorFrame(MainWindow, c.column, c.row);
                QCOMPARE(At(WindowImage(), x + 1, y + h / 2), c.colour);
                PaintWindow(nullptr);
                DrawTarget target = PlatformGetWindowTarget(MainWindow);
                PaintWindow(target);
                PlatformReleaseTarget(MainWindow, target);
                QCOMPARE(At(WindowImage(), x + 1, y + h / 2), c.colour); // paint redraws it
            }
        }
    }

    // No frame during the computer's turn, before a game or after it, or
    // without a cursor square.
    void noCursorFrame()
    {
        struct NoFrameCase {
            int moveNumber, blackPlayer, column;
        };
        const NoFrameCase cases[] = {{5, PLAYER_CPU, 4}, {0, PLAYER_HUMAN, 4},
                                     {-1, PLAYER_HUMAN, 4}, {5, PLAYER_HUMAN, 0}};
        NewScene(640, 440);
        for (const NoFrameCase& c : cases) {
            MoveNumber = c.moveNumber;
            BlackPlayer = c.blackPlayer;
            CursorSquare = {c.column, 3};
            RedrawAll(MainWindow);
            QCOMPARE(WindowImage(), Surface());
            DrawCursorFrame(MainWindow, c.column, 3);
            QCOMPARE(WindowImage(), Surface());
        }
    }

    // A square redrawn with the window copies only its stone box: a frame
    // elsewhere stays.
    void squareCopyKeepsOtherFrame()
    {
        NewScene(640, 440);
        CursorSquare = {4, 3};
        RedrawAll(MainWindow);
        PlayerMarks[SquareIndex(1, 1)] = 1;
        DrawSquare(1, 1, SQ_EMPTY, MainWindow);
        QVERIFY(CountIn(WindowImage(), 55, 65, 86, 96, Colour(255, 255, 0)) > 0);
        QCOMPARE(At(WindowImage(), 171, 160), Colour(128, 0, 0));
    }

    void panelTexts()
    {
        for (const ClientSize& size : Sizes) {
            NewScene(size.width, size.height);
            MoveNumber = 0;
            RedrawAll(MainWindow);
            const QImage& s = Surface();
            struct TextBox {
                const char* text;
                int x, y;
            };
            const TextBox boxes[] = {{"★★Kolvane★★", 515, 60}, {"<騎士級>", 515, 100}};
            for (const TextBox& b : boxes) {
                int w = 0, h = 0;
                PlatformTextExtent("ＭＳ ゴシック", Y(32), X(16), b.text, &w, &h);
                QVERIFY(w > 0 && h > 0);
                const int left = X(b.x) - w / 2;
                const int top = Y(b.y) - h / 2;
                QVERIFY2(CountIn(s, left, top, left + w, top + h, Colour(0, 0, 0)) > 20, b.text);
                // Centred on the point: the ink starts and ends within one
                // character cell of the measured box.
                int inkLeft = s.width(), inkRight = -1;
                for (int y = top; y < top + h; ++y)
                    for (int x = X(395); x < s.width(); ++x)
                        if (At(s, x, y) == Colour(0, 0, 0)) {
                            inkLeft = qMin(inkLeft, x);
                            inkRight = qMax(inkRight, x);
                        }
                QVERIFY2(inkLeft >= left - 1 && inkLeft <= left + X(16), b.text);
                QVERIFY2(inkRight < left + w + 1 && inkRight >= left + w - X(16), b.text);
            }
            // "残り地雷 30": left edge at 430, centred on 370.
            int w = 0, h = 0;
            PlatformTextExtent("ＭＳ ゴシック", Y(32), X(16), "残り地雷 30", &w, &h);
            const int top = Y(370) - h / 2;
            QVERIFY(CountIn(s, X(430), top, X(430) + w, top + h, Colour(0, 0, 0)) > 20);
            QCOMPARE(CountIn(s, X(430) - 10, top, X(430) - 1, top + h, Colour(0, 0, 0)), 0);
            // The panel stones.
            QCOMPARE(At(s, X(440), Y(190)), Colour(0, 0, 0));
            QCOMPARE(At(s, X(440), Y(280)), Colour(255, 255, 255));
        }
    }

    // Which status lines carry text in each state of the game.
    void panelLinesByState()
    {
        const char* const blocked[8] = {
            "X-------", "--------", "--------", "--------",
            "--------", "--------", "--------", "-------X",
        };
        struct LineCase {
            int moveNumber;
            bool noMoves;
            bool first, second;
        };
        const LineCase cases[] = {
            {0, false, true, true},    // title and level
            {5, false, true, true},    // move number and turn
            {5, true, false, false},   // neither side can move
            {-1, false, true, false},  // game over
        };
        NewScene(640, 440);
        for (const LineCase& c : cases) {
            if (c.noMoves) SetPosition(blocked);
            else StartPosition();
            MoveNumber = c.moveNumber;
            RedrawAll(MainWindow);
            const QImage& s = Surface();
            const int firstInk = CountIn(s, 395, 60 - 16, 640, 60 + 16, Colour(0, 0, 0));
            const int secondInk = CountIn(s, 395, 100 - 16, 640, 100 + 16, Colour(0, 0, 0));
            QCOMPARE(firstInk > 0, c.first);
            QCOMPARE(secondInk > 0, c.second);
        }
    }

    // The flash is on the window only, over the board area; the turning
    // frames go into the surface (wiping the legal-move colour) and reach the
    // window with the cursor frame.
    void explosion()
    {
        NewScene(640, 440);
        ShowLegalMoves = 1;
        CursorSquare = {6, 5};
        MineLayout[SquareIndex(4, 3)] = 1;
        RedrawAll(MainWindow);
        const int cx = 190, cy = 160; // centre of (4,3)
        QCOMPARE(At(Surface(), cx - 14, cy - 14), Colour(0, 255, 255));
        const QImage before = Surface().copy();
        MakeMove(SquareIndex(4, 3), SQ_BLACK);
        QCOMPARE(StepExplosion(), 1);
        const QImage& win = WindowImage();
        QCOMPARE(CountIn(win, 30, 40, 390, 400, Colour(255, 255, 255)), 360 * 360);
        QVERIFY(At(win, 29, 200) != Colour(255, 255, 255));
        QVERIFY(At(win, 390, 200) != Colour(255, 255, 255));
        QVERIFY(At(win, 200, 39) != Colour(255, 255, 255));
        QVERIFY(At(win, 200, 400) != Colour(255, 255, 255));
        QCOMPARE(Surface(), before);

        // Frames 1..8: black turning away (half-heights 15, 11, 7, 3, 0),
        // white turning in (7, 11, 15).
        const int halfHeight[8] = {15, 11, 7, 3, 0, 7, 11, 15};
        for (int f = 1; f <= 8; ++f) {
            QCOMPARE(StepExplosion(), 1);
            const QImage& s = Surface();
            const int hh = halfHeight[f - 1];
            if (hh > 0) {
                const QRgb stone = f <= 5 ? Colour(0, 0, 0) : Colour(255, 255, 255);
                QCOMPARE(At(s, cx, cy + hh - 3), stone);
            }
            QCOMPARE(At(s, cx, cy + hh + 2), Colour(0, 255, 0));
            QCOMPARE(At(s, cx - 14, cy - 14), Colour(0, 255, 0));
            QCOMPARE(At(s, cx + 15, cy + 15), Colour(0, 255, 0));
            QCOMPARE(At(WindowImage(), 251, 230), Colour(128, 0, 0)); // frame on (6,5)
            EraseCursorFrame(MainWindow, 6, 5);
            QCOMPARE(WindowImage(), s);
        }
        QCOMPARE(StepExplosion(), 0);
        QCOMPARE(Board[SquareIndex(4, 3)], SQ_WHITE);
        QCOMPARE(At(Surface(), cx + 6, cy + 6), Colour(255, 255, 255));
        QCOMPARE(ExplosionAnimation.column, 0);
    }
};

int main(int argc, char** argv)
{
    return RunQtTest<SceneQtTest>(argc, argv);
}

#include "scene_qt_test.moc"
