// The drawing bench on the headless backend: the pixel buffers without a
// screen, so what is left is the drawing and the buffers themselves.
#include "platform/headless/platform_headless.h"
#include "tools/drawbench/drawbench.h"

namespace {

void Resize(int width, int height) { HeadlessResizeClient(width, height); }
void Show() {}
void Idle(int) {}

} // namespace

int main(int argc, char** argv)
{
    PlatformStartup(argc, argv);
    const int status = RunDrawBench(argc, argv, {"headless", Resize, Show, Idle});
    PlatformShutdown();
    return status;
}
