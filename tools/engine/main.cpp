// kolvane-engine: with no arguments, answers the line protocol on stdin;
// "selfplay" and "bench" are for people.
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
    } else if (argc >= 2) {
        std::fprintf(stderr,
                     "usage: kolvane-engine             (commands on stdin, one a line)\n"
                     "       kolvane-engine selfplay --black L --white L --games N --mines M --seed S\n"
                     "       kolvane-engine bench\n");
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
