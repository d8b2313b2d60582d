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
#include "platform/headless/platform_headless.h"
#include "tests/support/positions.h"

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
