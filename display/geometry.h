// The logical spaces of the scene's two arrangements and the board's place in
// each: the wide one of 640 x 440 with the panel right of the board (every
// desktop window, a page wider than tall), and the upright one with the panel
// below the board, for a backend that arranges a client taller than wide so
// (a phone held upright).
#pragma once

#include "core/board.h"

constexpr int LOGICAL_WIDTH = 640;
constexpr int LOGICAL_HEIGHT = 440;

struct Rect {
    int left, top, right, bottom;
};
struct Point {
    int x, y;
};
constexpr Rect MakeRect(int left, int top, int right, int bottom) { return {left, top, right, bottom}; }
constexpr Point MakePoint(int x, int y) { return {x, y}; }

// Where the parts of the scene lie in one arrangement, in its logical space.
// Squares are 40 units, so a square's corner is the first one's plus 40 per
// column or row; the board area is the grid with its margin around it.
struct SceneLayout {
    int width, height;      // the logical space
    int gridLeft, gridTop;  // top-left corner of square (1, 1)
    int boardMargin;        // green around the grid, inside the board frame
    Point firstLine;        // centre of the first status line
    Point secondLine;
    Point blackStone;       // centre of the panel's black stone
    Point whiteStone;
    int countLeft;          // left edge of both counts, centred on their stone's y
    Point minesLeft;        // left edge and centre y of the mines left
};

extern const SceneLayout WideLayout;
extern const SceneLayout UprightLayout;

// The arrangement of the client as it is now: upright when the backend
// arranges so and the client is taller than wide.
const SceneLayout& CurrentLayout();
int SceneUpright();

// (x * ClientWidth) / width of the arrangement's logical space, one
// truncating division; y likewise with the height.
int LogicalToPixelX(int x);
int LogicalToPixelY(int y);

// Logical corners and centres of square (column, row) in the current arrangement.
int SquareLeft(int column);
int SquareTop(int row);
// The board area: the grid and its margin, framed (logical).
Rect LogicalBoardArea();

BoardSquare PointToSquare(int x, int y); // column 0: not on the board
Point SquareToClient(int column, int row);
// Where the pointer goes onto a square: its corner plus 30 units each way.
Point SquarePointerTarget(int column, int row);
