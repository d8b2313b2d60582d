// The drawing bench's measurements, the same on every backend. The game's own
// window procedure runs the window, with a game under way on the board (stones
// with numbers, marks, legal squares, the cursor frame), so that a redraw
// draws what a player sees.
//
// At each size: "redraw" is RedrawAll with the window until the picture is on
// the screen (what every move and menu command costs); "resize" is one step
// of a drag of the window's corner, 2 pixels at a time, out to the size and
// back (a new client size, the whole scene drawn again and shown). Medians and
// the slowest tenth, then the median of the thread's processor time (the wall
// clock on a busy machine includes waiting for a processor); memory is the
// resident set after the size's last step.
//
// "--new-sizes N" measures memory instead: N resizes, each to a client size
// not seen before (what minutes of dragging a window's edge give), with the
// resident set before and every so many steps.
#include "tools/drawbench/drawbench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <ctime>
#include <vector>

#include "core/board.h"
#include "core/mines.h"
#include "display/scene.h"
#include "display/surface.h"
#include "resources/resources.h"
#include "shell/window.h"

namespace {

struct Size {
    int width, height;
};

constexpr int DRAG_STEPS = 24;
constexpr int DRAG_PIXELS = 2;

// 'X' black, 'O' white, '*' a hidden mine, '1'/'2' the player's marks.
constexpr const char* BENCH_BOARD[8] = {
    "1-*-----", "-*XO----", "--XXO*--", "-*OXXO--",
    "--XOOX*-", "---O-X-2", "--*---*-", "------*-",
};

void SetUpGame()
{
    ResetBoard();
    std::memset(MineLayout, 0, sizeof MineLayout);
    std::memset(PlayerMarks, 0, sizeof PlayerMarks);
    for (int row = 1; row <= 8; ++row)
        for (int column = 1; column <= 8; ++column) {
            const int i = SquareIndex(column, row);
            switch (BENCH_BOARD[row - 1][column - 1]) {
            case 'X': Board[i] = SQ_BLACK; break;
            case 'O': Board[i] = SQ_WHITE; break;
            case '*': Board[i] = SQ_EMPTY; MineLayout[i] = 1; break;
            case '1': Board[i] = SQ_EMPTY; PlayerMarks[i] = 1; break;
            case '2': Board[i] = SQ_EMPTY; PlayerMarks[i] = 2; break;
            default: Board[i] = SQ_EMPTY; break;
            }
        }
    MoveNumber = 14;
    SideToMove = SQ_WHITE;
    BlackPlayer = PLAYER_HUMAN;
    WhitePlayer = PLAYER_HUMAN;
    ShowLegalMoves = 1;
    CursorSquare = {3, 7};
}

double Milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The processor time of this thread, in ms: what a step cost without the
// waits of a busy machine (the window system's own work is not in it).
double ThreadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Times one step both ways.
template <typename Step> void Time(Step step, std::vector<double>& wall, std::vector<double>& cpu)
{
    const double cpuStart = ThreadMilliseconds();
    const auto start = std::chrono::steady_clock::now();
    step();
    wall.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
    cpu.push_back(ThreadMilliseconds() - cpuStart);
}

struct Figures {
    double median, slowTenth;
};

Figures Summary(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    const std::size_t n = times.size();
    const double median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    return {median, times[std::min(n - 1, (n * 9) / 10)]};
}

// The resident set now, in KiB (0 where the system does not tell).
long ResidentKilobytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return resident * 4;
}

bool ParseSizes(const char* text, std::vector<Size>* sizes)
{
    sizes->clear();
    std::string all = text;
    std::size_t at = 0;
    while (at <= all.size()) {
        const std::size_t end = std::min(all.find(',', at), all.size());
        Size s{};
        char tail = 0;
        if (std::sscanf(all.substr(at, end - at).c_str(), "%dx%d%c", &s.width, &s.height, &tail) != 2 ||
            s.width < 64 || s.height < 44 || s.width > 0xFFFF || s.height > 0xFFFF)
            return false;
        sizes->push_back(s);
        at = end + 1;
    }
    return !sizes->empty();
}

// The resident set over resizes to sizes not seen before: widths and heights
// each run over a range, so every step is a new pair and most give the texts
// new cell sizes. The pixels of a large window weigh more than anything else,
// so the resident set is compared at one size: 640 x 440, at the start and
// back there at every 500th step, after a second and a half without a change
// (the window has been at the range's largest size before the start, so
// whatever keeps the largest block it has held has it by then).
void MeasureNewSizes(int count, const DrawBenchBackend& backend)
{
    constexpr int WIDTHS = 47, HEIGHTS = 31, IDLE_MS = 1500;
    auto size = [](int i) {
        return Size{400 + (i % WIDTHS) * 29 + (i / WIDTHS) % 29,
                    280 + (i % HEIGHTS) * 29 + (i / HEIGHTS) % 29};
    };
    backend.resize(400 + WIDTHS * 29 + 29, 280 + HEIGHTS * 29 + 29);
    backend.resize(640, 440);
    backend.idle(IDLE_MS);
    const long start = ResidentKilobytes();
    std::printf("new sizes, %s backend: resident %.1f MiB at the start\n", backend.name,
                static_cast<double>(start) / 1024);
    long highest = start;
    for (int i = 1; i <= count; ++i) {
        const Size s = size(i);
        backend.resize(s.width, s.height);
        highest = std::max(highest, ResidentKilobytes());
        if (i % 500 == 0 || i == count) {
            backend.resize(640, 440);
            backend.idle(IDLE_MS);
            std::printf("after %d sizes: resident %.1f MiB at 640x440 (highest on the way %.1f)\n",
                        i, static_cast<double>(ResidentKilobytes()) / 1024,
                        static_cast<double>(highest) / 1024);
            std::fflush(stdout);
        }
    }
}

} // namespace

int RunDrawBench(int argc, char** argv, const DrawBenchBackend& backend)
{
    std::vector<Size> sizes = {{640, 440}, {1280, 880}, {1920, 1320}};
    int rounds = 3;
    int newSizes = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--sizes") == 0 && i + 1 < argc && ParseSizes(argv[i + 1], &sizes)) {
            ++i;
        } else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc &&
                   std::sscanf(argv[i + 1], "%d", &rounds) == 1 && rounds >= 1 && rounds <= 100) {
            ++i;
        } else if (std::strcmp(argv[i], "--new-sizes") == 0 && i + 1 < argc &&
                   std::sscanf(argv[i + 1], "%d", &newSizes) == 1 && newSizes >= 1 &&
                   newSizes <= 100000) {
            ++i;
        } else {
            std::fprintf(stderr, "usage: %s [--sizes WxH,...] [--rounds N] [--new-sizes N]\n",
                         argv[0]);
            return 2;
        }
    }

    ClientWidth = 640;
    ClientHeight = 440;
    PlatformRect outer{0, 0, ClientWidth, ClientHeight};
    PlatformAdjustWindowRect(&outer, 1);
    MainWindow = PlatformCreateMainWindow("Kolvane", "Kolvane for Windows 95", 0, 0,
                                          outer.right - outer.left, outer.bottom - outer.top,
                                          ICON_ID, FindMenuResource("KV_MENU"), MainWindowProc);
    if (!MainWindow) {
        std::fprintf(stderr, "%s: no window\n", argv[0]);
        return 1;
    }
    PlatformShowWindow(MainWindow);
    SetUpGame();
    RedrawAll(MainWindow);
    backend.show();
    if (newSizes > 0) {
        MeasureNewSizes(newSizes, backend);
        DestroySurface();
        return 0;
    }

    std::printf("drawing bench, %s backend: medians (slowest tenth; processor time) of %d rounds\n", backend.name,
                rounds);
    for (const Size& size : sizes) {
        backend.resize(size.width, size.height);
        if (ClientWidth != size.width || ClientHeight != size.height) {
            std::fprintf(stderr, "%s: the client is %dx%d, not %dx%d\n", argv[0], ClientWidth,
                         ClientHeight, size.width, size.height);
            return 1;
        }
        std::vector<double> redraws, resizes, redrawsCpu, resizesCpu;
        for (int round = 0; round < rounds; ++round) {
            for (int i = 0; i < 10; ++i) {
                Time([&] {
                    RedrawAll(MainWindow);
                    backend.show();
                }, redraws, redrawsCpu);
            }
            for (int step = 1; step <= 2 * DRAG_STEPS; ++step) {
                // Out and back over the same sizes; each round a pixel
                // further out, so that it meets sizes not seen before.
                const int back = step <= DRAG_STEPS ? DRAG_STEPS - step : step - DRAG_STEPS;
                const int out = back == 0 ? 0 : DRAG_PIXELS * back + round;
                const int w = std::max(64, size.width - out);
                const int h = std::max(44, size.height - out);
                Time([&] { backend.resize(w, h); }, resizes, resizesCpu);
            }
        }
        const Figures redraw = Summary(redraws), resize = Summary(resizes);
        std::printf("%dx%d: redraw %.2f ms (%.2f; cpu %.2f), resize step %.2f ms (%.2f; cpu %.2f), "
                    "resident %.1f MiB\n",
                    size.width, size.height, redraw.median, redraw.slowTenth,
                    Summary(redrawsCpu).median, resize.median, resize.slowTenth,
                    Summary(resizesCpu).median, static_cast<double>(ResidentKilobytes()) / 1024);
        std::fflush(stdout);
    }
    DestroySurface();
    return 0;
}
