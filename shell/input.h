// Mouse and keyboard input of the human players.
#pragma once

#include <cstdint>

void OnKeyDown(int key);
void OnLeftClick(std::intptr_t point);
void OnRightClick(std::intptr_t point);
void OnMouseMove(std::intptr_t point);
void PlaceHumanMove(int square);
void CycleMark(int column, int row);
