// The rules of a move on the real board, passes, the end and the score.
#pragma once

int IsLegalMove(int square, int colour);
void MakeMove(int square, int colour);
// The stone and its flips alone: no mine, no animation, no sound.
void PlaceStone(int square, int colour);
int CountLegalMoves(); // for SideToMove; 0 = pass, -1 = neither side can move
void SwapColours();
int CountBlack();
int CountWhite();
int FinalDiscMargin();

const char* ColourName(int colour); // "黒" or "白", in the game's language
// The result text for a final margin into buffer.
void FormatResultText(char* buffer, int size, int margin);
