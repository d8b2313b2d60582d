// Whole games of two computer players, driven tick by tick through the real
// window procedure and turn controller on the headless backend, so that a
// game here is the game in the window: the same seeding, the same explosion
// ticks, the same passes and result boxes (answered at once with OK).
#include <chrono>
#include <cstdio>

#include "core/board.h"
#include "core/mines.h"
#include "core/turn.h"
#include "core/rules.h"
#include "cpu/budget.h"
#include "cpu/driver.h"
#include "display/animation.h"
#include "display/surface.h"
#include "resources/resources.h"
#include "platform/headless/platform_headless.h"
#include "shell/window.h"
#include "tools/engine/engine.h"

namespace {

constexpr int MAX_MINES = 60;

void OpenHeadlessWindow(std::uint32_t tick)
{
    if (HeadlessWindow() != nullptr) DestroySurface();
    HeadlessReset();
    HeadlessSetTickCount(tick);
    // The tool never looks at the picture: drawing it would only slow the games.
    HeadlessSetDrawing(false);
    ClearExplosion();
    BusyFlag = 1;
    // As window creation does it, without a settings file: WM_CREATE seeds
    // the generator from the tick count and puts the game into the no-game
    // state.
    MainWindow = nullptr;
    MainWindow = PlatformCreateMainWindow("Kolvane", "Kolvane for Windows 95", 0, 0, 640, 440,
                                          ICON_ID, FindMenuResource("KV_MENU"), MainWindowProc);
    StartGameTimer();
}

} // namespace

GameRecord RunGame(std::uint32_t tick, int blackLevel, int whiteLevel, int mines,
                   const TickWatcher& watcher)
{
    OpenHeadlessWindow(tick);
    SoundEnabled = 1;
    PassNotice = 1;
    ShowLegalMoves = 0;
    MineCountSetting = mines < 0 ? 0 : mines > MAX_MINES ? MAX_MINES : mines;
    BlackPlayer = PLAYER_CPU;
    WhitePlayer = PLAYER_CPU;
    NewGame();

    GameRecord game;
    while (MoveNumber != -1 && game.ticks < GAME_TICK_LIMIT) {
        const int moveBefore = MoveNumber;
        const int sideBefore = SideToMove;
        const int level = SideToMove == SQ_BLACK ? blackLevel : whiteLevel;
        CpuLevel = level;
        const std::uint64_t positionsBefore = SearchPositionCount;
        const auto start = std::chrono::steady_clock::now();
        if (!HeadlessFireTimer(GAME_TIMER_ID)) break;
        const auto end = std::chrono::steady_clock::now();
        ++game.ticks;
        // The last tick of an explosion goes on to the turn controller, so a
        // move can follow it in the same tick.
        if (MoveNumber > 0 && MoveNumber == moveBefore + 1) {
            game.moves.push_back({CpuChosenSquare, ExplosionRunning()});
            const std::uint64_t positions = SearchPositionCount - positionsBefore;
            game.thinkTimes.push_back({level, std::chrono::duration<double, std::milli>(end - start).count(),
                                       positions, positions > 0 && SearchBudgetSpent});
        } else if (MoveNumber > 0 && MoveNumber == moveBefore && SideToMove != sideBefore) {
            game.moves.push_back({0, false});
        }
        HeadlessMessageBoxLog().clear();
        HeadlessSoundLog().clear();
        if (watcher) watcher(game);
    }
    game.finished = MoveNumber == -1;
    game.finalMargin = FinalDiscMargin();
    game.minesLeft = CountMines();
    return game;
}

std::string FormatGame(const GameRecord& game)
{
    std::string out;
    for (const GameMove& move : game.moves) {
        if (move.square == 0) {
            out += "p ";
        } else {
            out += std::to_string(move.square);
            out += move.exploded ? "x " : " ";
        }
    }
    out += "= " + std::to_string(game.finalMargin) + " mines " + std::to_string(game.minesLeft);
    return out;
}
