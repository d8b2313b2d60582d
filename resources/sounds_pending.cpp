// STUB: placeholder until the embedded sounds land; delete this file then.
#include "resources/resources.h"

bool FindWaveResource(const char*, const std::uint8_t**, std::size_t*) { return false; }
