// The platform layer: the small set of window-system services the game needs,
// shaped after what the game's code expects of them (messages with fixed
// numbers, one timer, drawing on surfaces, modal boxes and dialogs, profile
// files, sound from memory, a millisecond tick count).
//
// Each backend lives in a folder of its own beside this header: Qt
// (platform/qt, the game on the Linux desktop), Win32 (platform/win32),
// the browser (platform/web) and headless (platform/headless, for
// command-line tools and tests without a display).
// What they all share is written once here: the pixels of the drawing calls
// (platform/raster) and the settings-file format (platform/profile). Nothing
// outside the backends includes a toolkit.
//
// Texts are UTF-8 throughout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// ---------------------------------------------------------------- messages

constexpr unsigned WM_CREATE = 1;
constexpr unsigned WM_DESTROY = 2;
constexpr unsigned WM_SIZE = 5;
constexpr unsigned WM_ACTIVATE = 6;
constexpr unsigned WM_SETFOCUS = 7;
constexpr unsigned WM_KILLFOCUS = 8;
constexpr unsigned WM_ENABLE = 10;
constexpr unsigned WM_PAINT = 15;
constexpr unsigned WM_CLOSE = 16;
constexpr unsigned WM_QUERYENDSESSION = 17;
constexpr unsigned WM_ENDSESSION = 22;
constexpr unsigned WM_NCACTIVATE = 134;
constexpr unsigned WM_KEYDOWN = 256;
constexpr unsigned WM_INITDIALOG = 272;
constexpr unsigned WM_COMMAND = 273;
constexpr unsigned WM_TIMER = 275;
constexpr unsigned WM_INITMENUPOPUP = 279;
constexpr unsigned WM_MOUSEMOVE = 512;
constexpr unsigned WM_LBUTTONDOWN = 513;
constexpr unsigned WM_LBUTTONUP = 514;
constexpr unsigned WM_LBUTTONDBLCLK = 515;
constexpr unsigned WM_RBUTTONDOWN = 516;
constexpr unsigned WM_RBUTTONUP = 517;
constexpr unsigned WM_RBUTTONDBLCLK = 518;
constexpr unsigned WM_QUERYNEWPALETTE = 783;
constexpr unsigned WM_PALETTECHANGED = 785;
// The program may be ended from now on without another message: a page
// hidden, frozen or left, which the browser may end unseen. The moment to
// store what should outlive it. Only the browser backend sends it.
constexpr unsigned WM_SUSPEND = 0x8001;

// Size types carried by WM_SIZE in its first parameter.
constexpr unsigned SIZE_RESTORED = 0;
constexpr unsigned SIZE_MINIMIZED = 1;
constexpr unsigned SIZE_MAXIMIZED = 2;

// Virtual-key codes carried by WM_KEYDOWN.
constexpr int VK_RETURN = 13;
constexpr int VK_ESCAPE = 27;
constexpr int VK_SPACE = 32;
constexpr int VK_LEFT = 37;
constexpr int VK_UP = 38;
constexpr int VK_RIGHT = 39;
constexpr int VK_DOWN = 40;
constexpr int VK_NUMPAD2 = 98;
constexpr int VK_NUMPAD4 = 100;
constexpr int VK_NUMPAD6 = 102;
constexpr int VK_NUMPAD8 = 104;

// Packed pointer positions: x in the low 16 bits, y in the high 16 bits.
constexpr std::intptr_t MakePointParam(int x, int y)
{
    return static_cast<std::intptr_t>((static_cast<std::uint32_t>(y & 0xFFFF) << 16) |
                                      static_cast<std::uint32_t>(x & 0xFFFF));
}

// ---------------------------------------------------------------- handles

struct PlatformWindow;
struct PlatformTarget;
struct PlatformDialog;
using WindowHandle = PlatformWindow*;
using DrawTarget = PlatformTarget*; // a surface or a window's pixel buffer
using DialogHandle = PlatformDialog*;

using WindowProc = std::intptr_t (*)(WindowHandle, unsigned, std::uintptr_t, std::intptr_t);
using DialogProc = int (*)(DialogHandle, unsigned, std::uintptr_t, std::intptr_t);

struct PlatformRect {
    int left, top, right, bottom;
};

struct PlatformPoint {
    int x, y;
};

// ---------------------------------------------------------------- colours

// 0x00bbggrr. A palette-relative colour has bit 25 set; on a true-colour
// display it shows as its exact red-green-blue value.
using ColorRef = std::uint32_t;
constexpr ColorRef PLAIN_RGB(int r, int g, int b)
{
    return static_cast<ColorRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr ColorRef PALETTE_RGB(int r, int g, int b)
{
    return 0x02000000u | PLAIN_RGB(r, g, b);
}
constexpr int ColorRed(ColorRef c) { return c & 0xFF; }
constexpr int ColorGreen(ColorRef c) { return (c >> 8) & 0xFF; }
constexpr int ColorBlue(ColorRef c) { return (c >> 16) & 0xFF; }

struct PaletteEntry {
    std::uint8_t red, green, blue, flags;
};

// ---------------------------------------------------------------- resources as data

// A menu: drop-downs (level 0) and their items (level 1), in order,
// ended by an entry whose text is null. A separator has command 0 and text "".
// An item with command 0 and a text opens a submenu of the items of level 2
// that follow it.
struct MenuItemTemplate {
    int level;
    const char* text; // "&" marks the access letter
    unsigned command;
};

enum DialogControlClass { DLG_BUTTON, DLG_STATIC, DLG_EDIT, DLG_COMBOBOX };

// Control and dialog style bits, as the templates state them.
constexpr std::uint32_t WS_POPUP = 0x80000000u;
constexpr std::uint32_t WS_CHILD = 0x40000000u;
constexpr std::uint32_t WS_VISIBLE = 0x10000000u;
constexpr std::uint32_t WS_CAPTION = 0x00C00000u;
constexpr std::uint32_t WS_BORDER = 0x00800000u;
constexpr std::uint32_t WS_SYSMENU = 0x00080000u;
constexpr std::uint32_t WS_GROUP = 0x00020000u;
constexpr std::uint32_t WS_TABSTOP = 0x00010000u;
constexpr std::uint32_t DS_MODALFRAME = 0x80u;
constexpr std::uint32_t DS_SETFONT = 0x40u;
constexpr std::uint32_t BS_PUSHBUTTON = 0x0u;
constexpr std::uint32_t BS_DEFPUSHBUTTON = 0x1u;
constexpr std::uint32_t BS_AUTORADIOBUTTON = 0x9u;
constexpr std::uint32_t SS_LEFT = 0x0u;
constexpr std::uint32_t SS_CENTER = 0x1u;
constexpr std::uint32_t SS_ICON = 0x3u;
constexpr std::uint32_t ES_AUTOHSCROLL = 0x80u;
constexpr std::uint32_t CBS_DROPDOWNLIST = 0x3u;

struct DialogControlTemplate {
    int id;
    DialogControlClass controlClass;
    const char* text;
    int x, y, width, height; // dialog units
    std::uint32_t style;
};

struct DialogTemplate {
    const char* title;
    int x, y, width, height; // dialog units
    std::uint32_t style;
    const char* fontFace;
    int fontPoints;
    const DialogControlTemplate* controls;
    int controlCount;
};

// Messages understood by dialog controls.
constexpr unsigned EM_LIMITTEXT = 197;
constexpr unsigned CB_ADDSTRING = 323;
constexpr unsigned CB_GETCURSEL = 327;
constexpr unsigned CB_SETCURSEL = 334;
constexpr std::intptr_t CB_ERR = -1;
constexpr unsigned BM_CLICK = 245;

// ---------------------------------------------------------------- start and end

// Before any other call (the Qt backend makes its application object here).
void PlatformStartup(int argc, char** argv);
// After the last call: releases sound and window-system objects in order.
void PlatformShutdown();
// The program's own end, after its last call, when everything it leaves
// behind is written: shuts down as PlatformShutdown does, or, where the
// system frees all that is left and the teardown costs time (the Qt backend),
// ends the process at once with the code and does not return.
void PlatformEndProgram(int code);
// Where the program answers its command line, before PlatformStartup: the
// standard stream given (stdout or stderr) as it is, except where a program
// starts with no terminal of its own (a Windows GUI program), which writes
// to its parent's console when the parent has one and gave no stream.
std::FILE* PlatformTerminalStream(std::FILE* standard);

// ---------------------------------------------------------------- window, timer, loop

// Creates the one main window with its menu and icon. WM_CREATE reaches the
// window procedure inside this call (the handle is passed along, but the caller
// has not stored it yet), followed by the first WM_SIZE. Returns null on failure.
WindowHandle PlatformCreateMainWindow(const char* className, const char* title, int x, int y,
                                      int outerWidth, int outerHeight, int iconId,
                                      const MenuItemTemplate* menu, WindowProc proc);
// Enlarges a client rectangle to the outer rectangle of the main window
// (frame, caption and, when hasMenu, the menu bar).
void PlatformAdjustWindowRect(PlatformRect* rect, int hasMenu);
void PlatformShowWindow(WindowHandle window); // shows and paints at once
void PlatformGetWindowRect(WindowHandle window, PlatformRect* rect); // outer, screen coordinates
// For a window minimised or maximised now: the outer rectangle (screen
// coordinates) and the client size that a restore gives it, and 1. For a
// window in its normal state: 0, and both left alone.
int PlatformGetNormalPlacement(WindowHandle window, PlatformRect* outer, int* clientWidth,
                               int* clientHeight);
void PlatformInvalidate(WindowHandle window, int erase);
std::intptr_t PlatformDefaultWindowProc(WindowHandle window, unsigned message, std::uintptr_t wParam,
                                        std::intptr_t lParam);
int PlatformRunMessageLoop(); // until the quit message; returns its code
void PlatformPostQuitMessage(int code);

int PlatformSetTimer(WindowHandle window, unsigned id, unsigned milliseconds); // 0: no timer
void PlatformKillTimer(WindowHandle window, unsigned id);

// Replaces the main window's menu by another (the same menu in another
// language): every check mark is gone until the program sets it again.
void PlatformSetMenu(WindowHandle window, const MenuItemTemplate* menu);
void PlatformCheckMenuItem(WindowHandle window, unsigned command, int checked);
int PlatformIsMenuItemChecked(WindowHandle window, unsigned command);

void PlatformGetDesktopSize(int* width, int* height);
// The part of the desktop that windows open in, screen coordinates: the
// primary screen less its taskbars and panels (the whole desktop where the
// backend knows none, or its size is overridden).
void PlatformGetWorkArea(PlatformRect* area);
// Pixels per inch of the screen the main window opens on by default: 96 at
// the usual scale, more on a display scaled up (192 at 200 %). A backend
// whose window sizes are in units that already follow the scale says 96.
int PlatformScreenDpi();
void PlatformOverrideDesktopSize(int width, int height); // tests; 0, 0 restores the real size
// 1 where the game shows a client taller than wide in its upright
// arrangement, the board above the panel (a page on a phone held upright); 0
// where the scene keeps its wide arrangement at every shape (a desktop window
// the player drags into any shape).
int PlatformArrangesUpright();
std::uint32_t PlatformTickCount(); // milliseconds since system start

// ---------------------------------------------------------------- pointer

constexpr int CURSOR_ARROW = 32512;
constexpr int CURSOR_WAIT = 32514;
void PlatformSetCursor(int cursorId);
void PlatformClientToScreen(WindowHandle window, PlatformPoint* point);
void PlatformSetCursorPos(int x, int y);

// ---------------------------------------------------------------- drawing

// The window's own pixel buffer (what the window shows); null window gives null.
DrawTarget PlatformGetWindowTarget(WindowHandle window);
void PlatformReleaseTarget(WindowHandle window, DrawTarget target);
// An off-screen surface; null when its pixel store cannot be made.
// Every drawing call on a null target does nothing.
DrawTarget PlatformCreateSurface(int width, int height);
void PlatformDestroySurface(DrawTarget surface);

// Selects and realises a palette in the target; returns the number of
// entries that changed (0 on a true-colour display).
int PlatformRealizePalette(DrawTarget target, const PaletteEntry* entries, int count);

// Move-to/line-to: the end point is not painted.
void PlatformLine(DrawTarget target, int x1, int y1, int x2, int y2, ColorRef colour, int width);
// Connected path, each segment drawn as a line-to from the previous point.
void PlatformPolyline(DrawTarget target, const PlatformPoint* points, int count, ColorRef colour,
                      int width);
// Ellipse inscribed in the box, right and bottom edges excluded, 1-pixel outline.
void PlatformEllipse(DrawTarget target, int left, int top, int right, int bottom, ColorRef fill,
                     ColorRef outline);
// Fills left..right-1 x top..bottom-1.
void PlatformFillRect(DrawTarget target, int left, int top, int right, int bottom, ColorRef colour);
void PlatformWhiteness(DrawTarget target, int x, int y, int width, int height);
void PlatformBlit(DrawTarget destination, int x, int y, int width, int height, DrawTarget source,
                  int sourceX, int sourceY);

// Text in a face with a cell height and an average character width,
// transparent background, drawn from its top-left corner.
void PlatformTextExtent(const char* face, int cellHeight, int averageWidth, const char* text,
                        int* width, int* height);
void PlatformTextOut(DrawTarget target, int x, int y, const char* face, int cellHeight,
                     int averageWidth, const char* text, ColorRef colour);

// ---------------------------------------------------------------- message boxes

constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_ICONEXCLAMATION = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// Modal; a box owned by the window keeps input away from it. Returns the button.
int PlatformMessageBox(WindowHandle owner, const char* text, const char* caption, unsigned style);

// ---------------------------------------------------------------- dialogs

// Runs a modal dialog built from the template; the procedure gets
// WM_INITDIALOG, WM_COMMAND with the control id, WM_DESTROY. Returns the
// result given to PlatformEndDialog.
int PlatformDialogBox(const DialogTemplate* dialog, WindowHandle owner, DialogProc proc,
                      std::intptr_t param);
void PlatformEndDialog(DialogHandle dialog, int result);
void PlatformSetFocus(DialogHandle dialog);
void PlatformCheckRadioButton(DialogHandle dialog, int firstId, int lastId, int checkId);
int PlatformIsDlgButtonChecked(DialogHandle dialog, int id);
int PlatformGetDlgItemText(DialogHandle dialog, int id, char* buffer, int size);
void PlatformSetDlgItemText(DialogHandle dialog, int id, const char* text);
std::intptr_t PlatformSendDlgItemMessage(DialogHandle dialog, int id, unsigned message,
                                         std::uintptr_t wParam, std::intptr_t lParam);
void PlatformPostDlgItemMessage(DialogHandle dialog, int id, unsigned message,
                                std::uintptr_t wParam, std::intptr_t lParam);

// ---------------------------------------------------------------- language

// The language the user prefers, as the system names it: a POSIX locale or
// language ("ja_JP.UTF-8", "de", "C"), a Windows or browser language tag
// ("ja-JP", "en-GB"); empty when the system names none.
std::string PlatformUserLanguage();
// The language of the game's texts ("ja", "en"), for what the backend shows in
// its own words: the buttons of message boxes (okText, cancelText, where the
// backend names them), and the toolkit's or the page's own texts.
void PlatformSetLanguage(const char* language, const char* okText, const char* cancelText);

// ---------------------------------------------------------------- profile files

// A bare file name lives in the user's configuration folder (PlatformConfigDirectory).
int PlatformGetProfileString(const char* section, const char* key, const char* defaultValue,
                             char* buffer, int size, const char* file);
int PlatformGetProfileInt(const char* section, const char* key, int defaultValue, const char* file);
int PlatformWriteProfileString(const char* section, const char* key, const char* value,
                               const char* file);
// Several keys of one section in one write of the file: afterwards it holds
// either all the new values or none of them. 1 on success.
int PlatformWriteProfileStrings(const char* section, const char* const* keys,
                                const char* const* values, int count, const char* file);
std::string PlatformConfigDirectory();

// A whole text kept under a bare name beside the settings files, in the same
// store. Read: 1 when there is one (empty or not). Write: replaces it in one
// step, 1 on success.
int PlatformReadStoredText(const char* name, std::string* text);
int PlatformWriteStoredText(const char* name, const std::string& text);

// ---------------------------------------------------------------- sound

// Plays a RIFF WAVE image from memory, asynchronously; a new sound cuts off
// the one playing. A null image only stops.
void PlatformPlaySound(const std::uint8_t* image, std::size_t size);
// Loads an image ahead of its first use.
void PlatformPreloadSound(const std::uint8_t* image, std::size_t size);
