// Moves made and taken back in place during a search.
//
// The searches play every move on the real Board and take it back afterwards,
// so these are the innermost loops of the computer player. A move records the
// squares it flipped, then the placed square, then the flip count on the
// UndoStack; a take-back pops the record and restores Board and
// DiscDifference. A square the computer knows to hold a mine explodes when
// played: the opponent's stone lands there with the opponent's flips, and the
// take-back tells the two cases apart by looking at CpuMineKnowledge again.
#include "cpu/moves.h"

#include "core/board.h"
#include "cpu/flips.h"

int DiscDifference = 0;
std::uint32_t UndoStack[UNDO_STACK_SIZE];
std::uint32_t* UndoStackTop = UndoStack;

void ResetUndoStack() { UndoStackTop = UndoStack; }

namespace {

using namespace flips;

template <int Me, int Opp>
int FlipLineAt(int s, int d)
{
    std::uint32_t* top = UndoStackTop;
    int n = 0;
    switch (d) {
    case -10: n = FlipLine<Me, Opp, -10>(s, top); break;
    case -9: n = FlipLine<Me, Opp, -9>(s, top); break;
    case -8: n = FlipLine<Me, Opp, -8>(s, top); break;
    case -1: n = FlipLine<Me, Opp, -1>(s, top); break;
    case 1: n = FlipLine<Me, Opp, 1>(s, top); break;
    case 8: n = FlipLine<Me, Opp, 8>(s, top); break;
    case 9: n = FlipLine<Me, Opp, 9>(s, top); break;
    case 10: n = FlipLine<Me, Opp, 10>(s, top); break;
    default: break;
    }
    UndoStackTop = top;
    return n;
}

} // namespace

int PlayBlack(int square) { return Play<SQ_BLACK, SQ_WHITE, 1>(square); }
int PlayWhite(int square) { return Play<SQ_WHITE, SQ_BLACK, -1>(square); }
void TakeBackBlack() { TakeBack<SQ_BLACK, SQ_WHITE, 1>(); }
void TakeBackWhite() { TakeBack<SQ_WHITE, SQ_BLACK, -1>(); }

int FlipBlackLine(int square, int direction) { return FlipLineAt<SQ_BLACK, SQ_WHITE>(square, direction); }
int FlipWhiteLine(int square, int direction) { return FlipLineAt<SQ_WHITE, SQ_BLACK>(square, direction); }

int CountBlackFlips(int square) { return CountFlips<SQ_BLACK, SQ_WHITE>(square); }
int CountWhiteFlips(int square) { return CountFlips<SQ_WHITE, SQ_BLACK>(square); }
int BlackCanPlay(int square) { return CanPlay<SQ_BLACK, SQ_WHITE>(square); }
int WhiteCanPlay(int square) { return CanPlay<SQ_WHITE, SQ_BLACK>(square); }
