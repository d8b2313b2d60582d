// Self-play and the bench: figures for people, not answers for programs.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/mines.h"
#include "core/rules.h"
#include "cpu/budget.h"
#include "cpu/driver.h"
#include "cpu/endgame.h"
#include "cpu/evaluate.h"
#include "cpu/moves.h"
#include "cpu/nodes.h"
#include "display/animation.h"
#include "platform/headless/platform_headless.h"
#include "tools/engine/engine.h"

namespace {

using Clock = std::chrono::steady_clock;

// The figures go out a line at a time, each flushed: a full disk or a lost
// pipe stops the run at the first line lost, not after hours of games whose
// lines all went nowhere.
struct OutputLost {
    // The errno taken at the throw, because later calls could change it before ReportOutputLost
    // puts it into words.
    int error;
};

// MinGW's C++ printf is its own C99 one, which the checker knows as gnu_printf.
#ifdef __MINGW_PRINTF_FORMAT
[[gnu::format(__MINGW_PRINTF_FORMAT, 1, 2)]]
#else
[[gnu::format(printf, 1, 2)]]
#endif
void Print(const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    const int written = std::vprintf(format, arguments);
    va_end(arguments);
    // A failed write is caught by either half: vprintf may only fill the buffer, and then the
    // flush is what reports the full disk.
    if (written < 0 || std::fflush(stdout) != 0) throw OutputLost{errno};
}

// Status 1 also makes main skip its own last flush and stream check, so the loss is reported once.
int ReportOutputLost(const OutputLost& lost)
{
    std::fprintf(stderr, "kolvane-engine: cannot write the output: %s\n", std::strerror(lost.error));
    return 1;
}

double Milliseconds(Clock::time_point start, Clock::time_point end)
{
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// Takes its own copy, because the sort would reorder the caller's list. An even count gives the
// mean of the two middle values: 1, 2, 4, 10 gives (2 + 4) / 2 = 3. No values give 0.
double Median(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Largest(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// --name value pairs; a bad or missing value ends the program with usage.
struct Options {
    // Filled with the defaults before Read, which overwrites only the names given; a name given
    // twice keeps its last value.
    std::map<std::string, long long> values;

    // Bounds are inclusive, and a name without bounds is refused. After false, values may already
    // hold the pairs read before the bad one, so the caller must print its usage and stop.
    bool Read(int argc, char** argv, const std::map<std::string, std::pair<long long, long long>>& bounds)
    {
        for (int i = 0; i < argc; i += 2) {
            const std::string name = argv[i];
            auto bound = bounds.find(name);
            if (bound == bounds.end() || i + 1 >= argc) return false;
            char* end = nullptr;
            // strtoll sets errno on overflow but does not clear it on success, so an old error
            // would refuse a good number. The end pointer catches the rest: "10x" stops at the x
            // and is refused, as is a word without digits.
            errno = 0;
            const long long value = std::strtoll(argv[i + 1], &end, 10);
            if (errno != 0 || end == argv[i + 1] || *end != 0) return false;
            if (value < bound->second.first || value > bound->second.second) return false;
            values[name] = value;
        }
        return true;
    }
};

// Kept by level, not by side: when black and white play at the same level, their moves share one
// entry.
struct LevelFigures {
    std::vector<double> times;
    std::uint64_t mostPositions = 0;
    int budgetReached = 0;
};

void PrintThinkTimes(const std::map<int, LevelFigures>& levels)
{
    for (const auto& [level, figures] : levels) {
        Print("think time level %d: median %.2f ms, max %.2f ms over %zu moves; at most %llu positions in a "
               "move, %d moves reached the search budget\n",
               level, Median(figures.times), Largest(figures.times), figures.times.size(),
               static_cast<unsigned long long>(figures.mostPositions), figures.budgetReached);
    }
}

// A position as the computer sees it before its move: black to move.
struct Position {
    std::int8_t board[BOARD_CELLS];
    std::int8_t knowledge[BOARD_CELLS];
    int moveNumber;
    int empties;
};

// Copies the whole arrays, border cells included. SideToMove, CpuLevel and the undo stack are left
// alone, so the caller sets what its search needs.
void Restore(const Position& p)
{
    std::memcpy(Board, p.board, sizeof Board);
    std::memcpy(CpuMineKnowledge, p.knowledge, sizeof CpuMineKnowledge);
    MoveNumber = p.moveNumber;
}

// Call after Restore. The number PrepareSearch returns is dropped, since the position already
// carries its count of empty squares.
void PrepareSolve()
{
    PrepareSearch();
    ResetUndoStack();
}

int SelfPlay(int argc, char** argv)
{
    Options options;
    // Read does not check these defaults against the bounds below, so they must lie within them.
    options.values = {{"--black", 2}, {"--white", 2}, {"--games", 10}, {"--mines", 30}, {"--seed", 1}};
    if (!options.Read(argc, argv, {{"--black", {0, 4}}, {"--white", {0, 4}}, {"--games", {1, 1000000}},
                                   {"--mines", {0, 60}}, {"--seed", {0, 4294967295LL}}})) {
        std::fprintf(stderr, "usage: kolvane-engine selfplay --black 0..4 --white 0..4 --games N --mines 0..60 --seed S\n");
        return 2;
    }
    const int black = static_cast<int>(options.values["--black"]);
    const int white = static_cast<int>(options.values["--white"]);
    const long long games = options.values["--games"];
    const int mines = static_cast<int>(options.values["--mines"]);
    const long long seed = options.values["--seed"];

    // Set to the full pool so that the figure printed at the end is the low point of these games.
    NodePoolLowestFreeCount = NODE_POOL_SIZE;
    int blackWins = 0, whiteWins = 0, draws = 0, unfinished = 0;
    long long marginSum = 0;
    std::map<int, LevelFigures> levels;
    for (long long i = 0; i < games; ++i) {
        // Each game gets the next tick: with seed 5 the third game has tick 7. The cast wraps past
        // 32 bits, so seed 4294967295 is followed by tick 0.
        const auto tick = static_cast<std::uint32_t>(seed + i);
        const GameRecord game = RunGame(tick, black, white, mines);
        Print("game %lld tick %u: %s%s\n", i + 1, tick, FormatGame(game).c_str(), game.finished ? "" : " (unfinished)");
        if (!game.finished) ++unfinished;
        else if (game.finalMargin > 0) ++blackWins;
        else if (game.finalMargin < 0) ++whiteWins;
        else ++draws;
        // Unfinished games add their margin too, as the mean below divides by all games. There is
        // at least one, so the division is never by zero.
        marginSum += game.finalMargin;
        for (const ThinkTime& t : game.thinkTimes) {
            LevelFigures& figures = levels[t.level];
            figures.times.push_back(t.milliseconds);
            figures.mostPositions = std::max(figures.mostPositions, t.positions);
            figures.budgetReached += t.budgetReached;
        }
    }
    Print("black level %d against white level %d, %lld games, %d mines: black won %d, white won %d, drawn %d, "
           "mean margin %+.2f\n",
           black, white, games, mines, blackWins, whiteWins, draws, static_cast<double>(marginSum) / games);
    PrintThinkTimes(levels);
    Print("lowest free node count: %d of %d\n", NodePoolLowestFreeCount, NODE_POOL_SIZE);
    if (unfinished) Print("unfinished games: %d\n", unfinished);
    return unfinished ? 1 : 0;
}

int Bench(int argc, char** argv)
{
    (void)argv;
    if (argc != 0) {
        std::fprintf(stderr, "usage: kolvane-engine bench\n");
        return 2;
    }
    constexpr std::uint32_t BENCH_SEED = 20261220;
    constexpr int BENCH_GAMES = 8;
    constexpr int BENCH_MINES = 30;
    Print("bench positions: the positions before every computer move of %d games of level 2 against level 2 "
           "with %d mines, ticks %u..%u\n",
           BENCH_GAMES, BENCH_MINES, BENCH_SEED, BENCH_SEED + BENCH_GAMES - 1);

    std::vector<Position> positions;
    for (int g = 0; g < BENCH_GAMES; ++g) {
        // Progress goes to stderr, which keeps stdout to the figures alone.
        std::fprintf(stderr, "\rcollecting positions: game %d of %d", g + 1, BENCH_GAMES);
        RunGame(BENCH_SEED + g, 2, 2, BENCH_MINES, [&](const GameRecord&) {
            // The watcher runs after every tick, also when the game is over (MoveNumber -1) or an
            // explosion is still being played; neither is a position to choose a move in.
            if (MoveNumber <= 0 || ExplosionRunning()) return;
            // The computer's view at the next tick: deduced, black to move.
            std::int8_t board[BOARD_CELLS], knowledge[BOARD_CELLS];
            // The game goes on after this call, so the deducing and colour swapping below must
            // leave no trace: both arrays are saved here and put back at the end, with no way out
            // in between.
            std::memcpy(board, Board, sizeof board);
            std::memcpy(knowledge, CpuMineKnowledge, sizeof knowledge);
            DeduceMines();
            // White's positions are turned round so that one set of black-to-move routines,
            // BlackCanPlay and SolveBlack among them, serves them all.
            if (SideToMove == SQ_WHITE) SwapColours();
            Position p{};
            std::memcpy(p.board, Board, sizeof Board);
            std::memcpy(p.knowledge, CpuMineKnowledge, sizeof CpuMineKnowledge);
            p.moveNumber = MoveNumber;
            for (int s = FIRST_SQUARE; s <= LAST_SQUARE; ++s) p.empties += Board[s] == SQ_EMPTY;
            bool canMove = false;
            for (int s = FIRST_SQUARE; s <= LAST_SQUARE && !canMove; ++s) canMove = Board[s] == SQ_EMPTY && BlackCanPlay(s);
            // Without a legal move the turn would be a pass, and there would be no choice to time.
            if (canMove) positions.push_back(p);
            std::memcpy(Board, board, sizeof board);
            std::memcpy(CpuMineKnowledge, knowledge, sizeof knowledge);
        });
    }
    std::fprintf(stderr, "\n");
    Print("%zu positions\n", positions.size());

    // Set again, so that the games played to collect positions do not count in the bench's own low
    // point.
    NodePoolLowestFreeCount = NODE_POOL_SIZE;
    for (int level = 1; level < LEVEL_COUNT; ++level) {
        std::vector<double> times;
        const int* row = StrengthLevelTable[level];
        for (std::size_t i = 0; i < positions.size(); ++i) {
            std::fprintf(stderr, "\rlevel %d: position %zu of %zu", level, i + 1, positions.size());
            const Position& p = positions[i];
            // Moves this level plays at random are not timed. Both limits belong to the random
            // part: if they were 4 and 20, moves 5 to 19 would be searched. The number of timed
            // moves can therefore differ from level to level.
            if (p.moveNumber <= row[RANDOM_UNTIL_MOVE] || p.moveNumber >= row[RANDOM_FROM_MOVE]) continue;
            // Restored for every position and level, and before the clock starts, so each search
            // begins from the recorded board and only ChooseCpuMove is timed.
            Restore(p);
            CpuLevel = level;
            ResetUndoStack();
            const auto start = Clock::now();
            ChooseCpuMove();
            times.push_back(Milliseconds(start, Clock::now()));
        }
        std::fprintf(stderr, "\n");
        Print("level %d: median %.3f ms, slowest %.3f ms over %zu searched moves\n", level, Median(times),
               Largest(times), times.size());
    }
    Print("lowest free node count: %d of %d\n", NodePoolLowestFreeCount, NODE_POOL_SIZE);

    std::fprintf(stderr, "evaluations\n");
    long long evaluations = 0;
    long long checksum = 0;
    const auto evalStart = Clock::now();
    // The clock is read only between whole passes over the positions, so reading it hardly weighs
    // on the figure. The copying of the boards is inside the measured time.
    while (Milliseconds(evalStart, Clock::now()) < 1000) {
        for (const Position& p : positions) {
            std::memcpy(Board, p.board, sizeof Board);
            std::memcpy(CpuMineKnowledge, p.knowledge, sizeof CpuMineKnowledge);
            // Summing the results keeps the calls from being optimised away. The sum grows with
            // every pass, so two runs' checksums compare only when their evaluation counts are
            // equal.
            checksum += EvaluateAfterWhite() + EvaluateAfterBlack();
            evaluations += 2;
        }
    }
    // Read again, since the last pass runs beyond the second; the rate needs the time really
    // spent.
    const double evalSeconds = Milliseconds(evalStart, Clock::now()) / 1000;
    Print("evaluation: %.2f million a second (%lld evaluations, checksum %lld)\n",
           evaluations / evalSeconds / 1e6, evaluations, checksum);

    std::fprintf(stderr, "solver\n");
    // The counter runs on through the whole program, so the solver's share is the difference from
    // here.
    const std::uint64_t nodesBefore = SearchPositionCount;
    double solveMilliseconds = 0;
    int solved = 0;
    for (const Position& p : positions) {
        if (p.empties < 12 || p.empties > 16) continue;
        Restore(p);
        PrepareSolve();
        // The solver's own speed, on whole solves.
        StartSearchBudget(UNLIMITED_BUDGET);
        const auto start = Clock::now();
        // The full window from -EXACT_WINDOW to EXACT_WINDOW asks for the exact margin, the most
        // work a solve can be given. The result is dropped; only time and nodes count.
        SolveBlack(p.empties, -EXACT_WINDOW, EXACT_WINDOW, 1);
        solveMilliseconds += Milliseconds(start, Clock::now());
        ++solved;
    }
    const double nodes = static_cast<double>(SearchPositionCount - nodesBefore);
    // Nodes per millisecond divided by 1000 are millions a second: 5,000,000 nodes in 2000 ms give
    // 2500 and so 2.50. With no position in the range the time is 0, and the rate is printed as 0.
    Print("solver: %.2f million nodes a second (%d positions of 12..16 empty squares, %.0f nodes, %.1f ms)\n",
           solveMilliseconds > 0 ? nodes / solveMilliseconds / 1e3 : 0.0, solved, nodes, solveMilliseconds);
    Print("peak memory: %ld KiB\n", HeadlessPeakMemoryKilobytes());
    return 0;
}

} // namespace

// OutputLost must be caught here, as main has no handler for it; returning a status lets main go
// on to PlatformShutdown.
int RunSelfPlay(int argc, char** argv)
{
    try {
        return SelfPlay(argc, argv);
    } catch (const OutputLost& lost) {
        return ReportOutputLost(lost);
    }
}

int RunBench(int argc, char** argv)
{
    try {
        return Bench(argc, argv);
    } catch (const OutputLost& lost) {
        return ReportOutputLost(lost);
    }
}
