// The line protocol: one command a line, one answer line each. Every word is
// checked before anything is touched, and every number is bounded, so no line
// can crash the tool, make it read outside a board or keep it busy for long.
#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/mines.h"
#include "core/random.h"
#include "cpu/budget.h"
#include "cpu/driver.h"
#include "cpu/endgame.h"
#include "cpu/evaluate.h"
#include "cpu/midgame.h"
#include "cpu/moves.h"
#include "cpu/nodes.h"
#include "tools/engine/engine.h"

namespace {

constexpr int BOARD_STRING_LENGTH = 64;
constexpr int MAX_SEARCH_DEPTH = 10;
constexpr int MAX_PERFT_DEPTH = 60;
constexpr int MAX_SOLVE_EMPTIES = 18;
// Perft spends the search budget as the searches do, in positions of about
// the same cost: one for every node (its move made and taken back), and for
// a node that looks for moves PERFT_SCAN_COST for its walk over the board and
// one for every two empty squares it tries. So no perft line runs much longer
// than a search may: 1.2 to 1.6 s at the most on the development machine.
constexpr std::uint64_t PERFT_SCAN_COST = 4;
constexpr int MAX_MINES = 60;

struct Failure {
    std::string reason;
};

// No command has more than five words; one more is enough to refuse a line
// with too many, so a line of countless words costs no more than its length.
constexpr std::size_t MAX_WORDS = 6;

std::vector<std::string> SplitWords(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (words.size() < MAX_WORDS && in >> word) words.push_back(word);
    return words;
}

void ExpectWords(const std::vector<std::string>& words, std::size_t count, const char* usage)
{
    if (words.size() != count) throw Failure{std::string("usage: ") + usage};
}

// A decimal integer within lo..hi; anything else, or a number too long to
// hold, is a failure naming the word.
long long ParseNumber(const std::string& word, long long lo, long long hi, const char* name)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < word.size() && (word[i] == '-' || word[i] == '+')) negative = word[i++] == '-';
    if (i == word.size()) throw Failure{std::string(name) + " is not a number"};
    long long value = 0;
    for (; i < word.size(); ++i) {
        if (word[i] < '0' || word[i] > '9') throw Failure{std::string(name) + " is not a number"};
        if (value > 1000000000000LL) throw Failure{std::string(name) + " is out of range"};
        value = value * 10 + (word[i] - '0');
    }
    if (negative) value = -value;
    if (value < lo || value > hi) {
        throw Failure{std::string(name) + " must be " + std::to_string(lo) + ".." + std::to_string(hi)};
    }
    return value;
}

void ClearMineBoards()
{
    std::memset(MineLayout, 0, sizeof MineLayout);
    std::memset(CpuMineKnowledge, 0, sizeof CpuMineKnowledge);
    std::memset(PlayerMarks, 0, sizeof PlayerMarks);
    std::memset(NeighbourMineCounts, 0, sizeof NeighbourMineCounts);
}

int SquareOfCharacter(int i) { return SquareIndex(i % 8 + 1, i / 8 + 1); }

// 'X', 'O', and for empty squares '-', '*' (known mine), '+' (known safe);
// with mines, '-' is an empty square without a mine and 'M' one with a mine.
void SetBoard(const std::string& text, bool withMines)
{
    if (text.size() != BOARD_STRING_LENGTH) throw Failure{"board must be 64 characters"};
    const char* allowed = withMines ? "XO-M" : "XO-*+";
    for (char c : text) {
        if (std::strchr(allowed, c) == nullptr || c == 0) {
            throw Failure{std::string("board may hold only ") + allowed};
        }
    }
    ResetBoard();
    ClearMineBoards();
    for (int i = 0; i < BOARD_STRING_LENGTH; ++i) {
        const int s = SquareOfCharacter(i);
        switch (text[static_cast<std::size_t>(i)]) {
        case 'X': Board[s] = SQ_BLACK; break;
        case 'O': Board[s] = SQ_WHITE; break;
        case '*': Board[s] = SQ_EMPTY; CpuMineKnowledge[s] = 1; break;
        case '+': Board[s] = SQ_EMPTY; CpuMineKnowledge[s] = 2; break;
        case 'M': Board[s] = SQ_EMPTY; MineLayout[s] = 1; break;
        default: Board[s] = SQ_EMPTY; break;
        }
    }
}

// Stones as 'X' and 'O'; empty squares through the given function.
template <typename EmptyCharacter>
std::string BoardString(EmptyCharacter empty)
{
    std::string out;
    for (int i = 0; i < BOARD_STRING_LENGTH; ++i) {
        const int s = SquareOfCharacter(i);
        out += Board[s] == SQ_BLACK ? 'X' : Board[s] == SQ_WHITE ? 'O' : empty(s);
    }
    return out;
}

// The searches never look at the four centre squares (they are not in the
// move order), and a game never empties them.
void RequireCentreStones()
{
    for (int s : {40, 41, 49, 50}) {
        if (Board[s] == SQ_EMPTY) throw Failure{"the four centre squares must hold stones"};
    }
}

void RequireBlackMove()
{
    for (int s = FIRST_SQUARE; s <= LAST_SQUARE; ++s) {
        if (Board[s] == SQ_EMPTY && BlackCanPlay(s)) return;
    }
    throw Failure{"black has no legal move"};
}

// The search set-up of the driver, with a fresh root.
SearchNode* PrepareRoot(int* empties)
{
    ResetUndoStack();
    *empties = PrepareSearch();
    SearchNode* root = AllocNode();
    root->firstChild = nullptr;
    root->nextSibling = nullptr;
    return root;
}

// A search that ran out of budget played what it had, and has no score: its
// value is a bound it started from or a part of a search (the solver's -64
// is no margin), so the word "budget" stands in the score's place.
std::string MoveAndValue(int move, int value)
{
    if (SearchBudgetSpent) return std::to_string(move) + " budget";
    return std::to_string(move) + " " + std::to_string(value);
}

std::string MoveAndValue(const SearchNode* root) { return MoveAndValue(root->move, root->value); }

void SpendPerftPositions(std::uint64_t positions)
{
    if (SpendPositions(positions)) throw Failure{"perft stopped after " + std::to_string(SearchBudget) + " positions"};
}

bool SideCanMove(int side)
{
    std::uint64_t tried = 0;
    bool can = false;
    for (int s = FIRST_SQUARE; s <= LAST_SQUARE && !can; ++s) {
        if (Board[s] != SQ_EMPTY) continue;
        ++tried;
        can = side == SQ_BLACK ? BlackCanPlay(s) : WhiteCanPlay(s);
    }
    SpendPerftPositions(PERFT_SCAN_COST + tried / 2);
    return can;
}

// Leaves of the game tree: a pass costs a ply when only the other side can
// move; a finished game is one leaf whatever depth remains.
long long Perft(int depth, int side)
{
    SpendPerftPositions(1);
    if (depth == 0) return 1;
    // A line of sixty moves could in principle flip more stones than the undo
    // stack has room for; a move records at most 48 flips and two words.
    if (UndoStackTop + 50 > UndoStack + UNDO_STACK_SIZE) throw Failure{"perft line too long for the undo stack"};
    long long leaves = 0;
    bool moved = false;
    std::uint64_t tried = 0;
    for (int s = FIRST_SQUARE; s <= LAST_SQUARE; ++s) {
        if (Board[s] != SQ_EMPTY) continue;
        ++tried;
        if (side == SQ_BLACK ? PlayBlack(s) == 0 : PlayWhite(s) == 0) continue;
        moved = true;
        long long below = 0;
        try {
            below = Perft(depth - 1, Opponent(side));
        } catch (...) {
            side == SQ_BLACK ? TakeBackBlack() : TakeBackWhite();
            throw;
        }
        side == SQ_BLACK ? TakeBackBlack() : TakeBackWhite();
        leaves += below;
    }
    SpendPerftPositions(PERFT_SCAN_COST + tried / 2);
    if (moved) return leaves;
    if (SideCanMove(Opponent(side))) return Perft(depth - 1, Opponent(side));
    return 1;
}

std::string Answer(const std::vector<std::string>& words)
{
    if (words.empty()) throw Failure{"empty line"};
    const std::string& command = words[0];

    if (command == "seed") {
        ExpectWords(words, 2, "seed T");
        SeedRandomFromTick(static_cast<std::uint32_t>(ParseNumber(words[1], 0, 4294967295LL, "tick")));
        return "ok";
    }
    if (command == "eval") {
        ExpectWords(words, 2, "eval B");
        SetBoard(words[1], false);
        const int afterWhite = EvaluateAfterWhite();
        const int afterBlack = EvaluateAfterBlack();
        return std::to_string(afterWhite) + " " + std::to_string(afterBlack);
    }
    if (command == "choose") {
        ExpectWords(words, 4, "choose L N B");
        const int level = static_cast<int>(ParseNumber(words[1], 0, LEVEL_COUNT - 1, "level"));
        const int move = static_cast<int>(ParseNumber(words[2], 0, 999, "move number"));
        SetBoard(words[3], false);
        RequireCentreStones();
        RequireBlackMove();
        CpuLevel = level;
        MoveNumber = move;
        const int* row = StrengthLevelTable[level];
        const bool random = move <= row[RANDOM_UNTIL_MOVE] || move >= row[RANDOM_FROM_MOVE];
        ResetUndoStack();
        ChooseCpuMove();
        if (random) return std::to_string(CpuChosenSquare) + " random";
        return MoveAndValue(CpuChosenSquare, NodePool[0].value);
    }
    if (command == "search") {
        ExpectWords(words, 3, "search D B");
        const int depth = static_cast<int>(ParseNumber(words[1], 1, MAX_SEARCH_DEPTH, "depth"));
        SetBoard(words[2], false);
        RequireCentreStones();
        RequireBlackMove();
        int empties = 0;
        SearchNode* root = PrepareRoot(&empties);
        root->value = -MID_WINDOW;
        SearchRootMid(root, depth, MID_WINDOW);
        return MoveAndValue(root);
    }
    if (command == "solve" || command == "wld") {
        ExpectWords(words, 2, command == "solve" ? "solve B" : "wld B");
        SetBoard(words[1], false);
        RequireCentreStones();
        int empties = 0;
        for (int s = FIRST_SQUARE; s <= LAST_SQUARE; ++s) empties += Board[s] == SQ_EMPTY;
        if (empties > MAX_SOLVE_EMPTIES) {
            throw Failure{"at most " + std::to_string(MAX_SOLVE_EMPTIES) + " empty squares"};
        }
        RequireBlackMove();
        SearchNode* root = PrepareRoot(&empties);
        const int window = command == "solve" ? EXACT_WINDOW : WLD_WINDOW;
        root->value = static_cast<std::int16_t>(-window);
        SearchRootEnd(root, empties, window);
        return MoveAndValue(root);
    }
    if (command == "perft") {
        ExpectWords(words, 3, "perft D B");
        const int depth = static_cast<int>(ParseNumber(words[1], 0, MAX_PERFT_DEPTH, "depth"));
        SetBoard(words[2], false);
        ResetUndoStack();
        DiscDifference = 0;
        for (int s = FIRST_SQUARE; s <= LAST_SQUARE; ++s) {
            if (Board[s] == SQ_BLACK) ++DiscDifference;
            else if (Board[s] == SQ_WHITE) --DiscDifference;
        }
        StartSearchBudget(SearchBudget);
        return std::to_string(Perft(depth, SQ_BLACK));
    }
    if (command == "deduce") {
        ExpectWords(words, 2, "deduce B");
        SetBoard(words[1], true);
        // What a full redraw leaves: the mines around every stone.
        for (int s = FIRST_SQUARE; s <= LAST_SQUARE; ++s) {
            if (Board[s] != SQ_BLACK && Board[s] != SQ_WHITE) continue;
            int count = 0;
            for (int d : DirectionOffsets) count += MineLayout[s + d] != 0;
            NeighbourMineCounts[s] = static_cast<std::int8_t>(count);
        }
        DeduceMines();
        return BoardString([](int s) { return CpuMineKnowledge[s] == 1 ? '*' : CpuMineKnowledge[s] == 2 ? '+' : '-'; });
    }
    if (command == "laymines") {
        ExpectWords(words, 3, "laymines T N");
        const auto tick = static_cast<std::uint32_t>(ParseNumber(words[1], 0, 4294967295LL, "tick"));
        // Any count LayMines can be given; it holds the count within 0..60.
        const int count = static_cast<int>(ParseNumber(words[2], std::numeric_limits<std::int32_t>::min(),
                                                          std::numeric_limits<std::int32_t>::max(), "mine count"));
        SeedRandomFromTick(tick);
        ResetBoard();
        LayMines(count);
        return BoardString([](int s) { return MineLayout[s] ? 'M' : '-'; });
    }
    if (command == "game") {
        ExpectWords(words, 5, "game T LB LW M");
        const auto tick = static_cast<std::uint32_t>(ParseNumber(words[1], 0, 4294967295LL, "tick"));
        const int black = static_cast<int>(ParseNumber(words[2], 0, LEVEL_COUNT - 1, "black level"));
        const int white = static_cast<int>(ParseNumber(words[3], 0, LEVEL_COUNT - 1, "white level"));
        // The settings dialog holds the count within 0..60.
        const long long mines = ParseNumber(words[4], -1000000000000LL, 1000000000000LL, "mine count");
        const int held = mines < 0 ? 0 : mines > MAX_MINES ? MAX_MINES : static_cast<int>(mines);
        const GameRecord game = RunGame(tick, black, white, held);
        if (!game.finished) throw Failure{"the game did not end"};
        return FormatGame(game);
    }
    std::string shown = command.substr(0, 32);
    for (char& c : shown) {
        if (c < 0x21 || c > 0x7E) c = '?';
    }
    throw Failure{"unknown command " + shown};
}

} // namespace

std::string AnswerCommand(const std::string& line)
{
    try {
        return Answer(SplitWords(line));
    } catch (const Failure& failure) {
        return "error " + failure.reason;
    }
}
