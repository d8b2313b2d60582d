// The tree search shared by the midgame and the endgame.
//
// An alpha-beta search over a tree kept in memory rather than a plain
// depth-first one. A black node (black to move) keeps its children sorted by
// their upper bounds and always works on the most promising one; a white node
// lowers its own upper bound one step at a time and hands control back to its
// parent as soon as it drops, so that the parent can switch to another child
// whose bound is now higher. Child lists and their bounds stay in the tree
// between these visits, and a subtree is resumed where it was left instead
// of searched again. When the pool runs low, black nodes stop handing control
// back early and finish each subtree at once, which releases its nodes.
//
// Scores travel as 32-bit ints and are stored in the nodes truncated to 16
// bits. Which of two equal moves is chosen follows from the exact order of
// these visits, so the loops below are not to be reordered.
//
// Every expansion of a node and every position evaluated (at a leaf or to
// pre-sort a child list) counts against the search budget. When it runs out,
// each call returns as soon as its move is taken back, with a score that
// nobody reads; the root keeps the answer it had and frees the tree.
//
// The two searches differ only in their Rules: leaf scores, the score of a
// finished game, pre-sort depths, how much tree a black node may keep, the
// depth a pass hands on, and the endgame's hand-over to the solver.
#pragma once

#include <cstdint>

#include "cpu/budget.h"
#include "cpu/evaluate.h"
#include "cpu/flips.h"
#include "cpu/moves.h"
#include "cpu/nodes.h"

inline std::int16_t Truncate16(int score) { return static_cast<std::int16_t>(score); }
inline std::int16_t Negate16(int score)
{
    return static_cast<std::int16_t>(0u - static_cast<unsigned>(score));
}

template <typename Rules>
struct TreeSearch {
    static void Root(SearchNode* root, int depth, int window)
    {
        // The root is always expanded and pre-sorted, so that it has an
        // answer however small the budget.
        SpendPosition();
        ListBlackChildren(root);
        if (root->firstChild->move == 0) {
            // Only a pass: there is no move to choose.
            root->move = 0;
            FreeNodeChain(root->firstChild);
            root->firstChild = nullptr;
            return;
        }
        for (SearchNode* c = root->firstChild; c != nullptr; c = c->nextSibling) {
            flips::PlayBlack(c->move);
            SpendEvaluation();
            c->value = Truncate16(EvaluateAfterBlack());
            flips::TakeBackBlack();
        }
        SortChildren(root);
        root->move = root->firstChild->move;
        for (SearchNode* c = root->firstChild; c != nullptr; c = c->nextSibling)
            c->value = Truncate16(window);

        while (root->firstChild != nullptr) {
            SearchNode* c = root->firstChild;
            flips::PlayBlack(c->move);
            const int v = Min(c, depth - 1, root->value);
            flips::TakeBackBlack();
            if (SearchBudgetSpent) {
                FreeNodeChain(root->firstChild);
                root->firstChild = nullptr;
                return;
            }
            // Only a strictly better score changes the answer.
            if (v > root->value) {
                root->value = Truncate16(v);
                root->move = c->move;
            }
            ReinsertFirstChild(root);
            CutChildren(root, root->value);
        }
    }

    static int Min(SearchNode* node, int depth, int alpha)
    {
        if (depth <= 0) {
            const int s = Rules::WhiteLeaf();
            node->value = Truncate16(s);
            return s;
        }
        if (node->firstChild == nullptr) {
            if (SpendPosition()) return alpha;
            ListWhiteChildren(node);
            SearchNode* first = node->firstChild;
            if (first->move == 0 && node->move == 0) {
                // Both sides pass: the game is over.
                const int s = Rules::GameOver();
                node->value = Truncate16(s);
                return s;
            }
            if (depth >= Rules::WHITE_PRESORT_DEPTH && first->nextSibling != nullptr) {
                // Negated, so that white's best replies come first.
                for (SearchNode* c = first; c != nullptr; c = c->nextSibling) {
                    flips::PlayWhite(c->move);
                    SpendEvaluation();
                    c->value = Negate16(EvaluateAfterWhite());
                    flips::TakeBackWhite();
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
                flips::PlayWhite(c->move);
                v = Max(c, depth - 1, node->value);
                flips::TakeBackWhite();
            } else {
                v = Max(c, Rules::PassDepth(depth), node->value);
            }
            if (SearchBudgetSpent) return alpha;
            if (v < node->value) {
                node->value = Truncate16(v);
                improved = true;
            }
            if (c->value >= node->value) {
                // This reply cannot lower the bound any further.
                node->firstChild = c->nextSibling;
                c->nextSibling = nullptr;
                FreeNodeChain(c);
                if (node->firstChild == nullptr) return node->value;
                node->firstChild->value = Truncate16(alpha);
            }
            // Returning alpha changes nothing in the parent; it re-sorts this
            // node by the lowered bound.
            if (improved) return alpha;
        }
    }

    static int Max(SearchNode* node, int depth, int beta)
    {
        if (depth <= 0) {
            const int s = Rules::BlackLeaf();
            node->value = Truncate16(s);
            return s;
        }
        int handed;
        if (Rules::HandOver(node, depth, beta, &handed)) {
            node->value = Truncate16(handed);
            return handed;
        }
        if (node->firstChild == nullptr) {
            if (SpendPosition()) return beta;
            ListBlackChildren(node);
            SearchNode* first = node->firstChild;
            if (first->move == 0 && node->move == 0) {
                const int s = Rules::GameOver();
                node->value = Truncate16(s);
                return s;
            }
            if (depth >= Rules::BLACK_PRESORT_DEPTH && first->nextSibling != nullptr) {
                for (SearchNode* c = first; c != nullptr; c = c->nextSibling) {
                    flips::PlayBlack(c->move);
                    SpendEvaluation();
                    c->value = Truncate16(EvaluateAfterBlack());
                    flips::TakeBackBlack();
                }
                SortChildren(node);
            }
            for (SearchNode* c = node->firstChild; c != nullptr; c = c->nextSibling)
                c->value = Truncate16(beta);
        } else {
            // Children whose upper bound is no better than what we have are done.
            CutChildren(node, node->value);
        }

        const int keepTree = Rules::KeepTree(depth);
        while (node->firstChild != nullptr) {
            SearchNode* c = node->firstChild;
            // No child can reach beta: hand back the best upper bound and keep
            // the subtree for a later visit, while the pool has room for it.
            if (NodePoolFreeCount > keepTree && c->value < beta) return c->value;
            int v;
            if (c->move != 0) {
                flips::PlayBlack(c->move);
                v = Min(c, depth - 1, node->value);
                flips::TakeBackBlack();
            } else {
                v = Min(c, Rules::PassDepth(depth), node->value);
            }
            if (SearchBudgetSpent) return beta;
            if (v > node->value) node->value = Truncate16(v);
            ReinsertFirstChild(node);
            CutChildren(node, node->value);
        }
        return node->value;
    }
};
