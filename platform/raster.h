// The pixels of every drawing call, the same on every backend: a backend
// keeps its pixel store (a QImage, a DIB section, a plain array) and draws on
// it through these routines, so the pictures agree wherever the game runs.
// Only text is left to the backends' own toolkits.
//
// Every routine clips against its buffer on all four sides, whatever the
// coordinates: nothing outside the buffer is ever touched.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// 0xFFRRGGBB, one per pixel, rows top to bottom.
using RasterPixel = std::uint32_t;

// A view of a backend's pixel store; stride counts pixels from one row to the next.
struct RasterBuffer {
    RasterPixel* pixels;
    int width, height;
    int stride;
};

constexpr RasterPixel RASTER_WHITE = 0xFFFFFFFFu;

// The palette bit is ignored: on a true-colour display a palette-relative
// colour shows as its exact value.
constexpr RasterPixel RasterPixelOf(ColorRef colour)
{
    return 0xFF000000u | (static_cast<RasterPixel>(ColorRed(colour)) << 16) |
           (static_cast<RasterPixel>(ColorGreen(colour)) << 8) |
           static_cast<RasterPixel>(ColorBlue(colour));
}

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

// ---------------------------------------------------------------- backend hooks

// The drawing calls of platform.h (lines, polylines, ellipses, fills, the
// white fill, blits) are written once on top of the routines above. Each
// backend provides these two:
// the pixels behind a target (false for a null target or one without pixels),
bool BackendTargetPixels(DrawTarget target, RasterBuffer* buffer);
// and the news that a target's pixels changed (a window shows them again).
void BackendTargetDrawn(DrawTarget target);
