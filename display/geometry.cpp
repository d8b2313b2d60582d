// The 640 x 440 logical space, converted to client pixels at the moment of use.
#include "display/geometry.h"

#include "shell/window.h"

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

int LogicalToPixelX(int x) { return Scale(x, ClientWidth, LOGICAL_WIDTH); }
int LogicalToPixelY(int y) { return Scale(y, ClientHeight, LOGICAL_HEIGHT); }

BoardSquare PointToSquare(int x, int y)
{
    const int w = ClientWidth;
    const int h = ClientHeight;
    // Below 2 pixels the divisors below are 0: such a client has no squares.
    if (w < 2 || h < 2) return {0, 0};
    if (LogicalToPixelX(50) > x) return {0, 0};
    if (LogicalToPixelY(60) > y) return {0, 0};
    // At the first pixel of the board the numerator can be a little below 0;
    // truncation toward zero still gives column (or row) 1.
    int column = (8 * x + LogicalToPixelX(-400)) / LogicalToPixelX(320) + 1;
    int row = (8 * y + LogicalToPixelY(-480)) / LogicalToPixelY(320) + 1;
    if (column > 8 || row > 8) return {0, 0};
    // Only tiny clients get here with a quotient below 0.
    if (column < 1 || row < 1) return {0, 0};
    return {column, row};
}

Point SquareToClient(int column, int row)
{
    return MakePoint(LogicalToPixelX(40 * column + 10), LogicalToPixelY(40 * row + 20));
}
