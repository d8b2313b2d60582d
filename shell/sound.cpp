// The two sound effects, played from the program's own resources.
#include "shell/sound.h"

#include "core/board.h"
#include "resources/resources.h"
#include "platform/platform.h"

// Finds a wave by name and plays it, or only preloads it when play is 0 or, for values other than
// 1, when sound is off; an unknown name does nothing.
void PlaySoundResource(const char* name, int play)
{
    if (play == 1 && SoundEnabled == 0) return;
    const std::uint8_t* image = nullptr;
    std::size_t size = 0;
    if (!FindWaveResource(name, &image, &size)) return;
    if (SoundEnabled != 0 && play != 0) {
        PlatformPlaySound(nullptr, 0);
        PlatformPlaySound(image, size);
    } else {
        PlatformPreloadSound(image, size);
    }
}
