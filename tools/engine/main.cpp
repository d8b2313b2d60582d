// kolvane-engine: with no arguments, answers the line protocol on stdin;
// "selfplay" and "bench" are for people; "--help" tells the protocol.
//
// Answers that cannot be written, and commands that cannot be read, end the
// tool with status 1 and a line on stderr: a driver must never take a full
// disk or a lost pipe for a clean run.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "tools/engine/engine.h"

namespace {

// The longest command line taken. A real command is under a hundred
// characters; the cap keeps any input from growing the tool without bound.
constexpr std::size_t LINE_LIMIT = 1 << 20;

constexpr const char* USAGE =
    "usage: kolvane-engine             (commands on stdin, one a line)\n"
    "       kolvane-engine selfplay --black L --white L --games N --mines M --seed S\n"
    "       kolvane-engine bench\n"
    "       kolvane-engine --help\n";

// The protocol in brief; tools/engine/README.md says it in full.
constexpr const char* PROTOCOL =
    "\n"
    "One command a line on stdin, one answer line each on stdout. A board B is\n"
    "64 characters, row by row from the top left: X black, O white, - empty, and\n"
    "for empty squares * a known mine, + a known safe square (deduce and\n"
    "laymines: M a mine). Squares are row * 9 + column, rows and columns 1..8.\n"
    "Black is to move; every score is black's.\n"
    "\n"
    "  seed T          ok                 seeds the generator as at tick T\n"
    "  eval B          V V                the evaluation after white's move, after black's\n"
    "  choose L N B    M V or M random    level L's move at move number N\n"
    "  search D B      M V                the midgame search D plies deep\n"
    "  solve B         M V                V the exact final margin\n"
    "  wld B           M V                V 1 a win, 0 a draw, -1 a loss\n"
    "  perft D B       N                  the leaves D plies deep\n"
    "  deduce B        B                  * and + where the numbers tell\n"
    "  laymines T N    B                  N mines (M) laid as at tick T\n"
    "  game T LB LW N  MOVES = V mines K  a whole game: p a pass, x a mine\n"
    "\n"
    "A search that runs out of its budget (choose, search, solve, wld) answers\n"
    "\"M budget\": the move it had, and the word budget in the score's place,\n"
    "since it has no score.\n"
    "\n"
    "Any line that cannot be answered gets \"error\" and a reason, and the next\n"
    "line is read as usual. A lost output or input ends the tool with status 1.\n";

void ReportStreamError(const char* what)
{
    std::fprintf(stderr, "kolvane-engine: cannot %s: %s\n", what, std::strerror(errno));
}

// One line a command; a line beyond the cap is passed over to its end and
// answered with an error, and the next line is read as usual.
int AnswerLines()
{
    std::string line;
    line.reserve(LINE_LIMIT + 1);
    for (;;) {
        line.clear();
        bool tooLong = false;
        int c;
        while ((c = std::getc(stdin)) != EOF && c != '\n') {
            // One byte beyond the cap still fits, for the CR of a CR LF end.
            if (line.size() <= LINE_LIMIT) line += static_cast<char>(c);
            else tooLong = true;
        }
        if (c == EOF && std::ferror(stdin)) {
            ReportStreamError("read the commands");
            return 1;
        }
        if (c == EOF && line.empty() && !tooLong) return 0;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string answer = tooLong || line.size() > LINE_LIMIT ? "error line too long" : AnswerCommand(line);
        // Flushed: a driver waits for each answer.
        if (std::fputs(answer.c_str(), stdout) == EOF || std::fputc('\n', stdout) == EOF || std::fflush(stdout) != 0) {
            ReportStreamError("write the answers");
            return 1;
        }
        if (c == EOF) return 0;
    }
}

} // namespace

int main(int argc, char** argv)
{
    PlatformStartup(argc, argv);
    int status = 0;
    if (argc >= 2 && std::strcmp(argv[1], "selfplay") == 0) {
        status = RunSelfPlay(argc - 2, argv + 2);
    } else if (argc >= 2 && std::strcmp(argv[1], "bench") == 0) {
        status = RunBench(argc - 2, argv + 2);
    } else if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(USAGE, stdout);
        std::fputs(PROTOCOL, stdout);
    } else if (argc >= 2) {
        std::fputs(USAGE, stderr);
        status = 2;
    } else {
        status = AnswerLines();
    }
    // What selfplay and bench printed is still buffered.
    if (status != 1 && (std::fflush(stdout) != 0 || std::ferror(stdout))) {
        ReportStreamError("write the output");
        status = 1;
    }
    PlatformShutdown();
    return status;
}
