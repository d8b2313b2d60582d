// The static evaluation, from black's side.
#pragma once

#include <cstdint>

#include "core/board.h"

int EvaluateAfterWhite(); // black to move
int EvaluateAfterBlack(); // white to move

// Working state of the last evaluation, visible for tests and tools; it means
// nothing between calls. Afterwards MarkBoard and WeightBoard hold the move
// ratings of the side on the move and of its opponent on their capturing
// squares, WeightBoard also the rating of every frontier stone (both 0 on
// the other squares), and the crowding boards the crowding of the frontier
// stones. Cells at the walls are left as they were.
constexpr int MARK_OPEN = 1;
constexpr int MARK_EXPOSED = 2;

extern std::int8_t MarkBoard[BOARD_CELLS];
extern std::int8_t WeightBoard[BOARD_CELLS];
extern std::int8_t BlackCrowding[BOARD_CELLS];
extern std::int8_t WhiteCrowding[BOARD_CELLS];

extern int BlackMobility;
extern int WhiteMobility;
extern int CornerScore;
extern int ClosedBalance;
extern int BlackFrontier;
extern int WhiteFrontier;
extern int CornerThreat;
