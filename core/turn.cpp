// The turn controller. Every tick of the game timer stops the timer, lets a
// running explosion take the whole tick, and otherwise moves the game on by at
// most one step: one computer move, one pass or the end of the game. Passes and
// the result wait in MessageBuffer and are shown in one box at the end of the
// tick; the timer is started again only after the box has been closed, so
// ticks never overlap and the game stands still while the box is open.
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

void TimerTick()
{
    PlatformKillTimer(MainWindow, GAME_TIMER_ID);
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
    PlatformSetTimer(MainWindow, GAME_TIMER_ID, GAME_TIMER_MS);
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
