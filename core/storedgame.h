// The game in progress as text, for a store that outlives the program: the
// board, the four mine boards, the turn, the move number, the players, the
// level, the cursor, the random generator, and whether a message box (a pass,
// the result) was open.
#pragma once

#include <string>

// The whole game as it stands; a running explosion must have ended first.
std::string FormatStoredGame(int boxOpen);
// Takes the game from text when all of it reads back whole and valid (1),
// and sets boxOpen; otherwise changes nothing and returns 0.
int LoadStoredGame(const std::string& text, int* boxOpen);
