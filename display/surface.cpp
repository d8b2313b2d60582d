// The game palette and the off-screen surface.
//
// Colours are gathered in a list first and written into the palette in one
// step; on a true-colour display the platform has nothing to realise and the
// palette only matters for its entries, which the tests read back.
#include "display/surface.h"

#include "shell/window.h"

PaletteEntry GamePalette[GAME_PALETTE_SIZE];
int GamePaletteCreated = 0;
DrawTarget OffscreenSurface = nullptr;

namespace {

PaletteEntry CollectedColors[GAME_PALETTE_SIZE];
int CollectedCount = 0;

} // namespace

void ResetPaletteColors() { CollectedCount = 0; }

void CreateGamePalette()
{
    // Entry n starts as the grey (n, n, n); the cube overwrites 0..215 later.
    for (int n = 0; n < GAME_PALETTE_SIZE; ++n) {
        auto v = static_cast<std::uint8_t>(n);
        GamePalette[n] = PaletteEntry{v, v, v, 0};
    }
    GamePaletteCreated = 1;
}

void AddPaletteColor(Color16 colour)
{
    if (CollectedCount >= GAME_PALETTE_SIZE) return;
    auto red = static_cast<std::uint8_t>(colour.red >> 8);
    auto green = static_cast<std::uint8_t>(colour.green >> 8);
    auto blue = static_cast<std::uint8_t>(colour.blue >> 8);
    for (int n = 0; n < CollectedCount; ++n) {
        const PaletteEntry& e = CollectedColors[n];
        if (e.red == red && e.green == green && e.blue == blue) return;
    }
    CollectedColors[CollectedCount] = PaletteEntry{red, green, blue, 0};
    ++CollectedCount;
}

int CollectedPaletteCount() { return CollectedCount; }

void CommitPaletteColors()
{
    // Without a palette there is nothing to write into.
    if (!GamePaletteCreated) return;
    for (int n = 0; n < CollectedCount; ++n) GamePalette[n] = CollectedColors[n];
}

int SelectGamePalette(DrawTarget target)
{
    if (!GamePaletteCreated || !target) return 0;
    return PlatformRealizePalette(target, GamePalette, GAME_PALETTE_SIZE);
}

void BuildGamePalette()
{
    ResetPaletteColors();
    CreateGamePalette();
    ResetPaletteColors();
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            for (int k = 0; k < 6; ++k) AddPaletteColor(MakeColor16(51 * i, 51 * j, 51 * k));
    CommitPaletteColors();
    DrawTarget target = PlatformGetWindowTarget(MainWindow);
    SelectGamePalette(target);
    PlatformReleaseTarget(MainWindow, target);
}

void CreateSurface(int width, int height)
{
    // A surface is only ever replaced whole; never leak the old one.
    DestroySurface();
    OffscreenSurface = PlatformCreateSurface(width, height);
}

void DestroySurface()
{
    if (!OffscreenSurface) return;
    PlatformDestroySurface(OffscreenSurface);
    OffscreenSurface = nullptr;
}
