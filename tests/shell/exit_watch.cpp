// Preloaded into the game by its process test: stands for a library whose
// teardown runs when the process exits (static destructors, exit handlers),
// and writes a line to the file named by KOLVANE_EXIT_WATCH_FILE when it runs.
#include <cstdio>
#include <cstdlib>

namespace {

void NoteTeardown()
{
    const char* path = std::getenv("KOLVANE_EXIT_WATCH_FILE");
    if (!path) return;
    if (std::FILE* file = std::fopen(path, "a")) {
        std::fputs("teardown ran\n", file);
        std::fclose(file);
    }
}

struct ExitWatch {
    ExitWatch() { std::atexit(NoteTeardown); }
} exitWatch;

} // namespace
