// The 640 x 440 logical space and the board's place in it.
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

int LogicalToPixelX(int x); // (x * ClientWidth) / 640, one truncating division
int LogicalToPixelY(int y);

BoardSquare PointToSquare(int x, int y); // column 0: not on the board
Point SquareToClient(int column, int row);
