// Positions as pictures for the core's tests: 'X' black, 'O' white, '-' empty,
// '*' an empty square with a mine under it.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "core/board.h"
#include "core/mines.h"
#include "display/animation.h"
#include "shell/platform_headless.h"

using Rows = std::array<const char*, 8>;

// The board and mines from 8 rows of 8; the mine boards are cleared first.
inline void SetPosition(const Rows& rows)
{
    ResetBoard();
    std::memset(MineLayout, 0, sizeof MineLayout);
    std::memset(CpuMineKnowledge, 0, sizeof CpuMineKnowledge);
    std::memset(PlayerMarks, 0, sizeof PlayerMarks);
    std::memset(NeighbourMineCounts, 0, sizeof NeighbourMineCounts);
    for (int row = 1; row <= 8; row++) {
        EXPECT_EQ(std::strlen(rows[row - 1]), 8u) << "row " << row;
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

// The same from a 64-character string, row by row.
inline void SetPosition(const std::string& board)
{
    EXPECT_EQ(board.size(), 64u);
    static char rows[8][9];
    Rows pointers{};
    for (int row = 0; row < 8; row++) {
        board.copy(rows[row], 8, static_cast<std::size_t>(row * 8));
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
            char c = Board[s] == SQ_BLACK ? 'X' : Board[s] == SQ_WHITE ? 'O' : MineLayout[s] ? '*' : '-';
            out += c;
        }
    }
    return out;
}

inline std::string Picture(const Rows& rows)
{
    std::string out;
    for (int row = 0; row < 8; row++) {
        if (row > 0) out += '/';
        out += rows[row];
    }
    return out;
}

// What a full redraw leaves in NeighbourMineCounts: the mines around every stone.
inline void RefreshNeighbourCounts()
{
    for (int s = FIRST_SQUARE; s <= LAST_SQUARE; s++) {
        if (Board[s] != SQ_BLACK && Board[s] != SQ_WHITE) continue;
        int count = 0;
        for (int d : DirectionOffsets)
            if (MineLayout[s + d] != 0) count++;
        NeighbourMineCounts[s] = static_cast<std::int8_t>(count);
    }
}

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HeadlessReset();
        ClearExplosion();
        ResetBoard();
        LayMines(0);
        SideToMove = SQ_BLACK;
        MoveNumber = 0;
        SoundEnabled = 1;
        MessageBuffer[0] = 0;
    }
};
