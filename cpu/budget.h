// How much work one computer move may do: a count of the positions its search
// visits (expansions of the node tree, nodes of the endgame solver, and every
// position it evaluates, leaves and pre-sorts alike), so that every build on
// every machine chooses the same move.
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

// What an evaluated position counts: the static evaluation, with the move
// made and taken back around it, takes as long as about this many nodes of
// the endgame solver, so that the budget bounds the time of every search.
constexpr std::uint64_t EVALUATION_COST = 16;

// Counts positions; true once the budget is spent.
inline bool SpendPositions(std::uint64_t positions)
{
    SearchPositionCount += positions;
    if (SearchPositionCount <= SearchPositionLimit) return false;
    SearchBudgetSpent = true;
    return true;
}
inline bool SpendPosition() { return SpendPositions(1); }
// An evaluation is made even when it spends the last of the budget; the
// search stops at its next test of SearchBudgetSpent.
inline void SpendEvaluation() { SpendPositions(EVALUATION_COST); }
