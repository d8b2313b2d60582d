// The computer player's entry point and its strength levels.
#pragma once

#include <cstdint>

constexpr int RANDOM_UNTIL_MOVE = 0;
constexpr int RANDOM_FROM_MOVE = 1;
constexpr int MID_DEPTH = 2;
constexpr int DEEPEN_AT_EMPTIES = 3;
constexpr int WLD_AT_EMPTIES = 4;
constexpr int EXACT_AT_EMPTIES = 5;

constexpr int LEVEL_COUNT = 5;
constexpr int MOVE_ORDER_SIZE = 60;

extern const int StrengthLevelTable[LEVEL_COUNT][6];
extern const std::int8_t MoveOrderTable[MOVE_ORDER_SIZE];
extern int CpuChosenSquare; // 0 when there is no move

void ChooseCpuMove();
// What every search starts from: EmptySquareList in move order, DiscDifference
// counted from the Board, a fresh node pool and the full search budget.
// Returns the number of empty squares.
int PrepareSearch();
int ChooseRandomMove(int side);
