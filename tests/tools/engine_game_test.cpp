// Whole games through the real turn controller at every pair of levels,
// checked after every tick.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <tuple>

#include <fcntl.h>
#include <unistd.h>

#include "core/board.h"
#include "core/mines.h"
#include "display/animation.h"
#include "platform/platform.h"
#include "tools/engine/engine.h"

namespace {

// Rows are nine cells apart, so a multiple of 9 is a wall between two rows: 18 lies between 17,
// the end of row 1, and 19, the start of row 2.
bool IsPlayable(int s) { return s >= FIRST_SQUARE && s <= LAST_SQUARE && s % 9 != 0; }

class WholeGame : public ::testing::TestWithParam<std::tuple<int, int, int>> {};

TEST_P(WholeGame, KeepsTheBoardAndTheCountsSound)
{
    const auto [black, white, mines] = GetParam();
    int lastTicks = 0;
    // The seed comes from the parameters alone and differs for each combination: levels 1 and 2
    // with 30 mines give 1077. An ASSERT in the callback leaves only the callback, so the game
    // plays on after a failure.
    const GameRecord game = RunGame(1000u + 37u * black + 5u * white + mines, black, white, mines,
                                    [&](const GameRecord& record) {
        lastTicks = record.ticks;
        int stones = 0, empties = 0;
        for (int s = 0; s < BOARD_CELLS; ++s) {
            if (!IsPlayable(s)) {
                ASSERT_EQ(Board[s], SQ_WALL) << "wall " << s << " at tick " << record.ticks;
            } else if (Board[s] == SQ_EMPTY) {
                ++empties;
            } else {
                ASSERT_TRUE(Board[s] == SQ_BLACK || Board[s] == SQ_WHITE) << "square " << s;
                ++stones;
            }
        }
        ASSERT_EQ(stones + empties, 64);

        int made = 0, exploded = 0;
        for (const GameMove& m : record.moves) {
            // Square 0 is a wall cell, so an entry holding it is no move made and must not advance
            // the expected move number.
            made += m.square != 0;
            exploded += m.exploded;
        }
        // At -1 the variable holds no move count to compare.
        if (MoveNumber != -1) {
            ASSERT_EQ(MoveNumber, 1 + made) << "tick " << record.ticks;
        }
        // Each explosion uses up one mine: 30 laid and 2 exploded leave 28.
        ASSERT_EQ(CountMines(), mines - exploded) << "tick " << record.ticks;

        // The record holds only the explosion of the last move, until its
        // last frame has put the opponent's stone on the square.
        if (ExplosionAnimation.column != 0) {
            // Stops here on an empty list, since back() on one is undefined.
            ASSERT_FALSE(record.moves.empty());
            const GameMove& last = record.moves.back();
            ASSERT_TRUE(last.exploded) << "tick " << record.ticks;
            ASSERT_EQ(SquareIndex(ExplosionAnimation.column, ExplosionAnimation.row), last.square);
            ASSERT_EQ(Board[last.square], SQ_EMPTY);
        }
    });
    ASSERT_TRUE(game.finished);
    EXPECT_EQ(game.ticks, lastTicks);
    EXPECT_EQ(ExplosionAnimation.column, 0);
    EXPECT_EQ(game.minesLeft, CountMines());
    const int margin = game.finalMargin;
    EXPECT_TRUE(margin >= -64 && margin <= 64);
}

// Range leaves out its end, so levels run 0 to 4: 5 x 5 x 3 = 75 games.
INSTANTIATE_TEST_SUITE_P(EveryPairOfLevels, WholeGame,
                         ::testing::Combine(::testing::Range(0, 5), ::testing::Range(0, 5), ::testing::Values(0, 30, 60)),
                         [](const auto& info) {
                             return "black" + std::to_string(std::get<0>(info.param)) + "_white" +
                                    std::to_string(std::get<1>(info.param)) + "_mines" +
                                    std::to_string(std::get<2>(info.param));
                         });

#ifndef _WIN32
// Self-play's lines go out one by one: on a full disk it stops after the
// first game, whose line it could not write, with status 1.
TEST(SelfPlay, StopsAtTheFirstLineLost)
{
    // Text still buffered would otherwise be written to the full device.
    std::fflush(stdout);
    const int saved = ::dup(1);
    const int full = ::open("/dev/full", O_WRONLY);
    // Returns before stdout is redirected, so the failure can still be printed.
    ASSERT_GE(full, 0);
    ::dup2(full, 1);
    ::close(full);
    const char* args[] = {"--games", "1000", "--black", "0", "--white", "0", "--seed", "500"};
    const int status = RunSelfPlay(8, const_cast<char**>(args));
    // The failed write leaves stdout's error flag set, and restoring the descriptor does not clear
    // it.
    std::clearerr(stdout);
    ::dup2(saved, 1);
    ::close(saved);
    // Checked only once stdout is back, so that a failure message is seen.
    EXPECT_EQ(status, 1);
    // 500 is the seed given for the first game.
    EXPECT_EQ(PlatformTickCount(), 500u) << "the game after the first was played";
}
#endif

} // namespace
