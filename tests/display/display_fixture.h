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
#include "tests/support/positions.h"

inline void SetClientSize(int width, int height)
{
    ClientWidth = width;
    ClientHeight = height;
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
