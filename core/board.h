// The board and the global game state shared by the whole program.
#pragma once

#include <cstdint>

constexpr int SQ_EMPTY = 0;
constexpr int SQ_BLACK = 1;
constexpr int SQ_WHITE = 2;
constexpr int SQ_WALL = 3;

constexpr int PLAYER_CPU = 1;
constexpr int PLAYER_HUMAN = 2;

// 92 cells: row * 9 + column with rows and columns 1..8; every other index is a wall.
constexpr int BOARD_CELLS = 92;
// Every scan of the board runs over 10..80 and acts by content.
constexpr int FIRST_SQUARE = 10;
constexpr int LAST_SQUARE = 80;

constexpr int MESSAGE_BUFFER_SIZE = 256;

extern std::int8_t Board[BOARD_CELLS];

// Every neighbour or direction scan visits them in this order.
inline constexpr int DirectionOffsets[8] = {-10, -9, -8, -1, 1, 8, 9, 10};

constexpr int SquareIndex(int column, int row) { return row * 9 + column; }
constexpr int Opponent(int colour) { return colour ^ 3; }

// Column 0 means no square.
struct BoardSquare {
    int column;
    int row;
    friend bool operator==(const BoardSquare&, const BoardSquare&) = default;
};

extern int SideToMove;
extern int MoveNumber; // 0 no game, -1 game over, else the number of the next move
extern int BlackPlayer;
extern int WhitePlayer;
extern int CpuLevel;
extern int MineCountSetting;
extern int SoundEnabled;
extern int PassNotice;
extern int ShowLegalMoves;
extern BoardSquare CursorSquare;
extern BoardSquare HighlightedSquare;
extern char MessageBuffer[MESSAGE_BUFFER_SIZE]; // UTF-8, empty when the first byte is 0

void ResetBoard();
void NewGame();
void ResetToNoGame();
int ComputerToMove();
