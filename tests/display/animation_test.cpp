/*
 * Checks the board state left by a full redraw and by a mine explosion, with no window attached.
 * The fixture gives every test a new 640 x 440 surface and resets the global settings and
 * explosion record, which would otherwise carry over. The explosion test starts the record through
 * MakeMove, then calls StepExplosion until it returns 0, the call that also places the opponent's
 * stone.
 */
#include <gtest/gtest.h>

#include "core/rules.h"
#include "display/scene.h"
#include "display_fixture.h"

namespace {

class SceneState : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGameState();
        SetClientSize(640, 440);
        CreateSurface(640, 440);
    }
    void TearDown() override
    {
        DestroySurface();
        ResetGameState();
    }
};

// A stone stores the number of its mined neighbours, 0 included; an empty
// square keeps whatever it had.
TEST_F(SceneState, RedrawRefreshesNeighbourCountsOfStones)
{
    const char* const rows[8] = {
        "X*------",
        "**------",
        "--------",
        "---OX---",
        "---XO---",
        "--------",
        "-----*--",
        "*-------",
    };
    SetPosition(rows);
    NeighbourMineCounts[SquareIndex(3, 3)] = 5;   // empty: left alone
    NeighbourMineCounts[SquareIndex(4, 4)] = 7;   // a stone: overwritten
    RedrawAll(nullptr);
    // The squares (2, 1), (1, 2) and (2, 2) around the corner stone are mined, which makes 3.
    EXPECT_EQ(NeighbourMineCounts[SquareIndex(1, 1)], 3);
    EXPECT_EQ(NeighbourMineCounts[SquareIndex(4, 4)], 0);
    // The nearest mine, (6, 7), is two rows away and does not count.
    EXPECT_EQ(NeighbourMineCounts[SquareIndex(5, 5)], 0);
    EXPECT_EQ(NeighbourMineCounts[SquareIndex(3, 3)], 5);
    EXPECT_EQ(NeighbourMineCounts[SquareIndex(6, 7)], 0); // a mine, not a stone
}

TEST_F(SceneState, NoAnimationUsesNoTick)
{
    EXPECT_EQ(StepExplosion(), 0);
    EXPECT_EQ(ExplosionAnimation.column, 0);
    EXPECT_EQ(ExplosionAnimation.frame, 0);
}

// Black steps on a mine at (4, 3): ten ticks later white stands there and
// has flipped (4, 4); the record is idle again.
TEST_F(SceneState, ExplosionRunsTenStepsAndCompletesForTheOpponent)
{
    const char* const rows[8] = {
        "--------",
        "--------",
        "---*----",
        "---XX---",
        "---OX---",
        "--------",
        "--------",
        "--------",
    };
    SetPosition(rows);
    MoveNumber = 5;
    const int square = SquareIndex(4, 3);
    MakeMove(square, SQ_BLACK);
    EXPECT_EQ(Board[square], SQ_EMPTY);
    EXPECT_EQ(ExplosionAnimation.column, 4);
    EXPECT_EQ(ExplosionAnimation.row, 3);
    EXPECT_EQ(ExplosionAnimation.colour, SQ_BLACK);
    EXPECT_EQ(ExplosionAnimation.frame, 0);

    // Nine calls return 1 and advance the frame from 1 to 9; the square stays empty until the
    // tenth.
    for (int step = 1; step <= 9; ++step) {
        EXPECT_EQ(StepExplosion(), 1) << "step " << step;
        EXPECT_EQ(ExplosionAnimation.frame, step);
        EXPECT_EQ(Board[square], SQ_EMPTY) << "step " << step;
    }
    EXPECT_EQ(StepExplosion(), 0);
    EXPECT_EQ(ExplosionAnimation.column, 0);
    EXPECT_EQ(ExplosionAnimation.row, 0);
    EXPECT_EQ(ExplosionAnimation.colour, 0);
    EXPECT_EQ(ExplosionAnimation.frame, 0);
    EXPECT_EQ(Board[square], SQ_WHITE);
    // White at (4, 3) encloses (4, 4) against the white stone at (4, 5). The diagonal through (5,
    // 4) ends on the empty (6, 5), so that stone stays black.
    EXPECT_EQ(Board[SquareIndex(4, 4)], SQ_WHITE);
    EXPECT_EQ(Board[SquareIndex(5, 4)], SQ_BLACK);
    EXPECT_EQ(MineLayout[square], 0);
    EXPECT_EQ(StepExplosion(), 0);
}

} // namespace
