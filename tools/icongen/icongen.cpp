// Draws the game's icon and writes it as an indexed PNG in 16 colours: a
// corner of the board with a black and a white stone, each showing in red the
// one mine beside it, and that mine going off.
//
// Usage: kolvane-icongen OUTPUT.png            the 32 x 32 icon
//        kolvane-icongen --size N OUTPUT.png   the icon at N x N pixels
//        kolvane-icongen --ico OUTPUT.ico      a Windows icon file of the sizes
//                                              Windows shows (16, 32, 48, 256)
// The icon is pixel art, so every other size repeats each pixel of a drawing
// a whole number of times, never blends: a multiple of 32 enlarges the 32 x 32
// picture, any other multiple of 16 (16 itself, 48) the 16 x 16 one, which is
// drawn by hand because halving the large one loses its grid and digits.
// The PNG is compressed by a small deflate of its own (fixed codes, the
// longest earlier match at each point), so the generator needs no library and
// always makes the same bytes; the repeated pixels and rows of an enlarged
// icon shrink to a few bytes each.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int SIZE = 32;

enum IconColour {
    IC_FRAME, IC_BOARD, IC_BOARD_LIGHT, IC_GRID, IC_BLACK, IC_BLACK_SHINE, IC_WHITE, IC_WHITE_SHADE,
    IC_MINE, IC_MINE_SPIKE, IC_MINE_SHINE, IC_RED, IC_ORANGE, IC_YELLOW, IC_DARK_RED, IC_EDGE,
};

constexpr std::array<std::array<std::uint8_t, 3>, 16> IconPalette = {{
    {16, 16, 16},    {0, 128, 64},   {24, 150, 80},   {0, 72, 36},
    {28, 28, 28},    {110, 110, 110}, {244, 244, 240}, {170, 170, 166},
    {40, 40, 56},    {72, 72, 92},    {210, 210, 230}, {232, 24, 24},
    {255, 150, 0},   {255, 230, 60},  {140, 0, 0},    {0, 96, 48},
}};

using Picture = std::array<std::array<std::uint8_t, SIZE>, SIZE>;

// The 16 x 16 icon, one letter per pixel: the same scene with cells of six
// pixels, the grid two pixels wide and each stone's "1" in five pixels.
constexpr std::array<const char*, 16> SmallIcon = {{
    "################",
    "#lkkkke==lloole#",
    "#kskrkk==loyyoe#",
    "#kkrrkk==oyhmyo#",
    "#kkkrkk==oymmyo#",
    "#kkrrrk==loyyoe#",
    "#ekkkke==eeooee#",
    "#==============#",
    "#==============#",
    "#llllle==lvvvve#",
    "#lgggge==vvwrww#",
    "#lgggge==vwrrww#",
    "#lgggge==vwwrww#",
    "#lgggge==vwrrrw#",
    "#eeeeee==ewwwwe#",
    "################",
}};

// The letters of SmallIcon, in the order of IconColour.
constexpr const char* SmallIconLetters = "#gl=kswvmphroyde";

// An icon of any size: palette indices, row by row.
struct Image {
    int size = 0;
    std::vector<std::uint8_t> pixels;
};

// Distance tests in half pixels, so that centres may fall between pixels.
bool InCircle(int x, int y, int cx2, int cy2, int r2)
{
    int dx = 2 * x + 1 - cx2, dy = 2 * y + 1 - cy2;
    return dx * dx + dy * dy <= r2 * r2;
}

// A 3 x 5 digit one.
constexpr std::array<const char*, 5> DigitOne = {".#.", "##.", ".#.", ".#.", "###"};

void DrawDigitOne(Picture& p, int left, int top)
{
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 3; ++col)
            if (DigitOne[row][col] == '#') p[top + row][left + col] = IC_RED;
}

// A stone in the cell whose top-left pixel is (left, top), 14 pixels square.
void DrawStone(Picture& p, int left, int top, bool black)
{
    int cx2 = 2 * left + 14, cy2 = 2 * top + 14;
    for (int y = top; y < top + 14; ++y)
        for (int x = left; x < left + 14; ++x) {
            if (!InCircle(x, y, cx2, cy2, 12)) continue;
            bool lit = !InCircle(x, y, cx2 + 3, cy2 + 3, 12);
            if (black) p[y][x] = InCircle(x, y, cx2 - 6, cy2 - 6, 3) ? IC_BLACK_SHINE : IC_BLACK;
            else p[y][x] = lit ? IC_WHITE_SHADE : IC_WHITE;
        }
    DrawDigitOne(p, left + 6, top + 5);
}

void DrawMine(Picture& p, int left, int top)
{
    int cx = left + 7, cy = top + 7; // the pixel at the centre of the blast
    for (int y = top; y < top + 14; ++y)
        for (int x = left; x < left + 14; ++x) {
            int dx = std::abs(x - cx), dy = std::abs(y - cy);
            if (dx + dy <= 7 || (dx <= 4 && dy <= 4)) p[y][x] = IC_ORANGE;
            if (dx + dy <= 5 && dx <= 4 && dy <= 4) p[y][x] = IC_YELLOW;
            bool spike = (dx == 0 && dy <= 6) || (dy == 0 && dx <= 6) || (dx == dy && dx <= 4);
            if (spike) p[y][x] = IC_MINE_SPIKE;
            if (dx * dx + dy * dy <= 10) p[y][x] = IC_MINE;
        }
    p[cy - 1][cx - 1] = IC_MINE_SHINE;
    p[cy - 6][cx] = p[cy + 6][cx] = p[cy][cx - 6] = p[cy][cx + 6] = IC_DARK_RED;
}

Picture DrawIcon()
{
    Picture p{};
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            bool edge = x == 0 || y == 0 || x == SIZE - 1 || y == SIZE - 1;
            bool grid = x == 15 || x == 16 || y == 15 || y == 16;
            p[y][x] = edge ? IC_FRAME : grid ? IC_GRID : IC_BOARD;
            // Each square lit along its top and left, shaded along its bottom and right.
            if (!edge && !grid && (x == 1 || y == 1 || x == 17 || y == 17)) p[y][x] = IC_BOARD_LIGHT;
            if (!edge && !grid && (x == 14 || y == 14 || x == 30 || y == 30)) p[y][x] = IC_EDGE;
        }
    DrawStone(p, 1, 1, true);
    DrawMine(p, 17, 1);
    DrawStone(p, 17, 17, false);
    return p;
}

Image LargeIcon()
{
    Picture p = DrawIcon();
    Image image{SIZE, {}};
    for (const auto& row : p) image.pixels.insert(image.pixels.end(), row.begin(), row.end());
    return image;
}

Image SmallIconImage()
{
    Image image{16, {}};
    for (const char* row : SmallIcon)
        for (int x = 0; x < 16; ++x)
            image.pixels.push_back(
                static_cast<std::uint8_t>(std::strchr(SmallIconLetters, row[x]) - SmallIconLetters));
    return image;
}

// Each pixel becomes a square of factor x factor pixels: no blending.
Image Enlarge(const Image& small, int factor)
{
    Image big{small.size * factor, {}};
    big.pixels.reserve(static_cast<std::size_t>(big.size) * big.size);
    for (int y = 0; y < big.size; ++y)
        for (int x = 0; x < big.size; ++x)
            big.pixels.push_back(small.pixels[(y / factor) * small.size + x / factor]);
    return big;
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0)
{
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data)
{
    PutBig32(out, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    PutBig32(out, Crc32(body.data(), body.size()));
}

// Bits into bytes as deflate packs them, the first bit in the lowest place.
struct BitWriter {
    std::vector<std::uint8_t>& out;
    std::uint32_t bits = 0;
    int count = 0;

    void Put(std::uint32_t value, int length)
    {
        bits |= value << count;
        count += length;
        while (count >= 8) {
            out.push_back(static_cast<std::uint8_t>(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    }
    // A Huffman code goes first bit first, that is reversed.
    void PutCode(std::uint32_t code, int length)
    {
        std::uint32_t reversed = 0;
        for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1u) << (length - 1 - i);
        Put(reversed, length);
    }
    void Flush()
    {
        if (count > 0) out.push_back(static_cast<std::uint8_t>(bits & 0xFF));
        bits = 0;
        count = 0;
    }
};

constexpr int LENGTH_BASE[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int LENGTH_EXTRA[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int DISTANCE_BASE[30] = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                   33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                   1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int DISTANCE_EXTRA[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr int WINDOW = 32768;
constexpr int LONGEST_MATCH = 258;
constexpr int CANDIDATES_TRIED = 512;

// A literal or length symbol in the fixed code.
void PutSymbol(BitWriter& w, int symbol)
{
    if (symbol < 144) w.PutCode(0x30 + symbol, 8);
    else if (symbol < 256) w.PutCode(0x190 + symbol - 144, 9);
    else if (symbol < 280) w.PutCode(symbol - 256, 7);
    else w.PutCode(0xC0 + symbol - 280, 8);
}

void PutMatch(BitWriter& w, int length, int distance)
{
    int l = 28;
    while (LENGTH_BASE[l] > length) --l;
    PutSymbol(w, 257 + l);
    w.Put(static_cast<std::uint32_t>(length - LENGTH_BASE[l]), LENGTH_EXTRA[l]);
    int d = 29;
    while (DISTANCE_BASE[d] > distance) --d;
    w.PutCode(static_cast<std::uint32_t>(d), 5);
    w.Put(static_cast<std::uint32_t>(distance - DISTANCE_BASE[d]), DISTANCE_EXTRA[d]);
}

// One final block of fixed codes; at each point the longest match among the
// latest earlier places that start with the same three bytes, else a literal.
void Deflate(const std::vector<std::uint8_t>& data, std::vector<std::uint8_t>& out)
{
    BitWriter w{out};
    w.Put(1, 1); // the last block
    w.Put(1, 2); // fixed codes
    const int n = static_cast<int>(data.size());
    std::vector<int> head(1 << 16, -1), previous(data.size(), -1);
    auto hashAt = [&](int i) { return (data[i] << 8 ^ data[i + 1] << 4 ^ data[i + 2]) & 0xFFFF; };
    auto remember = [&](int i) {
        if (i + 2 >= n) return;
        const int h = hashAt(i);
        previous[i] = head[h];
        head[h] = i;
    };
    for (int i = 0; i < n;) {
        int bestLength = 0, bestDistance = 0;
        if (i + 2 < n) {
            int tried = 0;
            for (int j = head[hashAt(i)]; j >= 0 && i - j <= WINDOW && tried < CANDIDATES_TRIED;
                 j = previous[j], ++tried) {
                int length = 0;
                while (length < LONGEST_MATCH && i + length < n && data[j + length] == data[i + length])
                    ++length;
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = i - j;
                }
            }
        }
        if (bestLength >= 3) {
            PutMatch(w, bestLength, bestDistance);
            for (int k = 0; k < bestLength; ++k) remember(i + k);
            i += bestLength;
        } else {
            PutSymbol(w, data[i]);
            remember(i);
            ++i;
        }
    }
    PutSymbol(w, 256);
    w.Flush();
}

std::vector<std::uint8_t> EncodePng(const Image& image)
{
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < image.size; ++y) {
        raw.push_back(0); // no filter
        const std::uint8_t* row = &image.pixels[static_cast<std::size_t>(y) * image.size];
        for (int x = 0; x < image.size; x += 2)
            raw.push_back(static_cast<std::uint8_t>((row[x] << 4) | row[x + 1]));
    }
    // zlib stream: one deflate block, then the Adler-32 of the data.
    std::vector<std::uint8_t> z = {0x78, 0x01};
    Deflate(raw, z);
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBig32(z, (b << 16) | a);

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutBig32(header, static_cast<std::uint32_t>(image.size));
    PutBig32(header, static_cast<std::uint32_t>(image.size));
    header.insert(header.end(), {4, 3, 0, 0, 0}); // 4 bits, indexed, no interlace
    PutChunk(png, "IHDR", header);
    std::vector<std::uint8_t> palette;
    for (const auto& c : IconPalette) palette.insert(palette.end(), c.begin(), c.end());
    PutChunk(png, "PLTE", palette);
    PutChunk(png, "IDAT", z);
    PutChunk(png, "IEND", {});
    return png;
}

// The icon at size x size pixels, or nothing (size 0) for a size that is not
// a whole multiple of a drawing.
Image IconOfSize(int size)
{
    if (size <= 0 || size > 1024) return {};
    if (size % SIZE == 0) return Enlarge(LargeIcon(), size / SIZE);
    if (size % 16 == 0) return Enlarge(SmallIconImage(), size / 16);
    return {};
}

void PutLittle(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The classic Windows icon file: each image a device-independent bitmap of 16
// colours (rows bottom up, each padded to 32 bits) followed by its
// transparency mask, all opaque.
std::vector<std::uint8_t> EncodeIco(const std::vector<Image>& images)
{
    constexpr std::uint32_t HEADER = 40, DIRECTORY_ENTRY = 16;
    std::vector<std::vector<std::uint8_t>> bitmaps;
    for (const Image& image : images) {
        const auto size = static_cast<std::uint32_t>(image.size);
        const std::uint32_t colourStride = (size * 4 + 31) / 32 * 4, maskStride = (size + 31) / 32 * 4;
        std::vector<std::uint8_t> bitmap;
        PutLittle(bitmap, HEADER, 4);
        PutLittle(bitmap, size, 4);
        PutLittle(bitmap, 2 * size, 4); // the colours and the mask, one above the other
        PutLittle(bitmap, 1, 2);         // planes
        PutLittle(bitmap, 4, 2);         // bits per pixel
        PutLittle(bitmap, 0, 4);         // no compression
        PutLittle(bitmap, (colourStride + maskStride) * size, 4);
        for (int i = 0; i < 4; ++i) PutLittle(bitmap, 0, 4);
        for (const auto& c : IconPalette) bitmap.insert(bitmap.end(), {c[2], c[1], c[0], 0});
        for (int y = image.size - 1; y >= 0; --y) {
            const std::uint8_t* row = &image.pixels[static_cast<std::size_t>(y) * image.size];
            for (int x = 0; x < image.size; x += 2)
                bitmap.push_back(static_cast<std::uint8_t>((row[x] << 4) | row[x + 1]));
            bitmap.insert(bitmap.end(), colourStride - size / 2, 0);
        }
        bitmap.insert(bitmap.end(), static_cast<std::size_t>(maskStride) * size, 0);
        bitmaps.push_back(std::move(bitmap));
    }
    std::vector<std::uint8_t> ico;
    PutLittle(ico, 0, 2);
    PutLittle(ico, 1, 2); // an icon, not a cursor
    PutLittle(ico, static_cast<std::uint32_t>(images.size()), 2);
    auto offset = static_cast<std::uint32_t>(6 + DIRECTORY_ENTRY * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const auto side = static_cast<std::uint8_t>(images[i].size & 0xFF); // 0 stands for 256
        ico.insert(ico.end(), {side, side, 16, 0});
        PutLittle(ico, 1, 2);
        PutLittle(ico, 4, 2);
        PutLittle(ico, static_cast<std::uint32_t>(bitmaps[i].size()), 4);
        PutLittle(ico, offset, 4);
        offset += static_cast<std::uint32_t>(bitmaps[i].size());
    }
    for (const auto& bitmap : bitmaps) ico.insert(ico.end(), bitmap.begin(), bitmap.end());
    return ico;
}

} // namespace

int main(int argc, char** argv)
{
    int size = 0;
    const char* output = nullptr;
    if (argc == 3 && std::strcmp(argv[1], "--ico") == 0) {
        std::vector<std::uint8_t> ico =
            EncodeIco({IconOfSize(16), IconOfSize(32), IconOfSize(48), IconOfSize(256)});
        std::FILE* f = std::fopen(argv[2], "wb");
        bool ok = f && std::fwrite(ico.data(), 1, ico.size(), f) == ico.size();
        if (f && std::fclose(f) != 0) ok = false;
        if (!ok) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
            return 1;
        }
        return 0;
    }
    if (argc == 2) {
        size = SIZE;
        output = argv[1];
    } else if (argc == 4 && std::strcmp(argv[1], "--size") == 0) {
        char* end = nullptr;
        long n = std::strtol(argv[2], &end, 10);
        if (*argv[2] && !*end && n > 0 && n <= 1024) size = static_cast<int>(n);
        output = argv[3];
    }
    if (!output) {
        std::fprintf(stderr, "usage: %s [--size N] OUTPUT.png | --ico OUTPUT.ico\n", argv[0]);
        return 2;
    }
    Image image = IconOfSize(size);
    if (image.size == 0) {
        std::fprintf(stderr, "%s: %s is not a multiple of 16 from 16 to 1024\n", argv[0], argv[2]);
        return 2;
    }
    std::vector<std::uint8_t> png = EncodePng(image);
    std::FILE* f = std::fopen(output, "wb");
    bool ok = f && std::fwrite(png.data(), 1, png.size(), f) == png.size();
    if (f && std::fclose(f) != 0) ok = false;
    if (!ok) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], output);
        return 1;
    }
    return 0;
}
