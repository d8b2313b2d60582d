// The board, the global game state and the moves between game states.
#include "core/board.h"

#include "core/mines.h"
#include "cpu/moves.h"
#include "display/animation.h"
#include "display/scene.h"
#include "shell/window.h"

// Holds the position and the game settings, and switches between a running game and no game. Both
// routes clear the explosion, then rebuild the board before calling LayMines, which puts mines
// only on squares that are already empty. A positive MoveNumber is what lets TimerTick move the
// game on.
std::int8_t Board[BOARD_CELLS];

int SideToMove = SQ_BLACK;
int MoveNumber = 0;
int BlackPlayer = PLAYER_HUMAN;
int WhitePlayer = PLAYER_CPU;
int CpuLevel = 2;
int MineCountSetting = 30;
int SoundEnabled = 1;
int PassNotice = 1;
int ShowLegalMoves = 0;
BoardSquare CursorSquare = {0, 0};
BoardSquare HighlightedSquare = {0, 0};
char MessageBuffer[MESSAGE_BUFFER_SIZE] = "";

void ResetBoard()
{
    // Walls go everywhere first. Index 18, column 0 of row 2, stays one, so a scan running right
    // from column 8 of row 1 stops there.
    for (int i = 0; i < BOARD_CELLS; i++) Board[i] = SQ_WALL;
    for (int row = 1; row <= 8; row++)
        for (int column = 1; column <= 8; column++) Board[SquareIndex(column, row)] = SQ_EMPTY;
    Board[SquareIndex(5, 4)] = SQ_BLACK;
    Board[SquareIndex(4, 5)] = SQ_BLACK;
    Board[SquareIndex(4, 4)] = SQ_WHITE;
    Board[SquareIndex(5, 5)] = SQ_WHITE;
}

void NewGame()
{
    // A running explosion would otherwise finish by placing its stone on the new board.
    ClearExplosion();
    ResetBoard();
    LayMines(MineCountSetting);
    SideToMove = SQ_BLACK;
    MoveNumber = 1;
    ResetUndoStack();
    RedrawAll(MainWindow);
}

void ResetToNoGame()
{
    ClearExplosion();
    MoveNumber = 0;
    ResetBoard();
    // A count of 0 still clears the old layout, marks and numbers.
    LayMines(0);
    SideToMove = SQ_BLACK;
    RedrawAll(MainWindow);
}

int ComputerToMove()
{
    return (SideToMove == SQ_BLACK && BlackPlayer == PLAYER_CPU) ||
           (SideToMove == SQ_WHITE && WhitePlayer == PLAYER_CPU);
}
