// The program's entry: the platform layer first, then the game's own entry.
#include "platform/platform.h"
#include "shell/window.h"

int main(int argc, char** argv)
{
    PlatformStartup(argc, argv);
    int code = WinMain();
    PlatformShutdown();
    return code;
}
