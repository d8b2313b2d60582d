// The pixels of every drawing call, the same on every backend: a backend
// keeps its pixel store (a QImage, a DIB section, a plain array) and draws on
// it through these routines, so the pictures agree wherever the game runs.
// Only text is left to the backends' own toolkits.
//
// Every routine clips against its buffer on all four sides, whatever the
// coordinates: nothing outside the buffer is ever touched.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

// One 32-bit word per pixel, rows top to bottom: 0xFFRRGGBB, or 0xFFBBGGRR
// where the screen wants the bytes red, green, blue, alpha (the browser's
// canvas, on a little-endian machine).
using RasterPixel = std::uint32_t;
enum RasterOrder : unsigned char { RASTER_ARGB, RASTER_ABGR };

struct RasterStore;

// A view of a backend's pixel store; stride counts pixels from one row to the next.
struct RasterBuffer {
    RasterPixel* pixels;
    int width, height;
    int stride;
    RasterOrder order = RASTER_ARGB;
    // The store behind the view when the backend keeps one (see below).
    RasterStore* store = nullptr;
};

constexpr RasterPixel RASTER_WHITE = 0xFFFFFFFFu;
constexpr RasterPixel RASTER_BLACK = 0xFF000000u;

// The palette bit is ignored: on a true-colour display a palette-relative
// colour shows as its exact value.
constexpr RasterPixel RasterPixelOf(ColorRef colour, RasterOrder order = RASTER_ARGB)
{
    const RasterPixel red = ColorRed(colour), blue = ColorBlue(colour);
    return 0xFF000000u | ((order == RASTER_ARGB ? red : blue) << 16) |
           (static_cast<RasterPixel>(ColorGreen(colour)) << 8) | (order == RASTER_ARGB ? blue : red);
}

// Boxes of pixels, right and bottom edges excluded: whether outer holds all
// of inner (any box holds an empty one), and the smallest box holding both.
bool RasterBoxContains(const PlatformRect& outer, const PlatformRect& inner);
PlatformRect RasterBoxUnion(const PlatformRect& a, const PlatformRect& b);

// Move-to/line-to with the classic wide pen: every pixel from the start up
// to, not including, the end; width 2 also covers the row above and the
// column to the left. Widths are held within 1..64.
void RasterLine(const RasterBuffer& buffer, int x1, int y1, int x2, int y2, RasterPixel colour,
                int width);
// Fills left..right-1 x top..bottom-1; an empty or inverted box fills nothing.
void RasterFill(const RasterBuffer& buffer, int left, int top, int right, int bottom,
                RasterPixel colour);
// An ellipse inscribed in the box with its right and bottom edges excluded:
// the inside in fill, a 1-pixel outline in outline, without anti-aliasing.
// Corners given in either order.
void RasterEllipse(const RasterBuffer& buffer, int left, int top, int right, int bottom,
                   RasterPixel fill, RasterPixel outline);
// Copies a width x height block from the source at (sourceX, sourceY) to
// (x, y), clipped to both buffers; the two may be the same buffer.
void RasterBlit(const RasterBuffer& destination, int x, int y, int width, int height,
                const RasterBuffer& source, int sourceX, int sourceY);

// ---------------------------------------------------------------- pixel stores

// The pixels of a surface or of a window's buffer, for a backend without a
// pixel store of its toolkit's own. The game replaces its surface on every
// resize and the window's buffer follows the client size, so the block under
// the pixels outlives them: a new size takes the block it has (or the one a
// released store left) when the size fits in it and needs at least half of
// it; otherwise the block goes back to the system and a new one, with room to
// grow, is made. (In WebAssembly a block is kept after a shrink: that memory
// never goes back to the browser.)
//
// Nothing is copied or filled before it must be. A store is black after a
// size change, but its block holds its pixels only inside `own`: black is
// written where a drawing needs the pixels under it, and never under one that
// covers them. A whole copy from another store of the same size copies
// nothing: the destination shows the source's pixels outside `own` (a window
// shows the surface and holds only the cursor frame), and takes them into
// its block only where it or the source is about to change. So a redraw
// writes the picture once, into the surface, and the backend puts it on the
// screen from there (RasterStoreShown).
//
// BackendTargetPixels hands the raster the block itself; anything else that
// reads or writes a store's block settles it first (RasterStoreSettle,
// RasterStoreWillChange), or reads through RasterStorePixel.
struct RasterStore {
    RasterPixel* pixels = nullptr;
    int width = 0, height = 0;
    RasterOrder order = RASTER_ARGB;
    std::size_t capacity = 0; // pixels the block holds

    PlatformRect own{0, 0, 0, 0};
    RasterStore* shows = nullptr;   // outside own, this store's pixels are that one's
    RasterStore* shownBy = nullptr; // the store that shows this one

    RasterStore() = default;
    RasterStore(const RasterStore&) = delete;
    RasterStore& operator=(const RasterStore&) = delete;
    ~RasterStore();
};

// A new size, all black; false (and an empty store) when there is no memory
// for it or the size is not positive.
bool RasterStoreResize(RasterStore& store, int width, int height);
// Empties the store; its block waits for the next store that needs one.
void RasterStoreRelease(RasterStore& store);
// Frees the block a released store left (at the platform layer's end).
void RasterStoreFreeSpare();
// Before the backend itself changes pixels inside a box (text).
void RasterStoreWillChange(RasterStore& store, int left, int top, int right, int bottom);
void RasterStoreFill(RasterStore& store, RasterPixel colour);
// Makes the block hold every pixel of the store, for a reader of the block.
void RasterStoreSettle(RasterStore& store);
RasterPixel RasterStorePixel(const RasterStore& store, int x, int y);
// What a store shows inside a box, for the backend to put on the screen:
// under's pixels over the whole box when under is not null, then the store's
// own block inside own.
struct RasterShown {
    const RasterStore* under;
    PlatformRect own;
};
RasterShown RasterStoreShown(RasterStore& store, const PlatformRect& box);
// The view for BackendTargetPixels; pixels are null for an empty store.
RasterBuffer RasterStoreView(RasterStore& store);

// ---------------------------------------------------------------- backend hooks

// The drawing calls of platform.h (lines, polylines, ellipses, fills, the
// white fill, blits) are written once on top of the routines above. Each
// backend provides these two:
// the pixels behind a target (false for a null target or one without pixels),
bool BackendTargetPixels(DrawTarget target, RasterBuffer* buffer);
// and the news that a target's pixels changed inside a box, which is never
// empty and lies inside the target (a window shows that part again).
void BackendTargetDrawn(DrawTarget target, const PlatformRect& box);
