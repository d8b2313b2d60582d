/*
 * Checks the starting values of the game's global state, the layout ResetBoard builds, and what
 * NewGame and ResetToNoGame change or keep. The board is one array with nine cells to a row, so
 * column c of row r is cell 9r + c, and column 0 is wall. The CoreTest fixture does not reset the
 * players or the mine setting, so tests that change them put them back at the end.
 */
#include "tests/core/core_fixture.h"

#include "core/random.h"
#include "cpu/moves.h"

namespace {

// Taken before main runs, before any test can change them.
struct StartupState {
    int sideToMove, moveNumber, blackPlayer, whitePlayer, cpuLevel, mineCountSetting;
    int soundEnabled, passNotice, showLegalMoves;
    BoardSquare cursor, highlighted;
    char message0;
};
// The values follow the order in which StartupState declares its fields, so a new field needs its
// value at the same place here.
const StartupState Startup = {SideToMove,     MoveNumber,   BlackPlayer,    WhitePlayer,
                              CpuLevel,       MineCountSetting, SoundEnabled, PassNotice,
                              ShowLegalMoves, CursorSquare, HighlightedSquare, MessageBuffer[0]};

TEST(GameState, StartsWithTheDefaultSettings)
{
    EXPECT_EQ(Startup.sideToMove, SQ_BLACK);
    EXPECT_EQ(Startup.moveNumber, 0);
    EXPECT_EQ(Startup.blackPlayer, PLAYER_HUMAN);
    EXPECT_EQ(Startup.whitePlayer, PLAYER_CPU);
    EXPECT_EQ(Startup.cpuLevel, 2);
    EXPECT_EQ(Startup.mineCountSetting, 30);
    EXPECT_EQ(Startup.soundEnabled, 1);
    EXPECT_EQ(Startup.passNotice, 1);
    EXPECT_EQ(Startup.showLegalMoves, 0);
    EXPECT_EQ(Startup.cursor, (BoardSquare{0, 0}));
    EXPECT_EQ(Startup.highlighted, (BoardSquare{0, 0}));
    EXPECT_EQ(Startup.message0, 0);
}

TEST(Board, ResetBoardGivesTheStartingPositionInsideWalls)
{
    // With black stones everywhere first, a cell that ResetBoard fails to write counts as a stone
    // and breaks the total of 4.
    for (int i = 0; i < BOARD_CELLS; i++) Board[i] = SQ_BLACK;
    ResetBoard();
    int stones = 0, empty = 0, walls = 0;
    for (int i = 0; i < BOARD_CELLS; i++) {
        if (Board[i] == SQ_WALL) walls++;
        else if (Board[i] == SQ_EMPTY) empty++;
        else stones++;
    }
    EXPECT_EQ(stones, 4);
    EXPECT_EQ(empty, 60);
    // Nine walls above, eight in column 0 and eleven from cell 81 to 91 make 28.
    EXPECT_EQ(walls, 28);
    EXPECT_EQ(Board[40], SQ_WHITE);
    EXPECT_EQ(Board[50], SQ_WHITE);
    EXPECT_EQ(Board[41], SQ_BLACK);
    EXPECT_EQ(Board[49], SQ_BLACK);
    EXPECT_EQ(BoardPicture(), "--------/--------/--------/---OX---/---XO---/--------/--------/--------");

    // A walk over empty squares from any playable square meets a wall inside the array.
    for (int row = 1; row <= 8; row++)
        for (int column = 1; column <= 8; column++)
            for (int d : DirectionOffsets) {
                int n = SquareIndex(column, row) + d;
                while (n >= 0 && n < BOARD_CELLS && Board[n] != SQ_WALL) n += d;
                // The highest step goes from (8,8), cell 80, down-right by 10 to 90; the lowest
                // from (1,1), cell 10, up-left to 0. The bounds test in the loop turns a missing
                // wall into a failure instead of a read outside the array.
                EXPECT_TRUE(n >= 0 && n <= 90) << column << "," << row << " by " << d;
            }
}

TEST(Board, OpponentSwapsTheColours)
{
    EXPECT_EQ(Opponent(SQ_BLACK), SQ_WHITE);
    EXPECT_EQ(Opponent(SQ_WHITE), SQ_BLACK);
}

TEST(GameState, ComputerToMoveFollowsThePlayerOfTheSideToMove)
{
    struct Case {
        int side, black, white, expected;
    };
    const Case cases[] = {
        {SQ_BLACK, PLAYER_CPU, PLAYER_HUMAN, 1}, {SQ_BLACK, PLAYER_HUMAN, PLAYER_CPU, 0},
        {SQ_WHITE, PLAYER_HUMAN, PLAYER_CPU, 1}, {SQ_WHITE, PLAYER_CPU, PLAYER_HUMAN, 0},
        {SQ_BLACK, PLAYER_CPU, PLAYER_CPU, 1},   {SQ_WHITE, PLAYER_HUMAN, PLAYER_HUMAN, 0},
        // Any other player value counts as human.
        {SQ_BLACK, 0, PLAYER_CPU, 0},            {SQ_WHITE, PLAYER_CPU, 3, 0},
    };
    for (const Case& c : cases) {
        SideToMove = c.side;
        BlackPlayer = c.black;
        WhitePlayer = c.white;
        EXPECT_EQ(ComputerToMove(), c.expected) << c.side << " " << c.black << " " << c.white;
    }
    BlackPlayer = PLAYER_HUMAN;
    WhitePlayer = PLAYER_CPU;
}

class GameStart : public CoreTest {};

TEST_F(GameStart, NewGameStartsAtMoveOneWithBlackAndTheSetMines)
{
    SeedRandomFromTick(1000);
    SetPosition(Rows{"XXXXXXXX", "OOOOOOOO", "--------", "--------",
                     "--------", "--------", "--------", "--------"});
    // State that a new game has to overwrite, apart from the cursor, which must survive. 17
    // differs from the default 30, so the mine count proves that the setting is read.
    SideToMove = SQ_WHITE;
    MoveNumber = -1;
    BlackPlayer = WhitePlayer = PLAYER_CPU;
    MineCountSetting = 17;
    CursorSquare = {3, 4};
    UndoStackTop = UndoStack + 5;

    NewGame();

    EXPECT_EQ(MoveNumber, 1);
    EXPECT_EQ(SideToMove, SQ_BLACK);
    EXPECT_EQ(CountMines(), 17);
    EXPECT_EQ(Board[41], SQ_BLACK);
    EXPECT_EQ(Board[10], SQ_EMPTY);
    EXPECT_EQ(UndoStackTop, UndoStack);
    EXPECT_EQ(CursorSquare, (BoardSquare{3, 4}));
    BlackPlayer = PLAYER_HUMAN;
    WhitePlayer = PLAYER_CPU;
    MineCountSetting = 30;
}

TEST_F(GameStart, ResetToNoGameLeavesNoMinesAndASafeCentre)
{
    SeedRandomFromTick(1000);
    // Sixty mines fill every empty square, so the centre marks first say 1 and must change to 2
    // once the mines are gone.
    MineCountSetting = 60;
    NewGame();
    ASSERT_EQ(CountMines(), 60);
    SideToMove = SQ_WHITE;
    MoveNumber = -1;

    ResetToNoGame();

    EXPECT_EQ(MoveNumber, 0);
    EXPECT_EQ(SideToMove, SQ_BLACK);
    EXPECT_EQ(CountMines(), 0);
    EXPECT_EQ(PlayerMarks[SquareIndex(3, 3)], 2);
    EXPECT_EQ(CpuMineKnowledge[SquareIndex(6, 6)], 2);
    EXPECT_EQ(BoardPicture(), "--------/--------/--------/---OX---/---XO---/--------/--------/--------");

    // The setting is still 60: ResetToNoGame removes the mines without changing the count for the
    // next game.
    NewGame();
    EXPECT_EQ(CountMines(), 60);
    MineCountSetting = 30;
}

// An explosion still running from the old game must not put its stone on the new board.
TEST_F(GameStart, StartingOrLeavingAGameEndsARunningExplosion)
{
    for (void (*start)() : {&NewGame, &ResetToNoGame}) {
        StartExplosion(3, 2, SQ_BLACK);
        start();
        // Column 0 means that no explosion is running, as playable columns start at 1.
        EXPECT_EQ(ExplosionAnimation.column, 0);
        EXPECT_EQ(Board[SquareIndex(3, 2)], SQ_EMPTY);
    }
}

} // namespace
