// The two sound images built into the program, the icon, and when sounds are
// played (the headless backend logs every sound it is asked for).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "core/board.h"
#include "core/mines.h"
#include "display/animation.h"
#include "resources/resources.h"
#include "shell/input.h"
#include "platform/headless/platform_headless.h"
#include "shell/sound.h"

namespace {

// Goes from the highest byte down, shifting as it goes: the bytes 02 2D give 0x2D, then 0x2D02,
// which is 11522. The result has 32 bits, so at most four bytes make sense.
std::uint32_t Little(const std::uint8_t* p, int bytes)
{
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

std::string Tag(const std::uint8_t* p) { return std::string(reinterpret_cast<const char*>(p), 4); }

// A failed lookup is recorded but does not stop the test, so a caller that must not go on with a
// null pointer has to check it.
const std::uint8_t* Wave(const char* name, std::size_t* size = nullptr)
{
    const std::uint8_t* data = nullptr;
    std::size_t n = 0;
    EXPECT_TRUE(FindWaveResource(name, &data, &n)) << name;
    if (size) *size = n;
    return data;
}

// The loudest sample (distance from silence) and the loudness of a stretch.
struct Level {
    int peak;
    double rms;
};

// Takes the samples from the first time up to, but not including, the second. The end must lie
// inside the image: PUT_WAV has 5732 samples at 44100 a second, just under 0.130 s, and BOMB_WAV
// has 4398 at 8000, just under 0.550 s.
Level Measure(const char* name, double fromSeconds, double toSeconds)
{
    std::size_t size = 0;
    const std::uint8_t* image = Wave(name, &size);
    std::uint32_t rate = Little(image + 24, 4), bits = Little(image + 34, 2);
    // The samples start after 12 bytes of RIFF header, 26 of format chunk, 12 of fact chunk and 8
    // of data chunk header: 58 in all.
    const std::uint8_t* data = image + 58;
    auto from = static_cast<std::size_t>(fromSeconds * rate), to = static_cast<std::size_t>(toSeconds * rate);
    Level level{0, 0};
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) {
        // Eight-bit samples are unsigned with silence at 128. Sixteen-bit ones are signed, and the
        // cast brings the sign back: 0xFFFF becomes -1.
        int v = bits == 8 ? data[i] - 128 : static_cast<std::int16_t>(Little(data + 2 * i, 2));
        level.peak = std::max(level.peak, std::abs(v));
        sum += double(v) * v;
    }
    level.rms = std::sqrt(sum / double(to - from));
    return level;
}

} // namespace

TEST(SoundResources, EveryHeaderFieldOfBothImages)
{
    struct Expected {
        const char* name;
        std::uint32_t total, riff, rate, byteRate, align, bits, samples, dataBytes;
    };
    // The numbers hang together: 5732 samples of 2 bytes are 11464 data bytes, 58 header bytes
    // make 11522, and the RIFF size leaves out its own first 8 bytes, giving 11514.
    const Expected images[] = {
        {"PUT_WAV", 11522, 11514, 44100, 88200, 2, 16, 5732, 11464},
        {"BOMB_WAV", 4456, 4448, 8000, 8000, 1, 8, 4398, 4398},
    };
    for (const Expected& e : images) {
        SCOPED_TRACE(e.name);
        std::size_t size = 0;
        const std::uint8_t* p = Wave(e.name, &size);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(size, e.total);
        EXPECT_EQ(Tag(p), "RIFF");
        EXPECT_EQ(Little(p + 4, 4), e.riff);
        EXPECT_EQ(Tag(p + 8), "WAVE");
        EXPECT_EQ(Tag(p + 12), "fmt ");
        EXPECT_EQ(Little(p + 16, 4), 18u);
        EXPECT_EQ(Little(p + 20, 2), 1u); // PCM
        EXPECT_EQ(Little(p + 22, 2), 1u); // mono
        EXPECT_EQ(Little(p + 24, 4), e.rate);
        EXPECT_EQ(Little(p + 28, 4), e.byteRate);
        EXPECT_EQ(Little(p + 32, 2), e.align);
        EXPECT_EQ(Little(p + 34, 2), e.bits);
        EXPECT_EQ(Little(p + 36, 2), 0u); // cbSize
        EXPECT_EQ(Tag(p + 38), "fact");
        EXPECT_EQ(Little(p + 42, 4), 4u);
        EXPECT_EQ(Little(p + 46, 4), e.samples);
        EXPECT_EQ(Tag(p + 50), "data");
        EXPECT_EQ(Little(p + 54, 4), e.dataBytes);
    }
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    // Names are matched with their case, so the lower-case form finds nothing.
    EXPECT_FALSE(FindWaveResource("put_wav", &data, &size));
    EXPECT_FALSE(FindWaveResource("OTHER", &data, &size));
}

TEST(SoundResources, TheySoundAsIntended)
{
    // The click: near silence, a burst up to 3/4 of full scale, silence.
    EXPECT_LT(Measure("PUT_WAV", 0.0, 0.049).peak, 330);
    Level click = Measure("PUT_WAV", 0.050, 0.100);
    // 24576 is three quarters of 32768, the 16-bit full scale.
    EXPECT_LE(click.peak, 24576);
    EXPECT_GT(click.peak, 20000);
    EXPECT_EQ(Measure("PUT_WAV", 0.101, 0.129).peak, 0);
    // The rumble: near full scale at once, fading to about a third.
    Level start = Measure("BOMB_WAV", 0.0, 0.05), end = Measure("BOMB_WAV", 0.49, 0.549);
    EXPECT_GT(start.peak, 110);
    EXPECT_GT(end.rms, start.rms * 0.2);
    EXPECT_LT(end.rms, start.rms * 0.5);
}

TEST(IconResource, IsA32By32PngIn16Colours)
{
    const std::uint8_t* p = nullptr;
    std::size_t size = 0;
    ASSERT_TRUE(FindIconResource(ICON_ID, &p, &size));
    // 33 bytes are the 8-byte signature and the 25-byte IHDR chunk; the further 12 are the least
    // any following chunk takes.
    ASSERT_GT(size, 33u + 12u);
    EXPECT_EQ(std::memcmp(p, "\x89PNG\r\n\x1a\n", 8), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p + 12), 4), "IHDR");
    // PNG stores numbers with the high byte first, so Little() does not fit here.
    auto big = [&](int at) { return (p[at] << 24) | (p[at + 1] << 16) | (p[at + 2] << 8) | p[at + 3]; };
    EXPECT_EQ(big(16), 32);
    EXPECT_EQ(big(20), 32);
    EXPECT_EQ(p[24], 4); // bits per pixel
    EXPECT_EQ(p[25], 3); // indexed colour
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p + 37), 4), "PLTE");
    EXPECT_EQ(big(33), 48); // 16 entries
    EXPECT_FALSE(FindIconResource(101, &p, &size));
}

// The headless logs and SoundEnabled are process-wide, so they are put back after each test. The
// logs hold image addresses, which is why the fixture looks up both pointers: the tests compare
// identity, not content.
class SoundPlaying : public ::testing::Test {
protected:
    void SetUp() override
    {
        HeadlessReset();
        put = Wave("PUT_WAV");
        bomb = Wave("BOMB_WAV");
    }
    void TearDown() override
    {
        HeadlessReset();
        SoundEnabled = 1;
    }
    const std::uint8_t* put = nullptr;
    const std::uint8_t* bomb = nullptr;
};

TEST_F(SoundPlaying, SwitchOffPlaysNothingButStillPreloads)
{
    SoundEnabled = 0;
    PlaySoundResource("PUT_WAV", 1);
    PlaySoundResource("BOMB_WAV", 1);
    EXPECT_TRUE(HeadlessSoundLog().empty());
    // With 0 as the second argument the call preloads instead of playing. The bomb goes first so
    // that the log also shows the order of the calls.
    PlaySoundResource("BOMB_WAV", 0);
    PlaySoundResource("PUT_WAV", 0);
    EXPECT_TRUE(HeadlessSoundLog().empty());
    EXPECT_EQ(HeadlessPreloadLog(), (std::vector<const std::uint8_t*>{bomb, put}));
}

TEST_F(SoundPlaying, AnyNonzeroSwitchPlaysAndEachSoundCutsOffTheLast)
{
    SoundEnabled = 5;
    PlaySoundResource("PUT_WAV", 1);
    PlaySoundResource("PUT_WAV", 1);
    PlaySoundResource("NO_SUCH_WAV", 1);
    // Each play logs a null, the stop, and then its image. The unknown name adds nothing, not even
    // a stop, so three calls leave four entries.
    EXPECT_EQ(HeadlessSoundLog(), (std::vector<const std::uint8_t*>{nullptr, put, nullptr, put}));
    EXPECT_TRUE(HeadlessPreloadLog().empty());
}

TEST_F(SoundPlaying, AMoveOntoAMinePlaysTheClickThenTheBlast)
{
    SoundEnabled = 1;
    ResetBoard();
    std::memset(MineLayout, 0, sizeof MineLayout);
    const int square = SquareIndex(4, 3); // d3, a legal first move for black
    // Set after ResetBoard() and the clearing of the layout, so this is the one mine on the board.
    MineLayout[square] = 1;
    SideToMove = SQ_BLACK;
    MoveNumber = 1;
    PlaceHumanMove(square);
    EXPECT_EQ(HeadlessSoundLog(), (std::vector<const std::uint8_t*>{nullptr, put, nullptr, bomb}));
    // The blast leaves the square empty, so no stone stays where the mine was.
    EXPECT_EQ(Board[square], SQ_EMPTY);

    HeadlessSoundLog().clear();
    SoundEnabled = 0;
    ResetBoard();
    MineLayout[square] = 1;
    SideToMove = SQ_BLACK;
    PlaceHumanMove(square);
    EXPECT_TRUE(HeadlessSoundLog().empty());
    // The second move also hits a mine and may leave an animation under way in this global, which
    // the fixture does not reset.
    ExplosionAnimation = {};
}
