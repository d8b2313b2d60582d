// The endgame searches: exact margin and win/loss/draw.
//
// Near the end the game is played out to the last square. The node search is
// the tree search of treesearch.h with the final disc difference
// as the score, a narrow window (-64..64 for the margin, -1..1 for win, draw
// or loss) and depth counted in empty squares, so a pass keeps the depth.
// With 8 or fewer empty squares a black node hands over to SolveBlack and
// SolveWhite: plain alpha-beta without nodes, walking EmptySquareList in move
// order, with the last square scored by counting flips instead of playing it.
#include "cpu/endgame.h"

#include <array>
#include <cstdint>
#include <utility>

#include "core/board.h"
#include "core/mines.h"
#include "cpu/budget.h"
#include "cpu/flips.h"
#include "cpu/moves.h"
#include "cpu/treesearch.h"

namespace {

struct EndgameRules {
    static constexpr int WHITE_PRESORT_DEPTH = 10;
    static constexpr int BLACK_PRESORT_DEPTH = 12;

    static int WhiteLeaf() { return DiscDifference; }
    static int BlackLeaf() { return DiscDifference; }
    static int GameOver() { return DiscDifference; }
    static int KeepTree(int depth) { return (4 * depth - 28) * 75; }
    // Depth counts empty squares, and a pass fills none.
    static int PassDepth(int depth) { return depth; }
    // The last few squares are solved without nodes.
    static bool HandOver(SearchNode* node, int depth, int beta, int* score)
    {
        if (depth > SOLVE_AT_DEPTH) return false;
        *score = SolveBlack(depth, node->value, beta, node->move);
        return true;
    }
};

using Endgame = TreeSearch<EndgameRules>;

constexpr int MINE_KNOWN = 1;

} // namespace

void SearchRootEnd(SearchNode* root, int depth, int window) { Endgame::Root(root, depth, window); }
int SearchMinEnd(SearchNode* node, int depth, int alpha) { return Endgame::Min(node, depth, alpha); }
int SearchMaxEnd(SearchNode* node, int depth, int beta) { return Endgame::Max(node, depth, beta); }

// The solver does what a search over PlayBlack and PlayWhite would do, but on
// a private copy of the position as two 64-bit sets of stones, so that a
// move is a handful of mask operations and a take-back is nothing at all;
// the Board itself is never touched. It walks only the squares still empty,
// in EmptySquareList order: a linked copy of the list, from which a square is
// unlinked while it is filled and relinked in place afterwards, so the order
// of the moves tried is exactly that of the list.
namespace {

using Stones = std::uint64_t;

// Bit 8 x (row - 1) + (column - 1). Steps in DirectionOffsets order; the
// first four walk towards lower bits, the last four towards higher ones.
constexpr int ROW_STEP[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
constexpr int COLUMN_STEP[8] = {-1, 0, 1, -1, 1, -1, 0, 1};

struct RayTable {
    Stones ray[64][8];
    Stones neighbours[64];
};

constexpr RayTable MakeRays()
{
    RayTable t{};
    for (int bit = 0; bit < 64; ++bit) {
        for (int d = 0; d < 8; ++d) {
            Stones r = 0;
            int row = bit / 8 + ROW_STEP[d];
            int column = bit % 8 + COLUMN_STEP[d];
            while (row >= 0 && row < 8 && column >= 0 && column < 8) {
                r |= Stones{1} << (row * 8 + column);
                row += ROW_STEP[d];
                column += COLUMN_STEP[d];
            }
            t.ray[bit][d] = r;
            row = bit / 8 + ROW_STEP[d];
            column = bit % 8 + COLUMN_STEP[d];
            if (row >= 0 && row < 8 && column >= 0 && column < 8) t.neighbours[bit] |= Stones{1} << (row * 8 + column);
        }
    }
    return t;
}

constexpr RayTable Rays = MakeRays();

// For the last empty square only: along a line whose other squares are all
// stones, the mover's stones alone say how many stones a stone at position
// x flips. Positions missing from a short diagonal read as "not the mover",
// so a run reaching them closes nothing, as at the board's edge.
struct LastSquareLines {
    Stones diagonal;
    Stones antiDiagonal;
    std::uint16_t alongRow;    // offset of the counts for the square's column
    std::uint16_t alongColumn; // offset of the counts for the square's row
    std::uint8_t rowShift;
    std::uint8_t column;
};

struct LineCountTable {
    std::uint8_t count[8 * 256];
    LastSquareLines lines[64];
};

constexpr LineCountTable MakeLineCounts()
{
    LineCountTable t{};
    for (int x = 0; x < 8; ++x) {
        for (int p = 0; p < 256; ++p) {
            int n = 0;
            int run = 0;
            int k = x + 1;
            for (; k < 8 && !((p >> k) & 1); ++k) ++run;
            if (k < 8) n += run;
            run = 0;
            k = x - 1;
            for (; k >= 0 && !((p >> k) & 1); --k) ++run;
            if (k >= 0) n += run;
            t.count[x * 256 + p] = static_cast<std::uint8_t>(n);
        }
    }
    for (int bit = 0; bit < 64; ++bit) {
        const int row = bit / 8, column = bit % 8;
        LastSquareLines& l = t.lines[bit];
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                if (r - c == row - column) l.diagonal |= Stones{1} << (r * 8 + c);
                if (r + c == row + column) l.antiDiagonal |= Stones{1} << (r * 8 + c);
            }
        }
        l.alongRow = static_cast<std::uint16_t>(column * 256);
        l.alongColumn = static_cast<std::uint16_t>(row * 256);
        l.rowShift = static_cast<std::uint8_t>(row * 8);
        l.column = static_cast<std::uint8_t>(column);
    }
    return t;
}

constexpr LineCountTable LineCounts = MakeLineCounts();

// What CountStones(Flips(bit, mover, ...)) gives when bit is the only empty
// square of the board.
inline int CountLastFlips(int bit, Stones mover)
{
    const LastSquareLines& l = LineCounts.lines[bit];
    const std::uint8_t* alongRow = LineCounts.count + l.alongRow;
    const unsigned inRow = static_cast<unsigned>(mover >> l.rowShift) & 0xFF;
    const unsigned inColumn =
        static_cast<unsigned>((((mover >> l.column) & 0x0101010101010101ull) * 0x0102040810204080ull) >> 56);
    const unsigned inDiagonal = static_cast<unsigned>(((mover & l.diagonal) * 0x0101010101010101ull) >> 56);
    const unsigned inAntiDiagonal = static_cast<unsigned>(((mover & l.antiDiagonal) * 0x0101010101010101ull) >> 56);
    return alongRow[inRow] + LineCounts.count[l.alongColumn + inColumn] + alongRow[inDiagonal] +
           alongRow[inAntiDiagonal];
}

// The classic bit-slice count: GCC turns exactly this form into the popcnt
// instruction wherever the target has one.
inline int CountStones(Stones x)
{
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((x * 0x0101010101010101ull) >> 56);
}

// One flip routine per square, built at compile time, so that the rays are
// constants and the directions in which nothing can be flipped (fewer than
// two squares to the edge) cost nothing. Along a ray, the nearest square
// that is not the opponent's must be the mover's; both tests are done
// without branches. Towards lower bits the nearest such square is the
// highest one left in the ray, and everything above it on the ray flips.
// Towards higher bits, adding one to the opponent's stones with every
// square off the ray set carries through the run of opponent stones to
// that square, and everything below it on the ray flips.
template <int Bit, int D>
inline Stones FlipsAlong(Stones mover, Stones opponent)
{
    constexpr Stones ray = Rays.ray[Bit][D];
    if constexpr ((ray & (ray - 1)) == 0) {
        return 0;
    } else if constexpr (D < 4) {
        const Stones stop = ray & ~opponent;
        const Stones outflank = (Stones{1} << (63 ^ __builtin_clzll(stop | 1))) & stop & mover;
        return (0 - 2 * outflank) & ray;
    } else {
        const Stones outflank = ((opponent | ~ray) + 1) & ray & mover;
        return (outflank - static_cast<Stones>(outflank != 0)) & ray;
    }
}

template <int Bit>
Stones FlipsAt(Stones mover, Stones opponent)
{
    return FlipsAlong<Bit, 0>(mover, opponent) | FlipsAlong<Bit, 1>(mover, opponent) |
           FlipsAlong<Bit, 2>(mover, opponent) | FlipsAlong<Bit, 3>(mover, opponent) |
           FlipsAlong<Bit, 4>(mover, opponent) | FlipsAlong<Bit, 5>(mover, opponent) |
           FlipsAlong<Bit, 6>(mover, opponent) | FlipsAlong<Bit, 7>(mover, opponent);
}

using FlipsRoutine = Stones (*)(Stones, Stones);

template <std::size_t... Bits>
constexpr std::array<FlipsRoutine, 64> MakeFlipsRoutines(std::index_sequence<Bits...>)
{
    return {&FlipsAt<static_cast<int>(Bits)>...};
}

constexpr std::array<FlipsRoutine, 64> FlipsRoutines = MakeFlipsRoutines(std::make_index_sequence<64>{});

// The opponent stones that a stone of the mover on bit flips: along each ray
// the run of opponent stones up to the first square that is not one, when
// that square holds a stone of the mover.
inline Stones Flips(int bit, Stones mover, Stones opponent) { return FlipsRoutines[bit](mover, opponent); }

struct EmptyLink {
    int bit;
    EmptyLink* next;
};

EmptyLink SolveEmpties[61];
EmptyLink SolveHead;
Stones KnownMines;

inline int BitOfSquare(int square) { return (square / 9 - 1) * 8 + square % 9 - 1; }

// The flips at the last listed empty square, counted from line patterns when
// it is the only empty square of the board.
inline int LastFlips(int bit, Stones mover, Stones opponent, bool full)
{
    return full ? CountLastFlips(bit, mover) : CountStones(Flips(bit, mover, opponent));
}

// The score when one listed square is left, with black to move: it is
// scored without playing it.
inline int LastSquareBlack(Stones black, Stones white, int difference, const EmptyLink* last)
{
    if (last == nullptr) return difference;
    const int bit = last->bit;
    const bool mine = (KnownMines >> bit) & 1;
    const bool full = (black | white | (Stones{1} << bit)) == ~Stones{0};
    const int n = LastFlips(bit, black, white, full);
    if (n > 0) {
        // A known mine turns the square white with white's flips.
        if (mine) return difference - 2 * LastFlips(bit, white, black, full) - 1;
        return difference + 2 * n + 1;
    }
    const int m = LastFlips(bit, white, black, full);
    if (m == 0) return difference;
    if (mine) return difference + 1; // black's stone, flipping nothing
    return difference - 2 * m - 1;
}

inline int LastSquareWhite(Stones black, Stones white, int difference, const EmptyLink* last)
{
    if (last == nullptr) return difference;
    const int bit = last->bit;
    const bool mine = (KnownMines >> bit) & 1;
    const bool full = (black | white | (Stones{1} << bit)) == ~Stones{0};
    const int m = LastFlips(bit, white, black, full);
    if (m > 0) {
        if (mine) return difference + 2 * LastFlips(bit, black, white, full) + 1;
        return difference - 2 * m - 1;
    }
    const int n = LastFlips(bit, black, white, full);
    if (n == 0) return difference;
    if (mine) return difference - 1; // white's stone, flipping nothing
    return difference + 2 * n + 1;
}

// Portable x86-64 builds have no popcnt instruction, yet nearly every such
// processor has one: the two recursive solvers are built twice and the
// loader picks the copy for the processor (calls between the copies stay
// direct).
#if defined(__x86_64__) && defined(__ELF__) && defined(__GNUC__) && !defined(__clang__) && !defined(__POPCNT__)
#define SOLVER_TARGETS __attribute__((target_clones("popcnt", "default")))
#else
#define SOLVER_TARGETS
#endif

SOLVER_TARGETS int SolveWhiteTwo(Stones black, Stones white, int difference, int alpha, int beta, int moved);

// Depth 2: every child has one square left and is scored in place (each
// still counts as a node). The list is only read: the square left to a
// child is the first listed one other than the child's move.
SOLVER_TARGETS int SolveBlackTwo(Stones black, Stones white, int difference, int alpha, int beta, int moved)
{
    ++SearchPositionCount;
    int best = alpha;
    bool found = false;
    const EmptyLink* first = SolveHead.next;
    for (const EmptyLink* link = first; link != nullptr; link = link->next) {
        const int bit = link->bit;
        if ((Rays.neighbours[bit] & white) == 0) continue;
        const Stones f = Flips(bit, black, white);
        if (f == 0) continue;
        const Stones placed = Stones{1} << bit;
        const EmptyLink* left = link == first ? link->next : first;
        int v;
        if (KnownMines & placed) {
            const Stones g = Flips(bit, white, black);
            v = LastSquareWhite(black & ~g, white | g | placed, difference - 2 * CountStones(g) - 1, left);
        } else {
            v = LastSquareWhite(black | f | placed, white & ~f, difference + 2 * CountStones(f) + 1, left);
        }
        ++SearchPositionCount;
        found = true;
        if (v > best) {
            best = v;
            if (best >= beta) return best;
        }
    }
    if (found) return best;
    if (moved != 0) return SolveWhiteTwo(black, white, difference, best, beta, 0);
    return difference;
}

SOLVER_TARGETS int SolveWhiteTwo(Stones black, Stones white, int difference, int alpha, int beta, int moved)
{
    ++SearchPositionCount;
    int best = beta;
    bool found = false;
    const EmptyLink* first = SolveHead.next;
    for (const EmptyLink* link = first; link != nullptr; link = link->next) {
        const int bit = link->bit;
        if ((Rays.neighbours[bit] & black) == 0) continue;
        const Stones f = Flips(bit, white, black);
        if (f == 0) continue;
        const Stones placed = Stones{1} << bit;
        const EmptyLink* left = link == first ? link->next : first;
        int v;
        if (KnownMines & placed) {
            const Stones g = Flips(bit, black, white);
            v = LastSquareBlack(black | g | placed, white & ~g, difference + 2 * CountStones(g) + 1, left);
        } else {
            v = LastSquareBlack(black & ~f, white | f | placed, difference - 2 * CountStones(f) - 1, left);
        }
        ++SearchPositionCount;
        found = true;
        if (v < best) {
            best = v;
            if (best <= alpha) return best;
        }
    }
    if (found) return best;
    if (moved != 0) return SolveBlackTwo(black, white, difference, alpha, best, 0);
    return difference;
}

SOLVER_TARGETS int SolveWhiteBits(Stones black, Stones white, int difference, int depth, int alpha, int beta, int moved);

// Depth 3 and more inside the loop; the calls stay in the solvers' own
// bodies so that each copy calls its own kind.
SOLVER_TARGETS int SolveBlackBits(Stones black, Stones white, int difference, int depth, int alpha, int beta, int moved)
{
    if (depth == 2) return SolveBlackTwo(black, white, difference, alpha, beta, moved);
    // Out of budget: from now on every call of depth 3 or more returns at
    // once, and the node search throws the scores away.
    if (SpendPosition()) return alpha;
    if (depth < 1) return difference;
    if (depth == 1) return LastSquareBlack(black, white, difference, SolveHead.next);
    int best = alpha;
    bool found = false;
    for (EmptyLink *prev = &SolveHead, *link = SolveHead.next; link != nullptr; prev = link, link = link->next) {
        const int bit = link->bit;
        if ((Rays.neighbours[bit] & white) == 0) continue;
        const Stones f = Flips(bit, black, white);
        if (f == 0) continue;
        const Stones placed = Stones{1} << bit;
        Stones b, w;
        int d;
        if (KnownMines & placed) {
            const Stones g = Flips(bit, white, black);
            b = black & ~g;
            w = white | g | placed;
            d = difference - 2 * CountStones(g) - 1;
        } else {
            b = black | f | placed;
            w = white & ~f;
            d = difference + 2 * CountStones(f) + 1;
        }
        prev->next = link->next;
        const int v = depth == 3 ? SolveWhiteTwo(b, w, d, best, beta, 1) : SolveWhiteBits(b, w, d, depth - 1, best, beta, 1);
        prev->next = link;
        found = true;
        if (v > best) {
            best = v;
            if (best >= beta) return best;
        }
    }
    if (found) return best;
    if (moved != 0) return SolveWhiteBits(black, white, difference, depth, best, beta, 0);
    return difference;
}

SOLVER_TARGETS int SolveWhiteBits(Stones black, Stones white, int difference, int depth, int alpha, int beta, int moved)
{
    if (depth == 2) return SolveWhiteTwo(black, white, difference, alpha, beta, moved);
    if (SpendPosition()) return beta;
    if (depth < 1) return difference;
    if (depth == 1) return LastSquareWhite(black, white, difference, SolveHead.next);
    int best = beta;
    bool found = false;
    for (EmptyLink *prev = &SolveHead, *link = SolveHead.next; link != nullptr; prev = link, link = link->next) {
        const int bit = link->bit;
        if ((Rays.neighbours[bit] & black) == 0) continue;
        const Stones f = Flips(bit, white, black);
        if (f == 0) continue;
        const Stones placed = Stones{1} << bit;
        Stones b, w;
        int d;
        if (KnownMines & placed) {
            const Stones g = Flips(bit, black, white);
            b = black | g | placed;
            w = white & ~g;
            d = difference + 2 * CountStones(g) + 1;
        } else {
            b = black & ~f;
            w = white | f | placed;
            d = difference - 2 * CountStones(f) - 1;
        }
        prev->next = link->next;
        const int v = depth == 3 ? SolveBlackTwo(b, w, d, alpha, best, 1) : SolveBlackBits(b, w, d, depth - 1, alpha, best, 1);
        prev->next = link;
        found = true;
        if (v < best) {
            best = v;
            if (best <= alpha) return best;
        }
    }
    if (found) return best;
    if (moved != 0) return SolveBlackBits(black, white, difference, depth, alpha, best, 0);
    return difference;
}

// The position and the still-empty squares of EmptySquareList, for the solver.
void TakePosition(Stones* black, Stones* white)
{
    *black = 0;
    *white = 0;
    KnownMines = 0;
    for (int row = 1; row <= 8; ++row) {
        for (int column = 1; column <= 8; ++column) {
            const int square = SquareIndex(column, row);
            const Stones b = Stones{1} << ((row - 1) * 8 + column - 1);
            if (Board[square] == SQ_BLACK) *black |= b;
            else if (Board[square] == SQ_WHITE) *white |= b;
            else if (CpuMineKnowledge[square] == MINE_KNOWN) KnownMines |= b;
        }
    }
    EmptyLink* tail = &SolveHead;
    int n = 0;
    for (const std::int8_t* e = EmptySquareList; *e != 0; ++e) {
        if (Board[*e] != SQ_EMPTY) continue;
        EmptyLink* link = &SolveEmpties[n++];
        link->bit = BitOfSquare(*e);
        tail->next = link;
        tail = link;
    }
    tail->next = nullptr;
}

} // namespace

int SolveBlack(int depth, int alpha, int beta, int moved)
{
    Stones black, white;
    TakePosition(&black, &white);
    return SolveBlackBits(black, white, DiscDifference, depth, alpha, beta, moved);
}

int SolveWhite(int depth, int alpha, int beta, int moved)
{
    Stones black, white;
    TakePosition(&black, &white);
    return SolveWhiteBits(black, white, DiscDifference, depth, alpha, beta, moved);
}
