// kolvane-engine: with no arguments, answers the line protocol on stdin;
// "selfplay" and "bench" are for people.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "platform/platform.h"
#include "tools/engine/engine.h"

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
        std::string line;
        while (std::getline(std::cin, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::cout << AnswerCommand(line) << std::endl; // flushed: a driver waits for each answer
        }
    }
    PlatformShutdown();
    return status;
}
