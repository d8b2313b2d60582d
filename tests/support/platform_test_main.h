// The main of a GoogleTest binary that drives a backend: the platform layer
// around the run.
#pragma once

#include <gtest/gtest.h>

#include "platform/platform.h"

// readArguments, when given, sees the command line after GoogleTest has taken
// its own flags out of it.
inline int RunPlatformTests(int argc, char** argv, void (*readArguments)(int, char**) = nullptr)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (readArguments) readArguments(argc, argv);
    PlatformStartup(argc, argv);
    const int code = RUN_ALL_TESTS();
    PlatformShutdown();
    return code;
}
