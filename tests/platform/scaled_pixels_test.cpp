// On a scaled display (200 %, 150 %) the Qt window shows what a window of as
// many device pixels shows at 100 %: the scene and its text drawn at device
// pixels, not drawn small and enlarged. The pictures of a scaled run are
// compared with those of a run at 100 %, text and all, and with the headless
// backend's outside text.
//   KOLVANE_SCALED_SCENES  the scaled run's pictures
//   KOLVANE_NATIVE_SCENES  the pictures at 100 %
//   KOLVANE_SCENE_SIZES    the device sizes both hold, "WxH,WxH"
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/platform_headless.h"
#include "shell/window.h"
#include "tests/platform/scenes.h"

namespace {

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::vector<SceneSize> Sizes()
{
    std::vector<SceneSize> sizes;
    std::stringstream list(Variable("KOLVANE_SCENE_SIZES"));
    std::string item;
    SceneSize size{};
    while (std::getline(list, item, ','))
        if (ParseSceneSize(item, &size)) sizes.push_back(size);
    return sizes;
}

TEST(ScaledDisplay, ShowsTheSceneAtItsDevicePixels)
{
    const std::string scaled = Variable("KOLVANE_SCALED_SCENES");
    const std::string native = Variable("KOLVANE_NATIVE_SCENES");
    const std::vector<SceneSize> sizes = Sizes();
    ASSERT_FALSE(scaled.empty() || native.empty() || sizes.empty());
    for (const SceneSize& size : sizes) {
        for (const std::string& name : SceneNames()) {
            SCOPED_TRACE(ScenePictureName(name, size));
            const std::string pictureName = ScenePictureName(name, size);
            const std::string scaledBase = scaled + '/' + pictureName;
            const std::string nativeBase = native + '/' + pictureName;
            int width = 0, height = 0, nativeWidth = 0, nativeHeight = 0;
            const std::vector<RasterPixel> picture = ReadPicture(scaledBase + ".ppm", &width, &height);
            ASSERT_EQ(width, size.width);
            ASSERT_EQ(height, size.height);
            EXPECT_TRUE(ReadPicture(nativeBase + ".ppm", &nativeWidth, &nativeHeight) == picture)
                << "not the picture drawn at 100 %";
            const std::vector<PlatformRect> text = ReadBoxes(scaledBase + ".txt");
            EXPECT_FALSE(text.empty());

            HeadlessReset();
            HeadlessSetTickCount(0x1234ABCD);
            DrawScene(name, size);
            const PixelComparison outside =
                CompareOutsideText(picture, text, HeadlessPixels(PlatformGetWindowTarget(MainWindow)));
            CloseScene();
            EXPECT_EQ(outside.differing, 0) << "first at" << outside.first;
        }
    }
}

} // namespace
