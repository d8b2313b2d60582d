// The computer player's entry point and its strength levels.
//
// The computer always plays black here: the turn controller swaps the colours
// of the Board before asking when the computer plays white. The level table
// decides between a random move (in the opening, and late for the weaker
// levels), the midgame search, and the two endgame searches by the number of
// empty squares. Every search tries squares in MoveOrderTable order, and
// every search stops when it has used up the search budget, playing the best
// move it has established by then.
#include "cpu/driver.h"

#include "core/board.h"
#include "core/mines.h"
#include "core/random.h"
#include "cpu/budget.h"
#include "cpu/endgame.h"
#include "cpu/midgame.h"
#include "cpu/moves.h"
#include "cpu/nodes.h"
#include "platform/platform.h"

// Columns: RANDOM_UNTIL_MOVE, RANDOM_FROM_MOVE, MID_DEPTH, DEEPEN_AT_EMPTIES,
// WLD_AT_EMPTIES, EXACT_AT_EMPTIES.
const int StrengthLevelTable[LEVEL_COUNT][6] = {
    {99, 0, 0, 0, 0, 0},    // baby
    {10, 55, 2, 15, 7, 3},  // commoner
    {6, 58, 2, 35, 10, 6},  // knight
    {4, 99, 4, 25, 12, 8},  // minister
    {2, 99, 6, 20, 15, 9},  // king
};

// Corners first, then the squares around the centre, the edges, and last the
// squares that give a corner away.
const std::int8_t MoveOrderTable[MOVE_ORDER_SIZE] = {
    10, 17, 73, 80,                 // corners
    31, 32, 39, 48, 42, 51, 58, 59, // next to the centre, in line
    30, 33, 57, 60,                 // diagonal to the centre
    22, 23, 38, 47, 43, 52, 67, 68, // second ring, middle
    12, 15, 28, 55, 35, 62, 75, 78, // edge, two from the corner
    13, 14, 37, 46, 44, 53, 76, 77, // edge, middle
    21, 24, 29, 56, 34, 61, 66, 69, // second ring, near the corners
    11, 16, 19, 64, 26, 71, 74, 79, // edge, next to the corner
    20, 25, 65, 70,                 // diagonal next to the corner
};

int CpuChosenSquare = 0;

namespace {

constexpr int MINE_KNOWN = 1;
constexpr int MINE_SAFE = 2;

} // namespace

int PrepareSearch()
{
    int empties = 0;
    for (int i = 0; i < MOVE_ORDER_SIZE; ++i) {
        if (Board[MoveOrderTable[i]] == SQ_EMPTY) EmptySquareList[empties++] = MoveOrderTable[i];
    }
    EmptySquareList[empties] = 0;

    DiscDifference = 0;
    for (int s = FIRST_SQUARE; s <= LAST_SQUARE; ++s) {
        if (Board[s] == SQ_BLACK) ++DiscDifference;
        else if (Board[s] == SQ_WHITE) --DiscDifference;
    }

    ResetNodePool();
    StartSearchBudget(SearchBudget);
    return empties;
}

void ChooseCpuMove()
{
    const int* level = StrengthLevelTable[CpuLevel];
    if (MoveNumber <= level[RANDOM_UNTIL_MOVE] || MoveNumber >= level[RANDOM_FROM_MOVE]) {
        CpuChosenSquare = ChooseRandomMove(SQ_BLACK);
        return;
    }

    const int empties = PrepareSearch();
    SearchNode* root = AllocNode();
    root->firstChild = nullptr;
    root->nextSibling = nullptr;

    PlatformSetCursor(CURSOR_WAIT);
    if (empties <= level[EXACT_AT_EMPTIES]) {
        root->value = -EXACT_WINDOW;
        SearchRootEnd(root, empties, EXACT_WINDOW);
    } else if (empties <= level[WLD_AT_EMPTIES]) {
        root->value = -WLD_WINDOW;
        SearchRootEnd(root, empties, WLD_WINDOW);
    } else {
        const int depth = level[MID_DEPTH] + (empties <= level[DEEPEN_AT_EMPTIES] ? 2 : 0);
        root->value = -MID_WINDOW;
        SearchRootMid(root, depth, MID_WINDOW);
    }
    PlatformSetCursor(CURSOR_ARROW);

    CpuChosenSquare = root->move;
}

int ChooseRandomMove(int side)
{
    int safe[60], undetermined[60], mine[60];
    int safeCount = 0, undeterminedCount = 0, mineCount = 0;
    for (int s = FIRST_SQUARE; s <= LAST_SQUARE; ++s) {
        if (Board[s] != SQ_EMPTY) continue;
        if (!(side == SQ_BLACK ? BlackCanPlay(s) : WhiteCanPlay(s))) continue;
        if (CpuMineKnowledge[s] == MINE_SAFE) safe[safeCount++] = s;
        else if (CpuMineKnowledge[s] == MINE_KNOWN) mine[mineCount++] = s;
        else undetermined[undeterminedCount++] = s;
    }
    if (safeCount > 0) return safe[RandomInRange(0, safeCount - 1)];
    if (undeterminedCount > 0) return undetermined[RandomInRange(0, undeterminedCount - 1)];
    if (mineCount > 0) return mine[RandomInRange(0, mineCount - 1)];
    return 0;
}
