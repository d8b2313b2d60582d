// The static evaluation.
//
// A position is rated from black's side as the sum of five terms: mobility
// (every square where a side can capture, valued by its place, by the
// directions it captures in and by how crowded it is by other capturing
// squares of the same side), corners with their edges, closed stones, and
// frontier stones (stones next to empty squares, counted against their
// owner). Black is taken to be on the move, which makes the corner rules
// lopsided; EvaluateAfterBlack rates the position with the colours exchanged
// and negates the result.
//
// The line properties of every stone (open: some line through it has a free
// end and no wall end; exposed: one end free and the other an enemy stone) and
// the capture directions of every empty square come from runs along the four
// line directions. They are worked out on 64-bit boards with occluded fills,
// which gives for every stone, at once, what lies beyond each end of its run.
// The corner rules then read those bits along the edges. The capture
// weights, ratings and frontier weights are spread from the bits into one
// byte per square, two rows to a 16-byte vector, and the crowding of
// capturing squares and frontier stones is gathered from the neighbouring
// cells of those vectors in 8-bit lanes whose additions wrap: a crowding cell
// that collects 128 or more reads as negative, and the score depends on that.
//
// The evaluation is written once for "the colour on the move" B, so the
// position after a black move is rated by relabelling the colours on the fly
// instead of swapping them on the board; both give the same numbers.
#include "cpu/evaluate.h"

#include <array>
#include <bit>
#include <cstring>

#include "core/mines.h"
#include "cpu/evaluate_tables.h"

std::int8_t MarkBoard[BOARD_CELLS];
std::int8_t WeightBoard[BOARD_CELLS];
std::int8_t BlackCrowding[BOARD_CELLS];
std::int8_t WhiteCrowding[BOARD_CELLS];

int BlackMobility;
int WhiteMobility;
int CornerScore;
int ClosedBalance;
int BlackFrontier;
int WhiteFrontier;
int CornerThreat;

namespace {

using namespace evaluation_tables;


// 64-bit boards: bit (row - 1) * 8 + column - 1.
static_assert(std::endian::native == std::endian::little, "rows are read from the board eight cells at a time");
using Bits = std::uint64_t;

constexpr Bits COLUMN_1 = 0x0101010101010101ULL;
constexpr Bits COLUMN_8 = COLUMN_1 << 7;
constexpr Bits NOT_COLUMN_1 = ~COLUMN_1;
constexpr Bits NOT_COLUMN_8 = ~COLUMN_8;

constexpr int BitOfSquare(int s) { return s - s / 9 - 9; }
constexpr int SquareOfBit(int b) { return b + (b >> 3) + 10; }

// The bit of each playable square, 0 at the walls.
constexpr std::array<Bits, BOARD_CELLS> SquareBit = [] {
    std::array<Bits, BOARD_CELLS> bits{};
    for (int row = 1; row <= 8; ++row) {
        for (int column = 1; column <= 8; ++column) bits[SquareIndex(column, row)] = Bits{1} << BitOfSquare(SquareIndex(column, row));
    }
    return bits;
}();

// A step on the 64-bit board: shift amount (left when positive) and the
// mask that drops squares wrapped round from the other side.
struct Step {
    int shift;
    Bits mask;
};
constexpr Step EAST{1, NOT_COLUMN_1};        // +1
constexpr Step WEST{-1, NOT_COLUMN_8};       // -1
constexpr Step SOUTH{8, ~Bits{0}};           // +9
constexpr Step NORTH{-8, ~Bits{0}};          // -9
constexpr Step SOUTH_EAST{9, NOT_COLUMN_1};  // +10
constexpr Step NORTH_WEST{-9, NOT_COLUMN_8}; // -10
constexpr Step SOUTH_WEST{7, NOT_COLUMN_8};  // +8
constexpr Step NORTH_EAST{-7, NOT_COLUMN_1}; // -8

template <int shift>
constexpr Bits Raw(Bits x) {
    if constexpr (shift > 0) return x << shift;
    else return x >> -shift;
}

// Every square one step on from a square of x.
template <Step step>
constexpr Bits Move(Bits x) { return Raw<step.shift>(x) & step.mask; }

// Sixteen cells at a time, as vectors of the compiler (GCC and Clang; no
// instruction set beyond the x86-64 baseline).
using U8x16 = std::uint8_t __attribute__((vector_size(16)));
using I8x16 = std::int8_t __attribute__((vector_size(16)));
using U16x8 = std::uint16_t __attribute__((vector_size(16)));
using I16x8 = std::int16_t __attribute__((vector_size(16)));
using U64x2 = std::uint64_t __attribute__((vector_size(16)));

// Two generators and the squares of pro reached from each by repeated steps
// through pro, at once.
template <Step step>
inline U64x2 FillTwo(U64x2 gen, Bits pro) {
    pro &= step.mask;
    const Bits pro2 = pro & Raw<step.shift>(pro);
    const Bits pro4 = pro2 & Raw<2 * step.shift>(pro2);
    const auto shifted = [](U64x2 x, int by) { return by > 0 ? x << by : x >> -by; };
    gen |= U64x2{pro, pro} & shifted(gen, step.shift);
    gen |= U64x2{pro2, pro2} & shifted(gen, 2 * step.shift);
    gen |= U64x2{pro4, pro4} & shifted(gen, 4 * step.shift);
    return gen;
}

// What the line pass leaves for the corner rules and the sums.
Bits OpenStones;
Bits ExposedStones;
Bits BlackCaptures; // empty squares where B can capture
Bits WhiteCaptures;

// Capture directions of each side, orthogonal ones (weight 1) and diagonal
// ones (weight 2).
Bits BlackOrthogonal[4], BlackDiagonal[4];
Bits WhiteOrthogonal[4], WhiteDiagonal[4];

// Runs along one line direction, both colours at once: a fill passes from a
// stone to its neighbour only when the two have the same colour, so it
// follows each run to its end.
template <Step forward, Step backward>
inline void ScanLine(Bits black, Bits white, Bits empty, int n, Bits* blackCaptures, Bits* whiteCaptures) {
    const Bits stones = black | white;
    const Bits sameAhead = (black & Move<backward>(black)) | (white & Move<backward>(white));
    const Bits sameBehind = (black & Move<forward>(black)) | (white & Move<forward>(white));
    const Bits emptyAhead = Move<backward>(empty); // squares whose forward neighbour is empty
    const Bits emptyBehind = Move<forward>(empty);
    const Bits enemyAhead = (black & Move<backward>(white)) | (white & Move<backward>(black));
    const Bits enemyBehind = (black & Move<forward>(white)) | (white & Move<forward>(black));
    // For every stone, what lies beyond each end of its run.
    const U64x2 ahead = FillTwo<backward>(U64x2{stones & emptyAhead, enemyAhead}, sameAhead);
    const U64x2 behind = FillTwo<forward>(U64x2{stones & emptyBehind, enemyBehind}, sameBehind);
    const Bits endsEmptyAhead = ahead[0], endsEnemyAhead = ahead[1];
    const Bits endsEmptyBehind = behind[0], endsEnemyBehind = behind[1];
    OpenStones |= (endsEmptyAhead | endsEnemyAhead) & (endsEmptyBehind | endsEnemyBehind) & (endsEmptyAhead | endsEmptyBehind);
    ExposedStones |= (endsEmptyAhead & endsEnemyBehind) | (endsEnemyAhead & endsEmptyBehind);
    // A side captures forward from the empty square behind an enemy run whose
    // far end is its own stone, and backward from the one ahead.
    const Bits startsBehind = emptyBehind & endsEnemyAhead;
    const Bits startsAhead = emptyAhead & endsEnemyBehind;
    blackCaptures[n] = Move<backward>(white & startsBehind);
    blackCaptures[n + 1] = Move<forward>(white & startsAhead);
    whiteCaptures[n] = Move<backward>(black & startsBehind);
    whiteCaptures[n + 1] = Move<forward>(black & startsAhead);
}

void ScanLines(Bits black, Bits white) {
    const Bits empty = ~(black | white);
    OpenStones = ExposedStones = 0;
    ScanLine<EAST, WEST>(black, white, empty, 0, BlackOrthogonal, WhiteOrthogonal);
    ScanLine<SOUTH, NORTH>(black, white, empty, 2, BlackOrthogonal, WhiteOrthogonal);
    ScanLine<SOUTH_EAST, NORTH_WEST>(black, white, empty, 0, BlackDiagonal, WhiteDiagonal);
    ScanLine<SOUTH_WEST, NORTH_EAST>(black, white, empty, 2, BlackDiagonal, WhiteDiagonal);
    BlackCaptures = BlackOrthogonal[0] | BlackOrthogonal[1] | BlackOrthogonal[2] | BlackOrthogonal[3] |
                    BlackDiagonal[0] | BlackDiagonal[1] | BlackDiagonal[2] | BlackDiagonal[3];
    WhiteCaptures = WhiteOrthogonal[0] | WhiteOrthogonal[1] | WhiteOrthogonal[2] | WhiteOrthogonal[3] |
                    WhiteDiagonal[0] | WhiteDiagonal[1] | WhiteDiagonal[2] | WhiteDiagonal[3];
}

// The corner rules walk along the edges from a corner. Each edge is read as
// 8-bit lines, bit j for the square j steps from the corner, so that a walk
// past a run is a count of bits; bit 8, one step past the far corner, is the
// wall and is 0 in every line.
struct EdgeLine {
    unsigned own;        // stones of B
    unsigned opp;        // stones of W
    unsigned open;
    unsigned exposed;
    unsigned ownCapture; // empty squares where B can capture
    unsigned oppCapture;
};

constexpr std::array<std::uint8_t, 256> ReversedByte = [] {
    std::array<std::uint8_t, 256> reversed{};
    for (int bits = 0; bits < 256; ++bits) {
        for (int i = 0; i < 8; ++i) {
            if ((bits >> i) & 1) reversed[bits] = static_cast<std::uint8_t>(reversed[bits] | 1 << (7 - i));
        }
    }
    return reversed;
}();

// The squares of x along the edge from corner c by step d.
template <int c, int d>
inline unsigned EdgeBits(Bits x) {
    constexpr int bit = BitOfSquare(c);
    unsigned line;
    if constexpr (d == 1 || d == -1) {
        line = static_cast<unsigned>((x >> (bit & ~7)) & 0xFF);
    } else {
        // Gathers the column's bits, row 1 in bit 0.
        line = static_cast<unsigned>((((x >> (bit & 7)) & COLUMN_1) * 0x0102040810204080ULL) >> 56);
    }
    if constexpr (d < 0) line = ReversedByte[line];
    return line;
}

template <int c, int d>
inline EdgeLine Edge(Bits own, Bits opp) {
    return {EdgeBits<c, d>(own),           EdgeBits<c, d>(opp),           EdgeBits<c, d>(OpenStones),
            EdgeBits<c, d>(ExposedStones), EdgeBits<c, d>(BlackCaptures), EdgeBits<c, d>(WhiteCaptures)};
}

inline bool At(unsigned line, int j) { return ((line >> j) & 1) != 0; }
// The square after the run of line that starts at j.
inline int PastRun(unsigned line, int j) { return j + std::countr_one(line >> j); }
// A stone whose marks are not exactly "open": closed or exposed.
inline bool NotPlainOpen(const EdgeLine& e, int j) { return !At(e.open, j) || At(e.exposed, j); }

// Last look along an edge: an empty square or an open stone is worth 2 more.
inline int EdgeEnd(const EdgeLine& e, int j, int score) {
    const unsigned emptyOrOpen = (~(e.own | e.opp) & 0xFF) | e.open;
    return score + 2 * static_cast<int>((emptyOrOpen >> j) & 1);
}

// 2 for every square from j up to the first closed stone or the wall.
inline int EdgeTail(const EdgeLine& e, int j, int score) {
    const unsigned closed = (e.own | e.opp) & ~e.open;
    return score + 2 * std::countr_zero((closed | 0x100) >> j);
}

inline int BlackCornerEdge(const EdgeLine& e) {
    int j = PastRun(e.own, 0);
    int score = 0;
    if (At(e.opp, j)) {
        if (!At(e.open, j)) return 0;
        const int end = PastRun(e.opp, j);
        score = 4 * (end - j);
        j = end + 1; // past the empty square after the white run
    }
    return EdgeEnd(e, j, score);
}

inline int WhiteCornerEdge(const EdgeLine& e) {
    int j = PastRun(e.opp, 0);
    int score = 0;
    if (At(e.own, j)) {
        if (!At(e.open, j)) return 0;
        const int end = PastRun(e.own, j);
        score = 4 * (end - j);
        const bool t = At(e.ownCapture, end); // at the empty square after the run
        j = end + 1;
        if (t && ((At(e.own, j) && NotPlainOpen(e, j)) || At(e.opp, j) || j == 8)) score = 0;
    }
    return EdgeEnd(e, j, score);
}

inline int BlackTakeEdge(const EdgeLine& e) {
    int j = 1;
    int score = 0;
    if (At(e.opp, j) && At(e.exposed, j)) {
        // The first stone of the run is not counted.
        const int end = PastRun(e.opp, j);
        score += 4 * (end - j - 1);
        j = end;
    }
    if (At(e.own, j) && !At(e.open, j)) {
        const int end = PastRun(e.own, j);
        score += 4 * (end - j);
        j = end;
    }
    if (At(e.opp, j)) {
        if (!At(e.open, j)) return 0;
        const int end = PastRun(e.opp, j);
        score += 4 * (end - j);
        const bool t = At(e.ownCapture, end);
        j = end + 1;
        if (t && (At(e.own, j) || (At(e.opp, j) && NotPlainOpen(e, j)) || j == 8)) score = 0;
    }
    return EdgeTail(e, j, score);
}

inline int WhiteTakeEdge(const EdgeLine& e) {
    int j = 1;
    int score = 0;
    if (At(e.own, j) && At(e.exposed, j)) {
        const int end = PastRun(e.own, j);
        score += 4 * (end - j - 1);
        j = end;
        // An exposed edge run next to the empty corner ends at a white stone.
        if (At(e.opp, j) && !At(e.open, j)) {
            CornerThreat = 1;
            return score;
        }
    }
    if (At(e.opp, j) && At(e.open, j)) {
        const int end = PastRun(e.opp, j);
        score += 4 * (end - j);
        j = end;
    }
    if (At(e.own, j)) {
        if (!At(e.open, j)) return 0;
        const int end = PastRun(e.own, j);
        score += 4 * (end - j);
        const bool t = At(e.ownCapture, end);
        j = end + 1;
        if (t && ((At(e.own, j) && NotPlainOpen(e, j)) || At(e.opp, j) || j == 8)) score = 0;
    }
    return EdgeTail(e, j, score);
}

// Value of the stone on the edge neighbour of an empty corner, of colour B
// when own, else of W.
inline int EdgeNeighbourValue(const EdgeLine& e, bool own) {
    if (!At(e.open, 1)) return 0;
    if (At(e.exposed, 1)) return 10;
    const int q = PastRun(own ? e.own : e.opp, 1);
    const bool capture = own ? At(e.oppCapture, q) : At(e.ownCapture, q);
    return capture ? 10 : 4;
}

template <int B, int c, int d1, int d2>
void ScoreCorner(Bits own, Bits opp) {
    constexpr int W = B ^ 3;
    const int corner = Board[c];
    if (corner == B) {
        CornerScore += BlackCornerEdge(Edge<c, d1>(own, opp)) + BlackCornerEdge(Edge<c, d2>(own, opp)) + 10;
        return;
    }
    if (corner == W) {
        CornerScore -= WhiteCornerEdge(Edge<c, d1>(own, opp)) + WhiteCornerEdge(Edge<c, d2>(own, opp)) + 10;
        return;
    }
    if (CpuMineKnowledge[c] == 1) return; // nobody will take a known mine
    constexpr int diagonal = c + d1 + d2;
    if (BlackCaptures & SquareBit[c]) {
        CornerScore += BlackTakeEdge(Edge<c, d1>(own, opp)) + BlackTakeEdge(Edge<c, d2>(own, opp)) + 14;
        return;
    }
    if (WhiteCaptures & SquareBit[c]) {
        CornerThreat = Board[diagonal] == B ? 1 : 0;
        int v = WhiteTakeEdge(Edge<c, d1>(own, opp));
        v += WhiteTakeEdge(Edge<c, d2>(own, opp));
        v += 4;
        if (CornerThreat) {
            CornerScore -= v + 10;
            return;
        }
    }
    // A quiet corner.
    if (Board[diagonal] == B) {
        CornerScore -= 10;
    } else if (Board[diagonal] == W) {
        CornerScore += 10;
    } else {
        if (Board[c + d1] == B) {
            CornerScore -= EdgeNeighbourValue(Edge<c, d1>(own, opp), true);
        } else if (Board[c + d1] == W) {
            CornerScore += EdgeNeighbourValue(Edge<c, d1>(own, opp), false);
        }
        if (Board[c + d2] == B) {
            CornerScore -= EdgeNeighbourValue(Edge<c, d2>(own, opp), true);
        } else if (Board[c + d2] == W) {
            CornerScore += EdgeNeighbourValue(Edge<c, d2>(own, opp), false);
        }
    }
}

// The 8 bits of a row spread over 8 bytes, 0 or 1 each.
constexpr std::array<std::uint64_t, 256> ByteSpread = [] {
    std::array<std::uint64_t, 256> spread{};
    for (int bits = 0; bits < 256; ++bits) {
        for (int i = 0; i < 8; ++i) {
            if ((bits >> i) & 1) spread[bits] |= std::uint64_t{1} << (8 * i);
        }
    }
    return spread;
}();

inline std::uint64_t RowBytes(Bits x, int row) { return ByteSpread[(x >> (8 * row)) & 0xFF]; }

inline void StoreRow(std::uint8_t* cells, int row, std::uint64_t bytes) {
    std::memcpy(cells + SquareIndex(1, row + 1), &bytes, 8);
}

// All ones in the lanes where a comparison holds.
template <class V, class M>
inline V Lanes(M comparison) { return std::bit_cast<V>(comparison); }

// The 16-bit lanes holding the even and the odd bytes of x.
inline U16x8 EvenBytes(U8x16 x) { return std::bit_cast<U16x8>(x) & 0xFF; }
inline U16x8 OddBytes(U8x16 x) { return std::bit_cast<U16x8>(x) >> 8; }
inline I16x8 EvenSignedBytes(U8x16 x) { return std::bit_cast<I16x8>(static_cast<U16x8>(std::bit_cast<U16x8>(x) << 8)) >> 8; }
inline I16x8 OddSignedBytes(U8x16 x) { return std::bit_cast<I16x8>(x) >> 8; }

// Sum of the eight lanes, which must not exceed 65535 together: the two
// halves are added lane by lane, then the four lanes by one multiplication.
inline int LaneSum(U16x8 x) {
    const U64x2 q = std::bit_cast<U64x2>(x);
    return static_cast<int>(((q[0] + q[1]) * 0x0001000100010001ULL) >> 48);
}

// Sum of four one-bit numbers, as bit planes.
struct Sum3 {
    Bits b0, b1, b2;
};
inline Sum3 AddFour(Bits a, Bits b, Bits c, Bits d) {
    const Bits s1 = a ^ b, c1 = a & b, s2 = c ^ d, c2 = c & d;
    const Bits carry = s1 & s2;
    return {s1 ^ s2, c1 ^ c2 ^ carry, (c1 & c2) | ((c1 ^ c2) & carry)};
}

// Blocks of two rows of 8 cells, one row to each 64-bit half, kept in
// registers: a shift of a half by 8 bits moves every cell one column, and
// the rows above and below a block are halves of its neighbour blocks.
// Blocks 0 and 5 are the empty rows beyond the board.
using Blocks = U8x16[6];

inline U64x2 Words(U8x16 x) { return std::bit_cast<U64x2>(x); }
inline U8x16 Bytes(U64x2 x) { return std::bit_cast<U8x16>(x); }
inline U8x16 FromWest(U8x16 x) { return Bytes(Words(x) << 8); }
inline U8x16 FromEast(U8x16 x) { return Bytes(Words(x) >> 8); }
inline U8x16 FromNorth(const Blocks& b, int m) { return Bytes(U64x2{Words(b[m - 1])[1], Words(b[m])[0]}); }
inline U8x16 FromSouth(const Blocks& b, int m) { return Bytes(U64x2{Words(b[m])[1], Words(b[m + 1])[0]}); }

// Crowding of block m: the 8-bit wrapping sum of what the four orthogonal
// neighbours give in orthogonal and the four diagonal ones in diagonal (the
// order of the additions does not change a sum modulo 256).
inline U8x16 BlockCrowding(const Blocks& orthogonal, const Blocks& diagonal, int m) {
    const U8x16 sides = orthogonal[m] + FromNorth(diagonal, m) + FromSouth(diagonal, m);
    return FromWest(sides) + FromEast(sides) + FromNorth(orthogonal, m) + FromSouth(orthogonal, m);
}

inline U8x16 BlockOf(Bits x, int m) { return Bytes(U64x2{RowBytes(x, 2 * m - 2), RowBytes(x, 2 * m - 1)}); }

// The Board's cells of block m.
inline U8x16 BoardBlock(int m) {
    std::uint64_t first, second;
    std::memcpy(&first, &Board[SquareIndex(1, 2 * m - 1)], 8);
    std::memcpy(&second, &Board[SquareIndex(1, 2 * m)], 8);
    return Bytes(U64x2{first, second});
}

// Writes block m into the board's cells of its two rows.
inline void StoreBlock(std::int8_t* cells, int m, U8x16 x) {
    const U64x2 w = Words(x);
    StoreRow(reinterpret_cast<std::uint8_t*>(cells), 2 * m - 2, w[0]);
    StoreRow(reinterpret_cast<std::uint8_t*>(cells), 2 * m - 1, w[1]);
}

// A table as blocks.
constexpr std::array<std::array<std::uint8_t, 16>, 6> TableBlocks(const std::array<std::int8_t, EVAL_TABLE_CELLS>& table, int onSquares) {
    std::array<std::array<std::uint8_t, 16>, 6> blocks{};
    for (int b = 0; b < 64; ++b) blocks[b / 16 + 1][b % 16] = static_cast<std::uint8_t>(table[SquareOfBit(b)] + onSquares);
    return blocks;
}
constexpr auto MoveSquareBlocks = TableBlocks(MoveSquareTable, 0);

// Rates the capturing squares of one side (in r) and sums their mobility.
inline int SumMobility(const Bits* orthogonal, const Bits* diagonal, Blocks& r) {
    // Capture weight 0..12: orthogonal directions count 1, diagonal ones 2.
    const Sum3 o = AddFour(orthogonal[0], orthogonal[1], orthogonal[2], orthogonal[3]);
    const Sum3 d = AddFour(diagonal[0], diagonal[1], diagonal[2], diagonal[3]);
    const Bits carry1 = o.b1 & d.b0;
    const Bits w0 = o.b0, w1 = o.b1 ^ d.b0, w2 = o.b2 ^ d.b1 ^ carry1;
    const Bits w3 = d.b2 | (o.b2 & d.b1) | ((o.b2 ^ d.b1) & carry1);
    // The rating is 9 - min(w, 6) where w is not 0: min(w, 6) in three planes.
    const Bits six = w3 | (w2 & w1);
    const Bits k0 = w0 & ~six, k1 = w1 | six, k2 = w2 | six;
    Blocks u{}, v{}; // what a capturing square gives its diagonal and orthogonal neighbours
    for (int m = 1; m <= 4; ++m) {
        const U8x16 k = BlockOf(k0, m) | BlockOf(k1, m) << 1 | BlockOf(k2, m) << 2;
        const U8x16 capture = Lanes<U8x16>(k != 0);
        r[m] = (9 - k) & capture;
        u[m] = (15 - k) & capture;
        v[m] = u[m] + (u[m] >> 1);
    }
    // 12 r - crowding, when positive, and the square's value fit in a byte:
    // 12 r is at most 96 and the crowding at least -128.
    U16x8 total{};
    for (int m = 1; m <= 4; ++m) {
        const U8x16 crowding = BlockCrowding(v, u, m);
        const U8x16 r4 = (r[m] + r[m]) + (r[m] + r[m]);
        const U8x16 r12 = r4 + r4 + r4;
        const U8x16 capture = Lanes<U8x16>(r[m] != 0);
        const U8x16 above = Lanes<U8x16>(std::bit_cast<I8x16>(crowding) < std::bit_cast<I8x16>(r12));
        const U8x16 value = ((r12 - crowding) & above & capture) + (std::bit_cast<U8x16>(MoveSquareBlocks[m]) & capture);
        total += EvenBytes(value) + OddBytes(value);
    }
    return LaneSum(total);
}

constexpr auto OpenStoneBlocks = TableBlocks(OpenStoneTable, 0);
constexpr auto FrontierBlocks = TableBlocks(FrontierTable, 6); // with the 6 every frontier stone is worth

// Rates the frontier stones of both colours and sums their values; sets
// WeightBoard to whiteRatings (white's move ratings) and the frontier
// ratings.
template <int B>
void SumFrontier(Bits empty, const Blocks& whiteRatings) {
    // The two squares of each two-square corner diagonal (bits 1-8, 6-15,
    // 48-57, 55-62) do not count each other.
    constexpr Bits bit = 1;
    const Bits pairs = ((empty >> 7) & (bit << 1 | bit << 55)) | ((empty << 7) & (bit << 8 | bit << 62)) |
                       ((empty >> 9) & (bit << 6 | bit << 48)) | ((empty << 9) & (bit << 15 | bit << 57));
    Blocks e{};
    Blocks board{};
    for (int m = 1; m <= 4; ++m) {
        board[m] = BoardBlock(m);
        e[m] = Lanes<U8x16>(board[m] == static_cast<std::uint8_t>(SQ_EMPTY)) & 1;
    }
    Blocks blackGift{}, blackHalf{}, whiteGift{}, whiteHalf{}, ratings{};
    for (int m = 1; m <= 4; ++m) {
        // The frontier weight: 2 for every empty orthogonal neighbour and 1
        // for every empty diagonal one.
        const U8x16 northSouth = FromNorth(e, m) + FromSouth(e, m);
        const U8x16 orthogonal = FromWest(e[m]) + FromEast(e[m]) + northSouth;
        U8x16 weight = orthogonal + orthogonal + FromWest(northSouth) + FromEast(northSouth);
        if (m == 1 || m == 4) weight -= BlockOf(pairs, m);
        const U8x16 marks = BlockOf(OpenStones, m) | BlockOf(ExposedStones, m) << 1;
        // An open stone with a frontier weight is a frontier stone.
        const U8x16 frontier = Lanes<U8x16>((marks & MARK_OPEN) != 0) & Lanes<U8x16>(weight != 0);
        const U8x16 w4 = (weight + weight) + (weight + weight);
        ratings[m] = (std::bit_cast<U8x16>(OpenStoneBlocks[m]) + marks + w4) & frontier;
        const U8x16 x = (ratings[m] + 4) & frontier;
        // Every frontier stone that is not black is white.
        const U8x16 isBlack = Lanes<U8x16>(board[m] == static_cast<std::uint8_t>(B));
        blackGift[m] = x & isBlack;
        whiteGift[m] = x & ~isBlack;
        blackHalf[m] = blackGift[m] >> 1;
        whiteHalf[m] = whiteGift[m] >> 1;
        StoreBlock(WeightBoard, m, whiteRatings[m] | ratings[m]);
    }
    U16x8 blackTotal{}, total{};
    for (int m = 1; m <= 4; ++m) {
        const U8x16 blackCrowding = BlockCrowding(blackGift, blackHalf, m);
        const U8x16 whiteCrowding = BlockCrowding(whiteGift, whiteHalf, m);
        StoreBlock(BlackCrowding, m, blackCrowding);
        StoreBlock(WhiteCrowding, m, whiteCrowding);
        const U8x16 isBlack = Lanes<U8x16>(blackGift[m] != 0);
        const U8x16 crowding = (blackCrowding & isBlack) | (whiteCrowding & ~isBlack);
        const U8x16 rating = ratings[m];
        const U8x16 base = std::bit_cast<U8x16>(FrontierBlocks[m]);
        // Ratings up to 57 make 10 x the rating a 16-bit number.
        const auto add = [&](U16x8 r, I16x8 c, U16x8 b, I16x8 blackLanes) {
            const I16x8 t = std::bit_cast<I16x8>(r) * 10 - c;
            const U16x8 value = (b + std::bit_cast<U16x8>(t & ~(t >> 15))) & Lanes<U16x8>(r != 0);
            blackTotal += value & std::bit_cast<U16x8>(blackLanes);
            total += value;
        };
        add(EvenBytes(rating), EvenSignedBytes(crowding), EvenBytes(base), EvenSignedBytes(isBlack));
        add(OddBytes(rating), OddSignedBytes(crowding), OddBytes(base), OddSignedBytes(isBlack));
    }
    BlackFrontier = LaneSum(blackTotal);
    WhiteFrontier = LaneSum(total) - BlackFrontier;
}

// The number of bits set; std::popcount is a library call on x86-64
// without the popcnt instruction.
inline int CountBits(Bits x) {
    x -= (x >> 1) & 0x5555555555555555ULL;
    x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<int>((x * 0x0101010101010101ULL) >> 56);
}

// One bit per square of each colour.
template <int B>
inline void ColourBits(Bits& black, Bits& white) {
    black = white = 0;
    for (int row = 1; row <= 8; ++row) {
        std::uint64_t cells;
        std::memcpy(&cells, &Board[SquareIndex(1, row)], 8);
        // The playable squares hold 0, 1 or 2: bit 0 of a byte is black's,
        // bit 1 white's.
        const std::uint64_t low = cells & COLUMN_1, high = (cells >> 1) & COLUMN_1;
        // Gathers the low bit of each byte into one byte.
        const auto gather = [row](std::uint64_t match) { return ((match * 0x0102040810204080ULL) >> 56) << (8 * (row - 1)); };
        black |= gather(B == SQ_BLACK ? low : high);
        white |= gather(B == SQ_BLACK ? high : low);
    }
}

// The score of the Board with colour B on the move, from B's side.
template <int B>
int Evaluate() {
    Bits black, white;
    ColourBits<B>(black, white);
    CornerScore = 0;
    CornerThreat = 0;

    ScanLines(black, white);
    ScoreCorner<B, 10, 1, 9>(black, white);
    ScoreCorner<B, 73, 1, -9>(black, white);
    ScoreCorner<B, 17, -1, 9>(black, white);
    ScoreCorner<B, 80, -1, -9>(black, white);

    const Bits closed = (black | white) & ~OpenStones;
    ClosedBalance = CountBits(black & closed) - CountBits(white & closed);

    // Every square of the working boards is written afresh: nothing needs
    // clearing.
    Blocks blackRatings{}, whiteRatings{};
    BlackMobility = SumMobility(BlackOrthogonal, BlackDiagonal, blackRatings);
    WhiteMobility = SumMobility(WhiteOrthogonal, WhiteDiagonal, whiteRatings);
    for (int m = 1; m <= 4; ++m) StoreBlock(MarkBoard, m, blackRatings[m]);
    SumFrontier<B>(~(black | white), whiteRatings);

    return BlackMobility - WhiteMobility + 25 * CornerScore + 100 * ClosedBalance - BlackFrontier + WhiteFrontier;
}

} // namespace

int EvaluateAfterWhite() { return Evaluate<SQ_BLACK>(); }

// Rating with white as "black" is the score of the colour-exchanged board.
int EvaluateAfterBlack() { return -Evaluate<SQ_WHITE>(); }
