// Makes the game's two sound effects as RIFF WAVE files:
//   PUT_WAV  44,100 Hz, 16-bit signed mono, 5,732 samples: 50 ms of near
//            silence, a noisy click of 50 ms up to 3/4 of full scale, silence.
//   BOMB_WAV 8,000 Hz, 8-bit unsigned mono, 4,398 samples: a noisy rumble
//            starting near full scale and fading to about a third.
// Both files carry an 18-byte fmt chunk (cbSize 0) and a fact chunk, the
// layout older players expect. Integer arithmetic and a fixed seed only, so
// every run and every machine writes the same bytes.
//
// Usage: kolvane-wavegen OUTPUT_FOLDER   (writes put.wav and bomb.wav)
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct NoiseSource {
    std::uint32_t state;
    // xorshift32: a few lines, the same sequence everywhere.
    std::int32_t Next(std::int32_t amplitude)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<std::int32_t>(state % static_cast<std::uint32_t>(2 * amplitude + 1)) -
               amplitude;
    }
};

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

void PutTag(std::vector<std::uint8_t>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

std::vector<std::uint8_t> WaveImage(std::uint32_t rate, std::uint32_t bits, std::uint32_t samples,
                                    const std::vector<std::uint8_t>& data)
{
    const std::uint32_t align = bits / 8;
    std::vector<std::uint8_t> out;
    PutTag(out, "RIFF");
    Put32(out, static_cast<std::uint32_t>(4 + 8 + 18 + 8 + 4 + 8 + data.size()));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 18);
    Put16(out, 1); // PCM
    Put16(out, 1); // mono
    Put32(out, rate);
    Put32(out, rate * align);
    Put16(out, align);
    Put16(out, bits);
    Put16(out, 0); // cbSize
    PutTag(out, "fact");
    Put32(out, 4);
    Put32(out, samples);
    PutTag(out, "data");
    Put32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::vector<std::uint8_t> MakePut()
{
    constexpr int samples = 5732, quietEnd = 2205, clickEnd = 4410;
    constexpr int peak = 24575; // 3/4 of full scale
    NoiseSource noise{0x4B4F4C56u};
    std::vector<std::uint8_t> data;
    std::int32_t low = 0;
    for (int i = 0; i < samples; ++i) {
        std::int32_t v = 0;
        if (i < quietEnd) {
            v = noise.Next(6);
        } else if (i < clickEnd) {
            // A sharp attack over 2 ms, then a fall to nothing; the noise is
            // lightly smoothed so the click has some body, and driven
            // a little past the envelope, which then clips it.
            int t = i - quietEnd, length = clickEnd - quietEnd, attack = 88;
            std::int32_t envelope =
                t < attack ? peak * t / attack
                           : static_cast<std::int32_t>(static_cast<std::int64_t>(peak) *
                                                       (length - t) * (length - t) /
                                                       ((length - attack) * (length - attack)));
            low += (noise.Next(32767) - low) / 2;
            v = static_cast<std::int32_t>(static_cast<std::int64_t>(low) * 2 * envelope / 32767);
        }
        if (v > peak) v = peak;
        if (v < -peak) v = -peak;
        Put16(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return WaveImage(44100, 16, samples, data);
}

std::vector<std::uint8_t> MakeBomb()
{
    constexpr int samples = 4398;
    NoiseSource noise{0x424F4D42u};
    // Low-passed noise for the rumble, scaled to its envelope with its loudest
    // peaks clipped.
    std::vector<std::int32_t> rumble(samples);
    std::int32_t low = 0, lower = 0;
    for (int i = 0; i < samples; ++i) {
        low += (noise.Next(1 << 16) - low) / 3;
        lower += (low - lower) / 3;
        rumble[i] = lower + noise.Next(1 << 12);
    }
    std::int32_t largest = 1;
    for (std::int32_t v : rumble) largest = std::max(largest, v < 0 ? -v : v);
    std::vector<std::uint8_t> data;
    for (int i = 0; i < samples; ++i) {
        // From 124 (near full scale) down to 41, a third of it, in a straight line.
        std::int64_t envelope = 124 - static_cast<std::int64_t>(83) * i / (samples - 1);
        std::int64_t v = 128 + rumble[i] * envelope * 4 / (largest * 3);
        if (v < 0) v = 0;
        if (v > 255) v = 255;
        data.push_back(static_cast<std::uint8_t>(v));
    }
    return WaveImage(8000, 8, samples, data);
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    std::string folder = argv[1];
    if (!WriteFile(folder + "/put.wav", MakePut()) || !WriteFile(folder + "/bomb.wav", MakeBomb())) {
        std::fprintf(stderr, "%s: cannot write into %s\n", argv[0], folder.c_str());
        return 1;
    }
    return 0;
}
