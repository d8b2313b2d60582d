// The game palette and the off-screen surface that holds the scene.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr int GAME_PALETTE_SIZE = 236;

// Channels hold the 8-bit value in their high byte.
struct Color16 {
    std::uint16_t red, green, blue;
};
constexpr Color16 MakeColor16(int r, int g, int b)
{
    return Color16{static_cast<std::uint16_t>(r << 8), static_cast<std::uint16_t>(g << 8),
                   static_cast<std::uint16_t>(b << 8)};
}

extern PaletteEntry GamePalette[GAME_PALETTE_SIZE];
extern int GamePaletteCreated;
extern DrawTarget OffscreenSurface;

void ResetPaletteColors();
void CreateGamePalette();
void AddPaletteColor(Color16 colour);
void CommitPaletteColors();
int SelectGamePalette(DrawTarget target);
void BuildGamePalette();
int CollectedPaletteCount();

void CreateSurface(int width, int height);
void DestroySurface();
