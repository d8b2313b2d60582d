// The endgame searches: exact margin and win/loss/draw.
#pragma once

#include <cstdint>

#include "cpu/nodes.h"

constexpr int EXACT_WINDOW = 64;
constexpr int WLD_WINDOW = 1;
constexpr int SOLVE_AT_DEPTH = 8;

void SearchRootEnd(SearchNode* root, int depth, int window);
int SearchMinEnd(SearchNode* node, int depth, int alpha);
int SearchMaxEnd(SearchNode* node, int depth, int beta);
int SolveBlack(int depth, int alpha, int beta, int moved);
int SolveWhite(int depth, int alpha, int beta, int moved);

// Calls of SolveBlack and SolveWhite since start (or since a tool last cleared it).
extern std::uint64_t SolveNodeCount;
