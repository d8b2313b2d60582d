// The headless backend draws every scene exactly as the desktop's backend
// (Qt, or Win32 in the Windows build) does, pixel for pixel, but for text:
// each toolkit draws its own letters, so the boxes where the desktop's backend
// drew text are left out of the comparison. The desktop's pictures drawn in
// another locale are those of the first locale, text and all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "platform/headless/platform_headless.h"
#include "shell/window.h"
#include "tests/platform/scenes.h"

namespace {

// KOLVANE_SCENES is the folder of the desktop backend's pictures, or that
// folder, a colon and the folder of the same backend's pictures in another
// locale.
std::string ScenesVariable(bool reference)
{
    const char* value = std::getenv("KOLVANE_SCENES");
    const std::string folders = value ? value : "";
    const std::size_t colon = folders.find(':');
    if (reference) return colon == std::string::npos ? "" : folders.substr(colon + 1);
    return folders.substr(0, colon);
}

std::string BackendFolder() { return ScenesVariable(false); }
std::string ReferenceFolder() { return ScenesVariable(true); }

bool SameBoxes(const std::vector<PlatformRect>& a, const std::vector<PlatformRect>& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].left != b[i].left || a[i].top != b[i].top || a[i].right != b[i].right ||
            a[i].bottom != b[i].bottom)
            return false;
    return true;
}

struct SceneCase {
    std::string name;
    SceneSize size;
};

void PrintTo(const SceneCase& c, std::ostream* out) { *out << ScenePictureName(c.name, c.size); }

std::vector<SceneCase> AllScenes()
{
    std::vector<SceneCase> cases;
    for (const SceneSize& size : SceneSizes)
        for (const std::string& name : SceneNames()) cases.push_back({name, size});
    return cases;
}

class BackendPixels : public ::testing::TestWithParam<SceneCase> {};

TEST_P(BackendPixels, HeadlessEqualsTheDesktopOutsideText)
{
    ASSERT_FALSE(BackendFolder().empty()) << "KOLVANE_SCENES names the desktop backend's pictures";
    const SceneCase& c = GetParam();
    const std::string base = BackendFolder() + "/" + ScenePictureName(c.name, c.size);
    int width = 0, height = 0;
    const std::vector<RasterPixel> desktop = ReadPicture(base + ".ppm", &width, &height);
    ASSERT_FALSE(desktop.empty()) << base;
    const std::vector<PlatformRect> text = ReadBoxes(base + ".txt");
    if (!ReferenceFolder().empty()) {
        const std::string reference = ReferenceFolder() + "/" + ScenePictureName(c.name, c.size);
        int referenceWidth = 0, referenceHeight = 0;
        EXPECT_TRUE(ReadPicture(reference + ".ppm", &referenceWidth, &referenceHeight) == desktop)
            << base << " differs from " << reference;
        EXPECT_TRUE(SameBoxes(ReadBoxes(reference + ".txt"), text))
            << "the text of " << base << " lies elsewhere than in " << reference;
    }

    HeadlessReset();
    HeadlessSetTickCount(0x1234ABCD);
    DrawScene(c.name, c.size);
    const RasterBuffer mine = HeadlessPixels(PlatformGetWindowTarget(MainWindow));
    ASSERT_EQ(mine.width, width);
    ASSERT_EQ(mine.height, height);

    const PixelComparison outside = CompareOutsideText(desktop, text, mine);
    CloseScene();
    EXPECT_EQ(outside.differing, 0) << "first at" << outside.first;
    // The text boxes leave most of the picture to compare.
    EXPECT_GT(outside.compared, width * height * 3 / 4);
}

INSTANTIATE_TEST_SUITE_P(Scenes, BackendPixels, ::testing::ValuesIn(AllScenes()),
                         [](const ::testing::TestParamInfo<SceneCase>& info) {
                             std::string name = ScenePictureName(info.param.name, info.param.size);
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });

// The window's and the surface's pixel blocks outlive their sizes: a window
// dragged smaller and larger, past what its blocks hold and back, shows at
// every size what a window opened at that size shows.
TEST(ResizedWindow, ShowsWhatAFreshWindowShows)
{
    auto picture = [] {
        const RasterBuffer b = HeadlessPixels(PlatformGetWindowTarget(MainWindow));
        std::vector<RasterPixel> pixels;
        for (int y = 0; y < b.height; ++y) pixels.insert(pixels.end(), b.pixels + y * b.stride,
                                                         b.pixels + y * b.stride + b.width);
        return pixels;
    };
    const SceneSize sizes[] = {{640, 440}, {517, 353}, {1300, 900}, {1920, 1320},
                               {300, 200}, {1280, 880}, {640, 440}};
    for (const std::string name : {"mid-game", "cursor"}) {
        HeadlessReset();
        DrawScene(name, {1280, 880});
        for (const SceneSize& size : sizes) {
            HeadlessResizeClient(size.width, size.height);
            const std::vector<RasterPixel> resized = picture();
            CloseScene();
            HeadlessReset();
            DrawScene(name, size);
            EXPECT_TRUE(resized == picture()) << name << " at " << size.width << "x" << size.height;
        }
        CloseScene();
    }
}

} // namespace
