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
#include <cstdlib>
#include <cstring>
#include <utility>

#if defined(__linux__) && !defined(__EMSCRIPTEN__) && !defined(__SANITIZE_ADDRESS__)
#include <sys/mman.h>
#endif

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

// A copy's area once clipped to both buffers, both corners moved alike.
struct BlitArea {
    Wide toX, toY, fromX, fromY, w, h;
};

BlitArea ClipBlit(const RasterBuffer& destination, int x, int y, int width, int height,
                  const RasterBuffer& source, int sourceX, int sourceY)
{
    if (!Usable(destination) || !Usable(source)) return {0, 0, 0, 0, 0, 0};
    BlitArea a{x, y, sourceX, sourceY, width, height};
    // Clip to the source, then to the destination.
    if (a.fromX < 0) {
        a.toX -= a.fromX;
        a.w += a.fromX;
        a.fromX = 0;
    }
    if (a.fromY < 0) {
        a.toY -= a.fromY;
        a.h += a.fromY;
        a.fromY = 0;
    }
    if (a.toX < 0) {
        a.fromX -= a.toX;
        a.w += a.toX;
        a.toX = 0;
    }
    if (a.toY < 0) {
        a.fromY -= a.toY;
        a.h += a.toY;
        a.toY = 0;
    }
    a.w = std::min({a.w, source.width - a.fromX, destination.width - a.toX});
    a.h = std::min({a.h, source.height - a.fromY, destination.height - a.toY});
    return a;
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
    const BlitArea a = ClipBlit(destination, x, y, width, height, source, sourceX, sourceY);
    if (a.w <= 0 || a.h <= 0) return;
    const std::size_t bytes = static_cast<std::size_t>(a.w) * sizeof(RasterPixel);
    // The same buffer copied downwards must take its rows from the bottom up.
    const bool upward = destination.pixels == source.pixels && a.toY > a.fromY;
    for (Wide i = 0; i < a.h; ++i) {
        const Wide row = upward ? a.h - 1 - i : i;
        std::memmove(Row(destination, static_cast<int>(a.toY + row)) + a.toX,
                     Row(source, static_cast<int>(a.fromY + row)) + a.fromX, bytes);
    }
}

// ---------------------------------------------------------------- pixel stores

namespace {

// Blocks are mapped straight from the system where it has mappings, so that
// one given back is gone from the process at once (the allocator may keep
// freed blocks); the sanitizers watch blocks from the allocator only.
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && !defined(__SANITIZE_ADDRESS__)
RasterPixel* AllocateBlock(std::size_t pixels)
{
    void* p = mmap(nullptr, pixels * sizeof(RasterPixel), PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : static_cast<RasterPixel*>(p);
}
void FreeBlock(RasterPixel* block, std::size_t pixels)
{
    if (block) munmap(block, pixels * sizeof(RasterPixel));
}
#else
RasterPixel* AllocateBlock(std::size_t pixels)
{
    return static_cast<RasterPixel*>(std::malloc(pixels * sizeof(RasterPixel)));
}
void FreeBlock(RasterPixel* block, std::size_t) { std::free(block); }
#endif

// The block of the last store released, for the next store without one (the
// game destroys its surface and makes the next one at once).
RasterPixel* spareBlock = nullptr;
std::size_t spareCapacity = 0;

// A block serves a size that fits in it and needs at least half of it. In
// WebAssembly, whose memory never shrinks, a block given back would only
// leave a hole that the next large block does not fit in: it is kept.
bool Fits(std::size_t capacity, std::size_t need)
{
#ifdef __EMSCRIPTEN__
    return need <= capacity;
#else
    return need <= capacity && 2 * need >= capacity;
#endif
}

constexpr PlatformRect NO_BOX{0, 0, 0, 0};

bool IsEmpty(const PlatformRect& r) { return r.left >= r.right || r.top >= r.bottom; }


PlatformRect Intersection(const PlatformRect& a, const PlatformRect& b)
{
    const PlatformRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                         std::min(a.bottom, b.bottom)};
    return IsEmpty(r) ? NO_BOX : r;
}


// The box around what is left of d once cut is taken out of it.
PlatformRect Remainder(const PlatformRect& d, const PlatformRect& cut)
{
    if (IsEmpty(d) || IsEmpty(cut)) return d;
    const bool wide = cut.left <= d.left && cut.right >= d.right;
    const bool tall = cut.top <= d.top && cut.bottom >= d.bottom;
    if (wide && tall) return NO_BOX;
    if (wide && cut.top <= d.top && cut.bottom > d.top) return {d.left, cut.bottom, d.right, d.bottom};
    if (wide && cut.bottom >= d.bottom && cut.top < d.bottom) return {d.left, d.top, d.right, cut.top};
    if (tall && cut.left <= d.left && cut.right > d.left) return {cut.right, d.top, d.right, d.bottom};
    if (tall && cut.right >= d.right && cut.left < d.right) return {d.left, d.top, cut.left, d.bottom};
    return d;
}

PlatformRect Whole(const RasterStore& store) { return {0, 0, store.width, store.height}; }

void CopyBox(RasterStore& to, const RasterStore& from, const PlatformRect& box)
{
    const std::size_t bytes = static_cast<std::size_t>(box.right - box.left) * sizeof(RasterPixel);
    for (int y = box.top; y < box.bottom; ++y) {
        const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(to.width) +
                               static_cast<std::size_t>(box.left);
        std::memcpy(to.pixels + at, from.pixels + at, bytes);
    }
}

void FillStoreBox(RasterStore& store, const PlatformRect& box, RasterPixel colour)
{
    for (int y = box.top; y < box.bottom; ++y) {
        RasterPixel* row = store.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(store.width);
        std::fill(row + box.left, row + box.right, colour);
    }
}

void StopShowing(RasterStore& store)
{
    if (store.shows) store.shows->shownBy = nullptr;
    store.shows = nullptr;
}

// Makes the block hold the store's pixels inside the box (the box around
// what it held and the box, so that it stays one box): they come from the
// store it shows, or are black. What an opaque drawing is about to cover
// whole needs nothing.
void Materialize(RasterStore& store, const PlatformRect& box, const PlatformRect& covered)
{
    const PlatformRect want = Intersection(box, Whole(store));
    if (!store.pixels || RasterBoxContains(store.own, want)) return;
    const PlatformRect had = store.own;
    const PlatformRect own = RasterBoxUnion(had, want);
    PlatformRect parts[4] = {own, NO_BOX, NO_BOX, NO_BOX};
    if (!IsEmpty(had)) {
        parts[0] = {own.left, own.top, own.right, had.top};
        parts[1] = {own.left, had.bottom, own.right, own.bottom};
        parts[2] = {own.left, had.top, had.left, had.bottom};
        parts[3] = {had.right, had.top, own.right, had.bottom};
    }
    for (const PlatformRect& part : parts) {
        if (IsEmpty(part) || RasterBoxContains(covered, part)) continue;
        if (store.shows) CopyBox(store, *store.shows, part);
        else FillStoreBox(store, part, RASTER_BLACK);
    }
    store.own = own;
    if (RasterBoxContains(own, Whole(store))) StopShowing(store);
}

std::size_t Area(const PlatformRect& r)
{
    return IsEmpty(r) ? 0 : static_cast<std::size_t>(r.right - r.left) * static_cast<std::size_t>(r.bottom - r.top);
}

// Before a store comes to show another: a store that shows it takes its
// pixels first.
void Detach(RasterStore& store)
{
    if (!store.shownBy) return;
    RasterStore& viewer = *store.shownBy;
    Materialize(viewer, Whole(viewer), NO_BOX);
    StopShowing(viewer);
}

// Before a store's pixels are lost (it is resized, released or about to be
// covered whole): the store that shows it takes its block, with the viewer's
// own pixels moved into it, and leaves it the viewer's block, whose pixels
// are then of no use (own empty). So the viewer keeps what it showed without
// a whole copy.
void HandOver(RasterStore& store)
{
    RasterStore& viewer = *store.shownBy;
    CopyBox(store, viewer, viewer.own);
    std::swap(store.pixels, viewer.pixels);
    std::swap(store.capacity, viewer.capacity);
    viewer.own = Whole(viewer);
    StopShowing(viewer);
    store.own = NO_BOX;
}

// Before the pixels inside the box change: the store that shows this one
// keeps what it showed there, and this one's block holds its pixels there.
void PrepareChange(RasterStore& store, const PlatformRect& box, const PlatformRect& covered)
{
    if (store.shownBy) {
        const std::size_t own = Area(store.shownBy->own);
        if (RasterBoxContains(covered, Whole(store)) && 2 * own <= Area(Whole(store))) HandOver(store);
        else Materialize(*store.shownBy, box, NO_BOX);
    }
    Materialize(store, box, covered);
}

} // namespace

bool RasterBoxContains(const PlatformRect& outer, const PlatformRect& inner)
{
    return IsEmpty(inner) || (!IsEmpty(outer) && outer.left <= inner.left && outer.top <= inner.top &&
                              outer.right >= inner.right && outer.bottom >= inner.bottom);
}

PlatformRect RasterBoxUnion(const PlatformRect& a, const PlatformRect& b)
{
    if (IsEmpty(a)) return b;
    if (IsEmpty(b)) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

RasterStore::~RasterStore() { RasterStoreRelease(*this); }

bool RasterStoreResize(RasterStore& store, int width, int height)
{
    if (store.shownBy) HandOver(store);
    StopShowing(store);
    store.own = NO_BOX;
    if (width <= 0 || height <= 0) {
        RasterStoreRelease(store);
        return false;
    }
    const std::size_t need = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (store.pixels && !Fits(store.capacity, need)) {
        FreeBlock(store.pixels, store.capacity);
        store.pixels = nullptr;
        store.capacity = 0;
    }
    if (!store.pixels && spareBlock) {
        if (Fits(spareCapacity, need)) {
            store.pixels = spareBlock;
            store.capacity = spareCapacity;
        } else {
            FreeBlock(spareBlock, spareCapacity);
        }
        spareBlock = nullptr;
        spareCapacity = 0;
    }
    if (!store.pixels) {
        // Room for a window dragged a little bigger.
        store.capacity = need + need / 8;
        store.pixels = AllocateBlock(store.capacity);
        if (!store.pixels) {
            store.capacity = need;
            store.pixels = AllocateBlock(need);
        }
        if (!store.pixels) {
            store.capacity = 0;
            store.width = store.height = 0;
            return false;
        }
    }
    // Black, but only where something needs it (see Materialize).
    store.width = width;
    store.height = height;
    return true;
}

void RasterStoreRelease(RasterStore& store)
{
    if (store.shownBy) HandOver(store);
    StopShowing(store);
    if (store.pixels) {
        FreeBlock(spareBlock, spareCapacity);
        spareBlock = store.pixels;
        spareCapacity = store.capacity;
    }
    store.pixels = nullptr;
    store.capacity = 0;
    store.width = store.height = 0;
    store.own = NO_BOX;
}

void RasterStoreFreeSpare()
{
    FreeBlock(spareBlock, spareCapacity);
    spareBlock = nullptr;
    spareCapacity = 0;
}

void RasterStoreWillChange(RasterStore& store, int left, int top, int right, int bottom)
{
    PrepareChange(store, {left, top, right, bottom}, NO_BOX);
}

void RasterStoreFill(RasterStore& store, RasterPixel colour)
{
    if (!store.pixels) return;
    PrepareChange(store, Whole(store), Whole(store));
    FillStoreBox(store, Whole(store), colour);
}

void RasterStoreSettle(RasterStore& store) { Materialize(store, Whole(store), NO_BOX); }

RasterPixel RasterStorePixel(const RasterStore& store, int x, int y)
{
    if (!store.pixels || x < 0 || y < 0 || x >= store.width || y >= store.height) return RASTER_BLACK;
    if (!RasterBoxContains(store.own, {x, y, x + 1, y + 1}))
        return store.shows ? RasterStorePixel(*store.shows, x, y) : RASTER_BLACK;
    return store.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(store.width) +
                        static_cast<std::size_t>(x)];
}

RasterShown RasterStoreShown(RasterStore& store, const PlatformRect& box)
{
    const PlatformRect inside = Intersection(box, Whole(store));
    if (store.shows) return {store.shows, Intersection(inside, store.own)};
    Materialize(store, inside, NO_BOX);
    return {nullptr, inside};
}

RasterBuffer RasterStoreView(RasterStore& store)
{
    return {store.pixels, store.width, store.height, store.width, store.order, &store};
}

// ---------------------------------------------------------------- the platform's drawing calls

namespace {

// A box in the buffer's coordinates, clipped to it (empty when outside).
PlatformRect ClippedBox(const RasterBuffer& buffer, Wide left, Wide top, Wide right, Wide bottom)
{
    left = std::max<Wide>(left, 0);
    top = std::max<Wide>(top, 0);
    right = std::min<Wide>(right, buffer.width);
    bottom = std::min<Wide>(bottom, buffer.height);
    if (left >= right || top >= bottom) return NO_BOX;
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
            static_cast<int>(bottom)};
}

// The box a line of the wide pen can touch.
PlatformRect LineBox(const RasterBuffer& buffer, const PlatformPoint* points, int count, int width)
{
    Wide left = points[0].x, right = points[0].x, top = points[0].y, bottom = points[0].y;
    for (int i = 1; i < count; ++i) {
        left = std::min<Wide>(left, points[i].x);
        right = std::max<Wide>(right, points[i].x);
        top = std::min<Wide>(top, points[i].y);
        bottom = std::max<Wide>(bottom, points[i].y);
    }
    const Wide reach = std::clamp(width, 1, 64);
    return ClippedBox(buffer, left - reach, top - reach, right + reach + 1, bottom + reach + 1);
}

// A target about to change inside a box (and to be covered whole inside
// another); false when nothing of it is inside. The view is taken again: the
// store may have handed its block over.
bool Prepare(RasterBuffer* buffer, const PlatformRect& box, const PlatformRect& covered)
{
    if (IsEmpty(box)) return false;
    if (buffer->store) {
        PrepareChange(*buffer->store, box, covered);
        *buffer = RasterStoreView(*buffer->store);
    }
    return true;
}

} // namespace

void PlatformLine(DrawTarget target, int x1, int y1, int x2, int y2, ColorRef colour, int width)
{
    RasterBuffer buffer{};
    if (!BackendTargetPixels(target, &buffer)) return;
    const PlatformPoint ends[2] = {{x1, y1}, {x2, y2}};
    const PlatformRect box = LineBox(buffer, ends, 2, width);
    if (!Prepare(&buffer, box, NO_BOX)) return;
    RasterLine(buffer, x1, y1, x2, y2, RasterPixelOf(colour, buffer.order), width);
    BackendTargetDrawn(target, box);
}

void PlatformPolyline(DrawTarget target, const PlatformPoint* points, int count, ColorRef colour,
                      int width)
{
    RasterBuffer buffer{};
    if (!points || count < 2 || !BackendTargetPixels(target, &buffer)) return;
    const PlatformRect box = LineBox(buffer, points, count, width);
    if (!Prepare(&buffer, box, NO_BOX)) return;
    const RasterPixel pixel = RasterPixelOf(colour, buffer.order);
    for (int i = 1; i < count; ++i)
        RasterLine(buffer, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, pixel, width);
    BackendTargetDrawn(target, box);
}

void PlatformEllipse(DrawTarget target, int left, int top, int right, int bottom, ColorRef fill,
                     ColorRef outline)
{
    RasterBuffer buffer{};
    if (!BackendTargetPixels(target, &buffer)) return;
    const PlatformRect box =
        ClippedBox(buffer, Wide{std::min(left, right)} - 2, Wide{std::min(top, bottom)} - 2,
                   Wide{std::max(left, right)} + 2, Wide{std::max(top, bottom)} + 2);
    if (!Prepare(&buffer, box, NO_BOX)) return;
    RasterEllipse(buffer, left, top, right, bottom, RasterPixelOf(fill, buffer.order),
                  RasterPixelOf(outline, buffer.order));
    BackendTargetDrawn(target, box);
}

void PlatformFillRect(DrawTarget target, int left, int top, int right, int bottom, ColorRef colour)
{
    RasterBuffer buffer{};
    if (!BackendTargetPixels(target, &buffer)) return;
    const PlatformRect box = ClippedBox(buffer, left, top, right, bottom);
    if (!Prepare(&buffer, box, box)) return;
    RasterFill(buffer, left, top, right, bottom, RasterPixelOf(colour, buffer.order));
    BackendTargetDrawn(target, box);
}

void PlatformWhiteness(DrawTarget target, int x, int y, int width, int height)
{
    RasterBuffer buffer{};
    if (!BackendTargetPixels(target, &buffer)) return;
    Wide left = x, right = Wide{x} + width, top = y, bottom = Wide{y} + height;
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    const PlatformRect box = ClippedBox(buffer, left, top, right, bottom);
    if (!Prepare(&buffer, box, box)) return;
    FillWide(buffer, left, top, right, bottom, RASTER_WHITE);
    BackendTargetDrawn(target, box);
}

void PlatformBlit(DrawTarget destination, int x, int y, int width, int height, DrawTarget source,
                  int sourceX, int sourceY)
{
    RasterBuffer to{}, from{};
    if (!BackendTargetPixels(destination, &to) || !BackendTargetPixels(source, &from)) return;
    const BlitArea a = ClipBlit(to, x, y, width, height, from, sourceX, sourceY);
    if (a.w <= 0 || a.h <= 0) return;
    const PlatformRect box = ClippedBox(to, a.toX, a.toY, a.toX + a.w, a.toY + a.h);
    RasterStore* toStore = to.store;
    RasterStore* fromStore = from.store;
    const bool samePlace = a.toX == a.fromX && a.toY == a.fromY;
    if (toStore && fromStore && toStore != fromStore && samePlace && toStore->shows == fromStore) {
        // It shows the source outside its own box already: only that box can change.
        const PlatformRect changed = Intersection(box, toStore->own);
        if (IsEmpty(changed)) return;
        if (toStore->shownBy) Materialize(*toStore->shownBy, changed, NO_BOX);
        CopyBox(*toStore, *fromStore, changed);
        toStore->own = Remainder(toStore->own, box);
        BackendTargetDrawn(destination, changed);
        return;
    }
    const bool whole = toStore && fromStore && toStore != fromStore && samePlace && a.toX == 0 &&
                       a.toY == 0 && a.w == to.width && a.h == to.height &&
                       to.width == from.width && to.height == from.height;
    if (whole) {
        // A whole copy: the destination shows the source until either changes.
        Detach(*toStore);
        StopShowing(*toStore);
        RasterStoreSettle(*fromStore);
        Detach(*fromStore);
        toStore->shows = fromStore;
        fromStore->shownBy = toStore;
        toStore->own = NO_BOX;
        BackendTargetDrawn(destination, box);
        return;
    }
    if (fromStore)
        Materialize(*fromStore, ClippedBox(from, a.fromX, a.fromY, a.fromX + a.w, a.fromY + a.h),
                    NO_BOX);
    // A copy within one store reads what it covers.
    if (!Prepare(&to, box, toStore && toStore == fromStore ? NO_BOX : box)) return;
    if (fromStore) from = RasterStoreView(*fromStore);
    RasterBlit(to, x, y, width, height, from, sourceX, sourceY);
    BackendTargetDrawn(destination, box);
}
