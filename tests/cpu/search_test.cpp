// The midgame and endgame searches against a plain alpha-beta over the same
// moves and leaf scores, the endgame solver's last-square scoring, and
// searches that run out of budget.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "cpu/budget.h"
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
// already taken, so that black nodes stop keeping their subtrees, or with a
// budget of its own.
Outcome RunSearch(bool endgame, int depth, int window, int leaveFree = NODE_POOL_SIZE,
                  std::uint64_t budget = SEARCH_BUDGET)
{
    const int empties = PrepareTestSearch();
    StartSearchBudget(budget);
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

// The move the root plays when no search below it has returned: the best by
// the evaluation, the later one in move order among equals.
int PreSortFirst()
{
    PrepareTestSearch();
    int best = 0;
    int bestValue = 0;
    for (const std::int8_t* e = EmptySquareList; *e != 0; ++e) {
        if (PlayBlack(*e) == 0) continue;
        const auto value = static_cast<std::int16_t>(EvaluateAfterBlack());
        TakeBackBlack();
        if (best == 0 || value >= bestValue) {
            best = *e;
            bestValue = value;
        }
    }
    return best;
}

// A search that runs out stops at that point of the very search that would
// have finished: the root's value only grows with the budget, and until a
// move's own search has come back with a better score the answer is the
// pre-sort's first move. Each run leaves the Board, DiscDifference, the undo
// stack and the pool as they were (RunSearch checks). Returns the number of
// runs that stopped after the root had improved.
int ExpectStopsWhereTheBudgetRunsOut(const std::string& position, bool endgame, int depth, int window)
{
    SCOPED_TRACE(testing::Message() << position << (endgame ? " endgame" : " midgame depth ") << depth
                                    << " window " << window);
    SetBoard(position);
    const int preSortFirst = PreSortFirst();
    const int empties = PrepareTestSearch();
    if (endgame) depth = empties;
    SetBoard(position);
    const std::uint64_t start = SearchPositionCount;
    const Outcome full = RunSearch(endgame, depth, window, NODE_POOL_SIZE, UNLIMITED_BUDGET);
    const std::uint64_t positions = SearchPositionCount - start;
    EXPECT_FALSE(SearchBudgetSpent);
    EXPECT_GT(positions, 10u);

    struct Run {
        Outcome outcome;
        bool spent;
    };
    auto run = [&](std::uint64_t budget) {
        SetBoard(position);
        const Outcome outcome = RunSearch(endgame, depth, window, NODE_POOL_SIZE, budget);
        return Run{outcome, SearchBudgetSpent};
    };
    int improved = 0;
    auto expectPrefix = [&](std::uint64_t budget, const Run& r) {
        SCOPED_TRACE(testing::Message() << "budget " << budget);
        if (!r.spent) {
            EXPECT_EQ(r.outcome.move, full.move);
            EXPECT_EQ(r.outcome.value, full.value);
            return;
        }
        EXPECT_LE(r.outcome.value, full.value);
        if (r.outcome.value == -window) {
            EXPECT_EQ(r.outcome.move, preSortFirst);
            return;
        }
        ++improved;
        SetBoard(position);
        PrepareTestSearch();
        ASSERT_NE(PlayBlack(r.outcome.move), 0);
        const int ofMove = Reference(endgame, SQ_WHITE, depth - 1, false, -INF, INF);
        TakeBackBlack();
        EXPECT_EQ(Clip(ofMove, window), r.outcome.value) << "move " << r.outcome.move;
    };

    const Run exact = run(positions);
    EXPECT_FALSE(exact.spent);
    expectPrefix(positions, exact);
    const Run none = run(0);
    EXPECT_TRUE(none.spent);
    EXPECT_EQ(none.outcome.value, -window);
    expectPrefix(0, none);

    int last = -window;
    for (std::uint64_t budget = 0; budget < positions; budget += positions / 20 + 1) {
        const Run r = run(budget);
        expectPrefix(budget, r);
        EXPECT_GE(r.outcome.value, last) << "budget " << budget;
        last = r.outcome.value;
    }
    // The smallest budget at which the root has more than its pre-sort.
    std::uint64_t low = 0, high = positions;
    while (high - low > 1) {
        const std::uint64_t middle = low + (high - low) / 2;
        const Run r = run(middle);
        (r.spent && r.outcome.value == -window ? low : high) = middle;
    }
    expectPrefix(high, run(high));
    return improved;
}

TEST(SearchBudget, MidgameStopsWithTheAnswerItHad)
{
    for (unsigned seed = 1; seed <= 4; ++seed) {
        const std::string position = RandomPosition(seed * 11, 30, 2, 2);
        for (int depth : {3, 4}) ExpectStopsWhereTheBudgetRunsOut(position, false, depth, MID_WINDOW);
    }
}

TEST(SearchBudget, EndgameStopsWithTheAnswerItHad)
{
    // The root's first finished move is seldom followed by more search; in
    // these positions it is, in the exact search.
    const char* positions[] = {
        "-XXXO-OXXXXOOOO-XXXXXXO-XXXXOOOOXXXXOXOXOOOOXXO-OOO-OOX-O---XXXX",
        "---OO-XX*OOOOO-XOOOOXXXXOOOOOXXXOOOOOOOXXXOXOXOX--XOXXXX-X-XXXXX",
        "--OO-O--OOOOOO--OXXXXO+-OXXXXX-OOXOOXOO-OXOXOOOXOXOOOOOOOOO-OXXX",
    };
    for (const char* p : positions) {
        EXPECT_GT(ExpectStopsWhereTheBudgetRunsOut(p, true, 0, EXACT_WINDOW), 0) << p;
        ExpectStopsWhereTheBudgetRunsOut(p, true, 0, WLD_WINDOW);
    }
    for (unsigned seed = 1; seed <= 3; ++seed) {
        const std::string position = RandomPosition(seed * 23, 13, 1, 1);
        ExpectStopsWhereTheBudgetRunsOut(position, true, 0, EXACT_WINDOW);
        ExpectStopsWhereTheBudgetRunsOut(position, true, 0, WLD_WINDOW);
    }
}

// Out of budget deep in the solver or in the tree, with the pool roomy (much
// tree kept between visits) or nearly spent: every node comes back.
TEST(SearchBudget, UnwindsWhateverTreeIsHeld)
{
    const std::string position = RandomPosition(77, 14, 2, 1);
    for (int leaveFree : {NODE_POOL_SIZE, 900}) {
        SetBoard(position);
        const std::uint64_t start = SearchPositionCount;
        RunSearch(true, 0, EXACT_WINDOW, leaveFree, UNLIMITED_BUDGET);
        const std::uint64_t positions = SearchPositionCount - start;
        for (std::uint64_t budget : {std::uint64_t{1}, std::uint64_t{50}, positions / 3, positions - 1000}) {
            SetBoard(position);
            RunSearch(true, 0, EXACT_WINDOW, leaveFree, budget);
            EXPECT_TRUE(SearchBudgetSpent) << leaveFree << " " << budget;
        }
    }
}

} // namespace
