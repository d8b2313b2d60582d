// The search budget.
//
// The endgame node search takes minutes, even half an hour, on some
// positions (mostly against a random player and with many mines), and the
// window stands still all that time. A limit on the positions visited stops
// such a search; one that finishes inside it is not changed at all. Counting
// rather than timing keeps the chosen move the same on every machine, in
// every build and in the engine tool.
//
// A position costs 20 to 30 ns in the endgame searches on the development
// machine (the most on boards full of known mines, where every move
// explodes). In the midgame searches nearly all the time goes to the static
// evaluation, 330 to 510 ns with its move made and taken back, which is why
// an evaluation counts EVALUATION_COST (16) positions: 21 to 32 ns each
// again. So 60 million positions end the slowest move of either after about
// 1.8 s. The game's own midgame searches stay far below that: at most 2.1
// million positions in 12,000 games of levels 3 and 4.
#include "cpu/budget.h"

std::uint64_t SearchBudget = SEARCH_BUDGET;
std::uint64_t SearchPositionCount = 0;
std::uint64_t SearchPositionLimit = UNLIMITED_BUDGET;
bool SearchBudgetSpent = false;

void StartSearchBudget(std::uint64_t positions)
{
    const std::uint64_t room = UNLIMITED_BUDGET - SearchPositionCount;
    SearchPositionLimit = positions >= room ? UNLIMITED_BUDGET : SearchPositionCount + positions;
    SearchBudgetSpent = false;
}
