/*
 * Tests the rules of the game: which moves are legal, what a move flips, what a mine does, when a
 * side must pass, and how the result is counted and worded. Most tests load a picture with
 * SetPosition, call one rules function and compare the board or the return value. The functions
 * work on globals such as Board, MineLayout, SideToMove and GameLanguage, so these must be set
 * before the call. The last test plays out all move sequences to a small depth and compares their
 * number with known counts.
 */
#include "tests/core/core_fixture.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/rules.h"
#include "resources/resources.h"

namespace {

class Rules : public CoreTest {};

constexpr int SquareAt(int column, int row) { return SquareIndex(column, row); }

struct LegalCase {
    const char* name;
    Rows position;
    int column, row, colour, expected;
};

// A move is legal when a run of opposing stones starts next to the square and ends at an own
// stone. Black at (4,3) sees white at (4,4) and black at (4,5), so it is legal. In the wall case
// the run fills cells 11 to 17 and stops at 18, the wall in column 0 of the next row; without that
// wall it would go on into row 2. A mine under the square changes nothing in the answer.
const LegalCase LegalCases[] = {
    {"occupied square",
     {"--------", "--------", "--------", "---OX---", "---XO---", "--------", "--------", "--------"}, 4, 4,
     SQ_BLACK, 0},
    {"start position move",
     {"--------", "--------", "--------", "---OX---", "---XO---", "--------", "--------", "--------"}, 4, 3,
     SQ_BLACK, 1},
    {"run ends at an empty square",
     {"-OO-X---", "--------", "--------", "--------", "--------", "--------", "--------", "--------"}, 1, 1,
     SQ_BLACK, 0},
    {"run ends at the wall",
     {"-OOOOOOO", "--------", "--------", "--------", "--------", "--------", "--------", "--------"}, 1, 1,
     SQ_BLACK, 0},
    {"run down to the wall",
     {"--------", "--------", "--------", "--------", "--------", "-----O--", "-----O--", "-----O--"}, 6, 5,
     SQ_BLACK, 0},
    {"own stone next to it is not a run",
     {"-XOX----", "--------", "--------", "--------", "--------", "--------", "--------", "--------"}, 1, 1,
     SQ_BLACK, 0},
    {"long diagonal run closed",
     {"X-------", "-O------", "--O-----", "---O----", "----O---", "-----O--", "------O-", "--------"}, 8, 8,
     SQ_BLACK, 1},
    {"down-right from the corner",
     {"--------", "-O------", "--X-----", "--------", "--------", "--------", "--------", "--------"}, 1, 1,
     SQ_BLACK, 1},
    {"up-left diagonal from the corner",
     {"--------", "--------", "--------", "--------", "--------", "-----X--", "------O-", "--------"}, 8, 8,
     SQ_BLACK, 1},
    {"a mined square that brackets",
     {"--------", "--------", "---*----", "---OX---", "---XO---", "--------", "--------", "--------"}, 4, 3,
     SQ_BLACK, 1},
    {"a mined square that brackets nothing",
     {"*-------", "--------", "--------", "---OX---", "---XO---", "--------", "--------", "--------"}, 1, 1,
     SQ_BLACK, 0},
};

TEST_F(Rules, IsLegalMove)
{
    for (const LegalCase& c : LegalCases) {
        SetPosition(c.position);
        EXPECT_EQ(IsLegalMove(SquareAt(c.column, c.row), c.colour), c.expected) << c.name;
    }
}

TEST_F(Rules, SquaresOutsideThePlayingAreaAreNeverLegal)
{
    // 0, 9, 18, 81 and 91 are wall cells inside the array; the other numbers lie outside it, so
    // the index has to be checked before the board is read.
    for (int s : {-100, -1, 0, 9, 18, 81, 91, 92, 1000}) EXPECT_EQ(IsLegalMove(s, SQ_BLACK), 0) << s;
}

struct MoveCase {
    const char* name;
    Rows before;
    int column, row, colour;
    Rows after;
};

// MakeMove does not ask whether the move is legal; it places the stone and flips what it can. In
// the last case black at (1,8) flips columns 2 and 3 up to the black stone in column 4. The white
// stones in columns 5 and 6 stay, although column 7 is black too.
const MoveCase MoveCases[] = {
    // Six runs closed at once; the runs right and down reach the wall and stay.
    {"every closed run flips at once",
     {"X--X--X-", "-O-O-O--", "--OOO---", "XOO-OOOO", "--OOO---", "-O-O-O--", "X--O--X-", "---O----"}, 4, 4,
     SQ_BLACK,
     {"X--X--X-", "-X-X-X--", "--XXX---", "XXXXOOOO", "--XOX---", "-X-O-X--", "X--O--X-", "---O----"}},
    {"runs to the wall and to an empty square stay",
     {"--------", "--------", "--------", "--------", "--------", "--------", "OX-XO---", "-XXXXXXX"}, 1, 8,
     SQ_WHITE,
     {"--------", "--------", "--------", "--------", "--------", "--------", "OX-XO---", "OXXXXXXX"}},
    {"a stone that brackets nothing is still placed",
     {"--------", "--------", "--------", "---OX---", "---XO---", "--------", "--------", "--------"}, 1, 1,
     SQ_WHITE,
     {"O-------", "--------", "--------", "---OX---", "---XO---", "--------", "--------", "--------"}},
    {"the first own stone closes the run",
     {"--------", "--------", "--------", "--------", "--------", "--------", "--------", "-OOXOOX-"}, 1, 8,
     SQ_BLACK,
     {"--------", "--------", "--------", "--------", "--------", "--------", "--------", "XXXXOOX-"}},
};

TEST_F(Rules, MakeMovePlacesAndFlips)
{
    for (const MoveCase& c : MoveCases) {
        SetPosition(c.before);
        // Left running on purpose: a move that does not hit a mine must end it.
        StartExplosion(2, 2, SQ_BLACK);
        MakeMove(SquareAt(c.column, c.row), c.colour);
        EXPECT_EQ(BoardPicture(), Picture(c.after)) << c.name;
        EXPECT_EQ(ExplosionAnimation.column, 0) << c.name;
    }
}

TEST_F(Rules, MakeMoveOnAMineLeavesTheBoardAndStartsTheExplosion)
{
    const Rows position = {"--------", "--------", "---*----", "---OX---",
                           "---XO---", "--------", "--------", "--*-----"};
    // The sound log is searched for the address of this resource, so other sounds in it do not
    // count. When the resource cannot be found, both sides of the check below are 0 and the rest
    // of the test still runs.
    const std::uint8_t* bomb = nullptr;
    std::size_t size = 0;
    bool haveSound = FindWaveResource("BOMB_WAV", &bomb, &size);

    for (int sound : {1, 0}) {
        SCOPED_TRACE(sound);
        SetPosition(position);
        SoundEnabled = sound;
        HeadlessSoundLog().clear();
        ASSERT_EQ(CountMines(), 2);
        std::string before = BoardPicture();

        int s = SquareAt(4, 3);
        ASSERT_EQ(IsLegalMove(s, SQ_BLACK), 1);
        MakeMove(s, SQ_BLACK);

        // The picture has nine characters per row, eight squares and a slash, so row 3 starts at
        // 18 and column 4 is character 21.
        before[2 * 9 + 3] = '-'; // the mine is gone, nothing else changes
        EXPECT_EQ(BoardPicture(), before);
        EXPECT_EQ(CountMines(), 1);
        EXPECT_EQ(MineLayout[s], 0);
        EXPECT_EQ(ExplosionAnimation.column, 4);
        EXPECT_EQ(ExplosionAnimation.row, 3);
        EXPECT_EQ(ExplosionAnimation.colour, SQ_BLACK);
        const auto& log = HeadlessSoundLog();
        long bombs = haveSound ? std::count(log.begin(), log.end(), bomb) : 0;
        EXPECT_EQ(bombs, sound && haveSound ? 1 : 0);

        // The end of the explosion: the opponent's stone with the opponent's flips.
        MakeMove(s, SQ_WHITE);
        // White closes no run here: (5,4) is black, but (6,5) behind it is empty. The mine was
        // used up by the first move, so this time the stone is placed.
        EXPECT_EQ(BoardPicture(), "--------/--------/---O----/---OX---/---XO---/--------/--------/--*-----");
        EXPECT_EQ(ExplosionAnimation.column, 0);
    }
}

TEST_F(Rules, CountLegalMovesTellsAPassFromTheEnd)
{
    struct Case {
        const char* name;
        Rows position;
        int side, expected;
    };
    // The result is the number of moves for SideToMove, 0 when only the opponent can move, and -1
    // when neither side can. With XO in the top left corner black can play (3,1), but white would
    // need the wall cell left of (1,1), so white gets 0 and black 1. An empty square does not keep
    // the game going if nobody can use it.
    const Case cases[] = {
        {"start position",
         {"--------", "--------", "--------", "---OX---", "---XO---", "--------", "--------", "--------"},
         SQ_BLACK, 4},
        {"full board",
         {"XXXXXXXX", "XXXXXXXX", "OOOOOOOO", "OOOOOOOO", "XXXXXXXX", "XXXXXXXX", "OOOOOOOO", "OOOOOOOO"},
         SQ_WHITE, -1},
        {"only the side not to move can play",
         {"XO------", "--------", "--------", "--------", "--------", "--------", "--------", "--------"},
         SQ_WHITE, 0},
        {"the same for the side to move",
         {"XO------", "--------", "--------", "--------", "--------", "--------", "--------", "--------"},
         SQ_BLACK, 1},
        {"one colour only",
         {"--------", "--------", "--------", "---XX---", "---XX---", "--------", "--------", "--------"},
         SQ_BLACK, -1},
        {"an empty square but nobody brackets",
         {"-XXXXXXX", "XXOXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX"},
         SQ_WHITE, -1},
    };
    for (const Case& c : cases) {
        SetPosition(c.position);
        SideToMove = c.side;
        EXPECT_EQ(CountLegalMoves(), c.expected) << c.name;
    }
}

TEST_F(Rules, SwapColoursExchangesStonesOnly)
{
    SetPosition(Rows{"XO-*----", "--------", "--------", "---OX---", "---XO---", "--------", "--------", "OOO----X"});
    SwapColours();
    EXPECT_EQ(BoardPicture(), "OX-*----/--------/--------/---XO---/---OX---/--------/--------/XXX----O");
    // The swap must leave the wall cells alone, or later runs would no longer stop at the edge.
    for (int s : {0, 9, 18, 81, 91}) EXPECT_EQ(Board[s], SQ_WALL);
    SwapColours();
    EXPECT_EQ(BoardPicture(), "XO-*----/--------/--------/---OX---/---XO---/--------/--------/OOO----X");
}

TEST_F(Rules, FinalDiscMarginAndTheResultText)
{
    struct Case {
        int black, white, expected;
        const char* text;
    };
    // The margin is black minus white, so it is negative when white wins. Empty squares count for
    // nobody: 20 to 40 gives -20. A side without stones loses by the full 64, so 0 to 10 gives -64
    // and not -10.
    const Case cases[] = {
        {40, 24, 16, "黒の 16 石勝ちです"}, {0, 10, -64, "白の 64 石勝ちです"},
        {10, 0, 64, "黒の 64 石勝ちです"},  {30, 30, 0, "引き分けです"},
        {35, 29, 6, "黒の 6 石勝ちです"},   {20, 40, -20, "白の 20 石勝ちです"},
    };
    for (const Case& c : cases) {
        std::string board = std::string(c.black, 'X') + std::string(c.white, 'O');
        board += std::string(64 - board.size(), '-');
        SetPosition(board);
        EXPECT_EQ(CountBlack(), c.black);
        EXPECT_EQ(CountWhite(), c.white);
        int margin = FinalDiscMargin();
        EXPECT_EQ(margin, c.expected) << c.black << ":" << c.white;
        char text[MESSAGE_BUFFER_SIZE];
        FormatResultText(text, sizeof text, margin);
        EXPECT_STREQ(text, c.text);
    }

    char small[8];
    // Filled with a non-zero byte, so the 0 checked at the end must have been written by the call.
    std::memset(small, 'z', sizeof small);
    FormatResultText(small, sizeof small, 6);
    EXPECT_EQ(small[sizeof small - 1], 0); // cut short, never run over

    EXPECT_STREQ(ColourName(SQ_BLACK), "黒");
    EXPECT_STREQ(ColourName(SQ_WHITE), "白");
}

// A game that ends with a square left empty can be won by a single stone:
// the languages that have a singular say it.
TEST_F(Rules, AResultOfOneStoneIsSingularWhereTheLanguageSaysSo)
{
    struct Case {
        int language, margin;
        const char* text;
    };
    // The sign of the margin picks the winner's name and its absolute value is the number shown.
    const Case cases[] = {
        {LANGUAGE_ENGLISH, 1, "Black wins by 1 stone."},
        {LANGUAGE_ENGLISH, -1, "White wins by 1 stone."},
        {LANGUAGE_ENGLISH, 6, "Black wins by 6 stones."},
        {LANGUAGE_GERMAN, -1, "Weiß gewinnt mit 1 Stein Vorsprung."},
        {LANGUAGE_FRENCH, 1, "Noir gagne de 1 pion."},
        {LANGUAGE_SPANISH, 2, "Ganan las negras por 2 fichas."},
        {LANGUAGE_PORTUGUESE, -1, "As brancas vencem por 1 peça."},
        {LANGUAGE_JAPANESE, 1, "黒の 1 石勝ちです"},
    };
    // The test before this one expects Japanese texts without setting the language, so the old
    // value has to come back whatever the order of the tests.
    const int saved = GameLanguage;
    for (const Case& c : cases) {
        GameLanguage = c.language;
        char text[MESSAGE_BUFFER_SIZE];
        FormatResultText(text, sizeof text, c.margin);
        EXPECT_STREQ(text, c.text) << c.language << " " << c.margin;
    }
    GameLanguage = saved;
}

// Move-generation counts from the start position, a well-known outside reference.
long Perft(int colour, int depth, bool passed)
{
    if (depth == 0) return 1;
    long nodes = 0;
    bool moved = false;
    for (int s = FIRST_SQUARE; s <= LAST_SQUARE; s++) {
        // The loop also passes wall cells between the rows; IsLegalMove returns 0 for them.
        if (!IsLegalMove(s, colour)) continue;
        moved = true;
        // MakeMove cannot be taken back, so the board is copied and restored before the next
        // square is tried. The board alone is enough because no mines are laid here; on a mine
        // MakeMove would place no stone and change the mine layout as well.
        std::int8_t saved[BOARD_CELLS];
        std::memcpy(saved, Board, sizeof saved);
        MakeMove(s, colour);
        nodes += Perft(Opponent(colour), depth - 1, false);
        std::memcpy(Board, saved, sizeof saved);
    }
    // A pass uses up one level of depth like a move. The flag tells the next call that the other
    // side has just passed, and a real move clears it.
    if (!moved && !passed) return Perft(Opponent(colour), depth - 1, true);
    // Neither side can move, so the game is over and counts as one line, even with depth left.
    return moved ? nodes : 1;
}

TEST_F(Rules, PerftFromTheStartPosition)
{
    const long expected[] = {4, 12, 56, 244, 1396, 8200};
    // SetUp has already laid 0 mines, which the counts depend on. Depth 1 gives black's 4 opening
    // moves, and each has 3 replies, hence 12 at depth 2.
    ResetBoard();
    for (int depth = 1; depth <= 6; depth++) EXPECT_EQ(Perft(SQ_BLACK, depth, false), expected[depth - 1]) << depth;
}

} // namespace
