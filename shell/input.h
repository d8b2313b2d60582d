// Mouse and keyboard input of the human players.
#pragma once

#include <cstdint>

void OnKeyDown(int key);
void OnLeftClick(std::intptr_t point);
void OnRightClick(std::intptr_t point);
void OnMouseMove(std::intptr_t point);
void PlaceHumanMove(int square);
void CycleMark(int column, int row);
// A move asked for during an explosion: played by the turn controller once the
// animation has ended, if it is still a legal move of a human to move (1 when
// it was played); forgotten by any menu command.
int PlayHeldMove();
void ForgetHeldMove();
