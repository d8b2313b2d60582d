// A literal line-walking evaluation over 8-bit working boards, kept as the
// oracle that the engine's faster evaluation must agree with on every position.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "core/board.h"
#include "core/mines.h"
#include "cpu/evaluate_tables.h"

namespace reference {

// What a cell means depends on the square. Under a stone, the two low bits are marks and the rest
// is frontier weight in steps of 4. On an empty square it is B's capture weight, which RateSquares
// later turns into a rating.
inline std::int8_t MarkBoard[BOARD_CELLS];
// On an empty square this is W's capture weight, later its rating. Under a stone it stays 0 until
// RateSquares stores the frontier weight there.
inline std::int8_t WeightBoard[BOARD_CELLS];
// Used twice per evaluation: first for the crowding of moves, then, once SpreadFrontier has
// cleared it, for the crowding of frontier stones.
inline std::int8_t BlackCrowding[BOARD_CELLS];
inline std::int8_t WhiteCrowding[BOARD_CELLS];
// Outputs of the last Evaluate call. Black here means B, so after Evaluate<SQ_WHITE> the Black
// terms describe white. CornerThreat is scratch shared by ScoreCorner and WhiteTakeEdge.
inline int BlackMobility, WhiteMobility, CornerScore, ClosedBalance, BlackFrontier, WhiteFrontier, CornerThreat;
// The stone's run has at least one empty end and no wall at either end on some line.
constexpr int MARK_OPEN = 1;
// The run has an empty square at one end and an opposing stone at the other, so it can be captured
// right now.
constexpr int MARK_EXPOSED = 2;


using namespace evaluation_tables;

// A line to scan: first square, step, frontier step F, capture step W.
struct EvalLine {
    std::int8_t start;
    std::int8_t step;
    // A multiple of 4, 8 on rows and columns and 4 on diagonals, so that adding it never disturbs
    // the two mark bits.
    std::int8_t frontierStep;
    std::int8_t captureStep;
};

// Eight rows, eight columns and eleven diagonals each way make 38. Diagonals shorter than three
// squares are left out, as a capture needs an empty square, an opposing stone and a stone of the
// mover in line.
constexpr std::array<EvalLine, 38> EvalLines = [] {
    std::array<EvalLine, 38> lines{};
    int n = 0;
    for (int row = 1; row <= 8; ++row) lines[n++] = {static_cast<std::int8_t>(SquareIndex(1, row)), 1, 8, 1};
    for (int column = 1; column <= 8; ++column) lines[n++] = {static_cast<std::int8_t>(SquareIndex(column, 1)), 9, 8, 1};
    constexpr int downRight[11] = {15, 14, 13, 12, 11, 10, 19, 28, 37, 46, 55};
    for (int start : downRight) lines[n++] = {static_cast<std::int8_t>(start), 10, 4, 2};
    constexpr int downLeft[11] = {12, 13, 14, 15, 16, 17, 26, 35, 44, 53, 62};
    for (int start : downLeft) lines[n++] = {static_cast<std::int8_t>(start), 8, 4, 2};
    return lines;
}();

constexpr int OrthogonalSteps[4] = {-9, -1, 1, 9};
constexpr int DiagonalSteps[4] = {-10, -8, 8, 10};

// Working cells take 8-bit additions that wrap.
inline void AddTo(std::int8_t& cell, int amount) { cell = static_cast<std::int8_t>(cell + amount); }

inline bool IsStone(int square) {
    return Board[square] == SQ_BLACK || Board[square] == SQ_WHITE;
}
// Meaningful for stones only: on an empty square the same bit belongs to a capture weight.
inline bool IsOpen(int square) { return (MarkBoard[square] & MARK_OPEN) != 0; }
inline bool IsClosedStone(int square) { return IsStone(square) && !IsOpen(square); }
inline int Marks(int square) { return MarkBoard[square] & (MARK_OPEN | MARK_EXPOSED); }

// B is the colour taken to be on the move ("black" below), W its opponent.

template <int B>
void ScanLine(const EvalLine& line) {
    constexpr int W = B ^ 3;
    const int step = line.step;
    int p = line.start;
    int before = SQ_WALL; // every line starts next to the wall
    for (;;) {
        const int content = Board[p];
        if (content == SQ_WALL) break;
        if (content == SQ_EMPTY) {
            before = SQ_EMPTY;
            p += step;
            continue;
        }
        const int first = p;
        // Needs no bounds check, because the wall differs from both colours and ends the run.
        do {
            p += step;
        } while (Board[p] == content);
        const int last = p - step;
        const int after = Board[p];

        // A single stone is both first and last, so with two empty ends on a row it gets 8 + 8 =
        // 16.
        if (before == SQ_EMPTY) AddTo(MarkBoard[first], line.frontierStep);
        if (after == SQ_EMPTY) AddTo(MarkBoard[last], line.frontierStep);

        // A run that touches the wall cannot be captured along this line, so it gets no marks,
        // though its empty end has already counted as frontier.
        if (before != SQ_WALL && after != SQ_WALL) {
            int marks = 0;
            // Zero stands for no capture square, which works because playable squares start at 10.
            int emptyEnd = 0;
            if (before == SQ_EMPTY && after == SQ_EMPTY) {
                marks = MARK_OPEN;
            } else if (before == SQ_EMPTY) {
                marks = MARK_OPEN | MARK_EXPOSED;
                emptyEnd = first - step;
            } else if (after == SQ_EMPTY) {
                marks = MARK_OPEN | MARK_EXPOSED;
                emptyEnd = p;
            }
            if (marks != 0) {
                for (int s = first; s != p; s += step) MarkBoard[s] = static_cast<std::int8_t>(MarkBoard[s] | marks);
            }
            if (emptyEnd != 0) {
                // The opponent of the run captures at its empty end.
                AddTo(content == W ? MarkBoard[emptyEnd] : WeightBoard[emptyEnd], line.captureStep);
            }
        }
        before = content;
    }
}

template <int B>
void ScanLines() {
    for (const EvalLine& line : EvalLines) ScanLine<B>(line);
}

// Last look along an edge: an empty square or an open stone is worth 2 more.
inline int EdgeEnd(int p, int score) {
    if (Board[p] == SQ_WALL) return score;
    if (Board[p] == SQ_EMPTY || IsOpen(p)) return score + 2;
    return score;
}

// A stone whose two mark bits are not exactly MARK_OPEN: closed or exposed.
inline bool NotPlainOpen(int p) { return Marks(p) != MARK_OPEN; }

// Scores one edge leading away from a corner B holds. For XXO----- from square 10, the open white
// stone gives 4 and the empty square past the gap 2, so 6.
template <int B>
int BlackCornerEdge(int c, int d) {
    constexpr int W = B ^ 3;
    int p = c;
    while (Board[p] == B) p += d;
    int score = 0;
    if (Board[p] == W) {
        // Along an edge the other lines all meet the wall, so an edge stone can be open only
        // through the edge line itself. An open run found after B's stones therefore ends at an
        // empty square.
        if (!IsOpen(p)) return 0;
        int n = 0;
        while (Board[p] == W) {
            ++n;
            p += d;
        }
        score = 4 * n;
        p += d; // past the empty square after the white run
    }
    return EdgeEnd(p, score);
}

template <int B>
int WhiteCornerEdge(int c, int d) {
    constexpr int W = B ^ 3;
    int p = c;
    while (Board[p] == W) p += d;
    int score = 0;
    if (Board[p] == B) {
        if (!IsOpen(p)) return 0;
        int n = 0;
        while (Board[p] == B) {
            ++n;
            p += d;
        }
        score = 4 * n;
        const int t = MarkBoard[p]; // black's capture weight at the empty square after the run
        p += d;
        // B is on the move and may capture by playing into the gap. If what lies beyond is W, the
        // wall, or a B stone that is closed or exposed, the 4s for the run are dropped; EdgeEnd
        // may still add 2.
        if (t != 0 && ((Board[p] == B && NotPlainOpen(p)) || Board[p] == W || Board[p] == SQ_WALL)) score = 0;
    }
    return EdgeEnd(p, score);
}

// Adds 2 for each empty square or open stone up to the wall or the first closed stone. Along an
// empty edge beside a corner that is 7 * 2 = 14.
inline int EdgeTail(int p, int d, int score) {
    while (Board[p] != SQ_WALL) {
        if (IsClosedStone(p)) break;
        score += 2;
        p += d;
    }
    return score;
}

// Scores an edge next to an empty corner where B can capture. In -OX----- the exposed white stone
// is skipped, then the open black stone and five empty squares give 6 * 2 = 12.
template <int B>
int BlackTakeEdge(int c, int d) {
    constexpr int W = B ^ 3;
    int p = c + d;
    int score = 0;
    if (Board[p] == W && (MarkBoard[p] & MARK_EXPOSED)) {
        p += d; // the first stone of the run is not counted
        while (Board[p] == W) {
            score += 4;
            p += d;
        }
    }
    if (Board[p] == B && !IsOpen(p)) {
        while (Board[p] == B) {
            score += 4;
            p += d;
        }
    }
    if (Board[p] == W) {
        if (!IsOpen(p)) return 0;
        while (Board[p] == W) {
            score += 4;
            p += d;
        }
        const int t = MarkBoard[p];
        p += d;
        if (t != 0 && (Board[p] == B || (Board[p] == W && NotPlainOpen(p)) || Board[p] == SQ_WALL)) score = 0;
    }
    return EdgeTail(p, d, score);
}

template <int B>
int WhiteTakeEdge(int c, int d) {
    constexpr int W = B ^ 3;
    int p = c + d;
    int score = 0;
    if (Board[p] == B && (MarkBoard[p] & MARK_EXPOSED)) {
        p += d;
        while (Board[p] == B) {
            score += 4;
            p += d;
        }
        // An exposed edge run next to the empty corner ends at a white stone.
        if (Board[p] == W && !IsOpen(p)) {
            // Either edge can raise the threat, so ScoreCorner must set its starting value before
            // both calls and read it after them. The tail is not added here.
            CornerThreat = 1;
            return score;
        }
    }
    if (Board[p] == W && IsOpen(p)) {
        while (Board[p] == W) {
            score += 4;
            p += d;
        }
    }
    if (Board[p] == B) {
        if (!IsOpen(p)) return 0;
        while (Board[p] == B) {
            score += 4;
            p += d;
        }
        const int t = MarkBoard[p];
        p += d;
        if (t != 0 && ((Board[p] == B && NotPlainOpen(p)) || Board[p] == W || Board[p] == SQ_WALL)) score = 0;
    }
    return EdgeTail(p, d, score);
}

// Value of a stone of colour k on the edge neighbour s of an empty corner.
template <int B>
int EdgeNeighbourValue(int s, int d, int k) {
    if (!IsOpen(s)) return 0;
    if (MarkBoard[s] & MARK_EXPOSED) return 10;
    // An open run that is not exposed has two empty ends, so the walk stops on an empty square,
    // where the opponent's capture weight can be read.
    int q = s;
    while (Board[q] == k) q += d;
    const int capture = k == B ? WeightBoard[q] : MarkBoard[q];
    return capture != 0 ? 10 : 4;
}

// Both steps lead away from the corner, one along the row and one along the column, so their sum
// reaches the diagonal neighbour.
template <int B>
void ScoreCorner(int c, int d1, int d2) {
    constexpr int W = B ^ 3;
    const int corner = Board[c];
    if (corner == B) {
        CornerScore += BlackCornerEdge<B>(c, d1) + BlackCornerEdge<B>(c, d2) + 10;
        return;
    }
    if (corner == W) {
        CornerScore -= WhiteCornerEdge<B>(c, d1) + WhiteCornerEdge<B>(c, d2) + 10;
        return;
    }
    if (CpuMineKnowledge[c] == 1) return; // nobody will take a known mine
    const int diagonal = c + d1 + d2;
    // Tested before W's captures because B moves first: if both could take the corner, it counts
    // as B's.
    if (MarkBoard[c] != 0) {
        CornerScore += BlackTakeEdge<B>(c, d1) + BlackTakeEdge<B>(c, d2) + 14;
        return;
    }
    if (WeightBoard[c] != 0) {
        CornerThreat = Board[diagonal] == B ? 1 : 0;
        int v = WhiteTakeEdge<B>(c, d1);
        v += WhiteTakeEdge<B>(c, d2);
        v += 4;
        // Without a threat the edge sum is thrown away and the corner is judged as a quiet one
        // below.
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
        for (const int d : {d1, d2}) {
            const int s = c + d;
            if (Board[s] == B) {
                CornerScore -= EdgeNeighbourValue<B>(s, d, B);
            } else if (Board[s] == W) {
                CornerScore += EdgeNeighbourValue<B>(s, d, W);
            }
        }
    }
}

// Turns a capture weight into a move rating and crowds the neighbours with it.
inline void RateCapture(std::int8_t& cell, std::int8_t* crowding, int s) {
    const int w = cell;
    if (w == 0) return;
    // Fewer capturing directions rate higher: weight 1 gives 8, weight 5 gives 4, and 6 or more
    // gives 3. For rating 8 the diagonal neighbours are crowded by 14 and the orthogonal ones by
    // 21.
    const int r = w < 6 ? 9 - w : 3;
    cell = static_cast<std::int8_t>(r);
    const int u = r + 6;
    const int v = u + (u >> 1);
    for (const int d : OrthogonalSteps) AddTo(crowding[s + d], v);
    for (const int d : DiagonalSteps) AddTo(crowding[s + d], u);
}

template <int B>
void RateSquares() {
    for (int s = FIRST_SQUARE; s <= LAST_SQUARE; ++s) {
        const int k = Board[s];
        if (k == SQ_EMPTY) {
            RateCapture(MarkBoard[s], BlackCrowding, s);
            RateCapture(WeightBoard[s], WhiteCrowding, s);
        } else if (k == SQ_BLACK || k == SQ_WHITE) {
            WeightBoard[s] = 0;
            const int m = MarkBoard[s];
            if (!(m & MARK_OPEN)) {
                ClosedBalance += k == B ? 1 : -1;
            } else if ((m >> 2) != 0) {
                // The sum includes the mark bits. Stones inside a run may be open yet touch no
                // empty square; they keep weight 0 and are no frontier stones.
                WeightBoard[s] = static_cast<std::int8_t>(OpenStoneTable[s] + m);
            }
        }
    }
}

inline int Positive(int x) { return x > 0 ? x : 0; }

inline void SumMobility() {
    for (int s = FIRST_SQUARE; s <= LAST_SQUARE; ++s) {
        if (Board[s] != SQ_EMPTY) continue;
        // In the start position square 31 is rated 8 and crowded by 14 from square 39, so it adds
        // 12 * 8 - 14 = 82 to its table value.
        if (MarkBoard[s] != 0) BlackMobility += MoveSquareTable[s] + Positive(12 * MarkBoard[s] - BlackCrowding[s]);
        if (WeightBoard[s] != 0) WhiteMobility += MoveSquareTable[s] + Positive(12 * WeightBoard[s] - WhiteCrowding[s]);
    }
}

// Valid only after RateSquares. The stone test is needed because empty squares keep their move
// ratings in the same array.
inline bool IsFrontierStone(int s) { return IsStone(s) && WeightBoard[s] != 0; }

// Must finish for the whole board before SumFrontier reads a cell, since neighbours on both sides
// of a stone add to it.
template <int B>
void SpreadFrontier() {
    std::memset(BlackCrowding + FIRST_SQUARE, 0, LAST_SQUARE - FIRST_SQUARE + 1);
    std::memset(WhiteCrowding + FIRST_SQUARE, 0, LAST_SQUARE - FIRST_SQUARE + 1);
    for (int s = FIRST_SQUARE; s <= LAST_SQUARE; ++s) {
        if (!IsFrontierStone(s)) continue;
        std::int8_t* crowding = Board[s] == B ? BlackCrowding : WhiteCrowding;
        const int x = WeightBoard[s] + 4;
        for (const int d : OrthogonalSteps) AddTo(crowding[s + d], x);
        for (const int d : DiagonalSteps) AddTo(crowding[s + d], x >> 1);
    }
}

template <int B>
void SumFrontier() {
    for (int s = FIRST_SQUARE; s <= LAST_SQUARE; ++s) {
        if (!IsFrontierStone(s)) continue;
        const bool black = Board[s] == B;
        const int crowding = black ? BlackCrowding[s] : WhiteCrowding[s];
        const int value = FrontierTable[s] + Positive(10 * WeightBoard[s] - crowding) + 6;
        (black ? BlackFrontier : WhiteFrontier) += value;
    }
}

// The score of the Board with colour B on the move, from B's side.
template <int B>
inline int Evaluate() {
    BlackMobility = WhiteMobility = CornerScore = ClosedBalance = BlackFrontier = WhiteFrontier = 0;
    CornerThreat = 0;
    constexpr int cells = LAST_SQUARE - FIRST_SQUARE + 1;
    std::memset(MarkBoard + FIRST_SQUARE, 0, cells);
    std::memset(WeightBoard + FIRST_SQUARE, 0, cells);
    std::memset(BlackCrowding + FIRST_SQUARE, 0, cells);
    std::memset(WhiteCrowding + FIRST_SQUARE, 0, cells);

    ScanLines<B>();
    // The corners read the capture weights and marks before RateSquares
    // overwrites them.
    ScoreCorner<B>(10, 1, 9);
    ScoreCorner<B>(73, 1, -9);
    ScoreCorner<B>(17, -1, 9);
    ScoreCorner<B>(80, -1, -9);
    RateSquares<B>();
    SumMobility();
    SpreadFrontier<B>();
    SumFrontier<B>();
    // Frontier counts against its owner. With terms 188, 296, 1133 and 370 and no corner or closed
    // stones, the score is 188 - 296 - 1133 + 370 = -871.
    return BlackMobility - WhiteMobility + 25 * CornerScore + 100 * ClosedBalance - BlackFrontier + WhiteFrontier;
}


inline int EvaluateAfterWhite() { return Evaluate<SQ_BLACK>(); }
// Negated so that both functions score from black's side, whoever is to move.
inline int EvaluateAfterBlack() { return -Evaluate<SQ_WHITE>(); }

} // namespace reference
