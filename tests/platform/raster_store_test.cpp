// Raster stores copy and fill nothing before they must: a window that shows
// the surface after a whole copy, black that is written only where a drawing
// needs it, a block handed from one store to another. Whatever the stores do
// inside, every target must hold the pixels that plain buffers given the same
// drawing calls hold, and the backend must hear of every pixel that changed.
// The same for the blocks: kept while a size fits, given back after a shrink.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/raster.h"

struct PlatformTarget {
    RasterStore store;
    // The same drawing on a plain buffer.
    std::vector<RasterPixel> model;
    int width = 0, height = 0;
    // What the backend was told changed since the last look.
    std::vector<PlatformRect> drawn;

    RasterBuffer Model() { return {model.data(), width, height, width}; }
};

bool BackendTargetPixels(DrawTarget target, RasterBuffer* buffer)
{
    if (!target || !target->store.pixels) return false;
    *buffer = RasterStoreView(target->store);
    return true;
}

void BackendTargetDrawn(DrawTarget target, const PlatformRect& box)
{
    EXPECT_TRUE(box.left >= 0 && box.top >= 0 && box.left < box.right && box.top < box.bottom &&
                box.right <= target->store.width && box.bottom <= target->store.height);
    target->drawn.push_back(box);
}

namespace {

constexpr ColorRef COLOURS[] = {PLAIN_RGB(255, 0, 0), PLAIN_RGB(0, 255, 0), PLAIN_RGB(0, 0, 255),
                                PLAIN_RGB(255, 255, 255), PLAIN_RGB(0, 0, 0)};
constexpr RasterPixel RED = RasterPixelOf(PLAIN_RGB(255, 0, 0));

void Resize(PlatformTarget& t, int width, int height)
{
    ASSERT_TRUE(RasterStoreResize(t.store, width, height));
    t.width = width;
    t.height = height;
    t.model.assign(static_cast<std::size_t>(width) * height, RASTER_BLACK);
}

bool Inside(const std::vector<PlatformRect>& boxes, int x, int y)
{
    for (const PlatformRect& b : boxes)
        if (x >= b.left && x < b.right && y >= b.top && y < b.bottom) return true;
    return false;
}

// The store's pixels as shown, against the model; every pixel that differs
// from before lies in a box the backend heard of.
void Check(PlatformTarget& t, const std::vector<RasterPixel>& before, const std::string& step)
{
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) {
            const RasterPixel want = t.model[static_cast<std::size_t>(y) * t.width + x];
            ASSERT_EQ(RasterStorePixel(t.store, x, y), want) << step << " at " << x << "," << y;
            if (!before.empty() && before[static_cast<std::size_t>(y) * t.width + x] != want) {
                ASSERT_TRUE(Inside(t.drawn, x, y)) << step << ": unannounced change at " << x << "," << y;
            }
        }
}

// What RasterStoreShown gives for a box: under's pixels, then the own ones.
void CheckShown(PlatformTarget& t, const PlatformRect& box, const std::string& step)
{
    const RasterShown shown = RasterStoreShown(t.store, box);
    for (int y = std::max(box.top, 0); y < std::min(box.bottom, t.height); ++y)
        for (int x = std::max(box.left, 0); x < std::min(box.right, t.width); ++x) {
            const bool own = x >= shown.own.left && x < shown.own.right && y >= shown.own.top &&
                             y < shown.own.bottom;
            ASSERT_TRUE(own || shown.under) << step << " at " << x << "," << y;
            const RasterStore& from = own ? t.store : *shown.under;
            ASSERT_EQ(from.pixels[static_cast<std::size_t>(y) * from.width + x],
                      t.model[static_cast<std::size_t>(y) * t.width + x])
                << step << ": shown at " << x << "," << y;
        }
}

enum OpKind { FILL, WHOLE_FILL, LINE, ELLIPSE, WHITENESS, WHOLE_COPY, COPY, TEXT, RESIZE, SETTLE };
const char* const OP_NAMES[] = {"fill", "whole fill", "line", "ellipse", "whiteness",
                                "whole copy", "copy", "text", "resize", "settle"};

// One drawing call on target (from other, for a copy): a box or a line from
// x1, y1 to x2, y2; a copy of w x h from x2, y2 to x1, y1; a resize to w x h.
struct Op {
    OpKind kind;
    int target, other;
    int x1, y1, x2, y2, w, h;
    int colour; // into COLOURS
};

// Draws through the stores and on the plain buffers, then compares all three.
void Apply(PlatformTarget (&targets)[3], const Op& op, const std::string& where)
{
    PlatformTarget& t = targets[op.target];
    PlatformTarget& other = targets[op.other];
    std::vector<RasterPixel> before[3];
    for (int i = 0; i < 3; ++i) {
        before[i] = targets[i].model;
        targets[i].drawn.clear();
    }
    const ColorRef colour = COLOURS[op.colour];
    const RasterPixel pixel = RasterPixelOf(colour);
    const int x1 = op.x1, y1 = op.y1, x2 = op.x2, y2 = op.y2;
    switch (op.kind) {
    case FILL:
        PlatformFillRect(&t, x1, y1, x2, y2, colour);
        RasterFill(t.Model(), x1, y1, x2, y2, pixel);
        break;
    case WHOLE_FILL:
        PlatformFillRect(&t, 0, 0, t.width, t.height, colour);
        RasterFill(t.Model(), 0, 0, t.width, t.height, pixel);
        break;
    case LINE:
        PlatformLine(&t, x1, y1, x2, y2, colour, op.w);
        RasterLine(t.Model(), x1, y1, x2, y2, pixel, op.w);
        break;
    case ELLIPSE:
        PlatformEllipse(&t, x1, y1, x2, y2, colour, COLOURS[0]);
        RasterEllipse(t.Model(), x1, y1, x2, y2, pixel, RED);
        break;
    case WHITENESS:
        PlatformWhiteness(&t, x1, y1, x2 - x1, y2 - y1);
        RasterFill(t.Model(), std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2),
                   RASTER_WHITE);
        break;
    case WHOLE_COPY:
        PlatformBlit(&t, 0, 0, t.width, t.height, &other, 0, 0);
        RasterBlit(t.Model(), 0, 0, t.width, t.height, other.Model(), 0, 0);
        break;
    case COPY:
        PlatformBlit(&t, x1, y1, op.w, op.h, &other, x2, y2);
        RasterBlit(t.Model(), x1, y1, op.w, op.h, other.Model(), x2, y2);
        break;
    case TEXT: {
        // As a backend draws text: told first, then it writes the block.
        const PlatformRect box{std::max(x1, 0), std::max(y1, 0), std::min(x1 + 3, t.width),
                               std::min(y1 + 2, t.height)};
        if (box.left >= box.right || box.top >= box.bottom) break;
        RasterStoreWillChange(t.store, box.left, box.top, box.right, box.bottom);
        t.store.pixels[static_cast<std::size_t>(box.top) * t.width + box.left] = pixel;
        t.model[static_cast<std::size_t>(box.top) * t.width + box.left] = pixel;
        t.drawn.push_back(box);
        break;
    }
    case RESIZE:
        // A store that showed it keeps its pixels; the resized one is all new.
        Resize(t, op.w, op.h);
        t.drawn.push_back({0, 0, t.width, t.height});
        break;
    case SETTLE:
        RasterStoreSettle(t.store);
        break;
    }
    for (int i = 0; i < 3; ++i) {
        const std::string step = where + " " + OP_NAMES[op.kind] + ", target " + std::to_string(i);
        const bool sameSize = targets[i].model.size() == before[i].size();
        Check(targets[i], sameSize ? before[i] : std::vector<RasterPixel>{}, step);
        CheckShown(targets[i], {x1, y1, x2 + 1, y2 + 1}, step);
        if (testing::Test::HasFatalFailure()) return;
    }
}

// The game's own story: a surface drawn whole and copied whole to the
// window, the cursor frame and the flash on the window, squares redrawn in
// the surface and copied one by one, a redraw while the window shows the
// surface, resizes in both orders.
TEST(RasterStore, TheWindowOverTheSurfaceShowsWhatTheGameDrew)
{
    PlatformTarget targets[3];
    for (PlatformTarget& t : targets) Resize(t, 48, 32);
    constexpr int W = 0, S = 1;
    const Op story[] = {
        {WHOLE_FILL, S, S, 0, 0, 0, 0, 0, 0, 1},
        {FILL, S, S, 4, 4, 40, 28, 0, 0, 2},
        {LINE, S, S, 8, 4, 8, 28, 1, 0, 4},
        {WHOLE_COPY, W, S, 0, 0, 0, 0, 0, 0, 0},
        {LINE, W, W, 10, 10, 16, 10, 2, 0, 0},      // the frame on square A
        {LINE, W, W, 16, 10, 16, 16, 2, 0, 0},
        {FILL, S, S, 30, 20, 36, 26, 0, 0, 1},      // square B redrawn in the surface
        {ELLIPSE, S, S, 30, 20, 36, 26, 0, 0, 3},
        {COPY, W, S, 30, 20, 30, 20, 7, 7, 0},      // and copied to the window
        {COPY, W, S, 9, 9, 9, 9, 26, 26, 0},        // the frame erased
        {LINE, W, W, 30, 20, 36, 20, 2, 0, 3},      // on square B
        {WHITENESS, W, W, 4, 4, 40, 28, 0, 0, 0},   // the flash
        {FILL, S, S, 12, 12, 18, 18, 0, 0, 2},      // an animation frame
        {ELLIPSE, S, S, 12, 13, 18, 17, 0, 0, 4},
        {WHOLE_COPY, W, S, 0, 0, 0, 0, 0, 0, 0},
        {LINE, W, W, 30, 20, 36, 20, 2, 0, 0},
        {TEXT, S, S, 42, 5, 0, 0, 0, 0, 4},         // panel text while the window shows it
        {WHOLE_FILL, S, S, 0, 0, 0, 0, 0, 0, 1},    // a redraw begins
        {FILL, S, S, 4, 4, 40, 28, 0, 0, 2},
        {WHOLE_COPY, W, S, 0, 0, 0, 0, 0, 0, 0},
        {RESIZE, W, W, 0, 0, 0, 0, 40, 48, 0},      // the window first, as on a resize
        {RESIZE, S, S, 0, 0, 0, 0, 40, 48, 0},
        {WHOLE_FILL, S, S, 0, 0, 0, 0, 0, 0, 1},
        {WHOLE_COPY, W, S, 0, 0, 0, 0, 0, 0, 0},
        {LINE, W, W, 5, 5, 5, 30, 2, 0, 0},
        {RESIZE, S, S, 0, 0, 0, 0, 40, 48, 0},      // the surface alone (a restore)
        {COPY, S, W, 0, 0, 2, 3, 40, 48, 0},
        {SETTLE, W, W, 0, 0, 0, 0, 0, 0, 0},
    };
    int step = 0;
    for (const Op& op : story) {
        Apply(targets, op, "step " + std::to_string(step++));
        if (HasFatalFailure()) return;
    }
}

TEST(RasterStore, DrawingThroughStoresEqualsDrawingOnPlainBuffers)
{
    std::mt19937 random(20261220);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    // Few sizes, so that whole copies between equal stores come often, and
    // small drawings, so that a store shows another for a while.
    const int sizes[][2] = {{48, 32}, {48, 32}, {40, 48}, {3, 2}};
    PlatformTarget targets[3];
    for (PlatformTarget& t : targets) Resize(t, 48, 32);
    const OpKind kinds[] = {FILL, WHOLE_FILL, LINE, ELLIPSE, WHITENESS, WHOLE_COPY, WHOLE_COPY,
                            COPY, COPY, TEXT, RESIZE, SETTLE};
    for (int step = 0; step < 10000; ++step) {
        Op op{kinds[pick(0, 11)], pick(0, 2), pick(0, 2), pick(-3, 50), pick(-3, 50), 0, 0, 0, 0,
              pick(0, 4)};
        op.x2 = op.x1 + pick(-5, 5);
        op.y2 = op.y1 + pick(-5, 5);
        // Copies come often from the store a target shows, in place.
        for (int i = 0; i < 3; ++i)
            if (targets[op.target].store.shows == &targets[i].store && pick(0, 1)) op.other = i;
        if (op.kind == LINE) op.w = pick(1, 3);
        if (op.kind == COPY) {
            const int most = pick(0, 1) ? 30 : 8;
            op.w = pick(0, most);
            op.h = pick(0, most);
            if (pick(0, 1)) {
                op.x2 = op.x1 -= 10;
                op.y2 = op.y1 -= 10;
            }
        }
        if (op.kind == RESIZE) {
            const int* size = sizes[pick(0, 3)];
            op.w = size[0];
            op.h = size[1];
        }
        Apply(targets, op, "step " + std::to_string(step));
        if (HasFatalFailure()) return;
    }
}

TEST(RasterStore, KeepsItsBlockWhileTheSizeFitsAndGivesItBackAfterAShrink)
{
    RasterStore store;
    ASSERT_TRUE(RasterStoreResize(store, 100, 100));
    EXPECT_EQ(store.capacity, 100u * 100u * 9 / 8);
    struct Case {
        int width, height;
        bool kept; // the same block, or one made for the size (with room to grow)
    };
    const Case cases[] = {
        {100, 100, true}, {90, 90, true},  {100, 100, true},  // smaller, and back
        {105, 105, true},                                     // the room to grow
        {75, 75, true},                                       // half the block
        {74, 74, false},                                      // under half: given back
        {100, 100, false},                                    // too big for the small one
    };
    for (const Case& c : cases) {
        const RasterPixel* had = store.pixels;
        const std::size_t capacity = store.capacity;
        ASSERT_TRUE(RasterStoreResize(store, c.width, c.height));
        const std::size_t need = static_cast<std::size_t>(c.width) * c.height;
        if (c.kept) {
            EXPECT_EQ(store.pixels, had) << c.width << "x" << c.height;
            EXPECT_EQ(store.capacity, capacity) << c.width << "x" << c.height;
        } else {
            EXPECT_EQ(store.capacity, need + need / 8) << c.width << "x" << c.height;
        }
        // Black, whatever the block held.
        for (int y = 0; y < c.height; y += 7)
            for (int x = 0; x < c.width; x += 7) ASSERT_EQ(RasterStorePixel(store, x, y), RASTER_BLACK);
        RasterStoreFill(store, RasterPixelOf(COLOURS[0]));
    }

    // A released block goes to the next store that needs one, if it fits.
    const RasterPixel* released = store.pixels;
    RasterStoreRelease(store);
    EXPECT_EQ(store.pixels, nullptr);
    RasterStore next;
    ASSERT_TRUE(RasterStoreResize(next, 95, 95));
    EXPECT_EQ(next.pixels, released);
    EXPECT_EQ(RasterStorePixel(next, 50, 50), RASTER_BLACK);
    RasterStoreRelease(next);
    RasterStore small;
    ASSERT_TRUE(RasterStoreResize(small, 10, 10));
    EXPECT_EQ(small.capacity, 112u);
    EXPECT_FALSE(RasterStoreResize(small, 0, 10));
    EXPECT_EQ(small.pixels, nullptr);
    RasterStoreFreeSpare();
}

} // namespace
