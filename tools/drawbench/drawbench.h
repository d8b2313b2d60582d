// The drawing bench: how long the game's window takes to draw its whole scene
// and to follow a new client size, and how much memory it holds, at a few
// client sizes. One program per backend; each gives the two ways of waiting
// for its screen.
#pragma once

struct DrawBenchBackend {
    const char* name;
    // Gives the window this client size as a user's resize would and returns
    // once the new picture has reached the screen.
    void (*resize)(int width, int height);
    // Returns once what the game drew on the window has reached the screen.
    void (*show)();
    // Lets the program run idle, as between a player's actions, for a while.
    void (*idle)(int milliseconds);
};

// "PROGRAM [--sizes WxH,...] [--rounds N] [--new-sizes N]"; the platform layer is started
// around it by the caller.
int RunDrawBench(int argc, char** argv, const DrawBenchBackend& backend);
