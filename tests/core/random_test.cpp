/*
 * Tests the random number generator by its visible state, RandomTable and RandomIndex, as well as
 * by the values RandomInRange returns. Each test first seeds the generator or writes the table
 * itself, so the order of the tests does not matter. The helpers copy, restore and compare the
 * state, which lets a test repeat a draw or show that none took place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "core/random.h"
#include "platform/headless/platform_headless.h"

namespace {

struct GeneratorState {
    std::uint16_t table[RANDOM_TABLE_SIZE];
    int index;
};

GeneratorState SaveGenerator()
{
    GeneratorState state;
    std::memcpy(state.table, RandomTable, sizeof RandomTable);
    state.index = RandomIndex;
    return state;
}

void RestoreGenerator(const GeneratorState& state)
{
    std::memcpy(RandomTable, state.table, sizeof RandomTable);
    RandomIndex = state.index;
}

bool SameGenerator(const GeneratorState& a, const GeneratorState& b)
{
    // Compares the table member and not the whole struct, because padding bytes could differ.
    return a.index == b.index && std::memcmp(a.table, b.table, sizeof a.table) == 0;
}

// Worked out independently of the code from the two recurrences.
struct SeedCase {
    std::uint32_t tick;
    std::uint16_t firstWords[3];
    // These are not the seeded words: for tick 0 the table starts with 38, but the first draw
    // gives 12303.
    int firstDraws[6];
};

const SeedCase SeedCases[] = {
    {0, {38, 21238, 8855}, {12303, 23533, 29941, 4258, 29503, 25128}},
    {1000, {3304, 26849, 1509}, {8200, 28288, 21681, 16056, 30136, 426}},
    {0x12345678, {24366, 13836, 26570}, {1837, 17523, 17809, 31863, 30372, 25799}},
    // The two halves of the tick cancel: the same seed as tick 0.
    {0xFFFFFFFF, {38, 21238, 8855}, {12303, 23533, 29941, 4258, 29503, 25128}},
};

TEST(Random, SeedingAndFirstDrawsFollowTheRecurrences)
{
    for (const SeedCase& c : SeedCases) {
        SCOPED_TRACE(c.tick);
        SeedRandomFromTick(c.tick);
        EXPECT_EQ(RandomIndex, 0);
        // Checked before the draws below, which advance the generator.
        for (int i = 0; i < 3; i++) EXPECT_EQ(RandomTable[i], c.firstWords[i]);
        EXPECT_TRUE(std::all_of(RandomTable, RandomTable + RANDOM_TABLE_SIZE,
                                [](std::uint16_t w) { return w <= 0x7FFF; }));
        // The full range 0..32767 returns the drawn word itself.
        for (int i = 0; i < 6; i++) EXPECT_EQ(RandomInRange(0, 32767), c.firstDraws[i]) << "draw " << i;
    }
}

TEST(Random, SeedRandomReadsThePlatformTickCount)
{
    HeadlessSetTickCount(1000);
    RandomIndex = 7;
    SeedRandom();
    EXPECT_EQ(RandomIndex, 0);
    EXPECT_EQ(RandomTable[0], 3304);
    EXPECT_EQ(RandomTable[2], 1509);
}

TEST(Random, EqualBoundsReturnTheBoundWithoutAdvancing)
{
    SeedRandomFromTick(1000);
    // Moves the index off 0, so that a later call resetting it would show.
    RandomInRange(1, 8);
    GeneratorState before = SaveGenerator();
    EXPECT_EQ(RandomInRange(3, 3), 3);
    EXPECT_EQ(RandomInRange(0, 0), 0);
    EXPECT_EQ(RandomInRange(-7, -7), -7);
    EXPECT_TRUE(SameGenerator(before, SaveGenerator()));
}

TEST(Random, ReversedBoundsGiveTheSameValue)
{
    SeedRandomFromTick(0x12345678);
    const int bounds[][2] = {{1, 8}, {0, 59}, {-5, 5}, {-100, -3}, {0, 1}};
    for (int draw = 0; draw < 40; draw++) {
        for (const auto& b : bounds) {
            GeneratorState before = SaveGenerator();
            int forward = RandomInRange(b[0], b[1]);
            GeneratorState after = SaveGenerator();
            // Replays the same draw with the bounds swapped; the state must then end up the same
            // too.
            RestoreGenerator(before);
            int backward = RandomInRange(b[1], b[0]);
            EXPECT_EQ(forward, backward);
            EXPECT_TRUE(SameGenerator(after, SaveGenerator()));
            EXPECT_GE(forward, std::min(b[0], b[1]));
            EXPECT_LE(forward, std::max(b[0], b[1]));
        }
    }
}

TEST(Random, WidestRangeDoesNotDivideByZero)
{
    SeedRandomFromTick(0);
    // First draw after seeding with tick 0 is 12303; the range holds 2^32 values.
    EXPECT_EQ(RandomInRange(INT_MIN, INT_MAX), INT_MIN + 12303);
    // 23533 is the second draw for tick 0, so the wide range before it used exactly one.
    EXPECT_EQ(RandomInRange(INT_MAX, INT_MIN), INT_MIN + 23533);
}

TEST(Random, AllZeroTableAlwaysGivesTheSmallerBound)
{
    std::memset(RandomTable, 0, sizeof RandomTable);
    RandomIndex = 0;
    // Forty rounds of three draws go round the table several times, and a drawn 0 has to map to
    // the lower bound each time.
    for (int i = 0; i < 40; i++) {
        EXPECT_EQ(RandomInRange(1, 8), 1);
        EXPECT_EQ(RandomInRange(8, 1), 1);
        EXPECT_EQ(RandomInRange(-4, 9), -4);
    }
}

TEST(Random, ThirtyOneDrawsBringTheIndexBack)
{
    SeedRandomFromTick(1000);
    for (int i = 0; i < 5; i++) RandomInRange(1, 8);
    EXPECT_EQ(RandomIndex, 5);
    for (int i = 0; i < RANDOM_TABLE_SIZE; i++) {
        RandomInRange(1, 8);
        // Both sides are true only in the last round: the index must not come back to 5 early.
        EXPECT_EQ(RandomIndex == 5, i == RANDOM_TABLE_SIZE - 1);
    }
}

} // namespace
