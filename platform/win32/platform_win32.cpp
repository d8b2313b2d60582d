// The Win32 backend of the platform layer: the game on Windows itself. The
// platform's messages, styles and key codes are Windows' own numbers, so the
// system's window procedure hands every message to the game's window
// procedure as it comes, and the game's default processing is the system's.
// What differs is translated here: texts (UTF-8 in the game, UTF-16 at the
// system), painting, and the window's pixels.
//
// The window keeps its own buffer, a DIB section the size of its client area,
// and the game draws on it through PlatformGetWindowTarget, so a copy from the
// surface wipes the cursor frame or the white flash exactly when the game
// says so. What is drawn on the buffer reaches the screen at once, as drawing
// on the window's device context would (the game draws, then may open a box
// and wait). WM_PAINT comes only when the system asks for a repaint (show,
// resize, restore, PlatformInvalidate): the game paints the buffer, and the
// part the system asked for is copied to the screen.
//
// The program is aware of each screen's scale (its manifest says so), so the
// system never stretches the window as a picture: sizes are the screen's own
// pixels, the game's default size is chosen by PlatformScreenDpi, and when
// the window meets another scale (another screen, or the user's setting) it
// takes the size the system suggests, which the scene follows as on any
// resize. The frame, the menus, the dialogs and the boxes are scaled by the
// system; the dialogs' font is given in points, so it grows with them.
//
// A GUI program has no console: for its answers to the command line it
// borrows its parent's.
//
// The pixels of every drawing call but text come from platform/raster, as on
// every backend; text is GDI's, drawn on the same DIB sections. Dialogs
// (dialog.cpp), sound (sound.cpp) and the configuration folder (config.cpp)
// live in their own files.
#include "platform/win32/win32.h"

#include <commctrl.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/raster.h"

struct PlatformTarget {
    HDC dc = nullptr; // a memory device context holding the bitmap, for text
    HBITMAP bitmap = nullptr;
    HGDIOBJ previousBitmap = nullptr;
    RasterPixel* pixels = nullptr;
    int width = 0, height = 0;
    int stride = 0, rows = 0; // the DIB section's own size: at least the target's
    PlatformWindow* window = nullptr; // set for a window's own buffer
};

struct PlatformWindow {
    HWND hwnd = nullptr; // null before creation and once the window is gone
    WindowProc proc = nullptr;
    HMENU menu = nullptr;
    PlatformTarget buffer;
    bool inPaint = false;
    // The client size of the window's last normal state (restored, neither
    // minimised nor maximised), which the system's placement does not give.
    int normalWidth = 0, normalHeight = 0;
    // Set when the backend destroys the window itself: the game hears nothing more.
    bool detached = false;
};

namespace {

// As a real system would, refuse a pixel store beyond reason (the window size
// comes from the settings file).
constexpr long long MAX_TARGET_PIXELS = 1LL << 26;
// Fonts kept for reuse; a resize by dragging asks for a new size at every step.
constexpr std::size_t MAX_CACHED_FONTS = 48;
// The language of the buttons of message boxes; the system's own until the game says.
WORD boxLanguage = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);

HINSTANCE instance = nullptr;
std::unique_ptr<PlatformWindow> mainWindow;
std::wstring registeredClass;
int desktopWidth = 0, desktopHeight = 0;
bool logTextBoxes = false;
std::vector<PlatformRect> textBoxLog;
HDC measuringContext = nullptr;
HPALETTE gamePalette = nullptr;
std::vector<PaletteEntry> gamePaletteEntries;
std::map<std::tuple<std::wstring, int, int>, HFONT> fonts;
std::vector<HFONT> retiredFonts;
std::map<std::string, std::wstring> installedFaces;

// Faces that are one font under two names: the system knows a font by its
// Japanese name on Japanese Windows and by its English one elsewhere.
const wchar_t* const FACE_ALIASES[][2] = {
    {L"ＭＳ ゴシック", L"MS Gothic"},
    {L"ＭＳ 明朝", L"MS Mincho"},
};
// Japanese faces of fixed pitch that Windows or its users may have.
const wchar_t* const JAPANESE_FIXED_FACES[] = {
    L"MS Gothic",   L"ＭＳ ゴシック", L"BIZ UDGothic", L"BIZ UDゴシック", L"IPAGothic",
    L"IPAゴシック", L"VL Gothic",    L"VL ゴシック",  L"Noto Sans Mono CJK JP",
    L"TakaoGothic", L"Takaoゴシック", L"Osaka－等幅",
};
// The faces the game asks for beside its own (Korean, Chinese, Russian), and
// faces of fixed pitch that hold the same letters.
const wchar_t* const KOREAN_FIXED_FACES[] = {
    L"GulimChe", L"굴림체", L"DotumChe", L"돋움체", L"BatangChe", L"바탕체",
    L"D2Coding", L"NanumGothicCoding", L"Noto Sans Mono CJK KR", L"WenQuanYi Micro Hei Mono",
};
const wchar_t* const SIMPLIFIED_FIXED_FACES[] = {
    L"SimHei", L"黑体", L"NSimSun", L"新宋体", L"Noto Sans Mono CJK SC", L"WenQuanYi Micro Hei Mono",
};
const wchar_t* const TRADITIONAL_FIXED_FACES[] = {
    L"MingLiU", L"細明體", L"Noto Sans Mono CJK TC", L"WenQuanYi Micro Hei Mono",
};
const wchar_t* const CYRILLIC_FIXED_FACES[] = {
    L"Consolas", L"Lucida Console", L"Courier New", L"DejaVu Sans Mono", L"WenQuanYi Micro Hei Mono",
};

// A face the game asks for: the character set its fonts are made for and
// the faces that stand for it, best first. The game's own face is the first.
struct FaceFamily {
    const wchar_t* face;
    BYTE charset;
    const wchar_t* const* fixedFaces;
    std::size_t fixedFaceCount;
};
template <std::size_t N>
constexpr FaceFamily Family(const wchar_t* face, BYTE charset, const wchar_t* const (&faces)[N])
{
    return {face, charset, faces, N};
}
const FaceFamily FACE_FAMILIES[] = {
    Family(L"ＭＳ ゴシック", SHIFTJIS_CHARSET, JAPANESE_FIXED_FACES),
    Family(L"GulimChe", HANGUL_CHARSET, KOREAN_FIXED_FACES),
    Family(L"SimHei", GB2312_CHARSET, SIMPLIFIED_FIXED_FACES),
    Family(L"MingLiU", CHINESEBIG5_CHARSET, TRADITIONAL_FIXED_FACES),
    Family(L"Consolas", RUSSIAN_CHARSET, CYRILLIC_FIXED_FACES),
};

constexpr const char* GAME_FACE_UTF8 = "ＭＳ ゴシック";

const FaceFamily& FamilyOf(const std::wstring& face)
{
    for (const FaceFamily& family : FACE_FAMILIES) {
        if (face == family.face) return family;
        for (std::size_t i = 0; i < family.fixedFaceCount; ++i)
            if (face == family.fixedFaces[i]) return family;
    }
    return FACE_FAMILIES[0];
}

PlatformWindow* Live(WindowHandle window)
{
    if (!window || window != mainWindow.get() || !window->hwnd || window->detached)
        return nullptr;
    return window;
}

std::intptr_t Send(PlatformWindow* w, unsigned message, std::uintptr_t wParam,
                   std::intptr_t lParam)
{
    return w->proc(w, message, wParam, lParam);
}

// ---------------------------------------------------------------- display scale

constexpr UINT STANDARD_DPI = 96;

// Calls of Windows 8.1 and 10 (1607), looked up so that the program still
// starts on a system without them, at the usual scale.
using GetDpiForMonitorCall = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
using GetDpiForWindowCall = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiCall = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
constexpr int MDT_EFFECTIVE_DPI = 0;

template <typename Call>
Call SystemCall(const wchar_t* library, const char* name)
{
    HMODULE module = GetModuleHandleW(library);
    if (!module) module = LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return module ? reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                  : nullptr;
}

// The scale of the primary screen now (where a window opens by default, and
// where the frame is measured before the window exists).
UINT PrimaryScreenDpi()
{
    static const auto getDpiForMonitor =
        SystemCall<GetDpiForMonitorCall>(L"shcore.dll", "GetDpiForMonitor");
    UINT dpiX = 0, dpiY = 0;
    if (getDpiForMonitor &&
        SUCCEEDED(getDpiForMonitor(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY),
                                   MDT_EFFECTIVE_DPI, &dpiX, &dpiY)) &&
        dpiY > 0)
        return dpiY;
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : STANDARD_DPI;
}

UINT WindowDpi(HWND hwnd)
{
    static const auto getDpiForWindow =
        SystemCall<GetDpiForWindowCall>(L"user32.dll", "GetDpiForWindow");
    const UINT dpi = getDpiForWindow ? getDpiForWindow(hwnd) : 0;
    return dpi > 0 ? dpi : PrimaryScreenDpi();
}

// The outer rectangle of the main window around a client rectangle, with the
// frame, caption and menu bar at that scale.
void AdjustForDpi(RECT* rect, BOOL hasMenu, UINT dpi)
{
    static const auto adjustForDpi =
        SystemCall<AdjustWindowRectExForDpiCall>(L"user32.dll", "AdjustWindowRectExForDpi");
    if (!adjustForDpi || !adjustForDpi(rect, WS_OVERLAPPEDWINDOW, hasMenu, 0, dpi))
        AdjustWindowRect(rect, WS_OVERLAPPEDWINDOW, hasMenu);
}

// ---------------------------------------------------------------- pixel stores

// A DIB section outlives the size it was made for: the game replaces its
// surface on every resize and the window's buffer follows the client size,
// so a target keeps its section (or takes the one a destroyed surface left)
// while the size fits in it and needs at least half of it. A new one has a
// sixteenth more each way, for a window dragged a little bigger.
bool Fits(const PlatformTarget& target, int width, int height)
{
    return target.pixels && width <= target.stride && height <= target.rows &&
           2 * static_cast<long long>(width) * height >= static_cast<long long>(target.stride) * target.rows;
}

void FillBlack(PlatformTarget& target)
{
    for (int y = 0; y < target.height; ++y) {
        RasterPixel* row = target.pixels + static_cast<std::size_t>(y) * target.stride;
        std::fill(row, row + target.width, 0xFF000000u);
    }
}

// Moves a section from one target to another (which has none).
void TakePixels(PlatformTarget* to, PlatformTarget* from)
{
    to->dc = from->dc;
    to->bitmap = from->bitmap;
    to->previousBitmap = from->previousBitmap;
    to->pixels = from->pixels;
    to->width = from->width;
    to->height = from->height;
    to->stride = from->stride;
    to->rows = from->rows;
    *from = PlatformTarget{};
}

bool MakePixels(PlatformTarget* target, int width, int height)
{
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > MAX_TARGET_PIXELS)
        return false;
    const int stride = width + width / 16, rows = height + height / 16;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = stride;
    info.bmiHeader.biHeight = -rows; // rows top to bottom, as the raster has them
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return false;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) {
        if (bitmap) DeleteObject(bitmap);
        DeleteDC(dc);
        return false;
    }
    target->dc = dc;
    target->bitmap = bitmap;
    target->previousBitmap = SelectObject(dc, bitmap);
    target->pixels = static_cast<RasterPixel*>(bits);
    target->width = width;
    target->height = height;
    target->stride = stride;
    target->rows = rows;
    // A DIB section's pixels are B, G, R and a fourth byte: 0xFFRRGGBB as a
    // 32-bit number, the raster's own form.
    FillBlack(*target);
    return true;
}

void FreePixels(PlatformTarget* target)
{
    if (target->dc) {
        SelectObject(target->dc, target->previousBitmap);
        DeleteDC(target->dc);
    }
    if (target->bitmap) DeleteObject(target->bitmap);
    target->dc = nullptr;
    target->bitmap = nullptr;
    target->previousBitmap = nullptr;
    target->pixels = nullptr;
    target->width = target->height = target->stride = target->rows = 0;
}

// A new size for a target that keeps its section, black.
void Reuse(PlatformTarget* target, int width, int height)
{
    target->width = width;
    target->height = height;
    FillBlack(*target);
}

// The section of the last surface destroyed, for the next one.
PlatformTarget spareSurface;

// The window's buffer follows its client area (at least one pixel each way).
bool ResizeBuffer(PlatformWindow* w, int width, int height)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    PlatformTarget& buffer = w->buffer;
    if (buffer.pixels && buffer.width == width && buffer.height == height) return true;
    if (Fits(buffer, width, height)) {
        Reuse(&buffer, width, height);
        return true;
    }
    PlatformTarget fresh;
    if (!MakePixels(&fresh, width, height)) return false;
    FreePixels(&buffer);
    PlatformWindow* owner = buffer.window;
    TakePixels(&buffer, &fresh);
    buffer.window = owner;
    return true;
}

// Copies part of the window's buffer to a device context of the window; the
// game's palette goes with it on a palette display.
void Present(PlatformWindow* w, HDC dc, const RECT& area)
{
    if (!w->buffer.dc) return;
    HPALETTE previous = nullptr;
    if (gamePalette) {
        previous = SelectPalette(dc, gamePalette, TRUE);
        RealizePalette(dc);
    }
    BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, w->buffer.dc,
           area.left, area.top, SRCCOPY);
    if (previous) SelectPalette(dc, previous, TRUE);
}

// Shows what was drawn on the window's buffer inside a box.
void PresentNow(PlatformWindow* w, const PlatformRect& box)
{
    HDC dc = GetDC(w->hwnd);
    if (!dc) return;
    Present(w, dc, RECT{box.left, box.top, box.right, box.bottom});
    ReleaseDC(w->hwnd, dc);
}


// ---------------------------------------------------------------- the window

LRESULT CALLBACK MainWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    PlatformWindow* w = mainWindow.get();
    if (!w || w->detached || !w->proc || (w->hwnd && w->hwnd != hwnd))
        return DefWindowProcW(hwnd, message, wParam, lParam);
    // The first messages (WM_GETMINMAXINFO, WM_NCCREATE) come before
    // CreateWindowExW has returned the handle.
    if (!w->hwnd) w->hwnd = hwnd;
    switch (message) {
    case WM_CREATE: {
        RECT client{};
        GetClientRect(hwnd, &client);
        if (!ResizeBuffer(w, client.right, client.bottom)) return -1;
        break;
    }
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED) ResizeBuffer(w, LOWORD(lParam), HIWORD(lParam));
        if (wParam == SIZE_RESTORED) {
            w->normalWidth = LOWORD(lParam);
            w->normalHeight = HIWORD(lParam);
        }
        break;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(hwnd, &paint);
        w->inPaint = true;
        Send(w, WM_PAINT, 0, 0);
        w->inPaint = false;
        if (dc && Live(w)) Present(w, dc, paint.rcPaint);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_DPICHANGED: {
        // The rectangle keeps the window's size to the eye at the new scale.
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        if (suggested)
            SetWindowPos(hwnd, nullptr, suggested->left, suggested->top,
                         suggested->right - suggested->left, suggested->bottom - suggested->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_NCDESTROY: {
        const LRESULT result = Send(w, message, wParam, lParam);
        FreePixels(&w->buffer);
        w->hwnd = nullptr;
        w->menu = nullptr; // destroyed with the window
        return result;
    }
    default:
        break;
    }
    return Send(w, message, wParam, lParam);
}

bool RegisterWindowClass(const std::wstring& name, int iconId)
{
    if (registeredClass == name) return true;
    if (!registeredClass.empty()) UnregisterClassW(registeredClass.c_str(), instance);
    registeredClass.clear();
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    windowClass.lpfnWndProc = MainWindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(iconId));
    windowClass.hIconSm = static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(iconId), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                   GetSystemMetrics(SM_CYSMICON), 0));
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(CURSOR_ARROW));
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = name.c_str();
    if (!RegisterClassExW(&windowClass)) return false;
    registeredClass = name;
    return true;
}

HMENU BuildMenu(const MenuItemTemplate* items)
{
    if (!items) return nullptr;
    HMENU bar = CreateMenu();
    HMENU current = nullptr;
    HMENU submenu = nullptr;
    for (const MenuItemTemplate* item = items; item->text; ++item) {
        const std::wstring text = Win32Widen(item->text);
        if (item->level == 0) {
            current = CreatePopupMenu();
            submenu = nullptr;
            AppendMenuW(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(current), text.c_str());
        } else if (current) {
            HMENU menu = item->level >= 2 && submenu ? submenu : current;
            if (item->level == 1) submenu = nullptr;
            if (item->command == 0 && item->text[0] == 0) {
                AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            } else if (item->command == 0 && item->level == 1) {
                submenu = CreatePopupMenu();
                AppendMenuW(current, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(submenu),
                            text.c_str());
            } else {
                AppendMenuW(menu, MF_STRING, item->command, text.c_str());
            }
        }
    }
    return bar;
}

// ---------------------------------------------------------------- text

HDC MeasuringContext()
{
    if (!measuringContext) measuringContext = CreateCompatibleDC(nullptr);
    return measuringContext;
}

int CALLBACK NoteFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool IsFaceInstalled(const std::wstring& face)
{
    if (face.empty() || face.size() >= LF_FACESIZE) return false;
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    std::wcsncpy(wanted.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    bool found = false;
    EnumFontFamiliesExW(MeasuringContext(), &wanted, NoteFace, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

struct FoundFaces {
    std::wstring fixed, any;
};

int CALLBACK NoteCharsetFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM faces)
{
    auto* found = reinterpret_cast<FoundFaces*>(faces);
    // Faces with '@' are the same fonts turned for vertical writing. A
    // bitmap face (Wine's Japanese "System") has a few sizes only: a scaled
    // face of any pitch draws the texts better.
    if (font->lfFaceName[0] == L'@' || (type & RASTER_FONTTYPE)) return 1;
    if (found->any.empty()) found->any = font->lfFaceName;
    if ((font->lfPitchAndFamily & 3) == FIXED_PITCH) {
        found->fixed = font->lfFaceName;
        return 0;
    }
    return 1;
}

std::wstring FindInstalledFace(const std::wstring& face)
{
    if (IsFaceInstalled(face)) return face;
    for (const auto& alias : FACE_ALIASES) {
        if (face == alias[0] && IsFaceInstalled(alias[1])) return alias[1];
        if (face == alias[1] && IsFaceInstalled(alias[0])) return alias[0];
    }
    const FaceFamily& family = FamilyOf(face);
    for (std::size_t i = 0; i < family.fixedFaceCount; ++i)
        if (IsFaceInstalled(family.fixedFaces[i])) return family.fixedFaces[i];
    LOGFONTW wanted{};
    wanted.lfCharSet = family.charset;
    FoundFaces found;
    EnumFontFamiliesExW(MeasuringContext(), &wanted, NoteCharsetFace,
                        reinterpret_cast<LPARAM>(&found), 0);
    if (!found.fixed.empty()) return found.fixed;
    if (!found.any.empty()) return found.any;
    return face;
}

HFONT MakeFont(const std::wstring& face, BYTE charset, int cellHeight, int width)
{
    LOGFONTW font{};
    font.lfHeight = cellHeight;
    font.lfWidth = width;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = charset;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = NONANTIALIASED_QUALITY;
    font.lfPitchAndFamily = FIXED_PITCH | FF_DONTCARE;
    std::wcsncpy(font.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    return CreateFontIndirectW(&font);
}

// The advances of a half-width letter ("0") and of a full-width one ("黒")
// in a font; 0 for the full-width one when the font lacks it.
void Advances(HFONT font, int* half, int* full)
{
    HDC dc = MeasuringContext();
    HGDIOBJ previous = SelectObject(dc, font);
    SIZE size{0, 0};
    GetTextExtentPoint32W(dc, L"0", 1, &size);
    *half = static_cast<int>(size.cx);
    WORD glyph = 0;
    *full = 0;
    if (GetGlyphIndicesW(dc, L"\u9ED2", 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS) == 1 &&
        glyph != 0xFFFF && GetTextExtentPoint32W(dc, L"\u9ED2", 1, &size))
        *full = static_cast<int>(size.cx);
    SelectObject(dc, previous);
}

// How far a font's advances are from a fixed-pitch cell of that average
// width: half-width letters that wide, full-width ones twice as wide.
int CellMisfit(HFONT font, int averageWidth)
{
    int half = 0, full = 0;
    Advances(font, &half, &full);
    return 4 * std::abs(half - averageWidth) + (full > 0 ? std::abs(full - 2 * averageWidth) : 0);
}

// The font of the game's texts: a cell height and an average character width,
// fixed pitch, the character set of the face asked for (Japanese for the
// game's own). Without anti-aliasing, so that the letters keep the plain
// colours they are drawn in. A face that is not of fixed pitch (the system
// may give one when none of the faces the game knows is there), or whose
// average is not its letters' width, is made as wide as gives its letters
// the advances of the cell, measured, so that the texts take the room that
// the fixed-pitch face gives them.
HFONT GameFont(const char* face, int cellHeight, int averageWidth)
{
    const std::wstring installed = Win32InstalledFace(face);
    const BYTE charset = FamilyOf(Win32Widen(face ? face : "")).charset;
    const auto key = std::make_tuple(installed, cellHeight, averageWidth);
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    if (fonts.size() >= MAX_CACHED_FONTS) {
        // A font handed out a moment ago may still be wanted (a text in two
        // faces asks for the second while holding the first): the fonts of
        // the cache go at the clear after this one.
        for (HFONT font : retiredFonts) DeleteObject(font);
        retiredFonts.clear();
        for (auto& [k, font] : fonts) retiredFonts.push_back(font);
        fonts.clear();
    }
    HFONT made = MakeFont(installed, charset, cellHeight, averageWidth);
    int misfit = made && averageWidth > 0 ? CellMisfit(made, averageWidth) : 0;
    if (misfit > 0) {
        // The width that gives "0" its advance, then the best of those
        // around it; the nearest to it of equals.
        int half = 0, full = 0;
        Advances(made, &half, &full);
        const int base = half > 0 ? std::clamp((averageWidth * averageWidth + half / 2) / half, 1,
                                               4 * averageWidth)
                                  : averageWidth;
        int bestWidth = averageWidth;
        for (int width = std::max(1, base - 3); width <= base + 3 && misfit > 0; ++width) {
            HFONT candidate = MakeFont(installed, charset, cellHeight, width);
            if (!candidate) continue;
            const int score = CellMisfit(candidate, averageWidth);
            if (score < misfit ||
                (score == misfit && std::abs(width - base) < std::abs(bestWidth - base))) {
                DeleteObject(made);
                made = candidate;
                misfit = score;
                bestWidth = width;
            } else {
                DeleteObject(candidate);
            }
        }
    }
    if (made) fonts.emplace(key, made);
    return made;
}

SIZE MeasureText(HDC dc, const std::wstring& text)
{
    SIZE size{0, 0};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

// A piece of a text in one font.
struct TextRun {
    HFONT font;
    std::wstring text;
};

// A text in a face other than the game's, cut where that face's font lacks
// a character (Consolas has no "★"): those are drawn in the game face.
std::vector<TextRun> TextRuns(HDC dc, HFONT font, const char* face, int cellHeight, int averageWidth,
                              const std::wstring& text)
{
    if (&FamilyOf(Win32Widen(face ? face : "")) == &FACE_FAMILIES[0] || text.empty()) return {{font, text}};
    std::vector<WORD> glyphs(text.size());
    HGDIOBJ previous = SelectObject(dc, font);
    const DWORD found = GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()), glyphs.data(),
                                         GGI_MARK_NONEXISTING_GLYPHS);
    SelectObject(dc, previous);
    if (found == GDI_ERROR) return {{font, text}};
    HFONT fallback = nullptr;
    std::vector<TextRun> runs;
    for (std::size_t i = 0; i < text.size(); ++i) {
        HFONT use = font;
        if (glyphs[i] == 0xFFFF) {
            if (!fallback) fallback = GameFont(GAME_FACE_UTF8, cellHeight, averageWidth);
            if (fallback) use = fallback;
        }
        if (runs.empty() || runs.back().font != use) runs.push_back({use, L""});
        runs.back().text += text[i];
    }
    return runs;
}

// The runs' width together, and the first font's height.
SIZE MeasureRuns(HDC dc, const std::vector<TextRun>& runs)
{
    SIZE total{0, 0};
    for (std::size_t i = 0; i < runs.size(); ++i) {
        HGDIOBJ previous = SelectObject(dc, runs[i].font);
        const SIZE size = MeasureText(dc, runs[i].text);
        SelectObject(dc, previous);
        total.cx += size.cx;
        if (i == 0) total.cy = size.cy;
    }
    return total;
}

// GDI leaves 0 in the fourth byte of the pixels it writes; the raster keeps
// 0xFF there. Made good around a text's box, with room for overhanging glyphs.
// Returns the box it went over, which holds the text.
PlatformRect MakeOpaque(PlatformTarget* target, int x, int y, SIZE size)
{
    const int width = static_cast<int>(size.cx), height = static_cast<int>(size.cy);
    const int margin = std::max(height, 2);
    const int left = std::max(x - margin, 0), right = std::min(x + width + margin, target->width);
    const int top = std::max(y - margin, 0), bottom = std::min(y + height + margin, target->height);
    for (int row = top; row < bottom; ++row) {
        RasterPixel* p = target->pixels + static_cast<std::size_t>(row) * target->stride;
        for (int col = left; col < right; ++col) p[col] |= 0xFF000000u;
    }
    return {left, top, right, bottom};
}

void DestroyWindowObjects()
{
    if (!mainWindow) return;
    PlatformWindow* w = mainWindow.get();
    w->detached = true;
    if (w->hwnd) DestroyWindow(w->hwnd);
    else if (w->menu) DestroyMenu(w->menu);
    FreePixels(&w->buffer);
    mainWindow.reset();
}

} // namespace

// ---------------------------------------------------------------- Win32 hooks

std::wstring Win32Widen(const char* text)
{
    if (!text || !*text) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    if (n <= 1) return {};
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), n);
    wide.resize(static_cast<std::size_t>(n - 1));
    return wide;
}

std::string Win32Narrow(const wchar_t* text)
{
    if (!text || !*text) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return {};
    std::string narrow(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), n, nullptr, nullptr);
    narrow.resize(static_cast<std::size_t>(n - 1));
    return narrow;
}

HINSTANCE Win32Instance() { return instance ? instance : GetModuleHandleW(nullptr); }

std::wstring Win32InstalledFace(const char* face)
{
    const std::string key = face ? face : "";
    auto it = installedFaces.find(key);
    if (it == installedFaces.end())
        it = installedFaces.emplace(key, FindInstalledFace(Win32Widen(key.c_str()))).first;
    return it->second;
}

HWND Win32MainWindowHandle()
{
    PlatformWindow* w = Live(mainWindow.get());
    return w ? w->hwnd : nullptr;
}

void* Win32GameFont(const char* face, int cellHeight, int averageWidth)
{
    return GameFont(face, cellHeight, averageWidth);
}

void Win32LogTextBoxes(bool on)
{
    logTextBoxes = on;
    textBoxLog.clear();
}

const std::vector<PlatformRect>& Win32TextBoxLog() { return textBoxLog; }

void Win32ResetForTest() { DestroyWindowObjects(); }

// ---------------------------------------------------------------- start and end

void PlatformStartup(int, char**)
{
    instance = GetModuleHandleW(nullptr);
    // No system box asking to insert a disk: a failure is the program's to handle.
    SetErrorMode(SEM_FAILCRITICALERRORS);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
}

namespace {

bool HasStandardHandle(DWORD which)
{
    HANDLE handle = GetStdHandle(which);
    return handle && handle != INVALID_HANDLE_VALUE;
}

// The parent's console as a stream, opened at the first call; null when
// there is none. A stream of its own: reopening stdout on the console does
// not work everywhere (Wine's C library refuses a stream that never had a
// file, as a GUI program's have not).
std::FILE* ParentConsole()
{
    static std::FILE* const console = []() -> std::FILE* {
        // Refused when the process has a console already (Wine gives its
        // parent's to a GUI program): the console device is then that one.
        AttachConsole(ATTACH_PARENT_PROCESS);
        HANDLE handle = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                    nullptr);
        if (handle == INVALID_HANDLE_VALUE) return nullptr;
        const int fd = _open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_TEXT);
        if (fd < 0) {
            CloseHandle(handle);
            return nullptr;
        }
        std::FILE* stream = _fdopen(fd, "w");
        if (!stream) _close(fd);
        return stream;
    }();
    return console;
}

} // namespace

std::FILE* PlatformTerminalStream(std::FILE* standard)
{
    // A stream the parent gave (a file, a pipe, its console) is kept.
    const DWORD which = standard == stdout ? STD_OUTPUT_HANDLE
                        : standard == stderr ? STD_ERROR_HANDLE
                                             : 0;
    if (!which || HasStandardHandle(which)) return standard;
    std::FILE* console = ParentConsole();
    return console ? console : standard;
}

void PlatformShutdown()
{
    PlatformPlaySound(nullptr, 0);
    DestroyWindowObjects();
    FreePixels(&spareSurface);
    for (auto& [key, font] : fonts) DeleteObject(font);
    fonts.clear();
    for (HFONT font : retiredFonts) DeleteObject(font);
    retiredFonts.clear();
    installedFaces.clear();
    if (measuringContext) DeleteDC(measuringContext);
    measuringContext = nullptr;
    if (gamePalette) DeleteObject(gamePalette);
    gamePalette = nullptr;
    gamePaletteEntries.clear();
    if (!registeredClass.empty()) UnregisterClassW(registeredClass.c_str(), instance);
    registeredClass.clear();
}

void PlatformEndProgram(int) { PlatformShutdown(); }

// ---------------------------------------------------------------- window, timer, loop

WindowHandle PlatformCreateMainWindow(const char* className, const char* title, int x, int y,
                                      int outerWidth, int outerHeight, int iconId,
                                      const MenuItemTemplate* menu, WindowProc proc)
{
    if (!proc) return nullptr;
    if (!instance) instance = GetModuleHandleW(nullptr);
    DestroyWindowObjects();
    const std::wstring name = Win32Widen(className && *className ? className : "Kolvane");
    if (!RegisterWindowClass(name, iconId)) return nullptr;
    auto w = std::make_unique<PlatformWindow>();
    w->proc = proc;
    w->menu = BuildMenu(menu);
    w->buffer.window = w.get();
    mainWindow = std::move(w);
    // WM_CREATE and the first WM_SIZE reach the game inside this call.
    HWND hwnd = CreateWindowExW(0, name.c_str(), Win32Widen(title).c_str(), WS_OVERLAPPEDWINDOW, x,
                                y, outerWidth, outerHeight, nullptr, mainWindow->menu, instance,
                                nullptr);
    if (!hwnd) {
        DestroyWindowObjects();
        return nullptr;
    }
    mainWindow->hwnd = hwnd;
    // The outer size came with a frame of the primary screen's scale; a
    // window that opens on a screen of another scale gets the client size
    // that was meant all the same, so that a saved size comes back unchanged.
    const UINT primaryDpi = PrimaryScreenDpi(), dpi = WindowDpi(hwnd);
    if (dpi != primaryDpi) {
        RECT frame{0, 0, 0, 0};
        AdjustForDpi(&frame, mainWindow->menu ? TRUE : FALSE, primaryDpi);
        RECT outer{0, 0, outerWidth - (frame.right - frame.left),
                   outerHeight - (frame.bottom - frame.top)};
        AdjustForDpi(&outer, mainWindow->menu ? TRUE : FALSE, dpi);
        SetWindowPos(hwnd, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return mainWindow.get();
}

void PlatformAdjustWindowRect(PlatformRect* rect, int hasMenu)
{
    if (!rect) return;
    RECT r{rect->left, rect->top, rect->right, rect->bottom};
    AdjustForDpi(&r, hasMenu ? TRUE : FALSE, PrimaryScreenDpi());
    *rect = {r.left, r.top, r.right, r.bottom};
}

void PlatformShowWindow(WindowHandle window)
{
    PlatformWindow* w = Live(window);
    if (!w) return;
    // As the program was asked to start (a shortcut may say minimised).
    ShowWindow(w->hwnd, SW_SHOWDEFAULT);
    UpdateWindow(w->hwnd);
}

void PlatformGetWindowRect(WindowHandle window, PlatformRect* rect)
{
    PlatformWindow* w = Live(window);
    RECT r{};
    if (!w || !GetWindowRect(w->hwnd, &r)) r = {};
    *rect = {r.left, r.top, r.right, r.bottom};
}

int PlatformGetNormalPlacement(WindowHandle window, PlatformRect* outer, int* clientWidth,
                               int* clientHeight)
{
    PlatformWindow* w = Live(window);
    if (!w || (!IsIconic(w->hwnd) && !IsZoomed(w->hwnd)) || w->normalWidth <= 0) return 0;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(w->hwnd, &placement)) return 0;
    // The normal position is in workspace coordinates: from the top-left
    // corner of the work area, which a taskbar at the top or the left moves.
    RECT r = placement.rcNormalPosition;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromWindow(w->hwnd, MONITOR_DEFAULTTOPRIMARY), &monitor))
        OffsetRect(&r, monitor.rcWork.left - monitor.rcMonitor.left,
                   monitor.rcWork.top - monitor.rcMonitor.top);
    *outer = {r.left, r.top, r.right, r.bottom};
    *clientWidth = w->normalWidth;
    *clientHeight = w->normalHeight;
    return 1;
}

void PlatformInvalidate(WindowHandle window, int erase)
{
    PlatformWindow* w = Live(window);
    if (w) InvalidateRect(w->hwnd, nullptr, erase ? TRUE : FALSE);
}

std::intptr_t PlatformDefaultWindowProc(WindowHandle window, unsigned message, std::uintptr_t wParam,
                                        std::intptr_t lParam)
{
    PlatformWindow* w = Live(window);
    if (!w) return 0;
    switch (message) {
    case WM_ERASEBKGND:
        // The background is erased in the buffer, which the paint that
        // follows fills again; the screen is not touched in between.
        FillBlack(w->buffer);
        return 1;
    case WM_PAINT:
        if (w->inPaint) return 0;
        break;
    default:
        break;
    }
    return DefWindowProcW(w->hwnd, message, wParam, lParam);
}

int PlatformRunMessageLoop()
{
    MSG msg{};
    for (;;) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) return static_cast<int>(msg.wParam);
        if (got == -1) return 1;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void PlatformPostQuitMessage(int code) { PostQuitMessage(code); }

int PlatformSetTimer(WindowHandle window, unsigned id, unsigned milliseconds)
{
    PlatformWindow* w = Live(window);
    if (!w || SetTimer(w->hwnd, id, milliseconds, nullptr) == 0) return 0;
    return id != 0 ? static_cast<int>(id) : 1;
}

void PlatformKillTimer(WindowHandle window, unsigned id)
{
    PlatformWindow* w = Live(window);
    if (w) KillTimer(w->hwnd, id);
}

void PlatformSetMenu(WindowHandle window, const MenuItemTemplate* menu)
{
    PlatformWindow* w = Live(window);
    if (!w) return;
    HMENU old = w->menu;
    w->menu = BuildMenu(menu);
    SetMenu(w->hwnd, w->menu);
    if (old) DestroyMenu(old);
    DrawMenuBar(w->hwnd);
}

void PlatformCheckMenuItem(WindowHandle window, unsigned command, int checked)
{
    PlatformWindow* w = Live(window);
    if (w && w->menu)
        CheckMenuItem(w->menu, command, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

int PlatformIsMenuItemChecked(WindowHandle window, unsigned command)
{
    PlatformWindow* w = Live(window);
    if (!w || !w->menu) return 0;
    const UINT state = GetMenuState(w->menu, command, MF_BYCOMMAND);
    return state != static_cast<UINT>(-1) && (state & MF_CHECKED) ? 1 : 0;
}

void PlatformGetDesktopSize(int* width, int* height)
{
    if (desktopWidth > 0 && desktopHeight > 0) {
        *width = desktopWidth;
        *height = desktopHeight;
        return;
    }
    RECT desktop{};
    GetWindowRect(GetDesktopWindow(), &desktop);
    *width = desktop.right - desktop.left;
    *height = desktop.bottom - desktop.top;
}

void PlatformGetWorkArea(PlatformRect* area)
{
    RECT work{};
    if (desktopWidth > 0 && desktopHeight > 0) {
        *area = {0, 0, desktopWidth, desktopHeight};
    } else if (SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0) && work.right > work.left &&
               work.bottom > work.top) {
        *area = {work.left, work.top, work.right, work.bottom};
    } else {
        int width = 0, height = 0;
        PlatformGetDesktopSize(&width, &height);
        *area = {0, 0, width, height};
    }
}

void PlatformOverrideDesktopSize(int width, int height)
{
    desktopWidth = width;
    desktopHeight = height;
}

int PlatformScreenDpi() { return static_cast<int>(PrimaryScreenDpi()); }

int PlatformArrangesUpright() { return 0; }

std::uint32_t PlatformTickCount() { return GetTickCount(); }

// ---------------------------------------------------------------- pointer

void PlatformSetCursor(int cursorId)
{
    HCURSOR cursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(cursorId));
    if (cursor) SetCursor(cursor);
}

void PlatformClientToScreen(WindowHandle window, PlatformPoint* point)
{
    PlatformWindow* w = Live(window);
    if (!w || !point) return;
    POINT p{point->x, point->y};
    if (ClientToScreen(w->hwnd, &p)) *point = {p.x, p.y};
}

void PlatformSetCursorPos(int x, int y) { SetCursorPos(x, y); }

// ---------------------------------------------------------------- drawing

DrawTarget PlatformGetWindowTarget(WindowHandle window)
{
    PlatformWindow* w = Live(window);
    return w && w->buffer.pixels ? &w->buffer : nullptr;
}

void PlatformReleaseTarget(WindowHandle, DrawTarget) {}

DrawTarget PlatformCreateSurface(int width, int height)
{
    auto surface = std::make_unique<PlatformTarget>();
    if (Fits(spareSurface, width, height)) {
        TakePixels(surface.get(), &spareSurface);
        Reuse(surface.get(), width, height);
        return surface.release();
    }
    FreePixels(&spareSurface);
    if (!MakePixels(surface.get(), width, height)) return nullptr;
    return surface.release();
}

void PlatformDestroySurface(DrawTarget surface)
{
    if (!surface || surface->window) return;
    FreePixels(&spareSurface);
    TakePixels(&spareSurface, surface);
    delete surface;
}

// Only a window's device context has a palette to realise; on a true-colour
// display the system reports that nothing changed.
int PlatformRealizePalette(DrawTarget target, const PaletteEntry* entries, int count)
{
    if (!target || !target->window || !entries || count <= 0) return 0;
    PlatformWindow* w = Live(target->window);
    if (!w) return 0;
    if (!gamePalette || gamePaletteEntries.size() != static_cast<std::size_t>(count) ||
        !std::equal(entries, entries + count, gamePaletteEntries.begin(),
                    [](const PaletteEntry& a, const PaletteEntry& b) {
                        return a.red == b.red && a.green == b.green && a.blue == b.blue &&
                               a.flags == b.flags;
                    })) {
        std::vector<std::uint8_t> block(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * count);
        auto* logical = reinterpret_cast<LOGPALETTE*>(block.data());
        logical->palVersion = 0x300;
        logical->palNumEntries = static_cast<WORD>(count);
        for (int i = 0; i < count; ++i)
            logical->palPalEntry[i] = {entries[i].red, entries[i].green, entries[i].blue,
                                       entries[i].flags};
        HPALETTE made = CreatePalette(logical);
        if (!made) return 0;
        if (gamePalette) DeleteObject(gamePalette);
        gamePalette = made;
        gamePaletteEntries.assign(entries, entries + count);
    }
    HDC dc = GetDC(w->hwnd);
    if (!dc) return 0;
    HPALETTE previous = SelectPalette(dc, gamePalette, FALSE);
    const UINT changed = RealizePalette(dc);
    if (previous) SelectPalette(dc, previous, FALSE);
    ReleaseDC(w->hwnd, dc);
    return changed == GDI_ERROR ? 0 : static_cast<int>(changed);
}

bool BackendTargetPixels(DrawTarget target, RasterBuffer* buffer)
{
    if (!target || !target->pixels) return false;
    *buffer = {target->pixels, target->width, target->height, target->stride};
    return true;
}

void BackendTargetDrawn(DrawTarget target, const PlatformRect& box)
{
    if (!target || !target->window) return;
    PlatformWindow* w = Live(target->window);
    if (w && !w->inPaint) PresentNow(w, box);
}

void PlatformTextExtent(const char* face, int cellHeight, int averageWidth, const char* text,
                        int* width, int* height)
{
    HDC dc = MeasuringContext();
    HFONT font = GameFont(face, cellHeight, averageWidth);
    if (!dc || !font) {
        *width = 0;
        *height = cellHeight;
        return;
    }
    const SIZE size = MeasureRuns(dc, TextRuns(dc, font, face, cellHeight, averageWidth, Win32Widen(text)));
    *width = static_cast<int>(size.cx);
    *height = static_cast<int>(size.cy);
}

void PlatformTextOut(DrawTarget target, int x, int y, const char* face, int cellHeight,
                     int averageWidth, const char* text, ColorRef colour)
{
    if (!target || !target->dc || !text) return;
    HFONT font = GameFont(face, cellHeight, averageWidth);
    if (!font) return;
    HDC dc = target->dc;
    const std::vector<TextRun> runs =
        TextRuns(dc, font, face, cellHeight, averageWidth, Win32Widen(text));
    HGDIOBJ previousFont = SelectObject(dc, font);
    const int previousMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF previousColour =
        SetTextColor(dc, RGB(ColorRed(colour), ColorGreen(colour), ColorBlue(colour)));
    const UINT previousAlign = SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    int runX = x;
    for (const TextRun& run : runs) {
        SelectObject(dc, run.font);
        TextOutW(dc, runX, y, run.text.c_str(), static_cast<int>(run.text.size()));
        runX += static_cast<int>(MeasureText(dc, run.text).cx);
    }
    SelectObject(dc, font);
    const SIZE size = MeasureRuns(dc, runs);
    SetTextAlign(dc, previousAlign);
    SetTextColor(dc, previousColour);
    SetBkMode(dc, previousMode);
    SelectObject(dc, previousFont);
    // The raster writes the same memory next: GDI's batch must be done first.
    GdiFlush();
    const PlatformRect box = MakeOpaque(target, x, y, size);
    if (logTextBoxes)
        textBoxLog.push_back({x, y, x + static_cast<int>(size.cx), y + static_cast<int>(size.cy)});
    if (box.left < box.right && box.top < box.bottom) BackendTargetDrawn(target, box);
}

// ---------------------------------------------------------------- message boxes

int PlatformMessageBox(WindowHandle owner, const char* text, const char* caption, unsigned style)
{
    PlatformWindow* w = Live(owner);
    HWND active = GetActiveWindow();
    // Also a box without an owner keeps input away from the main window.
    const UINT flags = style | (w ? 0u : static_cast<UINT>(MB_TASKMODAL));
    const int answer = MessageBoxExW(w ? w->hwnd : nullptr, Win32Widen(text).c_str(),
                                     Win32Widen(caption).c_str(), flags, boxLanguage);
    // An owned box gives the keyboard back to its owner as it closes; one
    // without an owner gives it to nobody (the window's caption stays grey
    // until a click). The window that had it takes it back.
    HWND main = Win32MainWindowHandle();
    if (!w && main && active == main && IsWindowVisible(main) && GetForegroundWindow() != main)
        SetForegroundWindow(main);
    return answer;
}

// ---------------------------------------------------------------- language

void PlatformSetLanguage(const char* language, const char*, const char*)
{
    // The system names the buttons of its boxes itself. Wine takes the
    // language asked for here; Windows documents that it uses its own user
    // interface language whatever is asked.
    struct BoxLanguage {
        const char* code;
        WORD id;
    };
    static const BoxLanguage languages[] = {
        {"ja", MAKELANGID(LANG_JAPANESE, SUBLANG_JAPANESE_JAPAN)},
        {"zh-CN", MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED)},
        {"zh-TW", MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_TRADITIONAL)},
        {"ko", MAKELANGID(LANG_KOREAN, SUBLANG_KOREAN)},
        {"de", MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN)},
        {"fr", MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH)},
        {"es", MAKELANGID(LANG_SPANISH, SUBLANG_SPANISH_MODERN)},
        {"pt-BR", MAKELANGID(LANG_PORTUGUESE, SUBLANG_PORTUGUESE_BRAZILIAN)},
        {"ru", MAKELANGID(LANG_RUSSIAN, SUBLANG_RUSSIAN_RUSSIA)},
    };
    boxLanguage = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
    for (const BoxLanguage& l : languages)
        if (language && std::strcmp(language, l.code) == 0) boxLanguage = l.id;
}
