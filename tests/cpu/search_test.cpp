// The midgame and endgame searches against a plain alpha-beta over the same
// moves and leaf scores, and the endgame solver's last-square scoring.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "cpu/endgame.h"
#include "cpu/evaluate.h"
#include "cpu/midgame.h"
#include "search_fixture.h"

namespace {

constexpr int INF = 1 << 30;

struct PassCount {
    int above = 0; // passes with more than 8 empty squares
    int below = 0; // passes in the solver's range
    int gameOver = 0;
} Passes;

// Minimax with alpha-beta, as short as it can be. Midgame: depth in plies, a
// pass costs one, leaves by the evaluation, finished games DiscDifference x
// 128. Endgame: depth in empty squares, a pass costs nothing, leaves and
// finished games by DiscDifference.
int Reference(bool endgame, int side, int depth, bool passed, int alpha, int beta)
{
    if (depth <= 0) {
        if (endgame) return DiscDifference;
        return side == SQ_BLACK ? EvaluateAfterWhite() : EvaluateAfterBlack();
    }
    bool moved = false;
    int best = side == SQ_BLACK ? -INF : INF;
    for (const std::int8_t* e = EmptySquareList; *e != 0 && alpha < beta; ++e) {
        if (Board[*e] != SQ_EMPTY) continue;
        if ((side == SQ_BLACK ? PlayBlack(*e) : PlayWhite(*e)) == 0) continue;
        moved = true;
        const int v = Reference(endgame, side ^ 3, depth - 1, false, alpha, beta);
        if (side == SQ_BLACK) {
            TakeBackBlack();
            best = std::max(best, v);
            alpha = std::max(alpha, v);
        } else {
            TakeBackWhite();
            best = std::min(best, v);
            beta = std::min(beta, v);
        }
    }
    if (moved) return best;
    if (passed) {
        ++Passes.gameOver;
        return endgame ? DiscDifference : DiscDifference * 128;
    }
    ++(depth > SOLVE_AT_DEPTH ? Passes.above : Passes.below);
    return Reference(endgame, side ^ 3, endgame ? depth : depth - 1, true, alpha, beta);
}

int Clip(int v, int window) { return std::clamp(v, -window, window); }

struct Outcome {
    int move;
    int value;
};

// Runs a search as the driver sets it up; optionally with most of the pool
// already taken, so that black nodes stop keeping their subtrees.
Outcome RunSearch(bool endgame, int depth, int window, int leaveFree = NODE_POOL_SIZE)
{
    const int empties = PrepareTestSearch();
    if (endgame) depth = empties;
    SearchNode* root = NewRoot(-window);
    while (NodePoolFreeCount > leaveFree) AllocNode();
    const int freeBefore = NodePoolFreeCount;
    const SearchSnapshot before = SearchSnapshot::Take();
    if (endgame) SearchRootEnd(root, depth, window);
    else SearchRootMid(root, depth, window);
    ExpectUnchanged(before);
    EXPECT_EQ(NodePoolFreeCount, freeBefore) << "only the root may stay in use";
    EXPECT_EQ(root->firstChild, nullptr);
    return {root->move, root->value};
}

// The search's value is the clipped minimax value, and its move attains it.
void ExpectMinimax(const std::string& position, bool endgame, int depth, int window, int leaveFree = NODE_POOL_SIZE)
{
    SetBoard(position);
    const Outcome got = RunSearch(endgame, depth, window, leaveFree);
    const int empties = PrepareTestSearch();
    if (endgame) depth = empties;
    const int expected = Reference(endgame, SQ_BLACK, depth, false, -INF, INF);
    EXPECT_EQ(got.value, Clip(expected, window)) << position << " depth " << depth;
    ASSERT_NE(got.move, 0);
    ASSERT_NE(PlayBlack(got.move), 0);
    const int ofMove = Reference(endgame, SQ_WHITE, depth - 1, false, -INF, INF);
    TakeBackBlack();
    EXPECT_EQ(Clip(ofMove, window), got.value) << position << " move " << got.move;
}

TEST(MidgameSearch, EqualsMinimaxAtDepthsTwoToFour)
{
    Passes = {};
    for (unsigned seed = 1; seed <= 6; ++seed) {
        for (int empties : {34, 22, 11}) {
            const std::string position = RandomPosition(seed * 31 + static_cast<unsigned>(empties), empties, 3, 3);
            for (int depth = 2; depth <= 4; ++depth) ExpectMinimax(position, false, depth, MID_WINDOW);
        }
    }
    EXPECT_GT(Passes.above + Passes.below, 0) << "no position made anyone pass";
}

// Whether the pool is nearly full or nearly empty changes how much tree is
// kept between visits, never the score.
TEST(MidgameSearch, ScoreDoesNotDependOnFreeNodes)
{
    for (unsigned seed = 1; seed <= 4; ++seed) {
        const std::string position = RandomPosition(seed * 7, 26, 2, 2);
        SetBoard(position);
        const Outcome roomy = RunSearch(false, 4, MID_WINDOW);
        for (int leaveFree : {1600, 700}) {
            ExpectMinimax(position, false, 4, MID_WINDOW, leaveFree);
            SetBoard(position);
            EXPECT_EQ(RunSearch(false, 4, MID_WINDOW, leaveFree).value, roomy.value);
        }
    }
}

TEST(MidgameSearch, SingleLegalMoveIsTheAnswer)
{
    // Black's only move is the corner.
    SetBoard(Rows{"-OX-----", "--------", "--------", "--------", "--------", "--------", "--------",
                  "--------"});
    for (int depth : {2, 4}) EXPECT_EQ(RunSearch(false, depth, MID_WINDOW).move, 10);
}

TEST(EndgameSearch, ExactAndWinLossDrawEqualMinimax)
{
    Passes = {};
    for (unsigned seed = 1; seed <= 6; ++seed) {
        for (int empties : {4, 9, 12}) {
            const std::string position =
                RandomPosition(seed * 101 + static_cast<unsigned>(empties), empties, seed % 3, 1);
            ExpectMinimax(position, true, 0, EXACT_WINDOW);
            ExpectMinimax(position, true, 0, WLD_WINDOW);
        }
    }
    EXPECT_GT(Passes.below, 0);
}

TEST(EndgameSearch, PassesKeepTheDepth)
{
    // Ten empty squares; somewhere in the tree a side passes while more than
    // eight squares are empty, so the node search itself handles the pass.
    const char* positions[] = {
        "OOOOOOOO-OXXXXOOXOXXOXO-XOXOXOXXXOOXOXOXXOOOXOOO-OOOOOO----O-O--",
        "XXOO-OXOOOOOOXO-OOXOXO--OXOXOOO-OOOOXOOOOOOOOXO-OOOOOOOOO--O-XO-",
        "XO---XXXXOO-OOOXXOOOOOXO-OOXOXOOOOXXXOOOOOOOOXOO--OOOOO---OOOOOX",
    };
    for (const char* p : positions) {
        Passes = {};
        ExpectMinimax(p, true, 0, EXACT_WINDOW);
        ExpectMinimax(p, true, 0, WLD_WINDOW);
        EXPECT_GT(Passes.above, 0) << p;
    }
}

TEST(EndgameSearch, ScoreDoesNotDependOnFreeNodes)
{
    const std::string position = RandomPosition(5, 12, 1, 1);
    for (int leaveFree : {NODE_POOL_SIZE, 800, 400}) {
        ExpectMinimax(position, true, 0, EXACT_WINDOW, leaveFree);
        ExpectMinimax(position, true, 0, WLD_WINDOW, leaveFree);
    }
}

TEST(EndgameSearch, WinLossDrawValueIsOneOfThree)
{
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SetBoard(RandomPosition(seed, 7));
        const int v = RunSearch(true, 0, WLD_WINDOW).value;
        EXPECT_TRUE(v == -1 || v == 0 || v == 1) << v;
    }
}

TEST(SolveBlack, LastSquare)
{
    struct Case {
        const char* name;
        Rows rows;
        int change; // from DiscDifference
    };
    const Case cases[] = {
        {"black fills it flipping 4",
         {"-OOOOXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX"}, 9},
        {"only white can fill it, flipping 2",
         {"-XXOOOOO", "OOOOOOOO", "OOOOOOOO", "OOOOOOOO", "OOOOOOOO", "OOOOOOOO", "OOOOOOOO", "OOOOOOOO"}, -5},
        {"nobody can fill it",
         {"-XXXXXXX", "XXXXXXXX", "XOXXXXXX", "XXXXXXXX", "XXXXXXOX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX"}, 0},
        {"a known mine black could fill: white's stone with white's 2 flips",
         {"*OOOOXXX", "XXXXXXXX", "XXXXXXXX", "OXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX"}, -5},
        {"a known mine only white could fill: black's stone without flips",
         {"*XXOOOOO", "OOOOOOOO", "OOOOOOOO", "OOOOOOOO", "OOOOOOOO", "OOOOOOOO", "OOOOOOOO", "OOOOOOOO"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetBoard(c.rows);
        PrepareTestSearch();
        const SearchSnapshot before = SearchSnapshot::Take();
        EXPECT_EQ(SolveBlack(1, -64, 64, 1), DiscDifference + c.change);
        ExpectUnchanged(before);
        // The same square seen from white, with the colours exchanged.
        std::string swapped = before.board;
        for (char& ch : swapped) ch = ch == 'X' ? 'O' : ch == 'O' ? 'X' : ch;
        SetBoard(swapped);
        PrepareTestSearch();
        EXPECT_EQ(SolveWhite(1, -64, 64, 1), DiscDifference - c.change);
    }
}

// SolveWhite is SolveBlack with the colours exchanged, and a cut-off returns
// the score that caused it; without a better move the bound comes back.
TEST(SolveBlack, MirrorsSolveWhiteAndKeepsItsBounds)
{
    for (unsigned seed = 1; seed <= 12; ++seed) {
        const int empties = static_cast<int>(seed % 7) + 2;
        const std::string position = RandomPosition(seed * 13, empties, 1, 1);
        std::string swapped = position;
        for (char& ch : swapped) ch = ch == 'X' ? 'O' : ch == 'O' ? 'X' : ch;
        SetBoard(position);
        const int e = PrepareTestSearch();
        const int exact = Reference(true, SQ_BLACK, e, false, -INF, INF);
        for (int window : {64, 1}) {
            const SearchSnapshot before = SearchSnapshot::Take();
            const int v = SolveBlack(e, -window, window, 1);
            ExpectUnchanged(before);
            if (exact <= -window) EXPECT_EQ(v, -window);
            else if (exact >= window) EXPECT_GE(v, window);
            else EXPECT_EQ(v, exact);
        }
        const int black = SolveBlack(e, -3, 5, 1);
        SetBoard(swapped);
        PrepareTestSearch();
        EXPECT_EQ(SolveWhite(e, -5, 3, 1), -black) << position;
    }
}

} // namespace
