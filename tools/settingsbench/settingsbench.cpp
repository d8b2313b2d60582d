// How long the game takes to load and to save a big settings file, and how
// much memory it holds meanwhile: figures for people, not a test. Each run
// writes a file of the size asked for into a fresh folder, backdates it an
// hour (a player's file was written at the last exit, not just now), and then
// a child process of its own, so that its peak memory is its own, loads the
// settings as the game starts and saves them as the game ends.
//   kolvane-settings-bench MIB...
// Two files of each size: one whose bulk is other sections (a shared file
// grown large), one whose bulk is inside the game's own section.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/board.h"
#include "platform/headless/platform_headless.h"
#include "platform/platform.h"
#include "shell/settings.h"
#include "shell/window.h"

namespace fs = std::filesystem;

namespace {

std::intptr_t QuietWindowProc(WindowHandle, unsigned, std::uintptr_t, std::intptr_t) { return 0; }

// About mib MiB of short lines "Kn=v" in sections of 100 keys; the game's
// section first, holding the bulk itself when own is set.
void WriteFile(const fs::path& path, long mib, bool own)
{
    std::ofstream out(path, std::ios::binary);
    const long long size = static_cast<long long>(mib) << 20;
    out << "[KOLVANE]\nWINDOWSIZE=10,20,640,440\nMINE=12\nLEVEL=3\n";
    long long written = 0;
    std::string line;
    for (long n = 0; written < size; ++n) {
        line.clear();
        if (!own && n % 100 == 0) line.append("[SECTION").append(std::to_string(n / 100)).append("]\n");
        line.append("K").append(std::to_string(n)).append("=").append(std::to_string(n % 1000)).append("\n");
        out << line;
        written += static_cast<long long>(line.size());
    }
    out << "[LAST]\nA=1\n";
}

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

void Run(long mib, bool own)
{
    char pattern[] = "/tmp/kolvane-settings-bench-XXXXXX";
    if (!mkdtemp(pattern)) return;
    const fs::path dir = pattern;
    WriteFile(dir / "KOLVANE.INI", mib, own);
    fs::last_write_time(dir / "KOLVANE.INI", fs::last_write_time(dir / "KOLVANE.INI") -
                                                   std::chrono::hours(1));
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        HeadlessSetConfigDirectory(dir.string());
        using Clock = std::chrono::steady_clock;
        int x = 0, y = 0, w = 640, h = 440;
        const auto start = Clock::now();
        LoadSettings(x, y, w, h);
        const auto loaded = Clock::now();
        const long loadPeak = HeadlessPeakMemoryKilobytes();
        MainWindow = PlatformCreateMainWindow("Kolvane", "Kolvane", x, y, w, h, 100, nullptr,
                                              QuietWindowProc);
        ClientWidth = w;
        ClientHeight = h;
        MineCountSetting = 40;
        const auto saving = Clock::now();
        SaveSettings();
        const auto saved = Clock::now();
        std::printf("%4ld MiB, bulk in %-14s load %8.3f s, peak %7ld MB; save %8.3f s, peak %7ld MB\n",
                    mib, own ? "its own section" : "other sections", Seconds(loaded - start),
                    loadPeak / 1024, Seconds(saved - saving), HeadlessPeakMemoryKilobytes() / 1024);
        std::fflush(stdout);
        _exit(MineCountSetting == 40 && x == 10 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::printf("  (the run failed)\n");
    fs::remove_all(dir);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: kolvane-settings-bench MIB...\n");
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        const long mib = std::strtol(argv[i], nullptr, 10);
        if (mib <= 0) continue;
        Run(mib, false);
        Run(mib, true);
    }
    return 0;
}
