#include <gtest/gtest.h>

#include "display/geometry.h"
#include "display_fixture.h"

namespace {

struct HitCase {
    int width, height;
    int x, y;
    int column, row; // column 0: outside
};

// Boundaries of the board at three client sizes; the other coordinate sits
// well inside the board so that only one edge is probed per row.
const HitCase HitCases[] = {
    // 640 x 440
    {640, 440, 49, 200, 0, 0},
    {640, 440, 50, 200, 1, 4},
    {640, 440, 89, 200, 1, 4},
    {640, 440, 90, 200, 2, 4},
    {640, 440, 369, 200, 8, 4},
    {640, 440, 370, 200, 0, 0},
    {640, 440, 200, 59, 0, 0},
    {640, 440, 200, 60, 4, 1},
    {640, 440, 200, 379, 4, 8},
    {640, 440, 200, 380, 0, 0},
    // 480 x 330: hit test and drawing round differently (column 2 from 68)
    {480, 330, 36, 150, 0, 0},
    {480, 330, 37, 150, 1, 4},
    {480, 330, 67, 150, 1, 4},
    {480, 330, 68, 150, 2, 4},
    {480, 330, 277, 150, 8, 4},
    {480, 330, 278, 150, 0, 0},
    {480, 330, 150, 44, 0, 0},
    {480, 330, 150, 45, 4, 1},
    {480, 330, 150, 284, 4, 8},
    {480, 330, 150, 285, 0, 0},
    // 1280 x 880: every boundary doubles
    {1280, 880, 99, 400, 0, 0},
    {1280, 880, 100, 400, 1, 4},
    {1280, 880, 179, 400, 1, 4},
    {1280, 880, 180, 400, 2, 4},
    {1280, 880, 660, 400, 8, 4},
    {1280, 880, 739, 400, 8, 4},
    {1280, 880, 740, 400, 0, 0},
    {1280, 880, 400, 119, 0, 0},
    {1280, 880, 400, 120, 4, 1},
    {1280, 880, 400, 759, 4, 8},
    {1280, 880, 400, 760, 0, 0},
    // far right and below: never column or row 9
    {640, 440, 639, 439, 0, 0},
    {640, 440, 389, 200, 0, 0},
    {640, 440, 200, 399, 0, 0},
};

TEST(Geometry, PointToSquareBoundaries)
{
    for (const HitCase& c : HitCases) {
        SetClientSize(c.width, c.height);
        BoardSquare s = PointToSquare(c.x, c.y);
        EXPECT_EQ(s.column, c.column) << c.width << "x" << c.height << " at " << c.x << "," << c.y;
        EXPECT_EQ(s.row, c.row) << c.width << "x" << c.height << " at " << c.x << "," << c.y;
    }
}

TEST(Geometry, ColumnStartsAt1280)
{
    SetClientSize(1280, 880);
    for (int column = 1; column <= 8; ++column) {
        const int start = 100 + 80 * (column - 1);
        EXPECT_EQ(PointToSquare(start, 400).column, column);
        if (column > 1) {
            EXPECT_EQ(PointToSquare(start - 1, 400).column, column - 1);
        }
    }
}

// A client too small to have squares answers "outside" for every point and
// never divides by zero.
TEST(Geometry, DegenerateClientHasNoSquares)
{
    const int sizes[][2] = {{0, 0}, {1, 1}, {1, 440}, {640, 1}, {0, 440}};
    for (const auto& size : sizes) {
        SetClientSize(size[0], size[1]);
        for (int x : {0, 1, 2, 100, 65535})
            for (int y : {0, 1, 2, 100, 65535}) {
                BoardSquare s = PointToSquare(x, y);
                EXPECT_EQ(s.column, 0) << size[0] << "x" << size[1] << " at " << x << "," << y;
                EXPECT_EQ(s.row, 0);
            }
    }
}

// The smallest clients that do have divisors: a square found is a real one.
TEST(Geometry, TinyClientsGiveOnlyRealSquares)
{
    for (int size = 2; size <= 20; ++size) {
        SetClientSize(size, size);
        for (int x = 0; x < size; ++x)
            for (int y = 0; y < size; ++y) {
                BoardSquare s = PointToSquare(x, y);
                if (s.column == 0) continue;
                EXPECT_GE(s.column, 1);
                EXPECT_LE(s.column, 8);
                EXPECT_GE(s.row, 1);
                EXPECT_LE(s.row, 8);
            }
    }
}

TEST(Geometry, SquareToClient)
{
    SetClientSize(640, 440);
    EXPECT_EQ(SquareToClient(1, 1).x, 50);
    EXPECT_EQ(SquareToClient(1, 1).y, 60);
    EXPECT_EQ(SquareToClient(8, 8).x, 330);
    EXPECT_EQ(SquareToClient(8, 8).y, 340);
    SetClientSize(480, 330);
    EXPECT_EQ(SquareToClient(2, 1).x, 67);
    EXPECT_EQ(SquareToClient(2, 1).y, 45);
}

// One truncating division of the product; a negative value keeps the
// magnitude of the positive one (not rounded down).
TEST(Geometry, LogicalConversion)
{
    SetClientSize(481, 331);
    EXPECT_EQ(LogicalToPixelX(460), 345); // 221260 / 640 = 345.7
    EXPECT_EQ(LogicalToPixelX(-460), -345);
    EXPECT_EQ(LogicalToPixelY(370), 278); // 122470 / 440 = 278.3
    EXPECT_EQ(LogicalToPixelY(-370), -278);
    // Converted one by one: corner plus side can miss the opposite corner.
    SetClientSize(500, 330);
    EXPECT_EQ(LogicalToPixelX(170), 132);
    EXPECT_EQ(LogicalToPixelX(40), 31);
    EXPECT_EQ(LogicalToPixelX(210), 164);
}

} // namespace
