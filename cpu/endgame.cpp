// The endgame searches: exact margin and win/loss/draw.
//
// Near the end the game is played out to the last square. The node search is
// the midgame's tree search (see midgame.cpp) with the final disc difference
// as the score, a narrow window (-64..64 for the margin, -1..1 for win, draw
// or loss) and depth counted in empty squares, so a pass keeps the depth.
// With 8 or fewer empty squares a black node hands over to SolveBlack and
// SolveWhite: plain alpha-beta without nodes, walking EmptySquareList in move
// order, with the last square scored by counting flips instead of playing it.
#include "cpu/endgame.h"

#include <cstdint>

#include "core/board.h"
#include "core/mines.h"
#include "cpu/evaluate.h"
#include "cpu/moves.h"

std::uint64_t SolveNodeCount = 0;

namespace {

constexpr int END_WHITE_PRESORT_DEPTH = 10;
constexpr int END_BLACK_PRESORT_DEPTH = 12;
constexpr int MINE_KNOWN = 1;

inline std::int16_t Truncate16(int score) { return static_cast<std::int16_t>(score); }
inline std::int16_t Negate16(int score)
{
    return static_cast<std::int16_t>(0u - static_cast<unsigned>(score));
}

inline int LastEmptySquare()
{
    const std::int8_t* e = EmptySquareList;
    while (Board[*e] != SQ_EMPTY) ++e;
    return *e;
}

} // namespace

void SearchRootEnd(SearchNode* root, int depth, int window)
{
    ListBlackChildren(root);
    if (root->firstChild->move == 0) {
        // Only a pass: there is no move to choose.
        root->move = 0;
        FreeNodeChain(root->firstChild);
        root->firstChild = nullptr;
        return;
    }
    for (SearchNode* c = root->firstChild; c != nullptr; c = c->nextSibling) {
        PlayBlack(c->move);
        c->value = Truncate16(EvaluateAfterBlack());
        TakeBackBlack();
    }
    SortChildren(root);
    root->move = root->firstChild->move;
    for (SearchNode* c = root->firstChild; c != nullptr; c = c->nextSibling) c->value = Truncate16(window);

    while (root->firstChild != nullptr) {
        SearchNode* c = root->firstChild;
        PlayBlack(c->move);
        const int v = SearchMinEnd(c, depth - 1, root->value);
        TakeBackBlack();
        if (v > root->value) {
            root->value = Truncate16(v);
            root->move = c->move;
        }
        ReinsertFirstChild(root);
        CutChildren(root, root->value);
    }
}

int SearchMinEnd(SearchNode* node, int depth, int alpha)
{
    if (depth <= 0) {
        const int s = DiscDifference;
        node->value = Truncate16(s);
        return s;
    }
    if (node->firstChild == nullptr) {
        ListWhiteChildren(node);
        SearchNode* first = node->firstChild;
        if (first->move == 0 && node->move == 0) {
            const int s = DiscDifference;
            node->value = Truncate16(s);
            return s;
        }
        if (depth >= END_WHITE_PRESORT_DEPTH && first->nextSibling != nullptr) {
            for (SearchNode* c = first; c != nullptr; c = c->nextSibling) {
                PlayWhite(c->move);
                c->value = Negate16(EvaluateAfterWhite());
                TakeBackWhite();
            }
            SortChildren(node);
        }
        node->firstChild->value = Truncate16(alpha);
    } else if (node->firstChild->value < alpha) {
        node->firstChild->value = Truncate16(alpha);
    }

    bool improved = false;
    for (;;) {
        SearchNode* c = node->firstChild;
        int v;
        if (c->move != 0) {
            PlayWhite(c->move);
            v = SearchMaxEnd(c, depth - 1, node->value);
            TakeBackWhite();
        } else {
            // A pass fills no square.
            v = SearchMaxEnd(c, depth, node->value);
        }
        if (v < node->value) {
            node->value = Truncate16(v);
            improved = true;
        }
        if (c->value >= node->value) {
            node->firstChild = c->nextSibling;
            c->nextSibling = nullptr;
            FreeNodeChain(c);
            if (node->firstChild == nullptr) return node->value;
            node->firstChild->value = Truncate16(alpha);
        }
        if (improved) return alpha;
    }
}

int SearchMaxEnd(SearchNode* node, int depth, int beta)
{
    if (depth <= 0) {
        const int s = DiscDifference;
        node->value = Truncate16(s);
        return s;
    }
    if (depth <= SOLVE_AT_DEPTH) {
        const int s = SolveBlack(depth, node->value, beta, node->move);
        node->value = Truncate16(s);
        return s;
    }
    if (node->firstChild == nullptr) {
        ListBlackChildren(node);
        SearchNode* first = node->firstChild;
        if (first->move == 0 && node->move == 0) {
            const int s = DiscDifference;
            node->value = Truncate16(s);
            return s;
        }
        if (depth >= END_BLACK_PRESORT_DEPTH && first->nextSibling != nullptr) {
            for (SearchNode* c = first; c != nullptr; c = c->nextSibling) {
                PlayBlack(c->move);
                c->value = Truncate16(EvaluateAfterBlack());
                TakeBackBlack();
            }
            SortChildren(node);
        }
        for (SearchNode* c = node->firstChild; c != nullptr; c = c->nextSibling) c->value = Truncate16(beta);
    } else {
        CutChildren(node, node->value);
    }

    const int keepTree = (4 * depth - 28) * 75;
    while (node->firstChild != nullptr) {
        SearchNode* c = node->firstChild;
        if (NodePoolFreeCount > keepTree && c->value < beta) return c->value;
        int v;
        if (c->move != 0) {
            PlayBlack(c->move);
            v = SearchMinEnd(c, depth - 1, node->value);
            TakeBackBlack();
        } else {
            v = SearchMinEnd(c, depth, node->value);
        }
        if (v > node->value) node->value = Truncate16(v);
        ReinsertFirstChild(node);
        CutChildren(node, node->value);
    }
    return node->value;
}

int SolveBlack(int depth, int alpha, int beta, int moved)
{
    ++SolveNodeCount;
    if (depth < 1) return DiscDifference;
    if (depth == 1) {
        const int s = LastEmptySquare();
        const int n = CountBlackFlips(s);
        if (n > 0) {
            // A known mine turns the square white with white's flips.
            if (CpuMineKnowledge[s] == MINE_KNOWN) return DiscDifference - 2 * CountWhiteFlips(s) - 1;
            return DiscDifference + 2 * n + 1;
        }
        const int m = CountWhiteFlips(s);
        if (m == 0) return DiscDifference;
        if (CpuMineKnowledge[s] == MINE_KNOWN) return DiscDifference + 2 * CountBlackFlips(s) + 1;
        return DiscDifference - 2 * m - 1;
    }
    int best = alpha;
    bool found = false;
    for (const std::int8_t* e = EmptySquareList; *e != 0; ++e) {
        const int s = *e;
        if (Board[s] != SQ_EMPTY || PlayBlack(s) == 0) continue;
        const int v = SolveWhite(depth - 1, best, beta, 1);
        TakeBackBlack();
        found = true;
        if (v > best) {
            best = v;
            if (best >= beta) return best;
        }
    }
    if (found) return best;
    if (moved != 0) return SolveWhite(depth, best, beta, 0);
    return DiscDifference;
}

int SolveWhite(int depth, int alpha, int beta, int moved)
{
    ++SolveNodeCount;
    if (depth < 1) return DiscDifference;
    if (depth == 1) {
        const int s = LastEmptySquare();
        const int m = CountWhiteFlips(s);
        if (m > 0) {
            if (CpuMineKnowledge[s] == MINE_KNOWN) return DiscDifference + 2 * CountBlackFlips(s) + 1;
            return DiscDifference - 2 * m - 1;
        }
        const int n = CountBlackFlips(s);
        if (n == 0) return DiscDifference;
        if (CpuMineKnowledge[s] == MINE_KNOWN) return DiscDifference - 2 * CountWhiteFlips(s) - 1;
        return DiscDifference + 2 * n + 1;
    }
    int best = beta;
    bool found = false;
    for (const std::int8_t* e = EmptySquareList; *e != 0; ++e) {
        const int s = *e;
        if (Board[s] != SQ_EMPTY || PlayWhite(s) == 0) continue;
        const int v = SolveBlack(depth - 1, alpha, best, 1);
        TakeBackWhite();
        found = true;
        if (v < best) {
            best = v;
            if (best <= alpha) return best;
        }
    }
    if (found) return best;
    if (moved != 0) return SolveBlack(depth, alpha, best, 0);
    return DiscDifference;
}
