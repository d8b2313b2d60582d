// The pixel routines clip on all four sides: a small buffer inside a larger
// block of guard pixels, drawn on with boxes and lines partly or wholly
// outside it, and with coordinates anywhere in the 32-bit range.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/raster.h"

namespace {

// Runs each pixel routine on a fresh Guarded buffer and checks two things: the picture, written as
// text, and the guard pixels around it. The four colours differ, so a pixel tells whether it was
// left alone, drawn as ink, drawn as inside or taken from a guard. Where a case has no picture,
// only the guards are checked.
constexpr RasterPixel BACKGROUND = 0xFF000000u;
constexpr RasterPixel GUARD = 0xFF123456u;
constexpr RasterPixel INK = 0xFFFF0000u;
constexpr RasterPixel INSIDE = 0xFF00FF00u;

// An 8 x 6 buffer two rows and two columns inside a 12 x 10 block.
struct Guarded {
    static constexpr int W = 8, H = 6, BORDER = 2, STRIDE = W + 2 * BORDER;
    std::vector<RasterPixel> block = std::vector<RasterPixel>(STRIDE * (H + 2 * BORDER), GUARD);
    // Points at block index 2 * 12 + 2 = 26, the first pixel inside the border. block must be
    // declared before buffer, since members are initialised in that order, and a copied Guarded
    // would still draw into the block of the one it was copied from.
    RasterBuffer buffer{block.data() + BORDER * STRIDE + BORDER, W, H, STRIDE};

    Guarded()
    {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) buffer.pixels[y * STRIDE + x] = BACKGROUND;
    }
    // A write one pixel past the right edge lands in block column 10, which is a guard. With no
    // border it would wrap to the next row and pass for a drawn pixel.
    bool GuardsIntact() const
    {
        for (int y = 0; y < H + 2 * BORDER; ++y)
            for (int x = 0; x < STRIDE; ++x) {
                const bool inside = x >= BORDER && x < BORDER + W && y >= BORDER && y < BORDER + H;
                if (!inside && block[y * STRIDE + x] != GUARD) return false;
            }
        return true;
    }
    // The buffer as rows of '.' (background), '#' (ink), 'o' (inside).
    std::string Picture() const
    {
        std::string out;
        for (int y = 0; y < H; ++y) {
            if (y) out += '/';
            for (int x = 0; x < W; ++x) {
                const RasterPixel p = buffer.pixels[y * STRIDE + x];
                // Any other colour becomes '?', such as a guard pixel that a blit read from
                // outside its source, so the comparison with the expected picture fails.
                out += p == INK ? '#' : p == INSIDE ? 'o' : p == BACKGROUND ? '.' : '?';
            }
        }
        return out;
    }
};

constexpr int BIG = INT_MAX, SMALL = INT_MIN;

struct BoxCase {
    int left, top, right, bottom;
    const char* picture;
};

TEST(Raster, FillsClipToEveryEdge)
{
    // Right and bottom are exclusive: -5, -5, 3, 2 leaves columns 0 to 2 of rows 0 and 1. An
    // inverted box fills nothing. The box from SMALL to BIG is wider than an int can hold, so its
    // width can't be taken in int before clipping.
    const BoxCase cases[] = {
        {-5, -5, 3, 2, "###...../###...../......../......../......../........"},
        {6, 4, 100, 100, "......../......../......../......../......##/......##"},
        {100, 0, 200, 6, "......../......../......../......../......../........"}, // right of it
        {-200, 0, -100, 6, "......../......../......../......../......../........"},
        {0, 7, 8, 9, "......../......../......../......../......../........"},   // below it
        {3, 1, 2, 5, "......../......../......../......../......../........"},   // inverted
        {SMALL, SMALL, BIG, BIG, "########/########/########/########/########/########"},
        {BIG, BIG, SMALL, SMALL, "......../......../......../......../......../........"},
        {SMALL, 2, -1, 3, "......../......../......../......../......../........"},
    };
    // A new buffer for each case keeps one case's ink out of the next one's picture.
    for (const BoxCase& c : cases) {
        Guarded g;
        RasterFill(g.buffer, c.left, c.top, c.right, c.bottom, INK);
        EXPECT_EQ(g.Picture(), c.picture) << c.left << "," << c.top << "," << c.right << "," << c.bottom;
        EXPECT_TRUE(g.GuardsIntact());
    }
}

struct LineCase {
    int x1, y1, x2, y2, width;
    const char* picture;
};

TEST(Raster, LinesClipAndLeaveTheirEndPoint)
{
    // The start point is drawn and the end point is not, so direction matters: 0 to 4 inks columns
    // 0 to 3, but 4 to 0 inks columns 4 to 1. A 2-pixel pen adds the column to the left or the row
    // above: at x = 2 it covers columns 1 and 2.
    const LineCase cases[] = {
        {0, 0, 4, 0, 1, "####..../......../......../......../......../........"},
        {4, 0, 0, 0, 1, ".####.../......../......../......../......../........"},  // right to left
        {-3, 2, 20, 2, 1, "......../......../########/......../......../........"},
        {2, -10, 2, 3, 2, ".##...../.##...../.##...../......../......../........"}, // 2-px pen
        {0, 5, 7, 5, 2, "......../......../......../......../#######./#######."},
        {-50, -50, -10, -10, 3, "......../......../......../......../......../........"},
        {20, 0, 40, 5, 8, "......../......../......../......../......../........"},
        {SMALL, 3, BIG, 3, 1, "......../......../......../########/......../........"},
        {SMALL, SMALL, BIG, BIG, 1, nullptr}, // any diagonal through it, inside only
        {3, 3, 3, 3, 1, "......../......../......../......../......../........"}, // no length
    };
    for (const LineCase& c : cases) {
        Guarded g;
        RasterLine(g.buffer, c.x1, c.y1, c.x2, c.y2, INK, c.width);
        if (c.picture) {
            EXPECT_EQ(g.Picture(), c.picture) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        }
        EXPECT_TRUE(g.GuardsIntact()) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
}

TEST(Raster, EllipsesClipAndKeepInsideTheirBox)
{
    // The shape comes from the whole box and is clipped afterwards: -4, -3, 4, 3 shows the lower
    // right quarter of the first case's ellipse, not a smaller ellipse fitted to the visible part.
    // Swapped corners draw the same ellipse, unlike RasterFill, which draws nothing for an
    // inverted box.
    const BoxCase cases[] = {
        {0, 0, 8, 6, ".######./#oooooo#/#oooooo#/#oooooo#/#oooooo#/.######."},
        {-4, -3, 4, 3, "ooo#..../ooo#..../###...../......../......../........"},
        {4, 3, 12, 9, "......../......../......../.....###/....#ooo/....#ooo"},
        {8, 0, 16, 6, "......../......../......../......../......../........"},
        {0, -6, 8, 0, "......../......../......../......../......../........"},
        {8, 6, 0, 0, ".######./#oooooo#/#oooooo#/#oooooo#/#oooooo#/.######."}, // corners swapped
        {SMALL, SMALL, BIG, BIG, nullptr},
        {SMALL, 0, SMALL + 5, 6, "......../......../......../......../......../........"},
        {BIG - 5, 0, BIG, 6, "......../......../......../......../......../........"},
        {-1000000, 2, 1000000, 4, nullptr},
        {-5000000, -5000000, 5000000, 5000000, nullptr},
    };
    for (const BoxCase& c : cases) {
        Guarded g;
        RasterEllipse(g.buffer, c.left, c.top, c.right, c.bottom, INSIDE, INK);
        if (c.picture) {
            EXPECT_EQ(g.Picture(), c.picture)
                << c.left << "," << c.top << "," << c.right << "," << c.bottom;
        }
        EXPECT_TRUE(g.GuardsIntact()) << c.left << "," << c.top << "," << c.right << "," << c.bottom;
    }
}

TEST(Raster, BlitsClipToBothBuffers)
{
    // Clipping one side must shift the other. With x = -2 the first two source columns are
    // dropped, so ink from columns 2 and 3 lands in 0 and 1. With sourceX = -6 the source begins
    // at target column 6, and columns 0 to 5 keep their background.
    struct BlitCase {
        int x, y, width, height, sourceX, sourceY;
        const char* picture;
    };
    // The source: ink on its left half.
    const BlitCase cases[] = {
        {0, 0, 8, 6, 0, 0, "####..../####..../####..../####..../####..../####...."},
        {6, 0, 8, 6, 0, 0, "......##/......##/......##/......##/......##/......##"},
        {-2, 0, 8, 6, 0, 0, "##....../##....../##....../##....../##....../##......"},
        {0, 0, 8, 6, -6, 0, "......##/......##/......##/......##/......##/......##"},
        {0, 4, BIG, BIG, 0, 0, "......../......../......../......../####..../####...."},
        {SMALL, SMALL, BIG, BIG, SMALL, SMALL, "......../......../......../......../......../........"},
        {0, 0, 8, 6, BIG, BIG, "......../......../......../......../......../........"},
        {BIG, BIG, 8, 6, 0, 0, "......../......../......../......../......../........"},
    };
    for (const BlitCase& c : cases) {
        // The source has guards as well, so the checks below also catch a blit that writes around
        // its source.
        Guarded source, g;
        RasterFill(source.buffer, 0, 0, 4, 6, INK);
        RasterBlit(g.buffer, c.x, c.y, c.width, c.height, source.buffer, c.sourceX, c.sourceY);
        EXPECT_EQ(g.Picture(), c.picture) << c.x << "," << c.y << " from " << c.sourceX << "," << c.sourceY;
        EXPECT_TRUE(g.GuardsIntact());
        EXPECT_TRUE(source.GuardsIntact());
    }
    // Within one buffer, downwards: rows are taken before they are overwritten.
    Guarded g;
    // Row 0 is ink and row 1 is inside; both move down by one. Copying from the top would
    // overwrite row 1 with ink before it was read, and row 2 would become ink instead of 'o'.
    RasterFill(g.buffer, 0, 0, 8, 1, INK);
    RasterFill(g.buffer, 0, 1, 8, 2, INSIDE);
    RasterBlit(g.buffer, 0, 1, 8, 2, g.buffer, 0, 0);
    EXPECT_EQ(g.Picture(), "########/########/oooooooo/......../......../........");
}

} // namespace
