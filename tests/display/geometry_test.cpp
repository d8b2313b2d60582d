#include <gtest/gtest.h>

#include "display/geometry.h"
#include "display_fixture.h"
#include "platform/headless/platform_headless.h"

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

// The upright arrangement: the backend asks for it, and the client must be
// taller than wide; the design's wide one otherwise, at any shape.
TEST(Geometry, UprightOnlyWhereTheBackendArrangesSoAndTallerThanWide)
{
    struct Case {
        bool backend;
        int width, height;
        int upright;
    };
    const Case cases[] = {
        {true, 350, 580, 1}, {true, 1170, 1939, 1}, {true, 580, 350, 0},
        {true, 500, 500, 0}, {false, 350, 580, 0},  {false, 1170, 1939, 0},
    };
    for (const Case& c : cases) {
        HeadlessSetArrangesUpright(c.backend);
        SetClientSize(c.width, c.height);
        EXPECT_EQ(SceneUpright(), c.upright) << c.backend << " " << c.width << "x" << c.height;
        EXPECT_EQ(&CurrentLayout(), c.upright ? &UprightLayout : &WideLayout);
    }
    // A desktop window dragged tall keeps the design's hit test: x = 27 is
    // (50 * 350) / 640, where column 1 begins.
    HeadlessSetArrangesUpright(false);
    SetClientSize(350, 580);
    EXPECT_EQ(PointToSquare(26, 300).column, 0);
    EXPECT_EQ(PointToSquare(27, 300).column, 1);
    HeadlessReset();
}

// Upright, the grid starts 15 units in from the top-left corner of a
// logical space of 350 x 580: at its own size, doubled, and at a phone's
// 1170 x 1939 device pixels, where the hit test and the corners round apart
// as in the wide arrangement (column 2 from 184, its corner at 183).
TEST(Geometry, UprightHitTestAndCorners)
{
    HeadlessSetArrangesUpright(true);
    const HitCase hits[] = {
        {350, 580, 14, 100, 0, 0},   {350, 580, 15, 100, 1, 3},   {350, 580, 54, 100, 1, 3},
        {350, 580, 55, 100, 2, 3},   {350, 580, 334, 100, 8, 3},  {350, 580, 335, 100, 0, 0},
        {350, 580, 100, 14, 0, 0},   {350, 580, 100, 15, 3, 1},   {350, 580, 100, 334, 3, 8},
        {350, 580, 100, 335, 0, 0},  {350, 580, 100, 560, 0, 0},  {350, 580, 349, 579, 0, 0},
        {700, 1160, 29, 200, 0, 0},  {700, 1160, 30, 200, 1, 3},  {700, 1160, 110, 200, 2, 3},
        {700, 1160, 669, 200, 8, 3}, {700, 1160, 670, 200, 0, 0}, {700, 1160, 200, 669, 3, 8},
        {700, 1160, 200, 670, 0, 0},
        {1170, 1939, 49, 500, 0, 0},   {1170, 1939, 50, 500, 1, 4},
        {1170, 1939, 183, 500, 1, 4},  {1170, 1939, 184, 500, 2, 4},
        {1170, 1939, 1119, 500, 8, 4}, {1170, 1939, 1120, 500, 0, 0},
        {1170, 1939, 500, 49, 0, 0},   {1170, 1939, 500, 50, 4, 1},
        {1170, 1939, 500, 1119, 4, 8}, {1170, 1939, 500, 1120, 0, 0},
    };
    for (const HitCase& c : hits) {
        SetClientSize(c.width, c.height);
        const BoardSquare s = PointToSquare(c.x, c.y);
        EXPECT_EQ(s.column, c.column) << c.width << "x" << c.height << " at " << c.x << "," << c.y;
        EXPECT_EQ(s.row, c.row) << c.width << "x" << c.height << " at " << c.x << "," << c.y;
    }

    struct Corner {
        int width, height, column, row;
        Point corner, pointer;
    };
    const Corner corners[] = {
        {350, 580, 1, 1, {15, 15}, {45, 45}},
        {350, 580, 8, 8, {295, 295}, {325, 325}},
        {350, 580, 2, 1, {55, 15}, {85, 45}},
        {1170, 1939, 1, 1, {50, 50}, {150, 150}},
        {1170, 1939, 2, 1, {183, 50}, {283, 150}},
        {1170, 1939, 8, 8, {986, 986}, {1086, 1086}},
    };
    for (const Corner& c : corners) {
        SetClientSize(c.width, c.height);
        const Point p = SquareToClient(c.column, c.row);
        const Point q = SquarePointerTarget(c.column, c.row);
        EXPECT_EQ(p.x, c.corner.x) << c.width << "x" << c.height << " " << c.column << "," << c.row;
        EXPECT_EQ(p.y, c.corner.y) << c.width << "x" << c.height << " " << c.column << "," << c.row;
        EXPECT_EQ(q.x, c.pointer.x) << c.width << "x" << c.height << " " << c.column << "," << c.row;
        EXPECT_EQ(q.y, c.pointer.y) << c.width << "x" << c.height << " " << c.column << "," << c.row;
    }
    HeadlessReset();
}

} // namespace
