// Search nodes from a fixed pool, and the child lists the searches keep.
#pragma once

#include <cstdint>

struct SearchNode {
    SearchNode* firstChild;
    SearchNode* nextSibling;
    std::int16_t move;  // square played from the parent; 0 = a pass
    std::int16_t value; // value or bound, as the owning search defines it
};

constexpr int NODE_POOL_SIZE = 50000;

extern SearchNode NodePool[NODE_POOL_SIZE];
extern int NodePoolFreeCount;
// Lowest free count seen since start (or since a tool last set it); for measuring.
extern int NodePoolLowestFreeCount;

// Empty squares in move order, ended by 0.
extern std::int8_t EmptySquareList[61];

// Called after the box at an exhausted pool, before the program ends with
// status 1: the game saves its settings there, as at any other end.
extern void (*NodePoolExhaustedHook)();

void ResetNodePool();
SearchNode* AllocNode();
void FreeNodeChain(SearchNode* node);
void ListBlackChildren(SearchNode* node);
void ListWhiteChildren(SearchNode* node);
void SortChildren(SearchNode* node);
void ReinsertFirstChild(SearchNode* node);
void CutChildren(SearchNode* node, int bound);
