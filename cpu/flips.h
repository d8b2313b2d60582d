// The move primitives of the search as inline templates, for the files of
// the computer player whose inner loops call them (the searches, the child
// lists, the solver). Everyone else uses the plain functions of cpu/moves.h.
//
// The eight directions are unrolled so that every line walk runs with a
// constant step; the stack top is kept in a local while a move is made
// because every Board write may alias it (the cells are signed chars).
#pragma once

#include <cstdint>

#include "core/board.h"
#include "core/mines.h"
#include "cpu/moves.h"

namespace flips {

constexpr int MINE_KNOWN = 1;

// Flips one line for colour Me against Opp from square s along step D,
// pushing the flipped squares farthest first. Returns the count (0 when the
// line does not close).
template <int Me, int Opp, int D>
inline int FlipLine(int s, std::uint32_t*& top)
{
    std::int8_t* p = Board + s + D;
    if (*p != Opp) return 0;
    do {
        p += D;
    } while (*p == Opp);
    if (*p != Me) return 0;
    std::int8_t* const origin = Board + s;
    int n = 0;
    for (p -= D; p != origin; p -= D) {
        *p = Me;
        *top++ = static_cast<std::uint32_t>(p - Board);
        ++n;
    }
    return n;
}

template <int Me, int Opp>
inline int FlipAll(int s, std::uint32_t*& top)
{
    // One statement per direction: the record keeps the directions in order.
    int n = FlipLine<Me, Opp, -10>(s, top);
    n += FlipLine<Me, Opp, -9>(s, top);
    n += FlipLine<Me, Opp, -8>(s, top);
    n += FlipLine<Me, Opp, -1>(s, top);
    n += FlipLine<Me, Opp, 1>(s, top);
    n += FlipLine<Me, Opp, 8>(s, top);
    n += FlipLine<Me, Opp, 9>(s, top);
    n += FlipLine<Me, Opp, 10>(s, top);
    return n;
}

// Length of the Opp run from s along D when Me closes it, else 0.
template <int Me, int Opp, int D>
inline int LineCount(int s)
{
    const std::int8_t* p = Board + s + D;
    if (*p != Opp) return 0;
    int n = 0;
    do {
        p += D;
        ++n;
    } while (*p == Opp);
    return *p == Me ? n : 0;
}

template <int Me, int Opp>
inline int CountFlips(int s)
{
    return LineCount<Me, Opp, -10>(s) + LineCount<Me, Opp, -9>(s) + LineCount<Me, Opp, -8>(s) +
           LineCount<Me, Opp, -1>(s) + LineCount<Me, Opp, 1>(s) + LineCount<Me, Opp, 8>(s) +
           LineCount<Me, Opp, 9>(s) + LineCount<Me, Opp, 10>(s);
}

template <int Me, int Opp, int D>
inline bool LineCloses(int s)
{
    const std::int8_t* p = Board + s + D;
    if (*p != Opp) return false;
    do {
        p += D;
    } while (*p == Opp);
    return *p == Me;
}

template <int Me, int Opp>
inline int CanPlay(int s)
{
    return (LineCloses<Me, Opp, -10>(s) || LineCloses<Me, Opp, -9>(s) ||
            LineCloses<Me, Opp, -8>(s) || LineCloses<Me, Opp, -1>(s) ||
            LineCloses<Me, Opp, 1>(s) || LineCloses<Me, Opp, 8>(s) ||
            LineCloses<Me, Opp, 9>(s) || LineCloses<Me, Opp, 10>(s))
               ? 1
               : 0;
}

// Me plays s; Sign is +1 for black (DiscDifference counts black's lead).
template <int Me, int Opp, int Sign>
inline int Play(int s)
{
    std::uint32_t* top = UndoStackTop;
    if (CpuMineKnowledge[s] != MINE_KNOWN) {
        const int n = FlipAll<Me, Opp>(s, top);
        if (n == 0) return 0;
        Board[s] = Me;
        DiscDifference += Sign * (2 * n + 1);
        top[0] = static_cast<std::uint32_t>(s);
        top[1] = static_cast<std::uint32_t>(n);
        UndoStackTop = top + 2;
        return n;
    }
    if (!CanPlay<Me, Opp>(s)) return 0;
    // The stone explodes: the opponent's stone lands here with its own flips.
    const int n = FlipAll<Opp, Me>(s, top);
    Board[s] = Opp;
    DiscDifference -= Sign * (2 * n + 1);
    top[0] = static_cast<std::uint32_t>(s);
    top[1] = static_cast<std::uint32_t>(n);
    UndoStackTop = top + 2;
    return 1;
}

template <int Me, int Opp, int Sign>
inline void TakeBack()
{
    std::uint32_t* top = UndoStackTop;
    const int n = static_cast<int>(*--top);
    const int s = static_cast<int>(*--top);
    // Mover Me placed its stone and flipped Opp stones, or (known mine) Opp's
    // stone landed and flipped Me's.
    const int flippedFrom = CpuMineKnowledge[s] != MINE_KNOWN ? Opp : Me;
    DiscDifference -= (flippedFrom == Opp ? Sign : -Sign) * (2 * n + 1);
    Board[s] = SQ_EMPTY;
    const auto restored = static_cast<std::int8_t>(flippedFrom);
    for (int i = 0; i < n; ++i) Board[*--top] = restored;
    UndoStackTop = top;
}

// The same primitives by colour.
inline int PlayBlack(int s) { return Play<SQ_BLACK, SQ_WHITE, 1>(s); }
inline int PlayWhite(int s) { return Play<SQ_WHITE, SQ_BLACK, -1>(s); }
inline void TakeBackBlack() { TakeBack<SQ_BLACK, SQ_WHITE, 1>(); }
inline void TakeBackWhite() { TakeBack<SQ_WHITE, SQ_BLACK, -1>(); }
inline int CountBlackFlips(int s) { return CountFlips<SQ_BLACK, SQ_WHITE>(s); }
inline int CountWhiteFlips(int s) { return CountFlips<SQ_WHITE, SQ_BLACK>(s); }
inline int BlackCanPlay(int s) { return CanPlay<SQ_BLACK, SQ_WHITE>(s); }
inline int WhiteCanPlay(int s) { return CanPlay<SQ_WHITE, SQ_BLACK>(s); }

} // namespace flips
