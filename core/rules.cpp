// The rules of a move on the real board. The search keeps faster versions of
// its own; this is what the game itself applies.
#include "core/rules.h"

#include <cstdio>

#include "core/board.h"
#include "core/mines.h"
#include "display/animation.h"
#include "resources/resources.h"
#include "shell/sound.h"

// The square that closes a run of opponent stones from s along d, or 0 when
// the run is empty or ends at an empty square or a wall.
static int BracketEnd(int s, int d, int colour)
{
    int opponent = Opponent(colour);
    int n = s + d;
    if (Board[n] != opponent) return 0;
    while (Board[n] == opponent) n += d;
    return Board[n] == colour ? n : 0;
}

int IsLegalMove(int square, int colour)
{
    // Outside 10..80 there is no playable square; this also keeps a stray
    // index from reading past the board.
    if (square < FIRST_SQUARE || square > LAST_SQUARE) return 0;
    if (Board[square] != SQ_EMPTY) return 0;
    for (int d : DirectionOffsets)
        if (BracketEnd(square, d, colour) != 0) return 1;
    return 0;
}

void MakeMove(int square, int colour)
{
    if (MineLayout[square] != 0) {
        // The mover loses the move; the square stays empty until the
        // explosion ends and gives it to the opponent.
        StartExplosion(square % 9, square / 9, colour);
        MineLayout[square] = 0;
        PlaySoundResource("BOMB_WAV", 1);
        return;
    }
    ClearExplosion();
    PlaceStone(square, colour);
}

void PlaceStone(int square, int colour)
{
    Board[square] = static_cast<std::int8_t>(colour);
    for (int d : DirectionOffsets) {
        int end = BracketEnd(square, d, colour);
        if (end == 0) continue;
        for (int n = end - d; n != square; n -= d) Board[n] = static_cast<std::int8_t>(colour);
    }
}

int CountLegalMoves()
{
    int mine = 0;
    int theirs = 0;
    for (int s = FIRST_SQUARE; s <= LAST_SQUARE; s++) {
        if (Board[s] != SQ_EMPTY) continue;
        mine += IsLegalMove(s, SideToMove);
        theirs += IsLegalMove(s, Opponent(SideToMove));
    }
    if (mine > 0 || theirs > 0) return mine;
    return -1;
}

void SwapColours()
{
    for (int s = FIRST_SQUARE; s <= LAST_SQUARE; s++) {
        if (Board[s] == SQ_BLACK)
            Board[s] = SQ_WHITE;
        else if (Board[s] == SQ_WHITE)
            Board[s] = SQ_BLACK;
    }
}

static int CountColour(int colour)
{
    int count = 0;
    for (int s = FIRST_SQUARE; s <= LAST_SQUARE; s++)
        if (Board[s] == colour) count++;
    return count;
}

int CountBlack() { return CountColour(SQ_BLACK); }
int CountWhite() { return CountColour(SQ_WHITE); }

int FinalDiscMargin()
{
    int b = CountBlack();
    int w = CountWhite();
    // A wipe-out counts as the whole board.
    if (b == 0) return -64;
    if (w == 0) return 64;
    return b - w;
}

const char* ColourName(int colour)
{
    if (colour == SQ_BLACK) return GameText(TEXT_BLACK);
    if (colour == SQ_WHITE) return GameText(TEXT_WHITE);
    return "";
}

void FormatResultText(char* buffer, int size, int margin)
{
    if (buffer == nullptr || size <= 0) return;
    const std::size_t n = static_cast<std::size_t>(size);
    // A game that ends with an empty square left can be won by one stone,
    // which several languages say in the singular.
    if (margin > 0)
        std::snprintf(buffer, n, GameText(margin == 1 ? TEXT_BLACK_WINS_BY_ONE : TEXT_BLACK_WINS),
                      margin);
    else if (margin < 0)
        std::snprintf(buffer, n, GameText(margin == -1 ? TEXT_WHITE_WINS_BY_ONE : TEXT_WHITE_WINS),
                      -margin);
    else
        std::snprintf(buffer, n, "%s", GameText(TEXT_DRAW));
}
