// How much work one computer move may do: a count of the positions its search
// visits (expansions of the node tree and nodes of the endgame solver), so
// that every build on every machine chooses the same move.
#pragma once

#include <cstdint>

// Positions one search may visit: about 1.8 s at the slowest.
constexpr std::uint64_t SEARCH_BUDGET = 60000000;
constexpr std::uint64_t UNLIMITED_BUDGET = UINT64_MAX;

// What every search is given (PrepareSearch): SEARCH_BUDGET, lowered only by
// tests that need a search to run out quickly.
extern std::uint64_t SearchBudget;

// Positions visited since start; a tool may read differences of it.
extern std::uint64_t SearchPositionCount;
// The search stops at the first checked position beyond this count.
extern std::uint64_t SearchPositionLimit;
// Set when the current search ran out; it then unwinds without changing its
// answer. Cleared by StartSearchBudget.
extern bool SearchBudgetSpent;

// Gives the search that starts now this many further positions.
void StartSearchBudget(std::uint64_t positions);

// Counts one position; true once the budget is spent.
inline bool SpendPosition()
{
    if (++SearchPositionCount <= SearchPositionLimit) return false;
    SearchBudgetSpent = true;
    return true;
}
