// The "WAVE" resources: two RIFF WAVE images built into the program.
#include <cstring>

#include "resources/embedded.h"
#include "resources/resources.h"

namespace {

// Both data and size are addresses, since the bytes and their count are defined in another source
// file and their values are not known while this one is compiled.
struct WaveResource {
    const char* name;
    const std::uint8_t* data;
    const std::size_t* size;
};

const WaveResource WaveResources[] = {
    {"PUT_WAV", EmbeddedPutWav, &EmbeddedPutWavSize},
    {"BOMB_WAV", EmbeddedBombWav, &EmbeddedBombWavSize},
};

} // namespace

// Names match exactly, case included. On false, for a null or unknown name, *data and *size keep
// what the caller had in them.
bool FindWaveResource(const char* name, const std::uint8_t** data, std::size_t* size)
{
    if (!name) return false;
    for (const WaveResource& wave : WaveResources) {
        if (std::strcmp(wave.name, name) != 0) continue;
        *data = wave.data;
        *size = *wave.size;
        return true;
    }
    return false;
}
