// Sound on Windows: the RIFF WAVE images are played from memory by the
// system, asynchronously and with no default sound as a fallback; a new sound
// cuts off the one playing, and no sound at all only stops.
#include "platform/win32/win32.h"

#include <mmsystem.h>

namespace {

bool SameTag(const std::uint8_t* p, const char* tag)
{
    return p[0] == tag[0] && p[1] == tag[1] && p[2] == tag[2] && p[3] == tag[3];
}

// The system takes the image's length from its own header: it must lie
// within the bytes we have.
bool IsWaveImage(const std::uint8_t* image, std::size_t size)
{
    if (size < 12 || !SameTag(image, "RIFF") || !SameTag(image + 8, "WAVE")) return false;
    const std::uint32_t riffSize = image[4] | (image[5] << 8) | (image[6] << 16) |
                                   (static_cast<std::uint32_t>(image[7]) << 24);
    return riffSize <= size - 8;
}

bool driverLoaded = false;

} // namespace

void PlatformPlaySound(const std::uint8_t* image, std::size_t size)
{
    if (!image || !IsWaveImage(image, size)) {
        PlaySoundW(nullptr, nullptr, 0);
        return;
    }
    PlaySoundW(reinterpret_cast<LPCWSTR>(image), nullptr, SND_MEMORY | SND_ASYNC | SND_NODEFAULT);
}

// The images are in memory already; what takes time at the first sound is
// loading the system's wave driver, so that is done here.
void PlatformPreloadSound(const std::uint8_t* image, std::size_t)
{
    if (!image || driverLoaded) return;
    driverLoaded = true;
    waveOutGetNumDevs();
}
