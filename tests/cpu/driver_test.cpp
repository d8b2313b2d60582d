// The computer player's driver: which level plays randomly when, which search
// runs at how many empty squares, and the random mover's preferences.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/random.h"
#include "cpu/budget.h"
#include "cpu/driver.h"
#include "cpu/endgame.h"
#include "cpu/midgame.h"
#include "search_fixture.h"
#include "platform/headless/platform_headless.h"

namespace {

// Sentinel for the free-node count. RunDriver plants it before calling the driver, and finding it
// still there means that no search has set up the node pool. It has to differ from NODE_POOL_SIZE
// - 1, the count a search leaves.
constexpr int UNTOUCHED_POOL = 12345;
// Cursor shape planted before the driver runs. It must differ from CURSOR_ARROW, or a search that
// ends with the arrow would look the same as a random move that leaves the cursor alone.
constexpr int NO_CURSOR = 0;

// The order of the MID kinds matters: Expected turns the distance from MID2 into a depth, so MID6,
// two places on, gives 2 * (2 + 1) = 6.
enum Kind { RANDOM, EXACT, WLD, MID2, MID4, MID6, MID8 };

struct Result {
    int square;
    int value;
    // Both fields count, so two searches that pick the same square with different values are still
    // told apart.
    bool operator==(const Result&) const = default;
};

// What the search of that kind answers for the position now on the Board.
Result Expected(Kind kind)
{
    const int empties = PrepareTestSearch();
    const int window = kind == EXACT ? EXACT_WINDOW : kind == WLD ? WLD_WINDOW : MID_WINDOW;
    // The root starts at -window while the search is given +window, so the bounds lie
    // symmetrically around zero.
    SearchNode* root = NewRoot(-window);
    if (kind == EXACT || kind == WLD) SearchRootEnd(root, empties, window);
    else SearchRootMid(root, 2 * (kind - MID2 + 1), window);
    return {root->move, root->value};
}

// When searched is false, the value is just what NodePool[0] held from before, so a random move
// can be compared by its square alone.
struct DriverRun {
    bool searched;
    Result result;
};

// Tells a search from a random move by the traces it leaves in the pool count and the cursor, both
// planted first. The driver leaves its choice in CpuChosenSquare without playing it, hence the
// Board comparison.
DriverRun RunDriver(int level, int moveNumber)
{
    CpuLevel = level;
    MoveNumber = moveNumber;
    NodePoolFreeCount = UNTOUCHED_POOL;
    PlatformSetCursor(NO_CURSOR);
    const std::string board = BoardString();
    ChooseCpuMove();
    EXPECT_EQ(BoardString(), board);
    const bool searched = NodePoolFreeCount != UNTOUCHED_POOL;
    EXPECT_EQ(HeadlessCursorShape(), searched ? CURSOR_ARROW : NO_CURSOR);
    if (searched) {
        // One node stays in use after a search: the root in NodePool[0], whose value is read
        // below.
        EXPECT_EQ(NodePoolFreeCount, NODE_POOL_SIZE - 1);
        EXPECT_EQ(UndoStackTop, UndoStack);
    }
    return {searched, {CpuChosenSquare, NodePool[0].value}};
}

TEST(ChooseCpuMove, RandomUntilAndFromTheLevelsMoves)
{
    struct Case {
        int level;
        int moveNumber;
        bool random;
    };
    // The cases sit on both sides of each switch. Level 1, for example, is random up to move 10,
    // searches from 11 to 54 and is random again from 55, while levels 3 and 4 still search at
    // move 60.
    const Case cases[] = {
        {0, 1, true}, {0, 30, true}, {0, 60, true},     //
        {1, 10, true}, {1, 11, false}, {1, 54, false}, {1, 55, true}, //
        {2, 6, true}, {2, 7, false}, {2, 57, false}, {2, 58, true},  //
        {3, 4, true}, {3, 5, false}, {3, 60, false},    //
        {4, 2, true}, {4, 3, false}, {4, 60, false},    //
    };
    const std::string position = RandomPosition(3, 40, 2, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " move " << c.moveNumber);
        SetBoard(position);
        // The same seed is set again before the expected move is drawn; without that, the second
        // draw would continue from where the driver left the generator.
        SeedRandomFromTick(99);
        const DriverRun run = RunDriver(c.level, c.moveNumber);
        EXPECT_EQ(run.searched, !c.random);
        if (c.random) {
            SeedRandomFromTick(99);
            EXPECT_EQ(run.result.square, ChooseRandomMove(SQ_BLACK));
        }
    }
}

TEST(ChooseCpuMove, SearchByEmptySquares)
{
    struct Case {
        int level;
        int empties;
        Kind kind;
        Kind neighbour; // the kind on the other side of the boundary, which must answer differently
    };
    // Pairs of cases straddle a boundary. Level 1 uses EXACT at 3 empty squares, WLD from 4 to 7,
    // MID4 from 8 to 15 and MID2 at 16.
    const Case cases[] = {
        {1, 3, EXACT, WLD}, {1, 4, WLD, EXACT}, {1, 7, WLD, MID4}, {1, 8, MID4, WLD},
        {1, 15, MID4, MID2}, {1, 16, MID2, MID4},
        {2, 6, EXACT, WLD}, {2, 10, WLD, MID4}, {2, 11, MID4, WLD}, {2, 35, MID4, MID2}, {2, 36, MID2, MID4},
        {3, 8, EXACT, WLD}, {3, 25, MID6, MID4}, {3, 26, MID4, MID6},
        {4, 9, EXACT, WLD}, {4, 10, WLD, EXACT}, {4, 20, MID8, MID6}, {4, 21, MID6, MID8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " empties " << c.empties);
        // A position whose answers differ between the two kinds.
        std::string position;
        // Both start out equal, so if no seed yields a usable position the assertion after the
        // loop fails instead of comparing nothing.
        Result expected{}, other{};
        for (unsigned seed = 1; seed < 50; ++seed) {
            position = RandomPosition(seed * 17 + static_cast<unsigned>(c.empties), c.empties, 2, 2);
            SetBoard(position);
            if (PrepareTestSearch() != c.empties) continue;
            expected = Expected(c.kind);
            // Runs on the Board as the first search left it, so it relies on a search taking back
            // its moves.
            other = Expected(c.neighbour);
            if (!(expected == other)) break;
        }
        ASSERT_FALSE(expected == other) << "no position tells the kinds apart";
        SetBoard(position);
        // Move 20 lies in the searching range of levels 1 to 4, so the number of empty squares
        // alone decides the kind.
        const DriverRun run = RunDriver(c.level, 20);
        EXPECT_TRUE(run.searched);
        EXPECT_EQ(run.result, expected) << position;
    }
}

// Every search the driver runs gets the same budget; one that runs out plays
// what its root had by then, and leaves the Board, the undo stack and the
// pool as any search does (RunDriver checks).
TEST(ChooseCpuMove, PlaysWhatTheSearchHadWhenTheBudgetRunsOut)
{
    // A failed ASSERT returns from the test early; the destructor restores the global budget on
    // that path too.
    struct BudgetGuard {
        std::uint64_t saved = SearchBudget;
        ~BudgetGuard() { SearchBudget = saved; }
    } guard;
    struct Case {
        int level;
        int empties;
        Kind kind;
    };
    const Case cases[] = {{4, 9, EXACT}, {4, 14, WLD}, {3, 24, MID6}, {4, 20, MID8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " empties " << c.empties);
        const std::string position = RandomPosition(static_cast<unsigned>(c.empties) * 5, c.empties, 2, 2);
        SetBoard(position);
        ASSERT_EQ(PrepareTestSearch(), c.empties);
        SearchBudget = UNLIMITED_BUDGET;
        const std::uint64_t start = SearchPositionCount;
        Expected(c.kind);
        ASSERT_FALSE(SearchBudgetSpent);
        // Half of what the full search visited is sure to run out partway. The same budget then
        // stops the reference search and the driver's search at the same point, so their results
        // can be compared exactly.
        SearchBudget = (SearchPositionCount - start) / 2;
        SetBoard(position);
        const Result expected = Expected(c.kind);
        ASSERT_TRUE(SearchBudgetSpent);
        SetBoard(position);
        // Cleared so that a true flag afterwards comes from the driver's own search, not from the
        // reference run.
        SearchBudgetSpent = false;
        const DriverRun run = RunDriver(c.level, 20);
        EXPECT_TRUE(SearchBudgetSpent);
        EXPECT_EQ(run.result, expected) << position;
    }
}

// The start position: black's legal squares are 31, 39, 51 and 59.
TEST(ChooseRandomMove, PrefersSafeThenUndeterminedThenMines)
{
    struct Case {
        const char* name;
        Rows rows;
        // The order matters, since the drawn index picks from this list: index 1 of 31, 51, 59 is
        // 51.
        std::vector<int> drawnFrom; // ascending
    };
    const Case cases[] = {
        {"known safe squares first",
         {"--------", "--------", "---+----", "--*OX---", "---XO+--", "----+---", "--------", "--------"},
         {31, 51, 59}},
        {"then undetermined ones",
         {"--------", "--------", "---*----", "--*OX---", "---XO---", "----*---", "--------", "--------"},
         {51}},
        {"mines only when nothing else is legal",
         {"--------", "--------", "---*----", "--*OX---", "---XO*--", "----*---", "--------", "--------"},
         {31, 39, 51, 59}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetBoard(c.rows);
        for (unsigned tick : {1u, 2u, 3u, 400u, 5000u}) {
            SeedRandomFromTick(tick);
            // Predicts the draw, then keeps the generator's state after it. The mover is replayed
            // from the same seed and must reach both the same square and the same state.
            const int index = RandomInRange(0, static_cast<int>(c.drawnFrom.size()) - 1);
            std::uint16_t table[RANDOM_TABLE_SIZE];
            std::memcpy(table, RandomTable, sizeof table);
            const int after = RandomIndex;
            SeedRandomFromTick(tick);
            EXPECT_EQ(ChooseRandomMove(SQ_BLACK), c.drawnFrom[static_cast<std::size_t>(index)]);
            // Exactly one draw (none from a one-entry list).
            EXPECT_EQ(RandomIndex, after);
            EXPECT_EQ(std::memcmp(table, RandomTable, sizeof table), 0);
        }
    }
}

TEST(ChooseRandomMove, ForWhiteAndWithoutAnyMove)
{
    SetBoard(Rows{"--------", "--------", "--------", "---OX---", "---XO---", "--------", "--------", "--------"});
    CpuMineKnowledge[SquareIndex(5, 3)] = 2; // 32: white's only known-safe move
    SeedRandomFromTick(7);
    const int index = RandomIndex;
    EXPECT_EQ(ChooseRandomMove(SQ_WHITE), 32);
    EXPECT_EQ(RandomIndex, index);

    // With stones of one colour there is nothing to capture, so both sides get 0, which is no
    // playable square, and nothing is drawn.
    SetBoard(Rows{"XXXXXXXX", "--------", "--------", "--------", "--------", "--------", "--------", "--------"});
    EXPECT_EQ(ChooseRandomMove(SQ_BLACK), 0);
    EXPECT_EQ(ChooseRandomMove(SQ_WHITE), 0);
    EXPECT_EQ(RandomIndex, index);
}

} // namespace
