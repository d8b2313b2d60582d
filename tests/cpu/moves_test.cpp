// Moves made and taken back during a search.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "search_fixture.h"

namespace {

// Checks that playing, counting and taking back stones agree with each other on the shared global
// board. A test sets Board and CpuMineKnowledge from a picture, then PrepareTestSearch empties the
// undo stack and readies DiscDifference and EmptySquareList for that position. Moves then change
// Board, DiscDifference and UndoStackTop together, and a SearchSnapshot taken beforehand shows
// whether the take-backs restored all three. Fixed pictures pin down exact flips and records,
// random positions compare the routines with one another, and a move count from the start position
// checks them against known totals.
std::vector<std::uint32_t> UndoRecord()
{
    // UndoStackTop points one past the last entry, so this copies the whole stack, oldest entry
    // first.
    return std::vector<std::uint32_t>(UndoStack, UndoStackTop);
}

// Recounts black minus white from the board itself, as a check on the running DiscDifference. The
// range also crosses cells between the rows; whatever holds neither colour adds 0.
int CountedDifference()
{
    int d = 0;
    for (int s = FIRST_SQUARE; s <= LAST_SQUARE; ++s) d += Board[s] == SQ_BLACK ? 1 : Board[s] == SQ_WHITE ? -1 : 0;
    return d;
}

std::string Joined(const Rows& rows)
{
    std::string out;
    for (const char* row : rows) out += row;
    return out;
}

// Square 40 is (column 4, row 4).
const Rows ThreeFlips = {
    "--------",
    "---X----", // up: closes, flips 31
    "---O----",
    "XOO-OOOO", // left: flips 39 and 38; right: runs into the wall
    "---OX---", // down: runs into an empty square
    "--------",
    "--------",
    "--------",
};

TEST(PlayBlack, FlipsEveryClosedLineAndRecordsFarthestFirstInDirectionOrder)
{
    for (bool hiddenMine : {false, true}) {
        SCOPED_TRACE(hiddenMine ? "a mine the computer does not know of" : "no mine");
        SetBoard(ThreeFlips);
        MineLayout[40] = hiddenMine ? 1 : 0; // only CpuMineKnowledge counts
        PrepareTestSearch();
        const SearchSnapshot before = SearchSnapshot::Take();
        // 3 black stones against 8 white ones.
        ASSERT_EQ(DiscDifference, -5);

        EXPECT_EQ(PlayBlack(40), 3);
        // The new stone adds 1 and each flipped stone 2, since white loses what black gains: -5 +
        // 1 + 2 * 3 = 2.
        EXPECT_EQ(DiscDifference, 2);
        EXPECT_EQ(DiscDifference, CountedDifference());
        // Flipped squares come first, then the played square, then the flip count on top, where a
        // take-back can read how many entries lie beneath. The left line gives 38 before 39
        // because 38 is farther from 40.
        EXPECT_EQ(UndoRecord(), (std::vector<std::uint32_t>{31, 38, 39, 40, 3}));
        EXPECT_EQ(BoardString(), Joined({"--------", "---X----", "---X----", "XXXXOOOO", "---OX---", "--------",
                                         "--------", "--------"}));

        TakeBackBlack();
        ExpectUnchanged(before);
    }
}

// On a known mine black's move leaves a white stone, which flips by white's rules. In the first
// case white gains the stone on 40 and turns 31, so the difference changes by -1 - 2 = -3. The
// result is 1 for a legal move however many stones turn, and 0 when black could flip nothing.
TEST(PlayBlack, KnownMines)
{
    struct Case {
        const char* name;
        Rows rows;
        int result;
        int differenceChange;
        Rows after; // the board before when nothing may change
    };
    const Case cases[] = {
        {"black flips 2, white 1: white stone with white's flip",
         {"--------", "---O----", "---X----", "XOO*----", "--------", "--------", "--------", "--------"}, 1, -3,
         {"--------", "---O----", "---O----", "XOOO----", "--------", "--------", "--------", "--------"}},
        {"black flips 2, white none: a bare white stone",
         {"--------", "--------", "---X----", "XOO*----", "--------", "--------", "--------", "--------"}, 1, -1,
         {"--------", "--------", "---X----", "XOOO----", "--------", "--------", "--------", "--------"}},
        {"black flips nothing: not legal, even though white could flip",
         {"--------", "---O----", "---X----", "---*----", "--------", "--------", "--------", "--------"}, 0, 0,
         {"--------", "---O----", "---X----", "---*----", "--------", "--------", "--------", "--------"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetBoard(c.rows);
        PrepareTestSearch();
        const SearchSnapshot before = SearchSnapshot::Take();
        EXPECT_EQ(PlayBlack(40), c.result);
        EXPECT_EQ(DiscDifference - before.discDifference, c.differenceChange);
        EXPECT_EQ(DiscDifference, CountedDifference());
        EXPECT_EQ(BoardString(), Joined(c.after));
        // A result of 0 leaves no record on the stack, so there is nothing to take back.
        if (c.result != 0) TakeBackBlack();
        ExpectUnchanged(before);
    }
}

TEST(PlayBlack, NothingToFlipChangesNothing)
{
    SetBoard(ThreeFlips);
    PrepareTestSearch();
    const SearchSnapshot before = SearchSnapshot::Take();
    EXPECT_EQ(PlayBlack(SquareIndex(8, 8)), 0); // far from every stone
    EXPECT_EQ(PlayBlack(SquareIndex(4, 6)), 0); // below a white run that black does not close
    ExpectUnchanged(before);
}

// The tests on a square agree with the moves, for both colours, on many
// positions; white's moves are black's on the board with colours exchanged.
TEST(PlayBlack, CountsTestsAndWhiteMirrorAgree)
{
    for (unsigned seed = 1; seed <= 24; ++seed) {
        // Empty squares run from 7 at seed 1 to 53 at seed 24, which covers late and early
        // positions.
        const std::string position = RandomPosition(seed, static_cast<int>(seed * 2) + 5, 4, 4);
        std::string swapped = position;
        // Only the stones change colour; the mine and safe marks stay, so both boards carry the
        // same knowledge.
        for (char& c : swapped) c = c == 'X' ? 'O' : c == 'O' ? 'X' : c;
        SetBoard(position);
        PrepareTestSearch();
        std::int8_t saved[BOARD_CELLS];
        std::memcpy(saved, Board, sizeof Board);
        for (int s = FIRST_SQUARE; s <= LAST_SQUARE; ++s) {
            if (Board[s] != SQ_EMPTY) continue;
            const int flips = CountBlackFlips(s);
            const int canPlay = BlackCanPlay(s);
            int lineSum = 0;
            for (int d : DirectionOffsets) {
                const SearchSnapshot before = SearchSnapshot::Take();
                const int n = FlipBlackLine(s, d);
                lineSum += n;
                EXPECT_EQ(UndoStackTop - before.undoTop, n);
                if (n == 0) ExpectUnchanged(before);
                // A single line's entries lack the played square and count that close a move's
                // record, so the board and stack top are put back by hand. The next direction then
                // starts from the same position.
                std::memcpy(Board, saved, sizeof Board);
                UndoStackTop = before.undoTop;
            }
            EXPECT_EQ(lineSum, flips);
            EXPECT_EQ(canPlay, flips > 0 ? 1 : 0);

            const int difference = DiscDifference;
            const int black = PlayBlack(s);
            // On a known mine the result only says whether the move was legal, so it is compared
            // with canPlay instead of the flip count.
            if (CpuMineKnowledge[s] != 1) EXPECT_EQ(black, flips);
            else EXPECT_EQ(black, canPlay);
            std::string afterBlack = BoardString();
            for (char& c : afterBlack) c = c == 'X' ? 'O' : c == 'O' ? 'X' : c;
            const int blackChange = DiscDifference - difference;
            if (black != 0) TakeBackBlack();
            ASSERT_EQ(BoardString(), position);

            SetBoard(swapped);
            // Exchanging colours negates the difference. It is set directly here, as
            // PrepareTestSearch is not run again for the swapped board.
            DiscDifference = -difference;
            EXPECT_EQ(CountWhiteFlips(s), flips);
            EXPECT_EQ(WhiteCanPlay(s), canPlay);
            EXPECT_EQ(PlayWhite(s), black);
            EXPECT_EQ(BoardString(), afterBlack) << "seed " << seed << " square " << s;
            // White started from -difference, so the left side is white's own change: if black's
            // move gave +7, this must be -7.
            EXPECT_EQ(DiscDifference + difference, -blackChange);
            if (black != 0) TakeBackWhite();
            EXPECT_EQ(DiscDifference, -difference);
            SetBoard(position);
            DiscDifference = difference;
        }
    }
}

TEST(PlayBlack, TakeBacksInReverseOrderRestoreEverything)
{
    std::mt19937 rng(7);
    for (unsigned seed = 1; seed <= 10; ++seed) {
        SetBoard(RandomPosition(seed, 50, 6, 6));
        PrepareTestSearch();
        const SearchSnapshot before = SearchSnapshot::Take();
        std::vector<int> movers;
        int side = SQ_BLACK;
        // XOR with 3 turns one colour code into the other. A side without a move reaches this step
        // through continue, so a pass uses up a ply.
        for (int ply = 0; ply < 40; ++ply, side ^= 3) {
            std::vector<int> legal;
            // The list ends with 0 and is not shortened as squares fill, hence the test of Board
            // for each entry.
            for (const std::int8_t* e = EmptySquareList; *e; ++e)
                if (Board[*e] == SQ_EMPTY && (side == SQ_BLACK ? BlackCanPlay(*e) : WhiteCanPlay(*e)))
                    legal.push_back(*e);
            if (legal.empty()) continue;
            const int s = legal[rng() % legal.size()];
            ASSERT_NE(side == SQ_BLACK ? PlayBlack(s) : PlayWhite(s), 0);
            movers.push_back(side);
            ASSERT_EQ(DiscDifference, CountedDifference());
        }
        // Each record lies on top of the one before it, so the last move must go first. The
        // routine is picked by who moved, even where a mine left a stone of the other colour.
        while (!movers.empty()) {
            if (movers.back() == SQ_BLACK) TakeBackBlack();
            else TakeBackWhite();
            movers.pop_back();
        }
        ExpectUnchanged(before);
    }
}

// Counts the move sequences of the given depth. A pass costs one ply, and a game ended by two
// passes in a row counts as one leaf even if depth remains. The board is back as it was on return.
std::uint64_t Perft(int side, int depth, bool passed)
{
    if (depth == 0) return 1;
    std::uint64_t leaves = 0;
    bool moved = false;
    for (const std::int8_t* e = EmptySquareList; *e; ++e) {
        if (Board[*e] != SQ_EMPTY) continue;
        // The call both tests and makes the move; 0 means nothing was changed, so skipping needs
        // no take-back.
        if (side == SQ_BLACK ? PlayBlack(*e) == 0 : PlayWhite(*e) == 0) continue;
        moved = true;
        leaves += Perft(side ^ 3, depth - 1, false);
        if (side == SQ_BLACK) TakeBackBlack();
        else TakeBackWhite();
    }
    if (moved) return leaves;
    return passed ? 1 : Perft(side ^ 3, depth - 1, true);
}

TEST(PlayBlack, PerftFromTheStart)
{
    ResetBoard();
    // Marks left by an earlier test would turn some moves into mine moves and alter the counts.
    std::memset(CpuMineKnowledge, 0, sizeof CpuMineKnowledge);
    PrepareTestSearch();
    const std::uint64_t expected[] = {4, 12, 56, 244, 1396, 8200};
    for (int depth = 1; depth <= 6; ++depth) EXPECT_EQ(Perft(SQ_BLACK, depth, false), expected[depth - 1]) << depth;
    EXPECT_EQ(UndoStackTop, UndoStack);
}

} // namespace
