// The midgame search.
#pragma once

#include "cpu/nodes.h"

constexpr int MID_WINDOW = 10000;

// The caller sets root->value first, as the score to beat; window caps each child.
void SearchRootMid(SearchNode* root, int depth, int window);
int SearchMinMid(SearchNode* node, int depth, int alpha);
int SearchMaxMid(SearchNode* node, int depth, int beta);
