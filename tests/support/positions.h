// Positions as pictures for the tests: 8 rows of 8 (or one 64-character
// string), 'X' black, 'O' white, '-' empty, '*' an empty square with a mine
// under it.
#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "core/board.h"
#include "core/mines.h"

using Rows = std::array<const char*, 8>;

// The board and mines from 8 rows of 8; the four mine boards are cleared first.
inline void SetPosition(const char* const* rows)
{
    ResetBoard();
    std::memset(MineLayout, 0, sizeof MineLayout);
    std::memset(CpuMineKnowledge, 0, sizeof CpuMineKnowledge);
    std::memset(PlayerMarks, 0, sizeof PlayerMarks);
    std::memset(NeighbourMineCounts, 0, sizeof NeighbourMineCounts);
    for (int row = 1; row <= 8; row++) {
        for (int column = 1; column <= 8; column++) {
            int s = SquareIndex(column, row);
            switch (rows[row - 1][column - 1]) {
            case 'X': Board[s] = SQ_BLACK; break;
            case 'O': Board[s] = SQ_WHITE; break;
            case '*': Board[s] = SQ_EMPTY; MineLayout[s] = 1; break;
            default: Board[s] = SQ_EMPTY; break;
            }
        }
    }
}

inline void SetPosition(const Rows& rows) { SetPosition(rows.data()); }

// The same from a 64-character string, row by row (a short one is padded empty).
inline void SetPosition(const std::string& board)
{
    static char rows[8][9];
    const char* pointers[8];
    for (int row = 0; row < 8; row++) {
        std::memset(rows[row], '-', 8);
        board.copy(rows[row], 8, std::min(board.size(), static_cast<std::size_t>(row * 8)));
        rows[row][8] = 0;
        pointers[row] = rows[row];
    }
    SetPosition(pointers);
}

// The board (with mines as '*') as 8 rows of 8 separated by '/'.
inline std::string BoardPicture()
{
    std::string out;
    for (int row = 1; row <= 8; row++) {
        if (row > 1) out += '/';
        for (int column = 1; column <= 8; column++) {
            int s = SquareIndex(column, row);
            out += Board[s] == SQ_BLACK ? 'X' : Board[s] == SQ_WHITE ? 'O' : MineLayout[s] ? '*' : '-';
        }
    }
    return out;
}
