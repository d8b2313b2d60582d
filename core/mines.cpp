// Laying the mines and the computer's minesweeper reasoning.
#include "core/mines.h"

#include "core/random.h"

// Lays mines at random under empty squares and works out what the computer can know of them.
// LayMines clears all four tables, then RevealCentre discloses the middle 4 x 4 block to both
// sides. Before a computer move is searched, DeduceMines rebuilds CpuMineKnowledge from the
// numbers in NeighbourMineCounts, repeating DeduceAroundStone until nothing changes, and then
// tries the total of mines left. The deduction reads the real layout only for the centre and that
// total.
std::int8_t MineLayout[BOARD_CELLS];
std::int8_t CpuMineKnowledge[BOARD_CELLS];
std::int8_t PlayerMarks[BOARD_CELLS];
std::int8_t NeighbourMineCounts[BOARD_CELLS];

constexpr int KNOW_UNDETERMINED = 0;
constexpr int KNOW_MINE = 1;
constexpr int KNOW_SAFE = 2;

constexpr int MARK_MINE = 1;
constexpr int MARK_SAFE = 2;

// The 64 squares less the four starting stones.
constexpr int MAX_MINES = 60;

void RevealCentre()
{
    for (int row = 3; row <= 6; row++) {
        for (int column = 3; column <= 6; column++) {
            int s = SquareIndex(column, row);
            // A stone with no mine under it matches neither branch and keeps its old entries.
            if (MineLayout[s] != 0) {
                PlayerMarks[s] = MARK_MINE;
                CpuMineKnowledge[s] = KNOW_MINE;
            } else if (Board[s] == SQ_EMPTY) {
                PlayerMarks[s] = MARK_SAFE;
                CpuMineKnowledge[s] = KNOW_SAFE;
            }
        }
    }
}

void LayMines(int count)
{
    for (int i = 0; i < BOARD_CELLS; i++) {
        CpuMineKnowledge[i] = 0;
        PlayerMarks[i] = 0;
        NeighbourMineCounts[i] = 0;
        MineLayout[i] = 0;
    }
    if (count < 0) count = 0;
    if (count > MAX_MINES) count = MAX_MINES;

    int laid = 0;
    for (int row = 1; row <= 8; row++)
        for (int column = 1; column <= 8; column++) {
            int s = SquareIndex(column, row);
            // Fills row by row: on the starting position 30 mines take rows 1 to 3 and the six
            // empty squares of row 4.
            if (laid < count && Board[s] == SQ_EMPTY) {
                MineLayout[s] = 1;
                laid++;
            }
        }

    // A mine swapped forward is met again further on and moved again.
    for (int row = 1; row <= 8; row++)
        for (int column = 1; column <= 8; column++) {
            int s = SquareIndex(column, row);
            if (MineLayout[s] == 0) continue;
            int t;
            // A target under a stone is drawn again. The square s is itself empty, so there is
            // always a target to find.
            do {
                int c = RandomInRange(1, 8);
                int r = RandomInRange(1, 8);
                t = SquareIndex(c, r);
            } while (Board[t] != SQ_EMPTY);
            // Swapping keeps the number of mines, even when t is s or already holds one.
            std::int8_t held = MineLayout[s];
            MineLayout[s] = MineLayout[t];
            MineLayout[t] = held;
        }

    RevealCentre();
}

// One look at the empty neighbours of the stone on s; 1 when it decided a square.
static int DeduceAroundStone(int s)
{
    int possible = 0;
    int known = 0;
    for (int d : DirectionOffsets) {
        int n = s + d;
        // Walls drop out here too, so stones at the edge need no bounds check.
        if (Board[n] != SQ_EMPTY) continue;
        if (CpuMineKnowledge[n] == KNOW_UNDETERMINED || CpuMineKnowledge[n] == KNOW_MINE) possible++;
        if (CpuMineKnowledge[n] == KNOW_MINE) known++;
    }
    int c = NeighbourMineCounts[s];
    int decided;
    // Known mines count as possible too. A 2 with two possible squares makes both mines; a 1 with
    // one known mine among three possible squares clears the other two. If both tests hold,
    // nothing is undetermined.
    if (c == possible)
        decided = KNOW_MINE;
    else if (c == known)
        decided = KNOW_SAFE;
    else
        return 0;
    int changed = 0;
    for (int d : DirectionOffsets) {
        int n = s + d;
        if (Board[n] == SQ_EMPTY && CpuMineKnowledge[n] == KNOW_UNDETERMINED) {
            CpuMineKnowledge[n] = static_cast<std::int8_t>(decided);
            changed = 1;
        }
    }
    return changed;
}

void DeduceMines()
{
    for (int s = FIRST_SQUARE; s <= LAST_SQUARE; s++)
        if (Board[s] == SQ_EMPTY) CpuMineKnowledge[s] = KNOW_UNDETERMINED;
    RevealCentre();

    int changed;
    // A square decided at one stone can settle the count of another, hence the repeated passes.
    // Each square is decided at most once, so the loop ends.
    do {
        changed = 0;
        for (int s = FIRST_SQUARE; s <= LAST_SQUARE; s++)
            if (Board[s] == SQ_BLACK || Board[s] == SQ_WHITE) changed |= DeduceAroundStone(s);
    } while (changed);

    // The number of mines left is public, which can settle squares no stone touches.
    int mines = 0;
    int possible = 0;
    int known = 0;
    for (int s = FIRST_SQUARE; s <= LAST_SQUARE; s++) {
        if (Board[s] != SQ_EMPTY) continue;
        if (MineLayout[s] != 0) mines++;
        if (CpuMineKnowledge[s] != KNOW_SAFE) possible++;
        if (CpuMineKnowledge[s] == KNOW_MINE) known++;
    }
    int decided;
    // With three mines left and three squares not known safe, all three are mines; with three
    // already known, the rest are safe.
    if (mines == possible)
        decided = KNOW_MINE;
    else if (mines == known)
        decided = KNOW_SAFE;
    else
        return;
    for (int s = FIRST_SQUARE; s <= LAST_SQUARE; s++)
        if (Board[s] == SQ_EMPTY && CpuMineKnowledge[s] == KNOW_UNDETERMINED)
            CpuMineKnowledge[s] = static_cast<std::int8_t>(decided);
}

int CountMines()
{
    int count = 0;
    // MakeMove removes a mine that goes off, so this counts those still lying.
    for (int s = FIRST_SQUARE; s <= LAST_SQUARE; s++)
        if (MineLayout[s] != 0) count++;
    return count;
}
