// The search budget.
//
// The endgame node search takes minutes on rare positions (a few in ten
// thousand games with many mines), and the window stands still all that
// time. A limit on the positions visited stops such a search after about two
// seconds on a current desktop; a search that finishes inside it is not
// changed at all. Counting rather than timing keeps the chosen move the same
// on every machine, in every build and in the engine tool.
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
