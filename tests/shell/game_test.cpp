// The turn controller, the input handlers and the menu commands, driven
// through the real window procedure on the headless backend.
#include <random>

#include "cpu/driver.h"
#include "display/geometry.h"
#include "game_fixture.h"
#include "shell/menu.h"

namespace {

// Sets up a position, sends clicks, keys, ticks and commands, then reads the game's globals and
// the headless logs to see what happened. Boards are drawn with X for black and O for white. A
// square's index is row * 9 + column with both counted from 1, so column 0 can stand for no
// square. MoveNumber is 0 before a game, -1 after one, and otherwise the number of the move about
// to be made. Message box handlers and dialog scripts have to be installed before the event that
// opens the box. The last test replaces fixed scenarios with random events and checks general
// invariants after each one.
constexpr Rows kBlackMustPass = {"OX------", "--------", "--------", "--------",
                                 "--------", "--------", "--------", "--------"};

// ---------------------------------------------------------------- turn controller

TEST_F(GameTest, HumanWithoutMovePassesAtNextTickWithNoticeInInformationBox)
{
    for (int notice : {1, 0}) {
        HeadlessMessageBoxLog().clear();
        PassNotice = notice;
        StartIn(kBlackMustPass, SQ_BLACK);
        bool timerStoppedDuringBox = false;
        HeadlessSetMessageBoxHandler([&](const HeadlessMessageBoxRecord&) {
            timerStoppedDuringBox = !HeadlessTimerRunning();
            return IDOK;
        });
        Tick();
        EXPECT_EQ(SideToMove, SQ_WHITE);
        EXPECT_EQ(MoveNumber, 10);
        EXPECT_EQ(BoardPicture().substr(0, 8), "OX------");
        EXPECT_FALSE(HeadlessTimerRunning()) << "white, a human, has a move: nothing to tick for";
        EXPECT_EQ(MessageBuffer[0], 0);
        if (notice) {
            ASSERT_EQ(HeadlessMessageBoxLog().size(), 1u);
            const auto& box = HeadlessMessageBoxLog()[0];
            EXPECT_EQ(box.text, "黒はパスです");
            EXPECT_EQ(box.caption, "情報");
            EXPECT_EQ(box.style, 0x40u);
            EXPECT_TRUE(box.owned);
            EXPECT_TRUE(timerStoppedDuringBox);
        } else {
            EXPECT_TRUE(HeadlessMessageBoxLog().empty());
        }
        HeadlessSetMessageBoxHandler(nullptr);
    }
}

TEST_F(GameTest, GameEndsWithResultTextWhenNeitherSideCanMove)
{
    struct Case {
        Rows rows;
        const char* text;
    };
    // The margin is the plain difference of stones, with empty squares left out: 8 - 2 = 6 for
    // black, then 1 - 6, which is 5 for white. The last case is the exception: a side with no
    // stones at all loses by the full 64, although the winner has only three on the board.
    const Case cases[] = {
        {{"XXXXXXXX", "--------", "--------", "--------", "--------", "--------", "--------", "OO------"},
         "黒の 6 石勝ちです"},
        {{"X-------", "--------", "--------", "--------", "--------", "--------", "--------", "OOOOOO--"},
         "白の 5 石勝ちです"},
        {{"XXX-----", "--------", "--------", "--------", "--------", "--------", "--------", "OOO-----"},
         "引き分けです"},
        {{"XXX-----", "--------", "--------", "--------", "--------", "--------", "--------", "--------"},
         "黒の 64 石勝ちです"},
    };
    for (const Case& c : cases) {
        for (int cpu : {0, 1}) { // found by the human's tick and by the computer's turn
            HeadlessMessageBoxLog().clear();
            // The player kind decides which path discovers the end, so it is set before the
            // position is started.
            BlackPlayer = cpu ? PLAYER_CPU : PLAYER_HUMAN;
            StartIn(c.rows, SQ_BLACK);
            Tick();
            // The finished game is marked by -1, and that value is what keeps the second tick
            // below from announcing the result again.
            EXPECT_EQ(MoveNumber, -1);
            ASSERT_EQ(HeadlessMessageBoxLog().size(), 1u);
            EXPECT_EQ(HeadlessMessageBoxLog()[0].text, c.text);
            // Over is over: further ticks say nothing.
            Tick();
            EXPECT_EQ(HeadlessMessageBoxLog().size(), 1u);
        }
    }
}

TEST_F(GameTest, TwoHumansTicksNeverMove)
{
    Command(CMD_NEW_GAME);
    std::string before = BoardPicture();
    for (int i = 0; i < 20; i++) Tick();
    EXPECT_EQ(BoardPicture(), before);
    EXPECT_EQ(MoveNumber, 1);
    EXPECT_EQ(SideToMove, SQ_BLACK);
    EXPECT_TRUE(HeadlessMessageBoxLog().empty());
}

// After the human's move the next tick makes exactly one computer move, on
// the real board: every square that changed holds the computer's colour.
TEST_F(GameTest, ComputerMovesOncePerTickOnTheUnswappedBoard)
{
    // With white as the computer the human opens; with black the first tick already belongs to the
    // computer. Both colours are played because a board left with its colours exchanged after the
    // search would show up here.
    for (int cpuColour : {SQ_WHITE, SQ_BLACK}) {
        BlackPlayer = cpuColour == SQ_BLACK ? PLAYER_CPU : PLAYER_HUMAN;
        WhitePlayer = cpuColour == SQ_WHITE ? PLAYER_CPU : PLAYER_HUMAN;
        Command(CMD_NEW_GAME);
        for (int turn = 0; turn < 12 && MoveNumber > 0; turn++) {
            // Skipped on the first turn when the computer is black. Otherwise the first legal
            // square in index order is clicked, and the loop ends early if the human would have to
            // pass, as a pass is not what is being tested.
            if (!ComputerToMove()) {
                int legal = 0;
                for (int s = FIRST_SQUARE; s <= LAST_SQUARE && !legal; s++)
                    if (IsLegalMove(s, SideToMove)) legal = s;
                if (!legal) break;
                // Turns the index back into column and row: 31 gives column 31 % 9 = 4 and row 31
                // / 9 = 3.
                Click(legal % 9, legal / 9);
                ASSERT_EQ(Board[legal], Opponent(cpuColour));
            }
            ASSERT_TRUE(ComputerToMove());
            std::int8_t before[BOARD_CELLS];
            std::memcpy(before, Board, sizeof Board);
            int moveNumber = MoveNumber;
            Tick();
            EXPECT_EQ(MoveNumber, moveNumber + 1);
            EXPECT_EQ(SideToMove, Opponent(cpuColour));
            int placed = 0;
            for (int s = 0; s < BOARD_CELLS; s++) {
                if (Board[s] == before[s]) continue;
                EXPECT_EQ(Board[s], cpuColour) << "square " << s;
                // Turned stones change as well, but they were not empty before, so only the newly
                // placed stone is counted.
                if (before[s] == SQ_EMPTY) placed++;
            }
            EXPECT_EQ(placed, 1);
            EXPECT_EQ(Board[CpuChosenSquare], cpuColour);
            // The pointer lands three quarters into the computer's square.
            Point corner = SquareToClient(CpuChosenSquare % 9, CpuChosenSquare / 9);
            EXPECT_EQ(HeadlessCursorPos().x, corner.x + 30);
            EXPECT_EQ(HeadlessCursorPos().y, corner.y + 30);
            // Moving the pointer also moves the game's own cursor, so the keyboard carries on from
            // the square the computer chose.
            EXPECT_EQ(CursorSquare, (BoardSquare{CpuChosenSquare % 9, CpuChosenSquare / 9}));
            // The human's turn: more ticks change nothing.
            std::memcpy(before, Board, sizeof Board);
            Tick();
            EXPECT_EQ(std::memcmp(before, Board, sizeof Board), 0);
        }
    }
}

// A mine under the human's move: ten ticks of animation during which the
// computer waits; the last one places the opponent's stone and the computer
// then moves in the same tick.
TEST_F(GameTest, ComputerWaitsForTheExplosion)
{
    WhitePlayer = PLAYER_CPU;
    Command(CMD_NEW_GAME);
    const int mined = SquareIndex(4, 3);
    // The mine is laid by hand after the new game has started, because starting a game sets up the
    // mine layout itself.
    MineLayout[mined] = 1;
    std::string start = BoardPicture();
    Click(4, 3);
    // Setting off the mine uses it up, passes the turn and counts as a move at once, yet leaves
    // the square empty. The stone follows only when the animation ends.
    EXPECT_EQ(Board[mined], SQ_EMPTY);
    EXPECT_EQ(MineLayout[mined], 0);
    EXPECT_EQ(SideToMove, SQ_WHITE);
    EXPECT_EQ(MoveNumber, 2);
    for (int tick = 1; tick <= 9; tick++) {
        Tick();
        // Still the four starting stones: neither the exploded square nor the waiting computer has
        // added one.
        EXPECT_EQ(Stones(), 4) << "tick " << tick;
        EXPECT_EQ(MoveNumber, 2) << "tick " << tick;
        EXPECT_NE(ExplosionAnimation.column, 0) << "tick " << tick;
    }
    Tick();
    EXPECT_EQ(ExplosionAnimation.column, 0);
    EXPECT_EQ(Board[mined], SQ_WHITE);
    // The click had already raised the number to 2, so this step up is the computer's move alone.
    // The stone placed on the exploded square does not count as a move.
    EXPECT_EQ(MoveNumber, 3);
    EXPECT_EQ(SideToMove, SQ_BLACK);
    // Four starting stones, white's stone on the exploded square and the one the computer has just
    // played.
    EXPECT_EQ(CountWhite() + CountBlack(), 6);
}

// While the animation runs the exploded square is empty; a move by the
// waiting human then would leave it empty for good, so it is held back (the
// last one asked for) and played in the tick that places the exploded square's
// stone, if it is legal then. Marks and the cursor do not wait.
TEST_F(GameTest, MoveDuringTheExplosionIsPlayedWhenItEnds)
{
    const int mined = SquareIndex(4, 3);
    const int legal = SquareIndex(5, 3);   // white's, before and after the explosion
    const int illegal = SquareIndex(1, 1); // nobody's
    struct Case {
        const char* what;
        void (*during)();
        int played; // the square white gets when the animation ends, or 0
    } cases[] = {
        {"a click", [] { Click(5, 3); }, legal},
        {"Enter on the cursor", [] { Send(WM_MOUSEMOVE, 0, At(5, 3)); Key(VK_RETURN); }, legal},
        {"an illegal click", [] { Click(1, 1); }, 0},
        {"an unplayable click keeps the held one", [] { Click(5, 3); Click(1, 1); }, legal},
        {"the last click wins again", [] { Click(1, 1); Click(5, 3); }, legal},
        {"a menu command forgets it", [] { Click(5, 3); Command(CMD_SOUND); Command(CMD_SOUND); }, 0},
    };
    const std::uint8_t* putSound = nullptr;
    std::size_t putSize = 0;
    ASSERT_TRUE(FindWaveResource("PUT_WAV", &putSound, &putSize));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Command(CMD_NEW_GAME);
        MineLayout[mined] = 1;
        Click(4, 3);
        ASSERT_EQ(SideToMove, SQ_WHITE);
        Tick(); // the flash
        const std::size_t soundsBefore = HeadlessSoundLog().size();
        c.during();
        RightClick(7, 2);
        EXPECT_EQ(PlayerMarks[SquareIndex(7, 2)], 1);
        for (int tick = 2; tick <= 9; tick++) Tick();
        EXPECT_EQ(MoveNumber, 2);
        EXPECT_EQ(Board[legal], SQ_EMPTY);
        EXPECT_EQ(HeadlessSoundLog().size(), soundsBefore);
        Tick(); // the animation ends: the exploded square gets white's stone
        EXPECT_EQ(ExplosionAnimation.column, 0);
        EXPECT_EQ(Board[mined], SQ_WHITE);
        EXPECT_EQ(Board[illegal], SQ_EMPTY);
        if (c.played) {
            EXPECT_EQ(Board[c.played], SQ_WHITE);
            EXPECT_EQ(MoveNumber, 3);
            EXPECT_EQ(SideToMove, SQ_BLACK);
            // One click sound: the stop before it, then the sound itself.
            ASSERT_EQ(HeadlessSoundLog().size(), soundsBefore + 2);
            EXPECT_EQ(HeadlessSoundLog().back(), putSound);
        } else {
            EXPECT_EQ(Board[legal], SQ_EMPTY);
            EXPECT_EQ(MoveNumber, 2);
            EXPECT_EQ(SideToMove, SQ_WHITE);
        }
        // Played once: later ticks leave the board alone.
        const std::string after = BoardPicture();
        Tick();
        Tick();
        EXPECT_EQ(BoardPicture(), after);
    }
}

// The exploded square looks empty while the animation runs, but it will hold
// the opponent's stone, with its flips: the frame and a held move judge every
// square by that board, so what shows as playable is what gets played.
TEST_F(GameTest, DuringTheExplosionSquaresAreJudgedByTheBoardItWillLeave)
{
    const Rows rows = {"XO*XO---", "---X----", "--------", "---OX---",
                       "---XO---", "--------", "--------", "--------"};
    const int mined = SquareIndex(3, 1); // white's now too, but taken by white's stone
    const int ahead = SquareIndex(4, 3); // white's only once (4,1) has turned white
    const RasterPixel legalForWhite = RasterPixelOf(PLAIN_RGB(255, 255, 255));
    const RasterPixel notLegal = RasterPixelOf(PLAIN_RGB(255, 0, 0));
    auto frameColour = [](int column, int row) {
        const RasterBuffer window = HeadlessPixels(PlatformGetWindowTarget(MainWindow));
        const int x = 40 * column + 10 + 1, y = 40 * row + 20 + 20; // the frame's left line
        return window.pixels[y * window.stride + x];
    };
    struct Case {
        const char* what;
        int column, row;
        RasterPixel frame; // during the explosion
        int played;        // the square white plays when it ends, or 0
    } cases[] = {
        {"the exploding square", 3, 1, notLegal, 0},
        {"a square the explosion makes playable", 4, 3, legalForWhite, ahead},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartIn(rows, SQ_BLACK);
        ASSERT_TRUE(IsLegalMove(mined, SQ_WHITE));
        ASSERT_FALSE(IsLegalMove(ahead, SQ_WHITE));
        Click(3, 1);
        ASSERT_NE(ExplosionAnimation.column, 0);
        ASSERT_EQ(SideToMove, SQ_WHITE);
        Tick();
        Tick();
        Send(WM_MOUSEMOVE, 0, At(c.column, c.row));
        EXPECT_EQ(frameColour(c.column, c.row), c.frame);
        Tick(); // a frame of the animation draws the cursor frame again
        EXPECT_EQ(frameColour(c.column, c.row), c.frame);
        Send(WM_LBUTTONDOWN, 1, At(c.column, c.row));
        for (int tick = 4; tick <= 10; tick++) Tick();
        ASSERT_EQ(ExplosionAnimation.column, 0);
        EXPECT_EQ(Board[mined], SQ_WHITE);
        EXPECT_EQ(Board[SquareIndex(4, 1)], SQ_WHITE);
        if (c.played) {
            EXPECT_EQ(Board[c.played], SQ_WHITE);
            EXPECT_EQ(SideToMove, SQ_BLACK);
        } else {
            EXPECT_EQ(SideToMove, SQ_WHITE);
        }
    }
}

TEST_F(GameTest, WithoutAGameTheTickOnlyStopsTheTimer)
{
    for (int moveNumber : {0, -1}) {
        StartIn(kBlackMustPass, SQ_BLACK, moveNumber);
        StartGameTimer();
        Tick();
        EXPECT_EQ(SideToMove, SQ_BLACK);
        EXPECT_EQ(MoveNumber, moveNumber);
        EXPECT_FALSE(HeadlessTimerRunning());
        EXPECT_TRUE(HeadlessMessageBoxLog().empty());
    }
}

// The timer runs only while a tick has something to do, and whatever gives
// it something starts it again: it is stopped before a game, on a human's
// turn and after the game, and running for the computer, an explosion, a
// pass and the end of the game.
TEST_F(GameTest, TheTimerRunsOnlyWhileTheGameHasSomethingToDo)
{
    auto running = [] { return HeadlessTimerRunning(); };
    Tick();
    EXPECT_FALSE(running()) << "no game";
    Send(WM_MOUSEMOVE, 0, At(2, 2));
    Key(VK_RIGHT);
    EXPECT_FALSE(running()) << "input that gives the game nothing";

    WhitePlayer = PLAYER_CPU;
    Click(1, 1); // a new game: black, a human, to move
    ASSERT_EQ(MoveNumber, 1);
    EXPECT_FALSE(running()) << "a human's turn";
    Click(4, 3);
    EXPECT_TRUE(running()) << "the computer's turn";
    Tick();
    ASSERT_EQ(SideToMove, SQ_BLACK);
    EXPECT_FALSE(running()) << "back to the human";
    // The settings dialog makes black the computer's: the timer starts when
    // the dialog closes.
    HeadlessSetDialogScript([](DialogHandle d) {
        HeadlessClickDialogButton(d, 502); // black: the computer
        HeadlessClickDialogButton(d, IDOK);
    });
    Command(CMD_SETTINGS);
    HeadlessSetDialogScript(nullptr);
    ASSERT_EQ(BlackPlayer, PLAYER_CPU);
    EXPECT_TRUE(running()) << "a closed dialog gave the computer the move";

    // Two humans: an explosion runs the timer to its end.
    BlackPlayer = WhitePlayer = PLAYER_HUMAN;
    StopGameTimer();
    Command(CMD_NEW_GAME);
    MineLayout[SquareIndex(4, 3)] = 1;
    Click(4, 3);
    ASSERT_TRUE(ExplosionRunning());
    EXPECT_TRUE(running()) << "an explosion";
    for (int tick = 1; tick <= 10; tick++) Tick();
    ASSERT_FALSE(ExplosionRunning());
    EXPECT_FALSE(running()) << "after the explosion, a human's turn";

    // The end of the game, and the box inside its tick, whose messages do
    // not start the timer under it; then a human without a move.
    StartIn(kBlackMustPass, SQ_WHITE);
    Click(3, 1); // white takes black's last stone: the end
    EXPECT_TRUE(running()) << "the end of the game";
    bool startedUnderTheBox = false;
    HeadlessSetMessageBoxHandler([&](const HeadlessMessageBoxRecord&) {
        Send(WM_MOUSEMOVE, 0, At(5, 5));
        Send(WM_KEYDOWN, VK_LEFT);
        startedUnderTheBox = HeadlessTimerRunning();
        return IDOK;
    });
    Tick();
    HeadlessSetMessageBoxHandler(nullptr);
    EXPECT_EQ(MoveNumber, -1);
    EXPECT_FALSE(startedUnderTheBox);
    EXPECT_FALSE(running()) << "after the game";
    StartIn(kBlackMustPass, SQ_BLACK);
    Send(WM_MOUSEMOVE, 0, At(5, 5));
    EXPECT_TRUE(running()) << "a pass to make";
}

// ---------------------------------------------------------------- input

TEST_F(GameTest, EnterAndClickByState)
{
    MineCountSetting = 20;
    // No game: a click starts one.
    Click(1, 1);
    EXPECT_EQ(MoveNumber, 1);
    EXPECT_EQ(CountMines(), 20);
    // Game over: the first click clears to the starting position without
    // mines, the second starts the next game.
    MoveNumber = -1;
    // Ending and restarting take two separate clicks, so the number goes from -1 to 0 and only
    // then to 1.
    Click(1, 1);
    EXPECT_EQ(MoveNumber, 0);
    EXPECT_EQ(CountMines(), 0);
    EXPECT_EQ(PlayerMarks[SquareIndex(3, 3)], 2);
    EXPECT_EQ(Stones(), 4);
    Click(1, 1);
    EXPECT_EQ(MoveNumber, 1);
    EXPECT_EQ(SideToMove, SQ_BLACK);
    EXPECT_EQ(CountMines(), 20);
    // The same with Enter, which then also moves the cursor.
    MoveNumber = -1;
    // Clears the cursor first, so that the Enter below has two effects to show: it resets the
    // board and puts the cursor at (1,1).
    Send(WM_MOUSEMOVE, 0, MakePointParam(600, 5)); // off the board
    Key(VK_RETURN);
    EXPECT_EQ(MoveNumber, 0);
    EXPECT_EQ(CursorSquare, (BoardSquare{1, 1}));
    Key(VK_RETURN);
    EXPECT_EQ(MoveNumber, 1);
}

TEST_F(GameTest, IllegalMoveDoesNothing)
{
    Command(CMD_NEW_GAME);
    // Emptied after the new game, so that the final check covers only the four rejected inputs.
    HeadlessSoundLog().clear();
    std::string before = BoardPicture();
    Click(1, 1);
    Send(WM_LBUTTONDOWN, 1, MakePointParam(5, 5)); // off the board
    Send(WM_MOUSEMOVE, 0, At(8, 8));
    Key(VK_RETURN);
    EXPECT_EQ(BoardPicture(), before);
    EXPECT_EQ(SideToMove, SQ_BLACK);
    EXPECT_EQ(MoveNumber, 1);
    EXPECT_TRUE(HeadlessSoundLog().empty());
}

TEST_F(GameTest, EnterMovesAtTheCursorAndIsIgnoredOnTheComputersTurn)
{
    WhitePlayer = PLAYER_CPU;
    Command(CMD_NEW_GAME);
    // Column 0 is the mark for no cursor, which is the state the first Enter has to start from.
    Send(WM_MOUSEMOVE, 0, MakePointParam(600, 5));
    ASSERT_EQ(CursorSquare.column, 0);
    Key(VK_RETURN); // no cursor: only the cursor appears
    EXPECT_EQ(CursorSquare, (BoardSquare{1, 1}));
    EXPECT_EQ(MoveNumber, 1);
    Send(WM_MOUSEMOVE, 0, At(4, 3));
    Key(VK_RETURN);
    EXPECT_EQ(Board[SquareIndex(4, 3)], SQ_BLACK);
    EXPECT_EQ(MoveNumber, 2);
    // The computer is to move: Enter changes nothing, not even the cursor.
    Send(WM_MOUSEMOVE, 0, MakePointParam(600, 5));
    Key(VK_RETURN);
    EXPECT_EQ(CursorSquare.column, 0);
    // White could legally play here, bracketing (4,5) between (3,5) and (5,5). The click is
    // therefore refused because the computer is to move and not because of the square.
    Click(3, 5);
    EXPECT_EQ(MoveNumber, 2);
}

TEST_F(GameTest, CursorKeysStayOnTheBoard)
{
    struct Case {
        BoardSquare from;
        int key;
        BoardSquare to;
    };
    const Case cases[] = {
        {{1, 1}, VK_LEFT, {1, 1}},      {{1, 1}, VK_UP, {1, 1}},       {{8, 8}, VK_RIGHT, {8, 8}},
        {{8, 8}, VK_DOWN, {8, 8}},      {{4, 4}, VK_LEFT, {3, 4}},     {{4, 4}, VK_UP, {4, 3}},
        {{4, 4}, VK_RIGHT, {5, 4}},     {{4, 4}, VK_DOWN, {4, 5}},     {{4, 4}, VK_NUMPAD4, {3, 4}},
        {{4, 4}, VK_NUMPAD8, {4, 3}},   {{4, 4}, VK_NUMPAD6, {5, 4}},  {{4, 4}, VK_NUMPAD2, {4, 5}},
        {{1, 8}, VK_NUMPAD4, {1, 8}},   {{8, 1}, VK_NUMPAD8, {8, 1}},  {{4, 4}, 'A', {4, 4}},
        {{0, 0}, VK_RIGHT, {1, 1}},     {{0, 0}, VK_SPACE, {1, 1}},    {{0, 0}, VK_NUMPAD2, {1, 1}},
    };
    for (const Case& c : cases) {
        // A missing cursor cannot be set through At, so it is produced by moving the pointer off
        // the board. From there every key tried, whatever its direction, only brings the cursor to
        // (1,1).
        if (c.from.column == 0) Send(WM_MOUSEMOVE, 0, MakePointParam(600, 5));
        else Send(WM_MOUSEMOVE, 0, At(c.from.column, c.from.row));
        Key(c.key);
        EXPECT_EQ(CursorSquare, c.to) << "key " << c.key << " from " << c.from.column << "," << c.from.row;
        EXPECT_EQ(HighlightedSquare, c.to);
    }
    // A key with no cursor sets it but does not mark.
    EXPECT_EQ(PlayerMarks[SquareIndex(1, 1)], 0);
}

TEST_F(GameTest, MarksCycleOnEmptySquaresOnlyInEveryState)
{
    WhitePlayer = PLAYER_CPU;
    // Covers the time before a game, the computer's turn and the time after a game. Marks are the
    // player's notes and do not depend on whose turn it is.
    for (int moveNumber : {0, 5, -1}) {
        StartIn({"X-------", "--------", "--------", "--------", "--------", "--------", "--------",
                 "--------"},
                moveNumber == 5 ? SQ_WHITE : SQ_BLACK, moveNumber);
        Send(WM_MOUSEMOVE, 0, At(2, 1));
        for (int expected : {1, 2, 0}) {
            Key(VK_SPACE);
            EXPECT_EQ(PlayerMarks[SquareIndex(2, 1)], expected) << "move number " << moveNumber;
        }
        // Four clicks go once round the cycle and one step further, leaving 1, so that the double
        // click below has to make it 2. The next pass expects to begin at 1 again, which works
        // only because StartIn clears the marks.
        for (int expected : {1, 2, 0, 1}) {
            RightClick(3, 1);
            EXPECT_EQ(PlayerMarks[SquareIndex(3, 1)], expected);
        }
        // Windows sends the double-click message in place of the second button-down, so it has to
        // count as an ordinary click or fast clicking would lose steps.
        Send(WM_RBUTTONDBLCLK, 2, At(3, 1));
        EXPECT_EQ(PlayerMarks[SquareIndex(3, 1)], 2);
        // On a stone, and off the board, nothing.
        Send(WM_MOUSEMOVE, 0, At(1, 1));
        Key(VK_SPACE);
        RightClick(1, 1);
        EXPECT_EQ(PlayerMarks[SquareIndex(1, 1)], 0);
        EXPECT_EQ(CursorSquare, (BoardSquare{1, 1}));
        Send(WM_RBUTTONDOWN, 2, MakePointParam(620, 420));
    }
}

TEST_F(GameTest, PointerOffTheBoardClearsTheCursor)
{
    Send(WM_MOUSEMOVE, 0, At(3, 6));
    EXPECT_EQ(CursorSquare, (BoardSquare{3, 6}));
    Send(WM_MOUSEMOVE, 0, MakePointParam(500, 200));
    EXPECT_EQ(CursorSquare, (BoardSquare{0, 0}));
    EXPECT_EQ(HighlightedSquare, (BoardSquare{0, 0}));
    // With the cursor gone, the arrow key starts over at the corner instead of going on from
    // (3,6).
    Key(VK_DOWN);
    EXPECT_EQ(CursorSquare, (BoardSquare{1, 1}));
}

// ---------------------------------------------------------------- menu

TEST_F(GameTest, NewGameAsksOnlyOnceAMoveHasBeenMade)
{
    struct Case {
        int moveNumber;
        int answer;
        bool asks;
        bool newGame;
    };
    // The question comes only from move number 2 on, since 1 means that a game has started but
    // nothing has been played. Where no question is expected the answer is not used.
    const Case cases[] = {
        {0, IDOK, false, true}, {1, IDOK, false, true}, {-1, IDOK, false, true},
        {2, IDOK, true, true},  {2, IDCANCEL, true, false}, {30, IDCANCEL, true, false},
    };
    for (const Case& c : cases) {
        HeadlessMessageBoxLog().clear();
        // Queued only when a box is due, as an unused answer could be taken by a later box.
        if (c.asks) HeadlessQueueMessageBoxAnswer(c.answer);
        // The position has ten stones, so the count of four further down proves that the board
        // really was set up anew.
        StartIn({"XXXXXXXX", "XO------", "--------", "--------", "--------", "--------", "--------",
                 "--------"},
                SQ_WHITE, c.moveNumber);
        std::string before = BoardPicture();
        Command(CMD_NEW_GAME);
        if (c.asks) {
            ASSERT_EQ(HeadlessMessageBoxLog().size(), 1u);
            const auto& box = HeadlessMessageBoxLog()[0];
            EXPECT_EQ(box.text, "最初からやり直しますか？");
            EXPECT_EQ(box.caption, "試合中止");
            EXPECT_EQ(box.style, 0x31u);
            EXPECT_FALSE(box.owned);
        } else {
            EXPECT_TRUE(HeadlessMessageBoxLog().empty()) << c.moveNumber;
        }
        if (c.newGame) {
            EXPECT_EQ(MoveNumber, 1);
            EXPECT_EQ(SideToMove, SQ_BLACK);
            EXPECT_EQ(Stones(), 4);
        } else {
            EXPECT_EQ(MoveNumber, c.moveNumber);
            EXPECT_EQ(SideToMove, SQ_WHITE);
            EXPECT_EQ(BoardPicture(), before);
        }
    }
}

TEST_F(GameTest, SwitchesToggleToZeroOrOneAndTheMenuShowsThem)
{
    // Any value other than zero counts as on. The first switch turns 5 into 0 and the second gives
    // 1, so the odd value does not come back.
    SoundEnabled = 5; // as a settings file may leave it
    PassNotice = 0;
    ShowLegalMoves = 1;
    // Opening the menu copies the variables into the check marks. After that each command updates
    // its own mark, which is why the checks below send this message no more.
    Send(WM_INITMENUPOPUP);
    EXPECT_EQ(PlatformIsMenuItemChecked(MainWindow, CMD_SOUND), 1);
    EXPECT_EQ(PlatformIsMenuItemChecked(MainWindow, CMD_PASS_NOTICE), 0);
    EXPECT_EQ(PlatformIsMenuItemChecked(MainWindow, CMD_SHOW_LEGAL), 1);
    Command(CMD_SOUND);
    EXPECT_EQ(SoundEnabled, 0);
    EXPECT_EQ(PlatformIsMenuItemChecked(MainWindow, CMD_SOUND), 0);
    Command(CMD_SOUND);
    EXPECT_EQ(SoundEnabled, 1);
    Command(CMD_PASS_NOTICE);
    EXPECT_EQ(PassNotice, 1);
    EXPECT_EQ(PlatformIsMenuItemChecked(MainWindow, CMD_PASS_NOTICE), 1);
    Command(CMD_SHOW_LEGAL);
    EXPECT_EQ(ShowLegalMoves, 0);
    EXPECT_EQ(PlatformIsMenuItemChecked(MainWindow, CMD_SHOW_LEGAL), 0);
    // Unknown commands do nothing.
    Command(999);
    // WM_COMMAND carries the notification code in the high word of its parameter, so the whole
    // value has to be looked at and not just the command number in the low word.
    Command((1u << 16) | CMD_SOUND); // a notification code, not a click
    EXPECT_EQ(SoundEnabled, 1);
}

TEST_F(GameTest, ExitSavesTheSettingsAndQuits)
{
    MineCountSetting = 17;
    Command(CMD_EXIT);
    // Starts at a value other than 0, so the check on the code passes only if the call really
    // filled it in.
    int code = -5;
    EXPECT_TRUE(HeadlessQuitPosted(&code));
    EXPECT_EQ(code, 0);
    // The default of -1 tells a missing entry apart from the saved 17.
    EXPECT_EQ(PlatformGetProfileInt("KOLVANE", "MINE", -1, "KOLVANE.INI"), 17);
}

TEST_F(GameTest, AboutBoxClosesOnAnyCommand)
{
    HeadlessSetDialogScript([](DialogHandle d) {
        EXPECT_EQ(HeadlessDialogTitle(d), "Kolvaneについて");
        EXPECT_FALSE(HeadlessDialogEnded(d));
        HeadlessClickDialogButton(d, 1);
        EXPECT_TRUE(HeadlessDialogEnded(d));
    });
    Command(CMD_ABOUT);
    // The expectations inside the script would go unnoticed if the dialog never opened; the count
    // makes sure that it did.
    EXPECT_EQ(HeadlessDialogCount(), 1);
}

// ---------------------------------------------------------------- settings dialog

void RunSettings(const std::function<void(DialogHandle)>& script)
{
    HeadlessSetDialogScript(script);
    HeadlessSendMessage(WM_COMMAND, CMD_SETTINGS, 0);
    HeadlessSetDialogScript(nullptr);
}

TEST_F(GameTest, MineCountIsReadAsANumberAndHeldWithinRange)
{
    struct Case {
        const char* typed;
        int mines;
    };
    // Reading skips leading blanks, accepts a sign and stops at the first character that is not a
    // digit, so 7a gives 7 and a7 gives 0. The result is then held between 0 and 60. 123 gives 12
    // and not 60, because only two characters count, and a full-width digit is no digit here.
    const Case cases[] = {
        {"99", 60}, {"-5", 0}, {"", 0}, {"7a", 7}, {"a7", 0}, {" 8", 8},
        {"+3", 3},  {"60", 60}, {"123", 12}, {"0", 0}, {"45", 45}, {"６", 0},
    };
    for (const Case& c : cases) {
        // None of the cases expects 30, so a value that was never stored cannot pass for a correct
        // one.
        MineCountSetting = 30;
        RunSettings([&](DialogHandle d) {
            HeadlessTypeDialogText(d, 505, c.typed);
            HeadlessClickDialogButton(d, IDOK);
        });
        EXPECT_EQ(MineCountSetting, c.mines) << "typed \"" << c.typed << "\"";
    }
}

TEST_F(GameTest, SettingsDialogShowsTheValuesAndOkWithoutChangesKeepsThem)
{
    struct Case {
        int black, white, mines, level;
    };
    const Case cases[] = {{PLAYER_HUMAN, PLAYER_CPU, 30, 2}, {PLAYER_CPU, PLAYER_HUMAN, 0, 0},
                          {PLAYER_CPU, PLAYER_CPU, 60, 4}, {PLAYER_HUMAN, PLAYER_HUMAN, 7, 3}};
    for (const Case& c : cases) {
        BlackPlayer = c.black;
        WhitePlayer = c.white;
        MineCountSetting = c.mines;
        CpuLevel = c.level;
        RunSettings([&](DialogHandle d) {
            EXPECT_EQ(HeadlessDialogTitle(d), "ゲーム設定");
            // 501 and 502 are the human and computer buttons for black, 503 and 504 the same pair
            // for white. Exactly one of each pair must be set.
            EXPECT_EQ(PlatformIsDlgButtonChecked(d, 501), c.black == PLAYER_HUMAN);
            EXPECT_EQ(PlatformIsDlgButtonChecked(d, 502), c.black == PLAYER_CPU);
            EXPECT_EQ(PlatformIsDlgButtonChecked(d, 503), c.white == PLAYER_HUMAN);
            EXPECT_EQ(PlatformIsDlgButtonChecked(d, 504), c.white == PLAYER_CPU);
            char text[8];
            PlatformGetDlgItemText(d, 505, text, sizeof text);
            EXPECT_EQ(std::string(text), std::to_string(c.mines));
            // The list position is the level itself, counted from 0, with no conversion between
            // them.
            EXPECT_EQ(PlatformSendDlgItemMessage(d, 506, CB_GETCURSEL, 0, 0), c.level);
            HeadlessClickDialogButton(d, IDOK);
        });
        EXPECT_EQ(BlackPlayer, c.black);
        EXPECT_EQ(WhitePlayer, c.white);
        EXPECT_EQ(MineCountSetting, c.mines);
        EXPECT_EQ(CpuLevel, c.level);
    }
}

TEST_F(GameTest, SettingsDialogAppliesOnlyOnOk)
{
    // Each of these values differs from the settings in force before the dialog opens, so applying
    // any one of them too early would be noticed.
    auto change = [](DialogHandle d) {
        HeadlessClickDialogButton(d, 502);
        HeadlessClickDialogButton(d, 503);
        HeadlessTypeDialogText(d, 505, "12");
        PlatformSendDlgItemMessage(d, 506, CB_SETCURSEL, 4, 0);
    };
    Command(CMD_NEW_GAME);
    std::string board = BoardPicture();
    // Set after the game has started and without a tick in between, so the computer setting cannot
    // affect the board that was saved for comparison.
    WhitePlayer = PLAYER_CPU;
    for (int cancelBy : {0, 1}) { // the Cancel button; no answer at all (Escape)
        RunSettings([&](DialogHandle d) {
            change(d);
            if (cancelBy == 0) HeadlessClickDialogButton(d, IDCANCEL);
        });
        EXPECT_EQ(BlackPlayer, PLAYER_HUMAN);
        EXPECT_EQ(WhitePlayer, PLAYER_CPU);
        EXPECT_EQ(MineCountSetting, 0);
        EXPECT_EQ(CpuLevel, 0);
    }
    RunSettings([&](DialogHandle d) {
        change(d);
        HeadlessClickDialogButton(d, IDOK);
    });
    EXPECT_EQ(BlackPlayer, PLAYER_CPU);
    EXPECT_EQ(WhitePlayer, PLAYER_HUMAN);
    EXPECT_EQ(MineCountSetting, 12);
    EXPECT_EQ(CpuLevel, 4);
    // The running game goes on untouched.
    EXPECT_EQ(BoardPicture(), board);
    EXPECT_EQ(MoveNumber, 1);
    // Two dialogs closed without OK and one with it; each of them must really have been shown.
    EXPECT_EQ(HeadlessDialogCount(), 3);
}

// ---------------------------------------------------------------- storm

// Invariants that hold between any two messages.
void ExpectConsistent(int step)
{
    int stones = 0, empties = 0;
    for (int s = 0; s < BOARD_CELLS; s++) {
        // Each row of nine begins with a wall cell in column 0, and the cells before the first and
        // after the last square are walls too. Overwriting one would let a line of stones run past
        // the edge.
        bool playable = s >= FIRST_SQUARE && s <= LAST_SQUARE && s % 9 != 0;
        if (!playable) {
            ASSERT_EQ(Board[s], SQ_WALL) << "wall " << s << " at step " << step;
            continue;
        }
        ASSERT_TRUE(Board[s] >= SQ_EMPTY && Board[s] <= SQ_WHITE) << "step " << step;
        if (Board[s] == SQ_EMPTY) empties++;
        else stones++;
        ASSERT_FALSE(Board[s] != SQ_EMPTY && MineLayout[s]) << "mine under a stone, step " << step;
        ASSERT_TRUE(PlayerMarks[s] >= 0 && PlayerMarks[s] <= 2);
    }
    ASSERT_EQ(stones + empties, 64);
    ASSERT_TRUE(SideToMove == SQ_BLACK || SideToMove == SQ_WHITE) << "step " << step;
    ASSERT_GE(MoveNumber, -1);
    if (MoveNumber == 0) {
        ASSERT_EQ(stones, 4) << "step " << step;
    }
    // Every move places a stone, every mine set off places one when its
    // animation ends.
    if (MoveNumber >= 1) {
        // Move number 1 has the four starting stones. An ordinary first move gives 2 + 3 = 5; if
        // it hits a mine, the count stays at 2 + 3 - 1 = 4 until the animation ends and the stone
        // arrives.
        ASSERT_EQ(stones, MoveNumber + 3 - (ExplosionAnimation.column != 0 ? 1 : 0)) << "step " << step;
    }
    ASSERT_TRUE(CursorSquare.column >= 0 && CursorSquare.column <= 8);
    ASSERT_TRUE(CursorSquare.row >= 0 && CursorSquare.row <= 8);
}

TEST_F(GameTest, StormOfRandomEventsKeepsTheGameConsistent)
{
    // The fixed seed makes the generator yield the same numbers on every run. The plain remainder
    // is used because the results of the standard distributions may differ between libraries.
    std::mt19937 random(20261220);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    HeadlessSetMessageBoxHandler([&](const HeadlessMessageBoxRecord&) {
        return pick(2) ? IDOK : IDCANCEL;
    });
    // Every dialog gets at most two changes and is then always closed, two times in three with OK.
    // Typed mine counts run from -10 to 69 and so pass both ends of the allowed range.
    HeadlessSetDialogScript([&](DialogHandle d) {
        switch (pick(4)) {
        case 0: HeadlessClickDialogButton(d, 501 + pick(4)); break;
        case 1: HeadlessTypeDialogText(d, 505, std::to_string(pick(80) - 10)); break;
        case 2: PlatformSendDlgItemMessage(d, 506, CB_SETCURSEL, static_cast<std::uintptr_t>(pick(3)), 0); break;
        default: break;
        }
        if (pick(2)) HeadlessClickDialogButton(d, 501 + pick(4));
        HeadlessClickDialogButton(d, pick(3) ? IDOK : IDCANCEL);
    });
    // CMD_EXIT is absent, while 777 stands for an unknown command. The picks further down use the
    // sizes 7 and 12 as plain numbers, so a new entry in either list needs its number changed too.
    const unsigned commands[] = {CMD_NEW_GAME, CMD_SETTINGS, CMD_PASS_NOTICE, CMD_SOUND,
                                 CMD_ABOUT,    CMD_SHOW_LEGAL, 777};
    const int keys[] = {VK_RETURN, VK_SPACE, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN,
                        VK_NUMPAD2, VK_NUMPAD4, VK_NUMPAD6, VK_NUMPAD8, 'A', VK_ESCAPE};
    MineCountSetting = 20;
    int explosions = 0, games = 0;
    for (int step = 0; step < 4000; step++) {
        // Falls back to the normal size when the client area is empty, as pick would otherwise
        // divide by zero.
        int width = ClientWidth > 0 ? ClientWidth : 640, height = ClientHeight > 0 ? ClientHeight : 440;
        switch (pick(12)) {
        case 0:
        case 1: { // a legal move when there is one
            int legal = 0;
            // Takes the first legal square and lets each later one replace it with a chance of one
            // in three, so that games do not all follow the same line.
            for (int s = FIRST_SQUARE; s <= LAST_SQUARE; s++)
                if (Board[s] == SQ_EMPTY && IsLegalMove(s, SideToMove) && (!legal || pick(3) == 0)) legal = s;
            if (legal) {
                Point p = SquareToClient(legal % 9, legal / 9);
                // Adds half a square to the corner, scaled with the window: 20 pixels at a width
                // of 640, 30 at 960. The click thus lands inside the square at any size.
                std::intptr_t at = MakePointParam(p.x + (width * 20) / 640, p.y + (height * 20) / 440);
                Send(WM_MOUSEMOVE, 0, at);
                Send(WM_LBUTTONDOWN, 1, at);
            }
            break;
        }
        case 2:
            // The range goes from 20 pixels before the client area to 19 past its far edge, so
            // negative coordinates are sent as well.
            Send(pick(2) ? WM_LBUTTONDOWN : WM_LBUTTONDBLCLK, 1,
                 MakePointParam(pick(width + 40) - 20, pick(height + 40) - 20));
            break;
        case 3:
            Send(WM_MOUSEMOVE, 0, MakePointParam(pick(width), pick(height)));
            break;
        case 4:
            Send(pick(2) ? WM_RBUTTONDOWN : WM_RBUTTONDBLCLK, 2,
                 MakePointParam(pick(width), pick(height)));
            break;
        case 5:
        case 6:
            Key(keys[pick(12)]);
            break;
        case 7:
            if (pick(4) == 0) {
                Command(commands[pick(7)]);
                if (MoveNumber == 1) games++;
            }
            break;
        case 8:
            if (pick(6) == 0) {
                unsigned type = static_cast<unsigned>(pick(4));
                Send(WM_SIZE, type, MakePointParam(1 + pick(1200), 1 + pick(900)));
                // A minimised window is restored at once, so the following steps have a client
                // area to aim at again.
                if (type == SIZE_MINIMIZED) Send(WM_SIZE, SIZE_RESTORED, MakePointParam(640, 440));
            }
            break;
        default:
            // Looked at before the tick moves the animation on, so an explosion is counted while
            // still at frame 0 and not again on its later frames.
            if (ExplosionAnimation.column != 0 && ExplosionAnimation.frame == 0) explosions++;
            Tick();
            break;
        }
        ExpectConsistent(step);
        if (HasFatalFailure()) return;
    }
    // The storm did play: games, explosions and computer moves happened.
    EXPECT_GT(games, 0);
    EXPECT_GT(explosions, 0);
}

} // namespace
