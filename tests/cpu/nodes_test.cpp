// The node pool and the child lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

#include "search_fixture.h"
#include "platform/headless/platform_headless.h"

namespace {

// A node with children whose values are given in list order.
SearchNode* WithChildren(const std::vector<int>& values, std::vector<SearchNode*>* children = nullptr)
{
    SearchNode* parent = NewRoot(0);
    SearchNode** tail = &parent->firstChild;
    for (int v : values) {
        SearchNode* c = NewRoot(v);
        *tail = c;
        tail = &c->nextSibling;
        if (children) children->push_back(c);
    }
    return parent;
}

std::vector<SearchNode*> Children(const SearchNode* node)
{
    std::vector<SearchNode*> out;
    for (SearchNode* c = node->firstChild; c; c = c->nextSibling) out.push_back(c);
    return out;
}

int Reachable(const SearchNode* node)
{
    int n = 1;
    for (const SearchNode* c = node->firstChild; c; c = c->nextSibling) n += Reachable(c);
    return n;
}

TEST(NodePool, GivesExactlyItsSizeAndTakesBackWhatIsFreed)
{
    ResetNodePool();
    EXPECT_EQ(NodePoolFreeCount, NODE_POOL_SIZE);
    std::set<SearchNode*> seen;
    for (int i = 0; i < NODE_POOL_SIZE; ++i) seen.insert(AllocNode());
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(NODE_POOL_SIZE));
    EXPECT_EQ(NodePoolFreeCount, 0);
    EXPECT_EQ(NodePoolLowestFreeCount, 0);

    ResetNodePool();
    FreeNodeChain(nullptr);
    EXPECT_EQ(NodePoolFreeCount, NODE_POOL_SIZE);
    // A parent with two children, one of which has a child: freeing the
    // parent's chain returns all four.
    SearchNode* parent = WithChildren({1, 2});
    SearchNode* grandchild = NewRoot(3);
    parent->firstChild->firstChild = grandchild;
    EXPECT_EQ(NodePoolFreeCount, NODE_POOL_SIZE - 4);
    FreeNodeChain(parent);
    EXPECT_EQ(NodePoolFreeCount, NODE_POOL_SIZE);
}

TEST(NodePoolDeathTest, OneNodeTooManyShowsCellOverFlowAndExitsWithStatusOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            HeadlessSetMessageBoxHandler([](const HeadlessMessageBoxRecord& box) {
                const bool asMeant = box.caption == "エラー" && box.style == MB_OK && !box.owned;
                std::fprintf(stderr, "box [%s] %s\n", box.text.c_str(), asMeant ? "as meant" : "wrong");
                return IDOK;
            });
            ResetNodePool();
            for (int i = 0; i < NODE_POOL_SIZE; ++i) AllocNode();
            AllocNode();
            std::fprintf(stderr, "still running\n");
        },
        testing::ExitedWithCode(1), "box \\[cell over flow\\] as meant");
}

TEST(ChildLists, ComeInMoveOrderWithKnownMinesAndSkipFilledSquares)
{
    SetBoard(Rows{"--------", "--------", "--------", "---OX---", "---XO---", "--------", "--------", "--------"});
    CpuMineKnowledge[SquareIndex(3, 4)] = 1; // 39, a known mine black could play
    PrepareTestSearch();
    Board[SquareIndex(5, 6)] = SQ_WHITE;     // 59 filled after the list was built

    SearchNode* root = NewRoot(0);
    ListBlackChildren(root);
    std::vector<int> moves;
    for (SearchNode* c : Children(root)) {
        moves.push_back(c->move);
        EXPECT_EQ(c->firstChild, nullptr);
    }
    // The start position's 59 is gone, and the white stone there gives black
    // 68 and 69 (late in move order); 39 is listed although it is a mine.
    EXPECT_EQ(moves, (std::vector<int>{31, 39, 51, 68, 69}));
    EXPECT_EQ(NodePoolFreeCount, NODE_POOL_SIZE - 1 - static_cast<int>(moves.size()));
}

TEST(ChildLists, NoLegalMoveGivesTheSinglePassNode)
{
    SetBoard(Rows{"XXXXXXXX", "X-------", "--------", "--------", "--------", "--------", "--------", "--------"});
    PrepareTestSearch();
    SearchNode* root = NewRoot(0);
    ListWhiteChildren(root);
    ASSERT_NE(root->firstChild, nullptr);
    EXPECT_EQ(root->firstChild->move, 0);
    EXPECT_EQ(root->firstChild->nextSibling, nullptr);
    EXPECT_EQ(root->firstChild->firstChild, nullptr);
}

TEST(ChildLists, SortPutsEqualValuesInReverseOrder)
{
    ResetNodePool();
    std::vector<SearchNode*> c;
    SearchNode* parent = WithChildren({5, 7, 5}, &c);
    SortChildren(parent);
    EXPECT_EQ(Children(parent), (std::vector<SearchNode*>{c[1], c[2], c[0]}));

    // Values compare as signed 16-bit: -1 sorts below 1.
    std::vector<SearchNode*> d;
    parent = WithChildren({-1, 1, -32768, 32767}, &d);
    SortChildren(parent);
    EXPECT_EQ(Children(parent), (std::vector<SearchNode*>{d[3], d[1], d[0], d[2]}));
}

TEST(ChildLists, ReinsertPutsTheFirstChildInFrontOfItsEquals)
{
    ResetNodePool();
    std::vector<SearchNode*> c;
    SearchNode* parent = WithChildren({3, 5, 3, 1}, &c);
    ReinsertFirstChild(parent);
    EXPECT_EQ(Children(parent), (std::vector<SearchNode*>{c[1], c[0], c[2], c[3]}));

    std::vector<SearchNode*> d;
    parent = WithChildren({4, 4, 1}, &d); // second not greater: stays first
    ReinsertFirstChild(parent);
    EXPECT_EQ(Children(parent), (std::vector<SearchNode*>{d[0], d[1], d[2]}));

    std::vector<SearchNode*> e;
    parent = WithChildren({0, 9, 8}, &e); // smaller than all: goes last
    ReinsertFirstChild(parent);
    EXPECT_EQ(Children(parent), (std::vector<SearchNode*>{e[1], e[2], e[0]}));

    std::vector<SearchNode*> f;
    parent = WithChildren({2}, &f); // alone
    ReinsertFirstChild(parent);
    EXPECT_EQ(Children(parent), (std::vector<SearchNode*>{f[0]}));
}

TEST(ChildLists, CutKeepsTheChildrenAboveTheBoundAndFreesTheRest)
{
    ResetNodePool();
    std::vector<SearchNode*> c;
    SearchNode* parent = WithChildren({7, 5, 5, 3}, &c);
    // Subtrees under the cut children: two nodes under the second 5.
    c[2]->firstChild = WithChildren({1});
    const int start = NodePoolFreeCount;
    ASSERT_EQ(start + Reachable(parent), NODE_POOL_SIZE);

    CutChildren(parent, 2); // below every value: nothing changes
    EXPECT_EQ(Children(parent), c);
    EXPECT_EQ(NodePoolFreeCount, start);

    CutChildren(parent, 5); // at a value: cut before the first 5
    EXPECT_EQ(Children(parent), (std::vector<SearchNode*>{c[0]}));
    EXPECT_EQ(NodePoolFreeCount, start + 5);
    EXPECT_EQ(NodePoolFreeCount + Reachable(parent), NODE_POOL_SIZE);

    CutChildren(parent, 7); // at the first value: the list empties
    EXPECT_EQ(parent->firstChild, nullptr);
    EXPECT_EQ(NodePoolFreeCount + Reachable(parent), NODE_POOL_SIZE);
}

} // namespace
