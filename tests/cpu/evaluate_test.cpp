// The static evaluation on small positions whose terms can be checked by hand.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <random>
#include <string>

#include "core/board.h"
#include "core/mines.h"
#include "core/rules.h"
#include "cpu/evaluate.h"
#include "evaluate_reference.h"

namespace {

using Position = const char* [8];

// 'X' black, 'O' white, '-' empty, '*' empty known mine, '+' empty known safe.
void SetPosition(const Position rows) {
    // The loop below writes just the 64 squares, so the walls around them have to come from
    // ResetBoard.
    ResetBoard();
    // The mine arrays are globals that outlive a test, so knowledge left by an earlier one would
    // change the corner terms.
    std::memset(CpuMineKnowledge, 0, sizeof CpuMineKnowledge);
    std::memset(MineLayout, 0, sizeof MineLayout);
    for (int row = 1; row <= 8; ++row) {
        for (int column = 1; column <= 8; ++column) {
            const int s = SquareIndex(column, row);
            switch (rows[row - 1][column - 1]) {
            case 'X': Board[s] = SQ_BLACK; break;
            case 'O': Board[s] = SQ_WHITE; break;
            case '*': Board[s] = SQ_EMPTY; CpuMineKnowledge[s] = 1; break;
            case '+': Board[s] = SQ_EMPTY; CpuMineKnowledge[s] = 2; break;
            default: Board[s] = SQ_EMPTY; break;
            }
        }
    }
}

// Covers the walls as well. The explicit length keeps a zero byte from ending the string early.
std::string BoardBytes() { return std::string(reinterpret_cast<const char*>(Board), BOARD_CELLS); }

TEST(Evaluate, StartPositionScoresZeroWithBalancedTerms) {
    ResetBoard();
    std::memset(CpuMineKnowledge, 0, sizeof CpuMineKnowledge);
    EXPECT_EQ(EvaluateAfterBlack(), 0);
    EXPECT_EQ(EvaluateAfterWhite(), 0);
    // Each side has four moves rated 8, each crowded by 14 from one diagonal neighbour: 4 * (96 -
    // 14) = 328, and the square table supplies the other 28.
    EXPECT_EQ(BlackMobility, 356);
    EXPECT_EQ(WhiteMobility, 356);
    EXPECT_EQ(BlackFrontier, 702);
    EXPECT_EQ(WhiteFrontier, 702);
    EXPECT_EQ(CornerScore, 0);
    EXPECT_EQ(ClosedBalance, 0);
    EXPECT_EQ(MarkBoard[31], 8); // capture weight 1 rated 8
}

TEST(Evaluate, AfterBlackPlaysSquare31) {
    const Position rows = {
        "--------",
        "--------",
        "---X----",
        "---XX---",
        "---XO---",
        "--------",
        "--------",
        "--------",
    };
    SetPosition(rows);
    EXPECT_EQ(EvaluateAfterBlack(), -871);
    // The side to move matters only in the corner rules. All four corners are quiet here, so both
    // calls agree, and the terms below add up: 188 - 296 - 1133 + 370 = -871.
    EXPECT_EQ(EvaluateAfterWhite(), -871);
    EXPECT_EQ(BlackMobility, 188);
    EXPECT_EQ(WhiteMobility, 296);
    EXPECT_EQ(BlackFrontier, 1133);
    EXPECT_EQ(WhiteFrontier, 370);
    EXPECT_EQ(CornerScore, 0);
    EXPECT_EQ(ClosedBalance, 0);
}

// The start position with the top-left corner area changed.
struct CornerCase {
    const char* name;
    const char* row1;
    const char* row2;
    const char* row3;
    // The bare term, before its factor of 25 in the total, with black on the move.
    int cornerScore;
};

TEST(Evaluate, CornerAndEdgeRules) {
    // A lone black corner scores 10 plus 2 for the empty square next to it on each edge, 14. For
    // the corner black can take, the edges give 12 and 14, and taking it adds 14, which makes 40.
    const CornerCase cases[] = {
        {"black corner alone", "X-------", "--------", "--------", 14},
        {"black corner, black edge, open white", "XXO-----", "--------", "--------", 18},
        {"white corner, white edge, open black", "OOX-----", "--------", "--------", -18},
        {"black can take the corner", "-OX-----", "--------", "--------", 40},
        {"known mine in a corner black can take", "*OX-----", "--------", "--------", 0},
        {"only white can take, quiet corner", "-XO-----", "--------", "--------", -10},
        {"black on the diagonal neighbour", "--------", "-X------", "--------", -10},
        {"white on the diagonal neighbour", "--------", "-O------", "--------", 10},
        {"black on the edge neighbour", "-X------", "--------", "--------", -4},
        {"white on the edge neighbour", "-O------", "--------", "--------", 4},
        // White can capture at 12, next to the black edge run.
        {"black edge neighbour, white captures beyond", "-X------", "--X-----", "--O-----", -10},
        // 14 along each edge plus 4, and 10 for the threat.
        {"white can take, black on the diagonal", "-XO-----", "-X------", "--------", -42},
    };
    for (const CornerCase& c : cases) {
        const Position rows = {c.row1, c.row2, c.row3, "---OX---", "---XO---", "--------", "--------", "--------"};
        SetPosition(rows);
        // The returned score is ignored; the call is made for the CornerScore it leaves behind.
        EvaluateAfterWhite();
        EXPECT_EQ(CornerScore, c.cornerScore) << c.name;
    }
}

TEST(Evaluate, TakeableCornerTotalsAndKnownMine) {
    const Position takeable = {
        "-OX-----", "--------", "--------", "---OX---", "---XO---", "--------", "--------", "--------",
    };
    SetPosition(takeable);
    // The corner is worth 40 * 25 = 1000 and the remaining terms -15.
    EXPECT_EQ(EvaluateAfterWhite(), 985);
    // With white to move, black's capture at the corner is no longer immediate. What remains is
    // the exposed white stone beside it, worth 10 to black: 10 * 25 - 15 = 235.
    EXPECT_EQ(EvaluateAfterBlack(), 235);

    const Position mined = {
        "*OX-----", "--------", "--------", "---OX---", "---XO---", "--------", "--------", "--------",
    };
    SetPosition(mined);
    // The known mine removes the corner term altogether, which leaves the same -15 whoever is to
    // move.
    EXPECT_EQ(EvaluateAfterWhite(), -15);
    EXPECT_EQ(EvaluateAfterBlack(), -15);
}

// A black plus sign. Each arm (weight 8, open: 32 + 1, plus 4 from the table)
// spreads 37 + 4 = 41 onto the centre: 164, which the 8-bit cell reads as -92.
// The centre (four empty diagonals: 16 + 1 + 4 = 21) is then worth
// 14 + (210 + 92) + 6 = 322 instead of 14 + 46 + 6; each arm, crowded by
// 25 + 20 + 20 = 65, is worth 14 + (370 - 65) + 6 = 325.
TEST(Evaluate, CrowdingWrapsAndReadsNegative) {
    const Position rows = {
        "--------",
        "--------",
        "---X----",
        "--XXX---",
        "---X----",
        "--------",
        "--------",
        "--------",
    };
    SetPosition(rows);
    // There are no white stones to capture and none of the black ones is closed, so the score is
    // just the negated black frontier, 322 + 1300.
    EXPECT_EQ(EvaluateAfterWhite(), -1622);
    const int centre = SquareIndex(4, 4);
    EXPECT_EQ(WeightBoard[centre], 21);
    EXPECT_EQ(BlackCrowding[centre], -92);
    EXPECT_EQ(BlackFrontier, 322 + 4 * 325);
}

void RandomPosition(std::mt19937& rng) {
    ResetBoard();
    std::memset(CpuMineKnowledge, 0, sizeof CpuMineKnowledge);
    std::uniform_int_distribution<int> content(0, 5);
    for (int s = FIRST_SQUARE; s <= LAST_SQUARE; ++s) {
        if (Board[s] == SQ_WALL) continue;
        // Six equally likely values fold onto three contents: 0 and 3 are empty, 1 and 4 one
        // colour, 2 and 5 the other. Each content thus fills about a third of the squares, with no
        // regard to whether play could reach the position.
        const int k = content(rng);
        Board[s] = static_cast<std::int8_t>(k == 0 || k == 3 ? SQ_EMPTY : k < 3 ? k : k - 3);
    }
}

// Swapping the colours also swaps the mover, so the mover's own view is unchanged and only the
// sign flips. The byte comparisons check as well that evaluating leaves the Board alone and that
// two swaps cancel out.
TEST(Evaluate, AfterBlackIsMinusAfterWhiteOfTheSwappedBoard) {
    std::mt19937 rng(20261220);
    for (int i = 0; i < 2000; ++i) {
        RandomPosition(rng);
        const std::string before = BoardBytes();
        const int afterBlack = EvaluateAfterBlack();
        ASSERT_EQ(BoardBytes(), before);
        SwapColours();
        const int swapped = EvaluateAfterWhite();
        SwapColours();
        ASSERT_EQ(BoardBytes(), before);
        ASSERT_EQ(afterBlack, -swapped) << "position " << i;
    }
}

TEST(Evaluate, MinesOnlyCountInEmptyCorners) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> bit(0, 1), knowledge(0, 2), count(0, 8);
    for (int i = 0; i < 300; ++i) {
        RandomPosition(rng);
        // The baseline is taken while CpuMineKnowledge is still all zero, as RandomPosition leaves
        // it.
        const int white = EvaluateAfterWhite();
        const int black = EvaluateAfterBlack();
        for (int s = FIRST_SQUARE; s <= LAST_SQUARE; ++s) {
            if (Board[s] == SQ_WALL) continue;
            MineLayout[s] = static_cast<std::int8_t>(bit(rng));
            PlayerMarks[s] = static_cast<std::int8_t>(knowledge(rng));
            NeighbourMineCounts[s] = static_cast<std::int8_t>(count(rng));
            // The four corners of the board. The other three arrays are filled even there, because
            // the evaluation must not read them; only the computer's knowledge of an empty corner
            // may count, so it stays zero.
            const bool emptyCorner = Board[s] == SQ_EMPTY && (s == 10 || s == 17 || s == 73 || s == 80);
            if (!emptyCorner) CpuMineKnowledge[s] = static_cast<std::int8_t>(knowledge(rng));
        }
        ASSERT_EQ(EvaluateAfterWhite(), white) << "position " << i;
        ASSERT_EQ(EvaluateAfterBlack(), black) << "position " << i;
    }
    // Clears the globals so that later tests do not start with random mines.
    std::memset(MineLayout, 0, sizeof MineLayout);
    std::memset(PlayerMarks, 0, sizeof PlayerMarks);
    std::memset(NeighbourMineCounts, 0, sizeof NeighbourMineCounts);
    std::memset(CpuMineKnowledge, 0, sizeof CpuMineKnowledge);
}

// Positions from random play (dense and quiet), random fillings (ragged
// edges, isolated stones) and known mines in corners, against the
// line-walking oracle, term by term.
TEST(Evaluate, AgreesWithTheLineWalkingOracle) {
    std::mt19937 rng(5150);
    // An ASSERT inside the lambda leaves only the lambda, so the loops carry on with the next
    // position after a mismatch.
    auto compare = [](int i) {
        const int white = EvaluateAfterWhite();
        // Copied before EvaluateAfterBlack runs, as that call overwrites the terms.
        const int terms[] = {BlackMobility, WhiteMobility, CornerScore, ClosedBalance, BlackFrontier, WhiteFrontier};
        ASSERT_EQ(white, reference::EvaluateAfterWhite()) << "position " << i;
        const int expected[] = {reference::BlackMobility, reference::WhiteMobility, reference::CornerScore,
                                reference::ClosedBalance, reference::BlackFrontier, reference::WhiteFrontier};
        for (int t = 0; t < 6; ++t) ASSERT_EQ(terms[t], expected[t]) << "position " << i << " term " << t;
        ASSERT_EQ(EvaluateAfterBlack(), reference::EvaluateAfterBlack()) << "position " << i;
    };
    std::uniform_int_distribution<int> coin(0, 3);
    for (int i = 0; i < 3000; ++i) {
        RandomPosition(rng);
        // Gives each corner a one in four chance of a known mine. Under a stone the entry has no
        // effect, since it is read for empty corners only.
        for (const int corner : {10, 17, 73, 80}) CpuMineKnowledge[corner] = static_cast<std::int8_t>(coin(rng) == 0);
        compare(i);
    }
    for (int game = 0; game < 60; ++game) {
        ResetBoard();
        std::memset(CpuMineKnowledge, 0, sizeof CpuMineKnowledge);
        int side = SQ_BLACK;
        for (int move = 0; move < 60; ++move) {
            int legal[64];
            int n = 0;
            // If the side to move has no legal square, the second pass tries the opponent, which
            // amounts to a pass. When neither side can move, the game ends.
            for (int pass = 0; pass < 2 && n == 0; ++pass) {
                if (pass == 1) side = Opponent(side);
                for (int s = FIRST_SQUARE; s <= LAST_SQUARE; ++s)
                    if (IsLegalMove(s, side)) legal[n++] = s;
            }
            if (n == 0) break;
            MakeMove(legal[std::uniform_int_distribution<int>(0, n - 1)(rng)], side);
            side = Opponent(side);
            // A game has at most 60 moves, so the number splits cleanly: 1203 is game 12, move 3.
            compare(game * 100 + move);
        }
    }
    std::memset(CpuMineKnowledge, 0, sizeof CpuMineKnowledge);
}

} // namespace
