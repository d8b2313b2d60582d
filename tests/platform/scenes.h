// The scenes that every backend must draw alike: each is set up through the
// game's own code on a window already open at some client size, and left in
// the window's buffer. A picture is written as a binary PPM, with the boxes
// where the backend drew text beside it (text is each toolkit's own).
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/raster.h"

struct SceneSize {
    int width, height;
};
// The default size, a small one, one that scales by odd fractions, and the
// default size on a display scaled to 200 %.
inline const SceneSize SceneSizes[] = {{640, 440}, {480, 330}, {517, 353}, {1280, 880}};

// The names of the scenes, in order: each in Japanese, then each in English
// (the name with this suffix).
constexpr const char* ENGLISH_SUFFIX = "-en";
const std::vector<std::string>& SceneNames();
// Opens the main window at the client size through the game's window
// procedure, then draws the scene of that name into its buffer.
void DrawScene(const std::string& name, const SceneSize& size);
// Closes what DrawScene opened (the backend's own reset follows).
void CloseScene();

std::string ScenePictureName(const std::string& name, const SceneSize& size);
// "WIDTHxHEIGHT"; false when the text is not one.
bool ParseSceneSize(const std::string& text, SceneSize* size);

// One backend's part of a scene dump: draws the scene of that name at that
// size and writes its picture to base + ".ppm" (and, for a backend that draws
// text, the boxes of its text to base + ".txt"); false on failure.
using SceneDumper = bool (*)(const std::string& name, const SceneSize& size, const std::string& base);
// The main of a scene-dump program, "PROGRAM FOLDER [WIDTHxHEIGHT...]": every
// scene at every size (those given, or SceneSizes) into the folder, the
// platform layer started around it.
int RunSceneDump(int argc, char** argv, SceneDumper dump);
// Writes what a dumper drew, once it has the size asked for.
bool WriteScene(const std::string& base, const SceneSize& size, const RasterBuffer& pixels,
                const std::vector<PlatformRect>* textBoxes);

// A desktop backend's picture against another backend's of the same size,
// outside the boxes where the desktop drew text (a glyph may reach a pixel
// past its box): the pixels compared, those that differ, the first places.
struct PixelComparison {
    int compared = 0, differing = 0;
    std::string first;
};
PixelComparison CompareOutsideText(const std::vector<RasterPixel>& desktop,
                                   const std::vector<PlatformRect>& text, const RasterBuffer& other);

bool WritePicture(const std::string& path, const RasterBuffer& pixels);
// Empty on failure.
std::vector<RasterPixel> ReadPicture(const std::string& path, int* width, int* height);
bool WriteBoxes(const std::string& path, const std::vector<PlatformRect>& boxes);
std::vector<PlatformRect> ReadBoxes(const std::string& path);
