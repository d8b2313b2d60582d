// The turn controller. Every tick of the game timer stops the timer, lets a
// running explosion take the whole tick, and otherwise moves the game on by at
// most one step: one computer move, one pass or the end of the game. Passes and
// the result wait in MessageBuffer and are shown in one box at the end of the
// tick; the timer is started again only after the box has been closed, so
// ticks never overlap and the game stands still while the box is open.
//
// The timer is started again only when the next tick has something to do.
// While a human thinks, before a game and after one, nothing changes from
// tick to tick, and a timer then would only wake the program (and a laptop's
// or a phone's processor) ten times a second; the input that gives the game
// something to do starts it again (RestartGameTimer after every message).
#include "core/turn.h"

#include <cstdio>

#include "core/board.h"
#include "core/mines.h"
#include "core/rules.h"
#include "cpu/driver.h"
#include "display/animation.h"
#include "display/geometry.h"
#include "display/scene.h"
#include "platform/platform.h"
#include "resources/resources.h"
#include "shell/input.h"
#include "shell/sound.h"
#include "shell/window.h"

namespace {

bool GameTimerRunning = false;
bool TickRunning = false;

void WritePassMessage(int colour)
{
    std::snprintf(MessageBuffer, sizeof MessageBuffer, GameText(TEXT_PASS), ColourName(colour));
}

void WriteResult()
{
    FormatResultText(MessageBuffer, static_cast<int>(sizeof MessageBuffer), FinalDiscMargin());
    MoveNumber = -1;
}

} // namespace

int GameHasWork()
{
    if (ExplosionRunning() || MessageBuffer[0] != 0) return 1;
    if (MoveNumber <= 0) return 0;
    // A human with a legal move is waited for; without one the tick passes
    // for them or ends the game.
    return ComputerToMove() || CountLegalMoves() <= 0;
}

int StartGameTimer()
{
    GameTimerRunning = PlatformSetTimer(MainWindow, GAME_TIMER_ID, GAME_TIMER_MS) != 0;
    return GameTimerRunning;
}

void StopGameTimer()
{
    PlatformKillTimer(MainWindow, GAME_TIMER_ID);
    GameTimerRunning = false;
}

void RestartGameTimer()
{
    if (TickRunning || GameTimerRunning || !MainWindow) return;
    if (GameHasWork()) StartGameTimer();
}

void TimerTick()
{
    StopGameTimer();
    // The box at the end of the tick runs a loop of its own: the messages it
    // hands the window must not start the timer under it.
    TickRunning = true;
    const bool exploding = ExplosionRunning();
    if (!StepExplosion()) {
        // A human's move held back during the explosion takes this tick's step.
        const bool heldMovePlayed = exploding && PlayHeldMove();
        if (!heldMovePlayed && MoveNumber > 0) {
            if (ComputerToMove()) {
                ComputerTurn();
            } else {
                int r = CountLegalMoves();
                if (r < 0) {
                    WriteResult();
                } else if (r == 0) {
                    if (PassNotice) WritePassMessage(SideToMove);
                    SideToMove = Opponent(SideToMove);
                }
            }
        }
        ShowPendingMessage();
    }
    TickRunning = false;
    if (GameHasWork()) StartGameTimer();
}

void ComputerTurn()
{
    int r = CountLegalMoves();
    if (r < 0) WriteResult();
    if (r > 0) {
        DeduceMines();
        // The computer player always plays black: show it the board with the
        // colours swapped when it plays white, and swap back before moving.
        if (SideToMove == SQ_WHITE) SwapColours();
        ChooseCpuMove();
        if (SideToMove == SQ_WHITE) SwapColours();
        int m = CpuChosenSquare;
        if (IsLegalMove(m, SideToMove)) {
            PlaySoundResource("PUT_WAV", 1);
            MakeMove(m, SideToMove);
            MoveNumber = MoveNumber + 1;
            CursorSquare = {m % 9, m / 9};
            Point p = SquarePointerTarget(CursorSquare.column, CursorSquare.row);
            PlatformPoint screen{p.x, p.y};
            PlatformClientToScreen(MainWindow, &screen);
            PlatformSetCursorPos(screen.x, screen.y);
        }
    }
    if (r == 0 && PassNotice) WritePassMessage(SideToMove);
    SideToMove = Opponent(SideToMove);
    RedrawAll(MainWindow);
}

void ShowPendingMessage()
{
    if (MessageBuffer[0] == 0) return;
    RedrawAll(MainWindow);
    PlatformMessageBox(MainWindow, MessageBuffer, GameText(TEXT_INFORMATION), MB_ICONINFORMATION);
    MessageBuffer[0] = 0;
}
