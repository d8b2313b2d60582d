// The game's only source of chance: a lagged XOR generator over 31 words,
// seeded once per run from the millisecond tick count.
#pragma once

#include <cstdint>

constexpr int RANDOM_TABLE_SIZE = 31;

extern std::uint16_t RandomTable[RANDOM_TABLE_SIZE];
extern int RandomIndex;

void SeedRandom(); // from PlatformTickCount
void SeedRandomFromTick(std::uint32_t tick);
int RandomInRange(int lo, int hi); // both bounds inclusive, in either order
