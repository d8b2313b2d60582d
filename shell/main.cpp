// The program's entry: --version and --help answer on the terminal and any
// other argument is refused, before the platform layer starts; without
// arguments the game's own entry runs.
#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "shell/window.h"

namespace {

// Where the player reads more: the manual page, or on Windows the README.txt
// that comes with the program.
#ifdef _WIN32
#define KOLVANE_MORE "See README.txt beside kolvane.exe."
#else
#define KOLVANE_MORE "See kolvane(6)."
#endif

constexpr const char* USAGE =
    "Usage: kolvane [--version | --help]\n"
    "Reversi on a board where some empty squares hide mines.\n"
    "Without an argument the game opens its window. " KOLVANE_MORE "\n"
    "  --version  print the version and exit\n"
    "  --help     print this help and exit\n";

// The answer to a command line with arguments: 0 when printed, 1 when the
// terminal could not take it, 2 for an argument refused.
int AnswerArguments(int argc, char** argv)
{
    // A Windows GUI program has no terminal of its own: the backend knows where to write.
    std::FILE* out = PlatformTerminalStream(stdout);
    bool version = std::strcmp(argv[1], "--version") == 0;
    bool help = std::strcmp(argv[1], "--help") == 0;
    if ((version || help) && argc == 2) {
        if (version) std::fprintf(out, "kolvane %s\n", KOLVANE_VERSION);
        else std::fputs(USAGE, out);
        // A full disk or a closed pipe is a failure, not an answer.
        return std::fflush(out) == 0 && !std::ferror(out) ? 0 : 1;
    }
    const char* refused = version || help ? argv[2] : argv[1];
    std::fprintf(PlatformTerminalStream(stderr),
                 "kolvane: unexpected argument '%s' (try kolvane --help)\n", refused);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1) return AnswerArguments(argc, argv);
    PlatformStartup(argc, argv);
    int code = WinMain();
    PlatformEndProgram(code);
    return code;
}
