// The stored game, an entry of its own beside the settings file. Only a
// backend that sends WM_SUSPEND ever has one written; elsewhere the start
// finds none and nothing changes.
#include "shell/suspend.h"

#include <cstdio>
#include <string>

#include "core/board.h"
#include "core/rules.h"
#include "core/storedgame.h"
#include "core/turn.h"
#include "display/animation.h"
#include "platform/platform.h"
#include "resources/resources.h"
#include "shell/input.h"
#include "shell/settings.h"
#include "shell/window.h"

namespace {

constexpr const char* STORED_GAME_FILE = "KOLVANE.SAV";

// Set once the entry has been read or written in this run: only then does the
// exit command have one to forget.
bool entryUsed = false;

void WriteEntry(const std::string& text)
{
    entryUsed = true;
    PlatformWriteStoredText(STORED_GAME_FILE, text);
}

} // namespace

void SuspendGame()
{
    // The explosion's stone is placed now: a page ended in the middle of it
    // comes back with the move complete, as it would have been a second later.
    if (ExplosionRunning()) {
        FinishExplosion();
        ForgetHeldMove();
    }
    // A box waiting to be closed is the one thing MessageBuffer holds while
    // messages are handled.
    const int boxOpen = MessageBuffer[0] != 0;
    const bool playing = MoveNumber > 0 || (MoveNumber == -1 && boxOpen);
    WriteEntry(playing ? FormatStoredGame(boxOpen) : std::string());
    SaveSettings();
}

int ResumeStoredGame()
{
    std::string text;
    if (!PlatformReadStoredText(STORED_GAME_FILE, &text)) return 0;
    entryUsed = true;
    int boxOpen = 0;
    if (!LoadStoredGame(text, &boxOpen)) return 0;
    if (boxOpen) {
        // The box in today's language: the pass of the side that moved last,
        // or the result of a game over.
        if (MoveNumber == -1)
            FormatResultText(MessageBuffer, static_cast<int>(sizeof MessageBuffer),
                             FinalDiscMargin());
        else
            std::snprintf(MessageBuffer, sizeof MessageBuffer, GameText(TEXT_PASS),
                          ColourName(Opponent(SideToMove)));
    }
    return 1;
}

void ShowResumedBox()
{
    if (MessageBuffer[0] == 0) return;
    // No tick runs while the box is open, as in the tick that opened it. The
    // timer still counts as running, so that no message handled under the box
    // starts it; the first tick after it decides whether it goes on.
    PlatformKillTimer(MainWindow, GAME_TIMER_ID);
    ShowPendingMessage();
    PlatformSetTimer(MainWindow, GAME_TIMER_ID, GAME_TIMER_MS);
}

void ForgetStoredGame()
{
    if (entryUsed) WriteEntry(std::string());
}
