/*
 * Puts the game into a few fixed positions on whichever platform backend is linked, and saves the
 * window as a binary PPM picture with a text list of the boxes that hold text. RunSceneDump starts
 * the platform and calls a dumper for each size and name; the dumper draws with DrawScene, saves
 * the pixels and ends with CloseScene. Tests load the files with ReadPicture and ReadBoxes and
 * count differing pixels with CompareOutsideText, which leaves text out. A scene lives in the
 * game's globals, so only one can be open at a time.
 */
#include "tests/platform/scenes.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "core/board.h"
#include "core/mines.h"
#include "core/rules.h"
#include "display/animation.h"
#include "display/scene.h"
#include "display/surface.h"
#include "resources/resources.h"
#include "shell/window.h"
#include "tests/display/display_fixture.h"
#include "tests/support/positions.h"

namespace {

// The size is that of the client area; the adjusted rectangle gives the larger outer size that the
// window is created with.
void OpenWindow(const SceneSize& size)
{
    ResetGameState();
    PlatformRect outer{0, 0, size.width, size.height};
    PlatformAdjustWindowRect(&outer, 1);
    ClientWidth = size.width;
    ClientHeight = size.height;
    // Code that runs inside the create call finds null here, not the handle of an earlier scene.
    MainWindow = nullptr;
    MainWindow = PlatformCreateMainWindow("Kolvane", "Kolvane for Windows 95", 0, 0,
                                          outer.right - outer.left, outer.bottom - outer.top,
                                          ICON_ID, FindMenuResource("KV_MENU"), MainWindowProc);
}

// A game well under way: numbers on the stones, both marks, legal squares.
void MidGame()
{
    const char* const rows[8] = {
        "--*-----",
        "-*XO----",
        "--XXO*--",
        "-*OXXO--",
        "--XOOX*-",
        "---O-X--",
        "--*---*-",
        "------*-",
    };
    SetPosition(rows);
    MoveNumber = 14;
    SideToMove = SQ_WHITE;
    WhitePlayer = PLAYER_HUMAN;
    ShowLegalMoves = 1;
    PlayerMarks[SquareIndex(1, 1)] = 1;
    PlayerMarks[SquareIndex(8, 8)] = 2;
    PlayerMarks[SquareIndex(5, 6)] = 1;
    RedrawAll(MainWindow);
}

// Sets the board without drawing it, so that callers can add a cursor, a mine or a player before
// RedrawAll.
void StartPosition()
{
    const char* const rows[8] = {
        "--------", "--------", "--*-----", "---OX---",
        "---XO---", "--------", "--------", "--------",
    };
    SetPosition(rows);
    MoveNumber = 5;
}

} // namespace

const std::vector<std::string>& SceneNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all = {"no-game", "mid-game", "explosion-flash",
                                        "explosion-turning", "cursor"};
        // The count is taken before the loop, which grows the list it reads: five names become
        // ten.
        const std::size_t japanese = all.size();
        for (std::size_t i = 0; i < japanese; ++i) all.push_back(all[i] + ENGLISH_SUFFIX);
        return all;
    }();
    return names;
}

// An unknown name still opens the window but sets up no position.
void DrawScene(const std::string& scene, const SceneSize& size)
{
    // Wraps to a huge value when the name is shorter than the suffix. The length test below comes
    // first in the condition, so compare never gets a position past the end, which would throw.
    const std::size_t suffix = scene.size() - std::strlen(ENGLISH_SUFFIX);
    const bool english = scene.size() > std::strlen(ENGLISH_SUFFIX) &&
                         scene.compare(suffix, std::string::npos, ENGLISH_SUFFIX) == 0;
    const std::string name = english ? scene.substr(0, suffix) : scene;
    GameLanguage = english ? LANGUAGE_ENGLISH : LANGUAGE_JAPANESE;
    OpenWindow(size);
    if (name == "no-game") {
        // What window creation and the first size message leave.
        CopySceneToWindow(MainWindow);
    } else if (name == "mid-game") {
        MidGame();
    } else if (name == "explosion-flash" || name == "explosion-turning") {
        StartPosition();
        CursorSquare = {6, 5};
        // The mine has to be laid before the move onto the same square, since the move is what
        // sets it off.
        MineLayout[SquareIndex(4, 3)] = 1;
        RedrawAll(MainWindow);
        MakeMove(SquareIndex(4, 3), SQ_BLACK);
        const int steps = name == "explosion-flash" ? 1 : 4; // the flattest frame
        for (int i = 0; i < steps; ++i) StepExplosion();
    } else if (name == "cursor") {
        StartPosition();
        WhitePlayer = PLAYER_HUMAN;
        CursorSquare = {4, 3};
        RedrawAll(MainWindow);
    }
}

// Forgets the window handle without destroying the window; the Qt and Win32 dumpers call their
// backend's reset right after this.
void CloseScene()
{
    GameLanguage = LANGUAGE_JAPANESE;
    ClearExplosion();
    DestroySurface();
    MainWindow = nullptr;
}

std::string ScenePictureName(const std::string& name, const SceneSize& size)
{
    return name + "-" + std::to_string(size.width) + "x" + std::to_string(size.height);
}

bool ParseSceneSize(const std::string& text, SceneSize* size)
{
    // The extra %c catches trailing characters: "48x32" converts two fields and passes, "48x32a"
    // converts three and "48x" one, and both fail. The size may be partly written even then.
    char tail = 0;
    return std::sscanf(text.c_str(), "%dx%d%c", &size->width, &size->height, &tail) == 2 &&
           size->width > 0 && size->height > 0 && size->width <= 0xFFFF && size->height <= 0xFFFF;
}

// Returns 0 when every picture was written, 1 when some dump failed and 2 for bad arguments. Sizes
// on the command line replace the default ones.
int RunSceneDump(int argc, char** argv, SceneDumper dump)
{
    std::vector<SceneSize> sizes(std::begin(SceneSizes), std::end(SceneSizes));
    if (argc > 2) sizes.clear();
    for (int i = 2; i < argc; ++i) {
        SceneSize size{};
        // Zero ends the loop and leads to the usage message, so the bad size pushed next is never
        // drawn.
        if (!ParseSceneSize(argv[i], &size)) argc = 0;
        sizes.push_back(size);
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [WIDTHxHEIGHT...]\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    std::error_code error;
    // With an error code the call does not throw; a folder that could not be made shows up as
    // failed dumps.
    std::filesystem::create_directories(folder, error);
    PlatformStartup(argc, argv);
    int failures = 0;
    for (const SceneSize& size : sizes)
        for (const std::string& name : SceneNames())
            if (!dump(name, size, folder + "/" + ScenePictureName(name, size))) ++failures;
    PlatformShutdown();
    return failures == 0 ? 0 : 1;
}

// Without text boxes only the picture is written; with them, both files must succeed.
bool WriteScene(const std::string& base, const SceneSize& size, const RasterBuffer& pixels,
                const std::vector<PlatformRect>* textBoxes)
{
    if (!pixels.pixels || pixels.width != size.width || pixels.height != size.height) {
        std::fprintf(stderr, "%s: the window's client is %dx%d, not %dx%d\n", base.c_str(),
                     pixels.width, pixels.height, size.width, size.height);
        return false;
    }
    return WritePicture(base + ".ppm", pixels) && (!textBoxes || WriteBoxes(base + ".txt", *textBoxes));
}

// The desktop picture is packed in rows of the other buffer's width, so it must hold at least that
// width times height; the other buffer may have a longer stride.
PixelComparison CompareOutsideText(const std::vector<RasterPixel>& desktop,
                                   const std::vector<PlatformRect>& text, const RasterBuffer& other)
{
    auto inText = [&text](int x, int y) {
        // Boxes exclude their right and bottom edges, so this skips one extra pixel on every side:
        // a box from 10 to 20 hides columns 9 to 20.
        for (const PlatformRect& b : text)
            if (x >= b.left - 1 && x <= b.right && y >= b.top - 1 && y <= b.bottom) return true;
        return false;
    };
    PixelComparison result;
    for (int y = 0; y < other.height; ++y) {
        for (int x = 0; x < other.width; ++x) {
            if (inText(x, y)) continue;
            ++result.compared;
            const RasterPixel a = desktop[static_cast<std::size_t>(y) * other.width + x];
            const RasterPixel b = other.pixels[y * other.stride + x];
            // Each mismatch is counted, but only the first five are listed by position.
            if (a != b && result.differing++ < 5)
                result.first += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
        }
    }
    return result;
}

bool WritePicture(const std::string& path, const RasterBuffer& pixels)
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << pixels.width << " " << pixels.height << "\n255\n";
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x) {
            const RasterPixel p = pixels.pixels[y * pixels.stride + x];
            const char rgb[3] = {static_cast<char>(p >> 16), static_cast<char>(p >> 8),
                                 static_cast<char>(p)};
            out.write(rgb, 3);
        }
    return static_cast<bool>(out);
}

// Gives an empty vector for a missing file, a bad header or too few pixel bytes; width and height
// may be set regardless.
std::vector<RasterPixel> ReadPicture(const std::string& path, int* width, int* height)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> *width >> *height >> maxValue;
    // Takes exactly the one whitespace byte after the header. Skipping more could swallow pixel
    // bytes that happen to look like spaces.
    in.get();
    std::vector<RasterPixel> pixels;
    if (!in || magic != "P6" || maxValue != 255 || *width <= 0 || *height <= 0) return pixels;
    pixels.resize(static_cast<std::size_t>(*width) * static_cast<std::size_t>(*height));
    for (RasterPixel& p : pixels) {
        unsigned char rgb[3];
        in.read(reinterpret_cast<char*>(rgb), 3);
        // The file has no alpha, so it is set to opaque: bytes 12 34 56 in hex become 0xFF123456.
        p = 0xFF000000u | (RasterPixel{rgb[0]} << 16) | (RasterPixel{rgb[1]} << 8) | rgb[2];
    }
    if (!in) pixels.clear();
    return pixels;
}

bool WriteBoxes(const std::string& path, const std::vector<PlatformRect>& boxes)
{
    std::ofstream out(path);
    for (const PlatformRect& b : boxes)
        out << b.left << ' ' << b.top << ' ' << b.right << ' ' << b.bottom << '\n';
    return static_cast<bool>(out);
}

// Reads until four numbers no longer parse, so a missing file and an empty list look the same.
std::vector<PlatformRect> ReadBoxes(const std::string& path)
{
    std::ifstream in(path);
    std::vector<PlatformRect> boxes;
    PlatformRect b{};
    while (in >> b.left >> b.top >> b.right >> b.bottom) boxes.push_back(b);
    return boxes;
}
