// STUB: placeholders until the embedded sounds and icon land; delete this file then.
#include "resources/resources.h"

bool FindWaveResource(const char*, const std::uint8_t**, std::size_t*) { return false; }
bool FindIconResource(int, const std::uint8_t**, std::size_t*) { return false; }
