// Shared set-up for the display tests: client size, a position from 8 rows of
// 8 ('X' black, 'O' white, '-' empty, '*' an empty square with a mine), and
// the game state put back to its start values.
#pragma once

#include <cstring>

#include "core/board.h"
#include "core/mines.h"
#include "display/animation.h"
#include "display/surface.h"
#include "shell/window.h"

inline void SetClientSize(int width, int height)
{
    ClientWidth = width;
    ClientHeight = height;
}

inline void SetPosition(const char* const rows[8])
{
    ResetBoard();
    std::memset(MineLayout, 0, sizeof MineLayout);
    std::memset(PlayerMarks, 0, sizeof PlayerMarks);
    std::memset(NeighbourMineCounts, 0, sizeof NeighbourMineCounts);
    for (int row = 1; row <= 8; ++row)
        for (int column = 1; column <= 8; ++column) {
            const int i = SquareIndex(column, row);
            switch (rows[row - 1][column - 1]) {
            case 'X': Board[i] = SQ_BLACK; break;
            case 'O': Board[i] = SQ_WHITE; break;
            case '*': Board[i] = SQ_EMPTY; MineLayout[i] = 1; break;
            default: Board[i] = SQ_EMPTY; break;
            }
        }
}

inline void ResetGameState()
{
    SideToMove = SQ_BLACK;
    MoveNumber = 0;
    BlackPlayer = PLAYER_HUMAN;
    WhitePlayer = PLAYER_CPU;
    CpuLevel = 2;
    MineCountSetting = 30;
    SoundEnabled = 0;
    ShowLegalMoves = 0;
    CursorSquare = {0, 0};
    HighlightedSquare = {0, 0};
    ClearExplosion();
}
