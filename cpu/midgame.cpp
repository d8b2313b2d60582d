// The midgame search: the tree search of treesearch.h a fixed number of plies
// deep, with the static evaluation at the leaves.
#include "cpu/midgame.h"

#include "cpu/treesearch.h"

namespace {

struct MidgameRules {
    static constexpr int WHITE_PRESORT_DEPTH = 3;
    static constexpr int BLACK_PRESORT_DEPTH = 5;
    static constexpr int GAME_OVER_SCALE = 128;

    static int WhiteLeaf()
    {
        SpendEvaluation();
        return EvaluateAfterBlack();
    }
    static int BlackLeaf()
    {
        SpendEvaluation();
        return EvaluateAfterWhite();
    }
    static int GameOver() { return DiscDifference * GAME_OVER_SCALE; }
    static int KeepTree(int depth) { return (4 * depth + 4) * 125; }
    // A pass costs a ply.
    static int PassDepth(int depth) { return depth - 1; }
    static bool HandOver(SearchNode*, int, int, int*) { return false; }
};

using Midgame = TreeSearch<MidgameRules>;

} // namespace

void SearchRootMid(SearchNode* root, int depth, int window) { Midgame::Root(root, depth, window); }
int SearchMinMid(SearchNode* node, int depth, int alpha) { return Midgame::Min(node, depth, alpha); }
int SearchMaxMid(SearchNode* node, int depth, int beta) { return Midgame::Max(node, depth, beta); }
