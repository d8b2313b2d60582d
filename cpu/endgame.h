// The endgame searches: exact margin and win/loss/draw.
#pragma once

#include "cpu/nodes.h"

constexpr int EXACT_WINDOW = 64;
constexpr int WLD_WINDOW = 1;
constexpr int SOLVE_AT_DEPTH = 8;

void SearchRootEnd(SearchNode* root, int depth, int window);
int SearchMinEnd(SearchNode* node, int depth, int alpha);
int SearchMaxEnd(SearchNode* node, int depth, int beta);
// The solver's score means nothing once SearchBudgetSpent is set.
int SolveBlack(int depth, int alpha, int beta, int moved);
int SolveWhite(int depth, int alpha, int beta, int moved);
