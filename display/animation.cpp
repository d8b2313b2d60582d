// The explosion animation: one step per timer tick. The first step flashes
// the board area white on the window only; the next eight turn the mover's
// stone away (radii 16, 12, 8, 4, 0) and the opponent's in (8, 12, 16) in the
// surface; the tenth completes the move for the opponent on that square.
#include "display/animation.h"

#include <cstring>

#include "core/board.h"
#include "core/rules.h"
#include "display/geometry.h"
#include "display/scene.h"
#include "display/surface.h"
#include "shell/window.h"

ExplosionRecord ExplosionAnimation = {0, 0, 0, 0};

void StartExplosion(int column, int row, int colour)
{
    ExplosionAnimation = {column, row, colour, 0};
}

void ClearExplosion() { ExplosionAnimation = {0, 0, 0, 0}; }

int StepExplosion()
{
    ExplosionRecord& e = ExplosionAnimation;
    if (e.column == 0) return 0;
    const int f = e.frame;
    e.frame = f + 1;

    if (f == 0) {
        DrawTarget target = PlatformGetWindowTarget(MainWindow);
        const Rect area = LogicalBoardArea();
        PlatformWhiteness(target, LogicalToPixelX(area.left), LogicalToPixelY(area.top),
                          LogicalToPixelX(area.right - area.left),
                          LogicalToPixelY(area.bottom - area.top));
        PlatformReleaseTarget(MainWindow, target);
        return 1;
    }

    int stoneColour = 0;
    int radius = 0;
    if (f <= 5) {
        stoneColour = e.colour;
        radius = 4 * (5 - f);
    } else if (f <= 8) {
        stoneColour = Opponent(e.colour);
        radius = 4 * f - 16;
    } else {
        const int square = SquareIndex(e.column, e.row);
        const int opponent = Opponent(e.colour);
        MakeMove(square, opponent);
        ClearExplosion();
        RedrawAll(MainWindow);
        return 0;
    }

    const int cx = SquareLeft(e.column) + 20;
    const int cy = SquareTop(e.row) + 20;
    // The green box wipes the previous frame before the next one is drawn.
    FillBox(OffscreenSurface, LogicalToPixelX(cx - 15), LogicalToPixelY(cy - 15),
            LogicalToPixelX(cx + 15), LogicalToPixelY(cy + 15), MakeColor16(0, 255, 0));
    DrawStone(cx, cy, stoneColour, radius);
    CopySceneToWindow(MainWindow);
    return 1;
}

int IsLegalMoveAhead(int square, int colour)
{
    const ExplosionRecord& e = ExplosionAnimation;
    if (e.column == 0) return IsLegalMove(square, colour);
    // Single thread: the board holds the position ahead only for this test.
    std::int8_t now[BOARD_CELLS];
    std::memcpy(now, Board, sizeof now);
    PlaceStone(SquareIndex(e.column, e.row), Opponent(e.colour));
    const int legal = IsLegalMove(square, colour);
    std::memcpy(Board, now, sizeof now);
    return legal;
}

void FinishExplosion()
{
    if (!ExplosionRunning()) return;
    ExplosionAnimation.frame = 9;
    StepExplosion();
}
