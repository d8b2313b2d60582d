// A lagged XOR generator, x(n) = x(n - 31) XOR x(n - 3), over 31 fifteen-bit
// words. The table is filled from a linear congruential generator of its own,
// so that a given tick count gives the same games on every platform.
#include "core/random.h"

#include "platform/platform.h"

std::uint16_t RandomTable[RANDOM_TABLE_SIZE];
int RandomIndex = 0;

void SeedRandom() { SeedRandomFromTick(PlatformTickCount()); }

void SeedRandomFromTick(std::uint32_t tick)
{
    std::uint32_t state = (tick >> 16) ^ (tick & 0xFFFF);
    auto step = [&state]() {
        state = state * 214013u + 2531011u;
        return static_cast<std::uint16_t>((state >> 16) & 0x7FFF);
    };
    // Only every other value goes into the table.
    for (int i = 0; i < RANDOM_TABLE_SIZE; i++) {
        std::uint16_t a = step();
        step();
        RandomTable[i] = a;
    }
    RandomIndex = 0;
}

int RandomInRange(int lo, int hi)
{
    if (lo == hi) return lo;
    int j = RandomIndex - 3;
    if (j < 0) j += RANDOM_TABLE_SIZE;
    std::uint16_t x = RandomTable[j] ^ RandomTable[RandomIndex];
    RandomTable[RandomIndex] = x;
    RandomIndex++;
    if (RandomIndex == RANDOM_TABLE_SIZE) RandomIndex = 0;

    int low = hi >= lo ? lo : hi;
    int high = hi >= lo ? hi : lo;
    // Unsigned arithmetic: the width of the range may not fit an int. A width
    // of 0 is the whole 32-bit range, where every x is its own remainder.
    std::uint32_t width = static_cast<std::uint32_t>(high) - static_cast<std::uint32_t>(low) + 1u;
    std::uint32_t offset = width == 0 ? x : x % width;
    return static_cast<int>(static_cast<std::uint32_t>(low) + offset);
}
