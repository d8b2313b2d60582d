// The pixel routines below every backend, and the drawing calls of the
// platform layer built on them.
//
// Coordinates reach these routines scaled from the window size, which comes
// from the settings file and the window system, so they may lie anywhere in
// the 32-bit range: sums and differences are taken in 64 bits and every
// span is clipped on both ends before a pixel is written.
#include "platform/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

using Wide = std::int64_t;

RasterPixel* Row(const RasterBuffer& buffer, int y)
{
    return buffer.pixels + static_cast<std::ptrdiff_t>(y) * buffer.stride;
}

bool Usable(const RasterBuffer& buffer)
{
    return buffer.pixels && buffer.width > 0 && buffer.height > 0 && buffer.stride >= buffer.width;
}

// One horizontal run from x to x + length - 1 on row y, clipped.
void Span(const RasterBuffer& buffer, Wide x, Wide y, Wide length, RasterPixel colour)
{
    if (y < 0 || y >= buffer.height || length <= 0) return;
    const Wide from = std::max<Wide>(x, 0);
    const Wide to = std::min<Wide>(x + length, buffer.width);
    if (from >= to) return;
    RasterPixel* row = Row(buffer, static_cast<int>(y));
    std::fill(row + from, row + to, colour);
}

void FillWide(const RasterBuffer& buffer, Wide left, Wide top, Wide right, Wide bottom,
              RasterPixel colour)
{
    if (!Usable(buffer)) return;
    left = std::max<Wide>(left, 0);
    top = std::max<Wide>(top, 0);
    right = std::min<Wide>(right, buffer.width);
    bottom = std::min<Wide>(bottom, buffer.height);
    if (left >= right || top >= bottom) return;
    for (Wide y = top; y < bottom; ++y) {
        RasterPixel* row = Row(buffer, static_cast<int>(y));
        std::fill(row + left, row + right, colour);
    }
}

// The square of the wide pen around (x, y).
void PlotPen(const RasterBuffer& buffer, Wide x, Wide y, int width, RasterPixel colour)
{
    const int from = -(width / 2);
    FillWide(buffer, x + from, y + from, x + from + width, y + from + width, colour);
}

// The ellipse inscribed in a box of width w + 1 and height h + 1 pixels whose
// top-left pixel is (left, top), found by the integer midpoint method, one
// quarter at a time and mirrored. Each step gives a run of outline pixels in
// the four quarters and, between the left and right runs of a row, the inside.
// Rows can be visited twice near the middle of a flat ellipse, so the inside
// and the outline go down in two passes: first both in the fill colour, then
// the outline on top, as a filled ellipse drawn under an outline would be.
struct EllipseDraw {
    const RasterBuffer& buffer;
    Wide left, top, w, h;
    RasterPixel fill, outline;
    bool outlinePass;

    // A run of length outline pixels starting x to the right of the centre
    // and y above it, with its mirror images.
    void Points(Wide x, Wide y, Wide length) const
    {
        if (length == 0) return;
        const Wide midX = left + (w + 1) / 2;
        const Wide midY = top + (h + 1) / 2;
        const Wide rightX = midX + x;
        const Wide upperY = midY - y;
        const Wide lowerY = midY + y - (h & 1);
        const Wide leftX = midX - x - (length - 1) - (w & 1);
        const Wide leftLength = std::min(length, rightX - leftX);
        const RasterPixel colour = outlinePass ? outline : fill;
        if (!outlinePass && leftX + leftLength < rightX) {
            const Wide fillX = leftX + leftLength - 1;
            const Wide fillLength = std::max<Wide>(0, rightX - fillX);
            Span(buffer, fillX, upperY, fillLength, fill);
            if (upperY < lowerY) Span(buffer, fillX, lowerY, fillLength, fill);
        }
        Span(buffer, leftX, upperY, leftLength, colour);
        Span(buffer, rightX, upperY, length, colour);
        if (upperY < lowerY) {
            Span(buffer, leftX, lowerY, leftLength, colour);
            Span(buffer, rightX, lowerY, length, colour);
        }
    }

    void Run() const
    {
        const double a = static_cast<double>(w) / 2;
        const double b = static_cast<double>(h) / 2;
        double d = b * b - (a * a * b) + 0.25 * a * a;
        Wide x = 0;
        Wide y = (h + 1) / 2;
        Wide startX = x;
        while (a * a * static_cast<double>(2 * y - 1) > 2 * b * b * static_cast<double>(x + 1)) {
            if (d < 0) {
                d += b * b * static_cast<double>(2 * x + 3);
                ++x;
            } else {
                d += b * b * static_cast<double>(2 * x + 3) + a * a * static_cast<double>(-2 * y + 2);
                Points(startX, y, x - startX + 1);
                startX = ++x;
                --y;
            }
        }
        Points(startX, y, x - startX + 1);
        const double fx = static_cast<double>(x) + 0.5;
        const double fy = static_cast<double>(y - 1);
        d = b * b * fx * fx + a * a * (fy * fy - b * b);
        const Wide lowest = h & 1;
        while (y > lowest) {
            if (d < 0) {
                d += b * b * static_cast<double>(2 * x + 2) + a * a * static_cast<double>(-2 * y + 3);
                ++x;
            } else {
                d += a * a * static_cast<double>(-2 * y + 3);
            }
            --y;
            Points(x, y, 1);
        }
    }
};

// Beyond this distance from the origin a walk pixel by pixel would take too
// long; such lines are first cut to a box this size (no buffer is that big).
constexpr Wide FAR_LIMIT = Wide{1} << 20;

// Cuts the segment to the square of FAR_LIMIT around the origin; false when
// nothing of it lies inside.
bool CutToFarLimit(Wide& x1, Wide& y1, Wide& x2, Wide& y2)
{
    double t0 = 0, t1 = 1;
    const double dx = static_cast<double>(x2 - x1), dy = static_cast<double>(y2 - y1);
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {static_cast<double>(x1 + FAR_LIMIT), static_cast<double>(FAR_LIMIT - x1),
                         static_cast<double>(y1 + FAR_LIMIT), static_cast<double>(FAR_LIMIT - y1)};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
    const double sx = static_cast<double>(x1), sy = static_cast<double>(y1);
    x1 = static_cast<Wide>(sx + t0 * dx);
    y1 = static_cast<Wide>(sy + t0 * dy);
    x2 = static_cast<Wide>(sx + t1 * dx);
    y2 = static_cast<Wide>(sy + t1 * dy);
    return true;
}

bool IsFar(Wide v) { return v < -FAR_LIMIT || v > FAR_LIMIT; }

// A huge ellipse row by row from its equation, over the buffer's rows only.
void FarEllipse(const RasterBuffer& buffer, Wide left, Wide top, Wide w, Wide h, RasterPixel fill,
                RasterPixel outline)
{
    const double cx = static_cast<double>(left) + static_cast<double>(w) / 2;
    const double cy = static_cast<double>(top) + static_cast<double>(h) / 2;
    const double a = static_cast<double>(w) / 2, b = static_cast<double>(h) / 2;
    const Wide from = std::max<Wide>(top, 0), to = std::min<Wide>(top + h, buffer.height - 1);
    for (Wide y = from; y <= to; ++y) {
        const double v = (static_cast<double>(y) - cy) / b;
        const double half = a * std::sqrt(std::max(0.0, 1 - v * v));
        const Wide x1 = static_cast<Wide>(std::floor(cx - half));
        const Wide x2 = static_cast<Wide>(std::ceil(cx + half));
        Span(buffer, x1, y, x2 - x1 + 1, fill);
        Span(buffer, x1, y, 1, outline);
        Span(buffer, x2, y, 1, outline);
    }
}

} // namespace

void RasterLine(const RasterBuffer& buffer, int x1, int y1, int x2, int y2, RasterPixel colour,
                int width)
{
    if (!Usable(buffer)) return;
    width = std::clamp(width, 1, 64);
    // A line that passes nowhere near the buffer paints nothing; skip its walk.
    const Wide reach = width;
    if (std::max(x1, x2) + reach < 0 || std::min(x1, x2) - reach >= buffer.width ||
        std::max(y1, y2) + reach < 0 || std::min(y1, y2) - reach >= buffer.height)
        return;
    Wide fromX = x1, fromY = y1, toX = x2, toY = y2;
    if ((IsFar(fromX) || IsFar(fromY) || IsFar(toX) || IsFar(toY)) &&
        !CutToFarLimit(fromX, fromY, toX, toY))
        return;
    const Wide dx = toX > fromX ? toX - fromX : fromX - toX;
    const Wide dy = -(toY > fromY ? toY - fromY : fromY - toY);
    const int sx = fromX < toX ? 1 : -1;
    const int sy = fromY < toY ? 1 : -1;
    Wide err = dx + dy;
    Wide x = fromX, y = fromY;
    while (x != toX || y != toY) {
        PlotPen(buffer, x, y, width, colour);
        const Wide e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void RasterFill(const RasterBuffer& buffer, int left, int top, int right, int bottom,
                RasterPixel colour)
{
    FillWide(buffer, left, top, right, bottom, colour);
}

void RasterEllipse(const RasterBuffer& buffer, int left, int top, int right, int bottom,
                   RasterPixel fill, RasterPixel outline)
{
    if (!Usable(buffer)) return;
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    const Wide w = Wide{right} - left - 1, h = Wide{bottom} - top - 1;
    if (w < 0 || h < 0) return;
    if (Wide{right} <= 0 || Wide{bottom} <= 0 || left >= buffer.width || top >= buffer.height)
        return;
    if (IsFar(w) || IsFar(h)) {
        FarEllipse(buffer, left, top, w, h, fill, outline);
        return;
    }
    if (h == 0) {
        // One row: the desktop's painter draws it as a flat outline.
        if (w > 0) Span(buffer, left, top, std::max<Wide>(w, 2), outline);
        return;
    }
    EllipseDraw{buffer, left, top, w, h, fill, outline, false}.Run();
    EllipseDraw{buffer, left, top, w, h, fill, outline, true}.Run();
}

void RasterBlit(const RasterBuffer& destination, int x, int y, int width, int height,
                const RasterBuffer& source, int sourceX, int sourceY)
{
    if (!Usable(destination) || !Usable(source)) return;
    Wide toX = x, toY = y, fromX = sourceX, fromY = sourceY, w = width, h = height;
    // Clip to the source, then to the destination, moving both corners alike.
    if (fromX < 0) {
        toX -= fromX;
        w += fromX;
        fromX = 0;
    }
    if (fromY < 0) {
        toY -= fromY;
        h += fromY;
        fromY = 0;
    }
    if (toX < 0) {
        fromX -= toX;
        w += toX;
        toX = 0;
    }
    if (toY < 0) {
        fromY -= toY;
        h += toY;
        toY = 0;
    }
    w = std::min({w, source.width - fromX, destination.width - toX});
    h = std::min({h, source.height - fromY, destination.height - toY});
    if (w <= 0 || h <= 0) return;
    const std::size_t bytes = static_cast<std::size_t>(w) * sizeof(RasterPixel);
    // The same buffer copied downwards must take its rows from the bottom up.
    const bool upward = destination.pixels == source.pixels && toY > fromY;
    for (Wide i = 0; i < h; ++i) {
        const Wide row = upward ? h - 1 - i : i;
        std::memmove(Row(destination, static_cast<int>(toY + row)) + toX,
                     Row(source, static_cast<int>(fromY + row)) + fromX, bytes);
    }
}

// ---------------------------------------------------------------- the platform's drawing calls

void PlatformLine(DrawTarget target, int x1, int y1, int x2, int y2, ColorRef colour, int width)
{
    RasterBuffer buffer{};
    if (!BackendTargetPixels(target, &buffer)) return;
    RasterLine(buffer, x1, y1, x2, y2, RasterPixelOf(colour), width);
    BackendTargetDrawn(target);
}

void PlatformPolyline(DrawTarget target, const PlatformPoint* points, int count, ColorRef colour,
                      int width)
{
    RasterBuffer buffer{};
    if (!points || !BackendTargetPixels(target, &buffer)) return;
    const RasterPixel pixel = RasterPixelOf(colour);
    for (int i = 1; i < count; ++i)
        RasterLine(buffer, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, pixel, width);
    BackendTargetDrawn(target);
}

void PlatformEllipse(DrawTarget target, int left, int top, int right, int bottom, ColorRef fill,
                     ColorRef outline)
{
    RasterBuffer buffer{};
    if (!BackendTargetPixels(target, &buffer)) return;
    RasterEllipse(buffer, left, top, right, bottom, RasterPixelOf(fill), RasterPixelOf(outline));
    BackendTargetDrawn(target);
}

void PlatformFillRect(DrawTarget target, int left, int top, int right, int bottom, ColorRef colour)
{
    RasterBuffer buffer{};
    if (!BackendTargetPixels(target, &buffer)) return;
    RasterFill(buffer, left, top, right, bottom, RasterPixelOf(colour));
    BackendTargetDrawn(target);
}

void PlatformWhiteness(DrawTarget target, int x, int y, int width, int height)
{
    RasterBuffer buffer{};
    if (!BackendTargetPixels(target, &buffer)) return;
    Wide left = x, right = Wide{x} + width, top = y, bottom = Wide{y} + height;
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    FillWide(buffer, left, top, right, bottom, RASTER_WHITE);
    BackendTargetDrawn(target);
}

void PlatformBlit(DrawTarget destination, int x, int y, int width, int height, DrawTarget source,
                  int sourceX, int sourceY)
{
    RasterBuffer to{}, from{};
    if (!BackendTargetPixels(destination, &to) || !BackendTargetPixels(source, &from)) return;
    RasterBlit(to, x, y, width, height, from, sourceX, sourceY);
    BackendTargetDrawn(destination);
}
