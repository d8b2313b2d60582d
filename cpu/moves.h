// Moves made and taken back in place during a search.
#pragma once

#include <cstdint>

constexpr int UNDO_STACK_SIZE = 1000;

extern int DiscDifference; // black stones minus white stones
extern std::uint32_t UndoStack[UNDO_STACK_SIZE];
extern std::uint32_t* UndoStackTop;

void ResetUndoStack();

int PlayBlack(int square);
int PlayWhite(int square);
void TakeBackBlack();
void TakeBackWhite();
int FlipBlackLine(int square, int direction);
int FlipWhiteLine(int square, int direction);
int CountBlackFlips(int square);
int CountWhiteFlips(int square);
int BlackCanPlay(int square);
int WhiteCanPlay(int square);
