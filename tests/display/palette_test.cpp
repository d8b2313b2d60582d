/*
 * Checks how the game palette is built and extended, and how drawing runs without a surface.
 * AddPaletteColor raises the collected count, and CommitPaletteColors then writes the new colours
 * from entry 216 up. GamePalette is global, so each palette test rebuilds it first.
 */
#include <gtest/gtest.h>

#include "display/scene.h"
#include "display_fixture.h"

namespace {

struct EntryCase {
    int index;
    int red, green, blue;
};

TEST(Palette, EntriesAfterBuild)
{
    BuildGamePalette();
    // The first 216 entries form a cube indexed by 36 * red + 6 * green + blue, in steps of 51: 43
    // is 36 + 6 + 1, hence 51, 51, 51. Entries 216 and 235 are greys equal to their index.
    const EntryCase cases[] = {
        {0, 0, 0, 0},       {30, 0, 255, 0},       {35, 0, 255, 255},     {180, 255, 0, 0},
        {210, 255, 255, 0}, {215, 255, 255, 255},  {216, 216, 216, 216}, {235, 235, 235, 235},
        {43, 51, 51, 51},   {1, 0, 0, 51},
    };
    for (const EntryCase& c : cases) {
        const PaletteEntry& e = GamePalette[c.index];
        EXPECT_EQ(e.red, c.red) << "entry " << c.index;
        EXPECT_EQ(e.green, c.green) << "entry " << c.index;
        EXPECT_EQ(e.blue, c.blue) << "entry " << c.index;
        EXPECT_EQ(e.flags, 0) << "entry " << c.index;
    }
    EXPECT_EQ(CollectedPaletteCount(), 216);
}

TEST(Palette, CollectingSkipsKnownColoursAndStopsAt236)
{
    BuildGamePalette();
    // Already in the cube; only the high bytes count.
    AddPaletteColor(MakeColor16(0, 255, 255));
    // All three high bytes are 0x33, or 51, which is cube entry 43.
    AddPaletteColor(Color16{0x33FF, 0x3300, 0x3301});
    EXPECT_EQ(CollectedPaletteCount(), 216);

    // None of these greys is a multiple of 51, so all are new: 216 + 20 = 236.
    for (int n = 1; n <= 20; ++n) AddPaletteColor(MakeColor16(n, n, n));
    EXPECT_EQ(CollectedPaletteCount(), 236);
    AddPaletteColor(MakeColor16(7, 8, 9)); // a 237th colour is ignored
    EXPECT_EQ(CollectedPaletteCount(), 236);

    CommitPaletteColors();
    EXPECT_EQ(GamePalette[216].red, 1);
    EXPECT_EQ(GamePalette[235].blue, 20);
    BuildGamePalette();
    EXPECT_EQ(GamePalette[235].red, 235);
}

TEST(Palette, SelectOnTrueColourChangesNothing)
{
    BuildGamePalette();
    CreateSurface(64, 44);
    EXPECT_EQ(SelectGamePalette(OffscreenSurface), 0);
    EXPECT_EQ(SelectGamePalette(nullptr), 0);
    DestroySurface();
}

// A surface that cannot be made leaves OffscreenSurface null; the whole
// scene and the animation still run over it without effect.
TEST(Surface, MissingSurfaceDrawsNowhere)
{
    ResetGameState();
    SetClientSize(0, 0);
    CreateSurface(0, 0);
    EXPECT_EQ(OffscreenSurface, nullptr);
    ResetBoard();
    RedrawAll(nullptr);
    MoveNumber = 5;
    CursorSquare = {3, 4};
    PaintWindow(nullptr);
    // The highlight follows the cursor even when nothing can be drawn.
    EXPECT_EQ(HighlightedSquare, (BoardSquare{3, 4}));
    DestroySurface();
    EXPECT_EQ(OffscreenSurface, nullptr);

    CreateSurface(640, 440);
    EXPECT_NE(OffscreenSurface, nullptr);
    CreateSurface(480, 330); // replaces the old one
    EXPECT_NE(OffscreenSurface, nullptr);
    DestroySurface();
    EXPECT_EQ(OffscreenSurface, nullptr);
    ResetGameState();
}

} // namespace
