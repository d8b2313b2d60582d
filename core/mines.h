// Mines under empty squares, what the computer knows of them, the player's
// marks and the numbers the stones show.
#pragma once

#include <cstdint>

#include "core/board.h"

extern std::int8_t MineLayout[BOARD_CELLS];          // 1 = a mine lies here
extern std::int8_t CpuMineKnowledge[BOARD_CELLS];    // 0 undetermined, 1 mine, 2 safe
extern std::int8_t PlayerMarks[BOARD_CELLS];         // 0 none, 1 "Ｘ", 2 "○"
extern std::int8_t NeighbourMineCounts[BOARD_CELLS]; // written by DrawSquare

void LayMines(int count);
void RevealCentre();
void DeduceMines();
int CountMines();
