// The logical spaces, converted to client pixels at the moment of use.
#include "display/geometry.h"

#include "platform/platform.h"
#include "shell/window.h"

// The design's own arrangement: board at the left, panel to its right.
const SceneLayout WideLayout = {
    LOGICAL_WIDTH, LOGICAL_HEIGHT,
    50, 60, 20,
    {515, 60}, {515, 100},
    {440, 190}, {440, 280}, 460,
    {430, 370},
};

// Upright: the board across the width with a narrower margin (the grid is
// 320 of 350 units, so a square is 44 CSS pixels on a phone 390 wide), and
// below it the panel's five lines, each as wide as the picture, so that
// longer words than the Japanese fit.
const SceneLayout UprightLayout = {
    350, 580,
    15, 15, 10,
    {175, 375}, {175, 415},
    {35, 465}, {35, 510}, 60,
    {20, 555},
};

namespace {

// The product first, then one division that truncates toward zero, so a
// negative value keeps the magnitude of its positive twin (text positions
// use the sign as a flag).
int Scale(int value, int client, int logical)
{
    int product = value * client;
    if (product < 0) return -((-product) / logical);
    return product / logical;
}

} // namespace

int SceneUpright() { return PlatformArrangesUpright() && ClientHeight > ClientWidth ? 1 : 0; }

const SceneLayout& CurrentLayout() { return SceneUpright() ? UprightLayout : WideLayout; }

int LogicalToPixelX(int x) { return Scale(x, ClientWidth, CurrentLayout().width); }
int LogicalToPixelY(int y) { return Scale(y, ClientHeight, CurrentLayout().height); }

int SquareLeft(int column) { return CurrentLayout().gridLeft + 40 * (column - 1); }
int SquareTop(int row) { return CurrentLayout().gridTop + 40 * (row - 1); }

Rect LogicalBoardArea()
{
    const SceneLayout& layout = CurrentLayout();
    const int m = layout.boardMargin;
    return MakeRect(layout.gridLeft - m, layout.gridTop - m, layout.gridLeft + 320 + m,
                    layout.gridTop + 320 + m);
}

BoardSquare PointToSquare(int x, int y)
{
    const SceneLayout& layout = CurrentLayout();
    const int w = ClientWidth;
    const int h = ClientHeight;
    // Below 2 pixels the divisors below are 0: such a client has no squares.
    if (w < 2 || h < 2) return {0, 0};
    if (LogicalToPixelX(layout.gridLeft) > x) return {0, 0};
    if (LogicalToPixelY(layout.gridTop) > y) return {0, 0};
    // At the first pixel of the board the numerator can be a little below 0;
    // truncation toward zero still gives column (or row) 1.
    int column = (8 * x + LogicalToPixelX(-8 * layout.gridLeft)) / LogicalToPixelX(320) + 1;
    int row = (8 * y + LogicalToPixelY(-8 * layout.gridTop)) / LogicalToPixelY(320) + 1;
    if (column > 8 || row > 8) return {0, 0};
    // Only tiny clients get here with a quotient below 0.
    if (column < 1 || row < 1) return {0, 0};
    return {column, row};
}

Point SquareToClient(int column, int row)
{
    return MakePoint(LogicalToPixelX(SquareLeft(column)), LogicalToPixelY(SquareTop(row)));
}

Point SquarePointerTarget(int column, int row)
{
    const Point corner = SquareToClient(column, row);
    return MakePoint(corner.x + LogicalToPixelX(30), corner.y + LogicalToPixelY(30));
}
