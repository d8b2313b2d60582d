// The evaluation's weight tables, laid out like the board (8 rows of 8) and
// spread over the board's indices with 0 at the walls.
#pragma once

#include <array>
#include <cstdint>

#include "core/board.h"

namespace evaluation_tables {

constexpr int EVAL_TABLE_CELLS = 88;

// Spreads 8 rows of 8 over the board's indices, 0 at the walls.
constexpr std::array<std::int8_t, EVAL_TABLE_CELLS> BoardTable(const int (&rows)[8][8]) {
    std::array<std::int8_t, EVAL_TABLE_CELLS> table{};
    for (int row = 1; row <= 8; ++row) {
        for (int column = 1; column <= 8; ++column) {
            table[SquareIndex(column, row)] = static_cast<std::int8_t>(rows[row - 1][column - 1]);
        }
    }
    return table;
}

// Added to the marks of an open frontier stone.
constexpr int OpenStoneRows[8][8] = {
    {0, 6, 4, 5, 5, 4, 6, 0},
    {6, 6, 5, 5, 5, 5, 6, 6},
    {4, 5, 5, 4, 4, 5, 5, 4},
    {5, 5, 4, 4, 4, 4, 5, 5},
    {5, 5, 4, 4, 4, 4, 5, 5},
    {4, 5, 5, 4, 4, 5, 5, 4},
    {6, 6, 5, 5, 5, 5, 6, 6},
    {0, 6, 4, 5, 5, 4, 6, 0},
};

// Base value of a capturing square.
constexpr int MoveSquareRows[8][8] = {
    {7, 0, 7, 6, 6, 7, 0, 7},
    {0, 0, 5, 6, 6, 5, 0, 0},
    {7, 5, 6, 7, 7, 6, 5, 7},
    {6, 6, 7, 7, 7, 7, 6, 6},
    {6, 6, 7, 7, 7, 7, 6, 6},
    {7, 5, 6, 7, 7, 6, 5, 7},
    {0, 0, 5, 6, 6, 5, 0, 0},
    {7, 0, 7, 6, 6, 7, 0, 7},
};

// Base value of a frontier stone.
constexpr int FrontierRows[8][8] = {
    {0, 18, 14, 16, 16, 14, 18, 0},
    {18, 20, 16, 14, 14, 16, 20, 18},
    {14, 16, 16, 14, 14, 16, 16, 14},
    {16, 14, 14, 14, 14, 14, 14, 16},
    {16, 14, 14, 14, 14, 14, 14, 16},
    {14, 16, 16, 14, 14, 16, 16, 14},
    {18, 20, 16, 14, 14, 16, 20, 18},
    {0, 18, 14, 16, 16, 14, 18, 0},
};

constexpr auto OpenStoneTable = BoardTable(OpenStoneRows);
constexpr auto MoveSquareTable = BoardTable(MoveSquareRows);
constexpr auto FrontierTable = BoardTable(FrontierRows);

} // namespace evaluation_tables
