// Search nodes from a fixed pool, and the child lists the searches keep.
//
// The searches hold the part of the game tree they work on as nodes linked
// by firstChild and nextSibling. Nodes come from one pool reserved for the
// whole run, with a free list through nextSibling, so a search never touches
// the heap. Child lists are kept in descending order of value by insertion;
// the exact placement among equal values decides which of two equally good
// moves the computer plays, so each operation keeps its own tie rule.
#include "cpu/nodes.h"

#include <cstdlib>

#include "core/board.h"
#include "cpu/flips.h"
#include "platform/platform.h"
#include "resources/resources.h"

SearchNode NodePool[NODE_POOL_SIZE];
int NodePoolFreeCount = 0;
int NodePoolLowestFreeCount = NODE_POOL_SIZE;
std::int8_t EmptySquareList[61];
void (*NodePoolExhaustedHook)() = nullptr;

namespace {

// The free list is the nodes given back, most recent first, followed by the
// nodes never handed out since the reset, in array order. The second part is
// kept implicitly as the index of its first node, so a reset costs nothing
// and the nodes still come out exactly as from a list linked in array order.
SearchNode* FreeListHead = nullptr;
int FirstUntouchedNode = NODE_POOL_SIZE;

template <int (*CanPlay)(int)>
void ListChildren(SearchNode* node)
{
    SearchNode* head = nullptr;
    SearchNode** tail = &head;
    for (const std::int8_t* e = EmptySquareList; *e != 0; ++e) {
        const int square = *e;
        if (Board[square] != SQ_EMPTY || !CanPlay(square)) continue;
        SearchNode* child = AllocNode();
        child->firstChild = nullptr;
        child->move = static_cast<std::int16_t>(square);
        *tail = child;
        tail = &child->nextSibling;
    }
    *tail = nullptr;
    if (head != nullptr) {
        node->firstChild = head;
        return;
    }
    // No legal move: the single pass child.
    SearchNode* pass = AllocNode();
    pass->firstChild = nullptr;
    pass->nextSibling = nullptr;
    pass->move = 0;
    node->firstChild = pass;
}

} // namespace

void ResetNodePool()
{
    FreeListHead = nullptr;
    FirstUntouchedNode = 0;
    NodePoolFreeCount = NODE_POOL_SIZE;
}

SearchNode* AllocNode()
{
    // The second test only matters if the count was written from outside.
    if (NodePoolFreeCount <= 0 || (FreeListHead == nullptr && FirstUntouchedNode >= NODE_POOL_SIZE)) {
        PlatformMessageBox(nullptr, GameText(TEXT_NODES_EXHAUSTED), GameText(TEXT_NODES_ERROR), MB_OK);
        if (NodePoolExhaustedHook) NodePoolExhaustedHook();
        std::exit(1);
    }
    --NodePoolFreeCount;
    if (NodePoolFreeCount < NodePoolLowestFreeCount) NodePoolLowestFreeCount = NodePoolFreeCount;
    SearchNode* node = FreeListHead;
    if (node != nullptr) {
        FreeListHead = node->nextSibling;
        return node;
    }
    return &NodePool[FirstUntouchedNode++];
}

void FreeNodeChain(SearchNode* node)
{
    // Siblings iteratively, children recursively: the recursion depth stays
    // at the depth of the tree, not the length of its lists.
    while (node != nullptr) {
        FreeNodeChain(node->firstChild);
        SearchNode* next = node->nextSibling;
        node->nextSibling = FreeListHead;
        FreeListHead = node;
        ++NodePoolFreeCount;
        node = next;
    }
}

void ListBlackChildren(SearchNode* node) { ListChildren<flips::BlackCanPlay>(node); }
void ListWhiteChildren(SearchNode* node) { ListChildren<flips::WhiteCanPlay>(node); }

void SortChildren(SearchNode* node)
{
    SearchNode* sorted = nullptr;
    SearchNode* child = node->firstChild;
    while (child != nullptr) {
        SearchNode* next = child->nextSibling;
        // In front of the first node that is not greater: equal values end up
        // in reverse order.
        SearchNode** link = &sorted;
        while (*link != nullptr && (*link)->value > child->value) link = &(*link)->nextSibling;
        child->nextSibling = *link;
        *link = child;
        child = next;
    }
    node->firstChild = sorted;
}

void ReinsertFirstChild(SearchNode* node)
{
    SearchNode* first = node->firstChild;
    SearchNode* rest = first->nextSibling;
    if (rest == nullptr || rest->value <= first->value) return;
    // Past every greater child; among equals the moved child goes first.
    SearchNode* before = rest;
    while (before->nextSibling != nullptr && before->nextSibling->value > first->value)
        before = before->nextSibling;
    node->firstChild = rest;
    first->nextSibling = before->nextSibling;
    before->nextSibling = first;
}

void CutChildren(SearchNode* node, int bound)
{
    SearchNode** link = &node->firstChild;
    while (*link != nullptr && (*link)->value > bound) link = &(*link)->nextSibling;
    SearchNode* cut = *link;
    *link = nullptr;
    FreeNodeChain(cut);
}
