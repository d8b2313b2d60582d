// The engine tool: a line protocol over the computer player and the rules,
// whole games through the real turn controller, self-play and a bench.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One answer line (without the newline) for one command line.
std::string AnswerCommand(const std::string& line);

// ---------------------------------------------------------------- games

struct GameMove {
    int square; // 0 for a pass
    bool exploded;
};

struct ThinkTime {
    int level;
    double milliseconds;     // the whole tick in which the computer moved
    std::uint64_t positions; // visited by its search; 0 for a random move
    bool budgetReached;      // the search ran out and played what it had
};

struct GameRecord {
    std::vector<GameMove> moves; // the squares the computer played, and passes
    std::vector<ThinkTime> thinkTimes;
    int finalMargin = 0;
    int minesLeft = 0;
    int ticks = 0;
    bool finished = false; // MoveNumber reached -1 within the tick limit
};

// Called after every tick with the record so far.
using TickWatcher = std::function<void(const GameRecord&)>;

constexpr int GAME_TICK_LIMIT = 5000;

// Seeds as if the tick count were tick, opens the headless main window
// through the real window procedure (the no-game state), sets both players to
// the computer and the mine count (held within 0..60), starts a game and
// fires the game timer until the game is over. CpuLevel is set before each
// tick for the side to move.
GameRecord RunGame(std::uint32_t tick, int blackLevel, int whiteLevel, int mines,
                   const TickWatcher& watcher = {});

// "31 30x 22 p 29 = 12 mines 25"
std::string FormatGame(const GameRecord& game);

// ---------------------------------------------------------------- people

int RunSelfPlay(int argc, char** argv);
int RunBench(int argc, char** argv);
