// The search budget.
//
// The endgame node search takes minutes, even half an hour, on some
// positions (mostly against a random player and with many mines), and the
// window stands still all that time. A limit on the positions visited stops
// such a search; one that finishes inside it is not changed at all. Counting
// rather than timing keeps the chosen move the same on every machine, in
// every build and in the engine tool.
//
// A position costs 20 to 30 ns in these searches on the development machine
// (the most on boards full of known mines, where every move explodes), so 60
// million positions end the slowest move after about 1.8 s.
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
