// The browser backend of the platform layer. The page (page.js and the files
// beside it) owns everything the browser shows: the canvas, the menu bar, the
// boxes and dialogs as HTML, the timers, sound and storage. This file keeps
// the game's side: the one window and its message loop, the pixel buffers,
// and the modal loops of boxes and dialogs.
//
// Every browser event (mouse, pen and touch, keys, resize, menu and dialog
// clicks, closing the page) goes into the page's queue; timers only mark
// themselves due. The message loop and every nested modal loop take from that
// queue, dispatch through the window procedure and, when nothing is left,
// show the window's pixels on the canvas and sleep (asyncify) until the page
// wakes them. So there is one C++ stack, nested loops nest as the game
// expects, and the page never calls into the game while it runs. The one
// other sleep is the wait cursor's: the browser draws it before the search.
//
// Touch and pen have no messages of their own: the page turns a tap into a
// left click, a long press into a right click, and takes the cursor frame off
// the board when the finger lifts (page.js says how).
//
// Pixels: every drawing call but text goes through platform/raster into
// raster stores; text is drawn by the canvas into the same stores. The pixels
// are kept in the canvas' own byte order, so that what the window shows goes
// on the canvas straight from the store (the window's own, or the surface's
// that it shows), one store pixel per device pixel; only the box drawn since
// the last time goes again. The client size is the page's chosen client box
// (the default client's proportions, as large as fits below the menu bar) in
// device pixels, so the game draws at the screen's own resolution, and
// pointer positions come in the same pixels.
#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/profile.h"
#include "platform/raster.h"
#include "platform/modal.h"
#include "platform/text.h"
#include "resources/resources.h"

// ---------------------------------------------------------------- the page

// What the page queues, as four numbers; the same codes are in page.js.
enum WebEventType {
    EV_MOUSE = 1,     // message, key flags, packed point
    EV_KEY = 2,       // virtual key, key data
    EV_SIZE = 3,      // client width, height
    EV_COMMAND = 4,   // menu command
    EV_MENU_OPEN = 5, // drop-down position
    EV_CLOSE = 6,     // the page goes away
    EV_BOX = 7,       // box serial, answer
    EV_DIALOG = 8,    // dialog serial, control id
    EV_SUSPEND = 9    // the page may be ended unseen (hidden, frozen, left)
};

// clang-format off
EM_JS(int, WebNextEvent, (int* event), {
    return KolvanePage.nextEvent(event);
});
EM_JS(int, WebNextTimer, (), {
    return KolvanePage.nextTimer();
});
// Sleeps until the page has something queued or a timer due.
EM_JS(void, WebWaitForEvent, (), {
    return Asyncify.handleSleep(function(wakeUp) { KolvanePage.wait(wakeUp); });
});
EM_JS(void, WebStartup, (), { KolvanePage.startup(); });
EM_JS(void, WebShutdown, (), { KolvanePage.shutdown(); });
EM_JS(int, WebFixedTick, (std::uint32_t* tick), {
    return KolvanePage.fixedTick(tick);
});
EM_JS(double, WebClock, (), { return KolvanePage.clock(); });
EM_JS(void, WebDesktopSize, (int* size), { KolvanePage.desktopSize(size); });
EM_JS(void, WebClientSize, (int* size), { KolvanePage.clientSize(size); });
EM_JS(int, WebMenuBarHeight, (), { return KolvanePage.menuBarHeight(); });
EM_JS(void, WebCreateWindow, (const char* title, const std::uint8_t* icon, int iconSize), {
    KolvanePage.createWindow(UTF8ToString(title), HEAPU8.slice(icon, icon + iconSize));
});
EM_JS(void, WebShowWindow, (), { KolvanePage.showWindow(); });
EM_JS(void, WebDestroyWindow, (), { KolvanePage.destroyWindow(); });
EM_JS(void, WebMenuAdd, (int level, const char* text, unsigned command), {
    KolvanePage.menuAdd(level, UTF8ToString(text), command);
});
EM_JS(void, WebMenuClear, (), { KolvanePage.menuClear(); });
EM_JS(void, WebSetLanguage, (const char* language, const char* ok, const char* cancel), {
    KolvanePage.setLanguage(UTF8ToString(language), UTF8ToString(ok), UTF8ToString(cancel));
});
EM_JS(void, WebUserLanguage, (char* buffer, int size), {
    const languages = navigator.languages && navigator.languages.length ? navigator.languages
                                                                         : [navigator.language];
    stringToUTF8(String(languages[0] || ""), buffer, size);
});
EM_JS(void, WebMenuCheck, (unsigned command, int checked), {
    KolvanePage.menuCheck(command, checked);
});
EM_JS(void, WebPresent, (const RasterPixel* pixels, int width, int height, int left, int top, int right, int bottom), {
    KolvanePage.present(pixels, width, height, left, top, right, bottom);
});
EM_JS(void, WebSetVisibleTexts, (const char* json), {
    KolvanePage.setVisibleTexts(UTF8ToString(json));
});
EM_JS(void, WebSetTimer, (unsigned id, unsigned milliseconds), {
    KolvanePage.setTimer(id, milliseconds);
});
EM_JS(void, WebKillTimer, (unsigned id), { KolvanePage.killTimer(id); });
EM_JS(void, WebSetCursor, (int wait), { KolvanePage.setCursor(wait); });
// Sleeps until the browser has drawn a frame.
EM_JS(void, WebRenderOnce, (), {
    return Asyncify.handleSleep(function(wakeUp) { KolvanePage.renderOnce(wakeUp); });
});
EM_JS(void, WebClientOrigin, (int* point), { KolvanePage.clientOrigin(point); });
EM_JS(void, WebTextExtent, (const char* face, int cellHeight, int averageWidth, const char* text, int* size), {
    KolvanePage.textExtent(UTF8ToString(face), cellHeight, averageWidth, UTF8ToString(text), size);
});
EM_JS(int, WebTextOut, (RasterPixel* pixels, int width, int height, int stride, int x, int y,
                        const char* face, int cellHeight, int averageWidth, const char* text,
                        RasterPixel colour, int* drawn, int drawnSize), {
    return KolvanePage.textOut(pixels, width, height, stride, x, y, UTF8ToString(face), cellHeight,
                               averageWidth, UTF8ToString(text), colour, drawn, drawnSize);
});
EM_JS(void, WebShowBox, (int serial, const char* text, const char* caption, unsigned style), {
    KolvanePage.showBox(serial, UTF8ToString(text), UTF8ToString(caption), style);
});
EM_JS(void, WebCloseBox, (int serial), { KolvanePage.closeBox(serial); });
EM_JS(void, WebDialogCreate, (int serial, const char* title, int x, int y, int width, int height,
                              std::uint32_t style, int owned), {
    KolvanePage.dialogCreate(serial, UTF8ToString(title), x, y, width, height, style, owned);
});
EM_JS(void, WebDialogAddControl, (int serial, int index, int id, int kind, const char* text,
                                  int x, int y, int width, int height, std::uint32_t style), {
    KolvanePage.dialogAddControl(serial, index, id, kind, UTF8ToString(text), x, y, width, height, style);
});
EM_JS(void, WebDialogShow, (int serial, int focusFirst), {
    KolvanePage.dialogShow(serial, focusFirst);
});
EM_JS(void, WebDialogDestroy, (int serial), { KolvanePage.dialogDestroy(serial); });
EM_JS(void, WebDialogFocus, (int serial, int index), {
    KolvanePage.dialogFocus(serial, index);
});
EM_JS(void, WebDialogSetChecked, (int serial, int index, int checked), {
    KolvanePage.dialogSetChecked(serial, index, checked);
});
EM_JS(int, WebDialogChecked, (int serial, int index), {
    return KolvanePage.dialogChecked(serial, index);
});
EM_JS(int, WebDialogTextBytes, (int serial, int index), {
    return lengthBytesUTF8(KolvanePage.dialogText(serial, index));
});
EM_JS(void, WebDialogCopyText, (int serial, int index, char* buffer, int size), {
    stringToUTF8(KolvanePage.dialogText(serial, index), buffer, size);
});
EM_JS(void, WebDialogSetText, (int serial, int index, const char* text), {
    KolvanePage.dialogSetText(serial, index, UTF8ToString(text));
});
EM_JS(void, WebDialogLimitText, (int serial, int index, int limit), {
    KolvanePage.dialogLimitText(serial, index, limit);
});
EM_JS(int, WebComboAdd, (int serial, int index, const char* text), {
    return KolvanePage.comboAdd(serial, index, UTF8ToString(text));
});
EM_JS(int, WebComboSetSelection, (int serial, int index, int item), {
    return KolvanePage.comboSetSelection(serial, index, item);
});
EM_JS(int, WebComboSelection, (int serial, int index), {
    return KolvanePage.comboSelection(serial, index);
});
EM_JS(double, WebStorageLength, (const char* name), {
    return KolvanePage.storageLength(UTF8ToString(name));
});
EM_JS(void, WebStorageRead, (char* buffer), { KolvanePage.storageRead(buffer); });
EM_JS(double, WebStorageStamp, (), { return KolvanePage.storageStamp(); });
EM_JS(int, WebStorageWrite, (const char* name, const char* text, int length), {
    return KolvanePage.storageWrite(UTF8ToString(name), text, length);
});
EM_JS(void, WebNoticeUnsaved, (), { KolvanePage.noticeUnsaved(); });
EM_JS(void, WebSoundLoad, (const std::uint8_t* image, std::size_t size), {
    KolvanePage.soundLoad(image, size);
});
EM_JS(void, WebSoundPlay, (const std::uint8_t* image, std::size_t size), {
    KolvanePage.soundPlay(image, size);
});
EM_JS(void, WebSoundStop, (), { KolvanePage.soundStop(); });
// clang-format on

// ---------------------------------------------------------------- state

namespace {

// A text as it was drawn: its box and the pixels its glyphs set, so that the
// window can tell which texts it still shows (a test aid, and the boxes that a
// comparison of pictures leaves out).
struct DrawnText {
    std::string text;
    PlatformRect box;
    RasterPixel colour;
    std::vector<int> glyphPixels; // x, y of each pixel the glyphs set
};

} // namespace

struct PlatformTarget {
    RasterStore store;
    std::vector<DrawnText> texts;
};

struct PlatformWindow {
    WindowProc proc = nullptr;
    int x = 0, y = 0, outerWidth = 0, outerHeight = 0;
    std::map<unsigned, int> checks; // menu command -> checked
    bool destroyed = false;
};

struct PlatformDialog {
    int serial = 0;
    const DialogTemplate* dialog = nullptr;
    DialogProc proc = nullptr;
    bool ended = false;
    int result = 0;

    // The index of the first control with the id (the page knows controls by index).
    int Index(int id) const
    {
        for (int i = 0; i < dialog->controlCount; ++i)
            if (dialog->controls[i].id == id) return i;
        return -1;
    }
};

namespace {

// A browser can hold much bigger buffers, but none the game could need.
constexpr long long MAX_TARGET_PIXELS = 1LL << 26;
constexpr std::size_t MAX_TEXTS_KEPT = 1024;

std::unique_ptr<PlatformWindow> mainWindow;
PlatformTarget windowTarget;
// What changed in the window since it was last shown: a few boxes (the
// cursor frame leaving one square and reaching another), one when many.
constexpr std::size_t DRAWN_BOXES_KEPT = 8;
std::vector<PlatformRect> windowDrawn;
bool paintPending = false;     // a repaint is due (shown, resized, invalidated)
bool erasePending = false;
int sizeWidth = -1, sizeHeight = -1; // the last client size sent
bool quitPosted = false;
int quitCode = 0;
int modalDepth = 0;
int modalSerial = 0;
std::map<int, int> boxAnswers; // serial of each open box -> its answer, -1 until given
std::vector<PlatformDialog*> openDialogs;
std::string shownTexts;        // what the page was last told
std::vector<int> glyphScratch; // where the page writes a text's pixels
int desktopWidth = 0, desktopHeight = 0;

struct PostedMessage {
    PlatformDialog* dialog;
    int id;
    unsigned message;
    std::uintptr_t wParam;
    std::intptr_t lParam;
};
std::deque<PostedMessage> posted;

PlatformWindow* Live(WindowHandle window)
{
    return window && window == mainWindow.get() && !window->destroyed ? window : nullptr;
}

std::intptr_t Send(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    PlatformWindow* w = Live(mainWindow.get());
    if (!w || !w->proc) return 0;
    return w->proc(w, message, wParam, lParam);
}

bool ResizeTarget(PlatformTarget& target, int width, int height)
{
    target.texts.clear();
    target.store.order = RASTER_ABGR;
    return RasterStoreResize(target.store, width, height);
}

void WindowDrawn(const PlatformRect& box)
{
    if (box.left >= box.right || box.top >= box.bottom) return;
    for (const PlatformRect& b : windowDrawn)
        if (RasterBoxContains(b, box)) return;
    windowDrawn.erase(std::remove_if(windowDrawn.begin(), windowDrawn.end(),
                                     [&](const PlatformRect& b) { return RasterBoxContains(box, b); }),
                      windowDrawn.end());
    windowDrawn.push_back(box);
    if (windowDrawn.size() <= DRAWN_BOXES_KEPT) return;
    PlatformRect all = windowDrawn.front();
    for (const PlatformRect& b : windowDrawn) all = RasterBoxUnion(all, b);
    windowDrawn.assign(1, all);
}

void WholeWindowDrawn() { WindowDrawn({0, 0, windowTarget.store.width, windowTarget.store.height}); }

// The window's buffer follows the client size; the game hears of it at once.
void SendSize(int width, int height)
{
    width = std::clamp(width, 1, 0xFFFF);
    height = std::clamp(height, 1, 0xFFFF);
    if (width == sizeWidth && height == sizeHeight) return;
    if (static_cast<long long>(width) * height > MAX_TARGET_PIXELS) return;
    sizeWidth = width;
    sizeHeight = height;
    ResizeTarget(windowTarget, width, height);
    WholeWindowDrawn();
    Send(WM_SIZE, SIZE_RESTORED, MakePointParam(width, height));
    paintPending = true;
}

// What the window's buffer shows of a drawn text: all of its glyph pixels, some, none.
enum TextShown { TEXT_GONE, TEXT_PARTLY, TEXT_WHOLE };

TextShown Shown(const DrawnText& text, const PlatformTarget& target)
{
    std::size_t kept = 0;
    const std::size_t n = text.glyphPixels.size() / 2;
    for (std::size_t i = 0; i < n; ++i) {
        const int x = text.glyphPixels[2 * i], y = text.glyphPixels[2 * i + 1];
        if (x < 0 || y < 0 || x >= target.store.width || y >= target.store.height) continue;
        if (RasterStorePixel(target.store, x, y) == text.colour) ++kept;
    }
    if (kept == 0) return TEXT_GONE;
    return kept == n ? TEXT_WHOLE : TEXT_PARTLY;
}

void AppendJsonString(std::string& out, const std::string& s)
{
    out += '"';
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            static const char digits[] = "0123456789abcdef";
            out += "\\u00";
            out += digits[c >> 4];
            out += digits[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

// The texts the window shows, for the page's test hook. Surfaces are copied
// to the window at their own coordinates, so a surface's text is looked for
// at the same place in the window's buffer.
void PublishTexts(const std::vector<PlatformTarget*>& targets)
{
    std::string json = "[";
    for (PlatformTarget* target : targets) {
        for (const DrawnText& t : target->texts) {
            const TextShown shown = Shown(t, windowTarget);
            if (shown == TEXT_GONE) continue;
            if (json.size() > 1) json += ',';
            json += "{\"text\":";
            AppendJsonString(json, t.text);
            json += ",\"left\":" + std::to_string(t.box.left) + ",\"top\":" + std::to_string(t.box.top) +
                    ",\"right\":" + std::to_string(t.box.right) +
                    ",\"bottom\":" + std::to_string(t.box.bottom) +
                    ",\"whole\":" + (shown == TEXT_WHOLE ? "true" : "false") + "}";
        }
    }
    json += "]";
    if (json == shownTexts) return;
    shownTexts = json;
    WebSetVisibleTexts(json.c_str());
}

std::vector<PlatformTarget*> surfaces;

void ForgetOverdrawnTexts(PlatformTarget& target)
{
    auto gone = [&](const DrawnText& t) { return Shown(t, target) == TEXT_GONE; };
    target.texts.erase(std::remove_if(target.texts.begin(), target.texts.end(), gone),
                       target.texts.end());
}

// Puts what changed in the window on the canvas: from the surface the window
// shows, then from the window's own pixels.
void Present()
{
    if (windowDrawn.empty() || !Live(mainWindow.get())) return;
    const std::vector<PlatformRect> boxes = std::move(windowDrawn);
    windowDrawn.clear();
    RasterStore& store = windowTarget.store;
    if (!store.pixels) return;
    for (const PlatformRect& box : boxes) {
        const RasterShown shown = RasterStoreShown(store, box);
        if (shown.under)
            WebPresent(shown.under->pixels, store.width, store.height, box.left, box.top, box.right,
                       box.bottom);
        const PlatformRect& own = shown.own;
        if (own.left < own.right && own.top < own.bottom)
            WebPresent(store.pixels, store.width, store.height, own.left, own.top, own.right,
                       own.bottom);
    }
    ForgetOverdrawnTexts(windowTarget);
    std::vector<PlatformTarget*> targets = surfaces;
    for (PlatformTarget* s : surfaces) ForgetOverdrawnTexts(*s);
    targets.push_back(&windowTarget);
    PublishTexts(targets);
}

void SendModal(bool boxOpens, bool owned)
{
    SendModalNotices([](unsigned m, std::uintptr_t w) { Send(m, w, 0); }, boxOpens, owned);
}

void SendDeactivation(bool owned) { SendModal(true, owned); }
void SendReactivation(bool owned) { SendModal(false, owned); }

PlatformDialog* OpenDialog(int serial)
{
    for (PlatformDialog* d : openDialogs)
        if (d->serial == serial) return d;
    return nullptr;
}

void Dispatch(const int* e)
{
    switch (e[0]) {
    case EV_MOUSE:
    case EV_KEY:
    case EV_COMMAND:
        // A modal box or dialog keeps input away from the window.
        if (modalDepth > 0) return;
        if (e[0] == EV_MOUSE)
            Send(static_cast<unsigned>(e[1]), static_cast<std::uintptr_t>(e[2]), e[3]);
        else if (e[0] == EV_KEY)
            Send(WM_KEYDOWN, static_cast<std::uintptr_t>(e[1]), e[2]);
        else
            Send(WM_COMMAND, static_cast<std::uintptr_t>(static_cast<unsigned>(e[1])), 0);
        return;
    case EV_MENU_OPEN:
        if (modalDepth == 0) Send(WM_INITMENUPOPUP, 0, e[1]);
        return;
    case EV_SIZE:
        SendSize(e[1], e[2]);
        return;
    case EV_CLOSE:
        Send(WM_CLOSE, 0, 0);
        return;
    case EV_SUSPEND:
        // Also with a box open: the box is part of what is stored.
        if (Live(mainWindow.get())) Send(WM_SUSPEND, 0, 0);
        return;
    case EV_BOX: {
        // A second click on a box already answered finds it gone.
        auto box = boxAnswers.find(e[1]);
        if (box != boxAnswers.end() && box->second < 0) box->second = e[2];
        return;
    }
    case EV_DIALOG: {
        PlatformDialog* d = OpenDialog(e[1]);
        if (d && !d->ended) d->proc(d, WM_COMMAND, static_cast<std::uintptr_t>(e[2]), 0);
        return;
    }
    default:
        return;
    }
}

// One message, in the order the classic loop takes them: posted ones, the
// page's events, a repaint, then a due timer. False when there was none.
bool PumpOne()
{
    if (!posted.empty()) {
        PostedMessage m = posted.front();
        posted.pop_front();
        PlatformSendDlgItemMessage(m.dialog, m.id, m.message, m.wParam, m.lParam);
        return true;
    }
    int event[4] = {0, 0, 0, 0};
    if (WebNextEvent(event)) {
        Dispatch(event);
        return true;
    }
    if (paintPending && Live(mainWindow.get())) {
        paintPending = false;
        if (erasePending) {
            erasePending = false;
            RasterStoreFill(windowTarget.store, RASTER_BLACK);
            WholeWindowDrawn();
        }
        Send(WM_PAINT, 0, 0);
        return true;
    }
    if (const int id = WebNextTimer()) {
        if (Live(mainWindow.get())) Send(WM_TIMER, static_cast<std::uintptr_t>(id), 0);
        return true;
    }
    return false;
}

// Runs messages until done() holds or the quit message has come.
template <typename Done> void RunLoopUntil(Done done)
{
    while (!quitPosted && !done()) {
        if (!PumpOne()) {
            Present();
            WebWaitForEvent();
        }
    }
}

} // namespace

// ---------------------------------------------------------------- start and end

void PlatformStartup(int, char**) { WebStartup(); }

void PlatformShutdown()
{
    for (PlatformTarget* s : surfaces) s->texts.clear();
    mainWindow.reset();
    RasterStoreFreeSpare();
    WebShutdown();
}

void PlatformEndProgram(int) { PlatformShutdown(); }

std::FILE* PlatformTerminalStream(std::FILE* standard) { return standard; }

// ---------------------------------------------------------------- window, timer, loop

WindowHandle PlatformCreateMainWindow(const char*, const char* title, int x, int y, int outerWidth,
                                      int outerHeight, int iconId, const MenuItemTemplate* menu,
                                      WindowProc proc)
{
    if (!proc) return nullptr;
    auto w = std::make_unique<PlatformWindow>();
    w->proc = proc;
    // A page cannot be placed on the desktop: the place is only remembered.
    w->x = x;
    w->y = y;
    w->outerWidth = outerWidth;
    w->outerHeight = outerHeight;
    const std::uint8_t* icon = nullptr;
    std::size_t iconSize = 0;
    if (!FindIconResource(iconId, &icon, &iconSize)) iconSize = 0;
    WebCreateWindow(title ? title : "", icon, static_cast<int>(iconSize));
    for (const MenuItemTemplate* item = menu; item && item->text; ++item)
        WebMenuAdd(item->level, item->text, item->command);
    int client[2] = {1, 1};
    WebClientSize(client);
    ResizeTarget(windowTarget, std::max(client[0], 1), std::max(client[1], 1));
    sizeWidth = sizeHeight = -1;
    quitPosted = false;

    mainWindow = std::move(w);
    if (Send(WM_CREATE, 0, 0) == -1) {
        mainWindow.reset();
        WebDestroyWindow();
        return nullptr;
    }
    SendSize(client[0], client[1]);
    return mainWindow.get();
}

void PlatformAdjustWindowRect(PlatformRect* rect, int hasMenu)
{
    // The page has no frame or caption; only the menu bar sits above the client.
    if (rect && hasMenu) rect->top -= WebMenuBarHeight();
}

void PlatformShowWindow(WindowHandle window)
{
    if (!Live(window)) return;
    WebShowWindow();
    paintPending = false;
    Send(WM_PAINT, 0, 0);
    Present();
}

void PlatformGetWindowRect(WindowHandle window, PlatformRect* rect)
{
    PlatformWindow* w = Live(window);
    if (!w) {
        *rect = {0, 0, 0, 0};
        return;
    }
    *rect = {w->x, w->y, w->x + w->outerWidth, w->y + w->outerHeight};
}

// The page's canvas is never minimised or maximised.
int PlatformGetNormalPlacement(WindowHandle, PlatformRect*, int*, int*) { return 0; }

void PlatformInvalidate(WindowHandle window, int erase)
{
    if (!Live(window)) return;
    paintPending = true;
    if (erase) erasePending = true;
}

std::intptr_t PlatformDefaultWindowProc(WindowHandle window, unsigned message, std::uintptr_t,
                                        std::intptr_t)
{
    PlatformWindow* w = Live(window);
    if (message == WM_CLOSE && w) {
        Send(WM_DESTROY, 0, 0);
        w->destroyed = true;
        WebDestroyWindow();
    }
    return 0;
}

int PlatformRunMessageLoop()
{
    RunLoopUntil([] { return false; });
    return quitCode;
}

void PlatformPostQuitMessage(int code)
{
    // Ends the loop and every nested one, as the quit message does.
    quitPosted = true;
    quitCode = code;
}

int PlatformSetTimer(WindowHandle window, unsigned id, unsigned milliseconds)
{
    if (!Live(window)) return 0;
    WebSetTimer(id, std::max(milliseconds, 1u));
    return id != 0 ? static_cast<int>(id) : 1;
}

void PlatformKillTimer(WindowHandle window, unsigned id)
{
    if (window && window == mainWindow.get()) WebKillTimer(id);
}

void PlatformSetMenu(WindowHandle window, const MenuItemTemplate* menu)
{
    PlatformWindow* w = Live(window);
    if (!w) return;
    w->checks.clear();
    WebMenuClear();
    for (const MenuItemTemplate* item = menu; item && item->text; ++item)
        WebMenuAdd(item->level, item->text, item->command);
}

void PlatformCheckMenuItem(WindowHandle window, unsigned command, int checked)
{
    PlatformWindow* w = Live(window);
    if (!w) return;
    w->checks[command] = checked ? 1 : 0;
    WebMenuCheck(command, checked ? 1 : 0);
}

int PlatformIsMenuItemChecked(WindowHandle window, unsigned command)
{
    PlatformWindow* w = Live(window);
    if (!w) return 0;
    auto it = w->checks.find(command);
    return it == w->checks.end() ? 0 : it->second;
}

void PlatformGetDesktopSize(int* width, int* height)
{
    if (desktopWidth > 0 && desktopHeight > 0) {
        *width = desktopWidth;
        *height = desktopHeight;
        return;
    }
    int size[2] = {1024, 768};
    WebDesktopSize(size);
    *width = size[0];
    *height = size[1];
}

void PlatformGetWorkArea(PlatformRect* area)
{
    int width = 0, height = 0;
    PlatformGetDesktopSize(&width, &height);
    *area = {0, 0, width, height};
}

void PlatformOverrideDesktopSize(int width, int height)
{
    desktopWidth = width;
    desktopHeight = height;
}

// The page measures in CSS pixels, which grow with the display's scale by
// themselves.
int PlatformScreenDpi() { return 96; }

// The page chooses a client of the upright proportions when it is taller
// than wide (page.js), and the game draws it so.
int PlatformArrangesUpright() { return 1; }

std::uint32_t PlatformTickCount()
{
    std::uint32_t fixed = 0;
    if (WebFixedTick(&fixed)) return fixed;
    // Milliseconds of the page's clock since the epoch, wrapped as a 32-bit
    // counter wraps: every load seeds the game differently.
    const double ms = WebClock();
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms));
}

// ---------------------------------------------------------------- pointer

void PlatformSetCursor(int cursorId)
{
    const bool wait = cursorId == CURSOR_WAIT;
    WebSetCursor(wait ? 1 : 0);
    // The hourglass comes before a search, which holds the page's one thread
    // until it ends: the browser draws it (and the picture as it stands)
    // first, or nobody would see it.
    if (wait && Live(mainWindow.get())) {
        Present();
        WebRenderOnce();
    }
}

void PlatformClientToScreen(WindowHandle window, PlatformPoint* point)
{
    if (!Live(window) || !point) return;
    int origin[2] = {0, 0};
    WebClientOrigin(origin);
    point->x += origin[0];
    point->y += origin[1];
}

// A page cannot move the pointer.
void PlatformSetCursorPos(int, int) {}

// ---------------------------------------------------------------- drawing

DrawTarget PlatformGetWindowTarget(WindowHandle window)
{
    return Live(window) ? &windowTarget : nullptr;
}

void PlatformReleaseTarget(WindowHandle, DrawTarget) {}

DrawTarget PlatformCreateSurface(int width, int height)
{
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > MAX_TARGET_PIXELS)
        return nullptr;
    auto* surface = new PlatformTarget;
    if (!ResizeTarget(*surface, width, height)) {
        delete surface;
        return nullptr;
    }
    surfaces.push_back(surface);
    return surface;
}

void PlatformDestroySurface(DrawTarget surface)
{
    if (!surface || surface == &windowTarget) return;
    surfaces.erase(std::remove(surfaces.begin(), surfaces.end(), surface), surfaces.end());
    delete surface;
}

int PlatformRealizePalette(DrawTarget, const PaletteEntry*, int) { return 0; }

bool BackendTargetPixels(DrawTarget target, RasterBuffer* buffer)
{
    if (!target || !target->store.pixels) return false;
    *buffer = RasterStoreView(target->store);
    return true;
}

void BackendTargetDrawn(DrawTarget target, const PlatformRect& box)
{
    if (target == &windowTarget) WindowDrawn(box);
}

void PlatformTextExtent(const char* face, int cellHeight, int averageWidth, const char* text,
                        int* width, int* height)
{
    int size[2] = {0, cellHeight};
    WebTextExtent(face ? face : "", cellHeight, averageWidth, text ? text : "", size);
    *width = size[0];
    *height = size[1];
}

void PlatformTextOut(DrawTarget target, int x, int y, const char* face, int cellHeight,
                     int averageWidth, const char* text, ColorRef colour)
{
    if (!text || !*text || !target || !target->store.pixels) return;
    int size[2] = {0, 0};
    WebTextExtent(face ? face : "", cellHeight, averageWidth, text, size);
    RasterStore& store = target->store;
    // The page draws the glyphs within half a cell of their box.
    const int margin = std::max(cellHeight, 16) / 2 + 3;
    const PlatformRect reach{std::max(x - margin, 0), std::max(y - margin, 0),
                             std::min(x + size[0] + margin, store.width),
                             std::min(y + size[1] + margin, store.height)};
    if (reach.left >= reach.right || reach.top >= reach.bottom) return;
    RasterStoreWillChange(store, reach.left, reach.top, reach.right, reach.bottom);
    const RasterBuffer buffer = RasterStoreView(store);
    DrawnText drawn{text, {x, y, x + size[0], y + size[1]}, RasterPixelOf(colour, store.order), {}};
    const long long room = 2 * (static_cast<long long>(size[0]) + 2 * size[1] + 8) * (size[1] + 8);
    const std::size_t scratch = static_cast<std::size_t>(std::clamp(room, 0LL, 2 * MAX_TARGET_PIXELS));
    if (glyphScratch.size() < scratch) glyphScratch.resize(scratch);
    const int count = WebTextOut(buffer.pixels, buffer.width, buffer.height, buffer.stride, x, y,
                                 face ? face : "", cellHeight, averageWidth, text, drawn.colour,
                                 glyphScratch.data(), static_cast<int>(scratch / 2));
    drawn.glyphPixels.assign(glyphScratch.begin(),
                             glyphScratch.begin() + 2 * static_cast<std::ptrdiff_t>(std::max(count, 0)));
    BackendTargetDrawn(target, reach);
    if (drawn.glyphPixels.empty()) return;
    // A text drawn over another replaces its record: the older one's glyphs
    // may all still be there (" 9" under "29") without being what is shown.
    auto under = [&](const DrawnText& t) {
        return t.box.left < drawn.box.right && drawn.box.left < t.box.right &&
               t.box.top < drawn.box.bottom && drawn.box.top < t.box.bottom;
    };
    target->texts.erase(std::remove_if(target->texts.begin(), target->texts.end(), under),
                        target->texts.end());
    // Texts drawn over and over without being shown must not pile up.
    if (target->texts.size() >= MAX_TEXTS_KEPT) ForgetOverdrawnTexts(*target);
    target->texts.push_back(std::move(drawn));
}

// ---------------------------------------------------------------- message boxes

int PlatformMessageBox(WindowHandle owner, const char* text, const char* caption, unsigned style)
{
    const bool owned = Live(owner) != nullptr;
    const bool hasCancel = (style & 0xF) == MB_OKCANCEL;
    const int serial = ++modalSerial;
    boxAnswers[serial] = -1;
    ++modalDepth;
    SendDeactivation(owned);
    WebShowBox(serial, text ? text : "", caption ? caption : "", style);
    RunLoopUntil([serial] { return boxAnswers[serial] >= 0; });
    WebCloseBox(serial);
    // Without an answer the page went away with the box open.
    const int given = boxAnswers[serial];
    boxAnswers.erase(serial);
    int answer = hasCancel ? IDCANCEL : IDOK;
    if (given >= 0) answer = given == IDOK || !hasCancel ? IDOK : IDCANCEL;
    --modalDepth;
    SendReactivation(owned);
    return answer;
}

// ---------------------------------------------------------------- language

std::string PlatformUserLanguage()
{
    char language[64] = "";
    WebUserLanguage(language, static_cast<int>(sizeof language));
    return language;
}

void PlatformSetLanguage(const char* language, const char* okText, const char* cancelText)
{
    WebSetLanguage(language ? language : "", okText ? okText : "", cancelText ? cancelText : "");
}

// ---------------------------------------------------------------- dialogs

int PlatformDialogBox(const DialogTemplate* dialog, WindowHandle owner, DialogProc proc,
                      std::intptr_t param)
{
    if (!dialog || !proc) return -1;
    PlatformDialog d;
    d.serial = ++modalSerial;
    d.dialog = dialog;
    d.proc = proc;
    const bool owned = Live(owner) != nullptr;
    WebDialogCreate(d.serial, dialog->title ? dialog->title : "", dialog->x, dialog->y,
                    dialog->width, dialog->height, dialog->style, owned ? 1 : 0);
    for (int i = 0; i < dialog->controlCount; ++i) {
        const DialogControlTemplate& c = dialog->controls[i];
        WebDialogAddControl(d.serial, i, c.id, c.controlClass, c.text ? c.text : "", c.x, c.y,
                            c.width, c.height, c.style);
    }
    openDialogs.push_back(&d);
    ++modalDepth;
    SendDeactivation(owned);
    // TRUE from the procedure leaves the focus to the system: the first tab stop.
    const int focusFirst = proc(&d, WM_INITDIALOG, 0, param) ? 1 : 0;
    if (!d.ended) {
        WebDialogShow(d.serial, focusFirst);
        RunLoopUntil([&d] { return d.ended; });
    }
    d.ended = true; // also when the page went away under the dialog
    proc(&d, WM_DESTROY, 0, 0);
    openDialogs.erase(std::remove(openDialogs.begin(), openDialogs.end(), &d), openDialogs.end());
    posted.erase(std::remove_if(posted.begin(), posted.end(),
                                [&d](const PostedMessage& m) { return m.dialog == &d; }),
                 posted.end());
    WebDialogDestroy(d.serial);
    --modalDepth;
    SendReactivation(owned);
    return d.result;
}

void PlatformEndDialog(DialogHandle dialog, int result)
{
    if (!dialog || dialog->ended) return;
    dialog->ended = true;
    dialog->result = result;
}

void PlatformSetFocus(DialogHandle dialog)
{
    if (dialog) WebDialogFocus(dialog->serial, -1);
}

void PlatformCheckRadioButton(DialogHandle dialog, int firstId, int lastId, int checkId)
{
    if (!dialog) return;
    for (int i = 0; i < dialog->dialog->controlCount; ++i) {
        const int id = dialog->dialog->controls[i].id;
        if (id >= firstId && id <= lastId) WebDialogSetChecked(dialog->serial, i, id == checkId);
    }
}

int PlatformIsDlgButtonChecked(DialogHandle dialog, int id)
{
    const int index = dialog ? dialog->Index(id) : -1;
    return index >= 0 && WebDialogChecked(dialog->serial, index) ? 1 : 0;
}

int PlatformGetDlgItemText(DialogHandle dialog, int id, char* buffer, int size)
{
    if (!buffer || size <= 0) return 0;
    buffer[0] = 0;
    const int index = dialog ? dialog->Index(id) : -1;
    if (index < 0) return 0;
    std::string text(static_cast<std::size_t>(WebDialogTextBytes(dialog->serial, index)) + 1, '\0');
    WebDialogCopyText(dialog->serial, index, text.data(), static_cast<int>(text.size()));
    text.pop_back();
    return CopyTextToBuffer(text.data(), text.size(), buffer, size);
}

void PlatformSetDlgItemText(DialogHandle dialog, int id, const char* text)
{
    const int index = dialog ? dialog->Index(id) : -1;
    if (index >= 0) WebDialogSetText(dialog->serial, index, text ? text : "");
}

std::intptr_t PlatformSendDlgItemMessage(DialogHandle dialog, int id, unsigned message,
                                         std::uintptr_t wParam, std::intptr_t lParam)
{
    const int index = dialog ? dialog->Index(id) : -1;
    if (index < 0) return 0;
    const DialogControlTemplate& control = dialog->dialog->controls[index];
    switch (message) {
    case EM_LIMITTEXT:
        if (control.controlClass == DLG_EDIT)
            WebDialogLimitText(dialog->serial, index,
                               wParam == 0 ? 32767 : static_cast<int>(std::min<std::uintptr_t>(wParam, 32767)));
        return 0;
    case CB_ADDSTRING:
        if (control.controlClass != DLG_COMBOBOX || !lParam) return CB_ERR;
        return WebComboAdd(dialog->serial, index, reinterpret_cast<const char*>(lParam));
    case CB_SETCURSEL: {
        if (control.controlClass != DLG_COMBOBOX) return CB_ERR;
        const int item = wParam > 0x7FFFFFFF ? -1 : static_cast<int>(wParam);
        return WebComboSetSelection(dialog->serial, index, item);
    }
    case CB_GETCURSEL:
        if (control.controlClass != DLG_COMBOBOX) return CB_ERR;
        return WebComboSelection(dialog->serial, index);
    case BM_CLICK:
        if (control.controlClass != DLG_BUTTON || dialog->ended) return 0;
        if ((control.style & 0xF) == BS_AUTORADIOBUTTON) WebDialogSetChecked(dialog->serial, index, 2);
        dialog->proc(dialog, WM_COMMAND, static_cast<std::uintptr_t>(id), 0);
        return 0;
    default:
        return 0;
    }
}

void PlatformPostDlgItemMessage(DialogHandle dialog, int id, unsigned message,
                                std::uintptr_t wParam, std::intptr_t lParam)
{
    // Delivered by the dialog's own loop; dropped if the dialog has gone by then.
    if (dialog && dialog->Index(id) >= 0) posted.push_back({dialog, id, message, wParam, lParam});
}

// ---------------------------------------------------------------- profile files

// The settings live in the page's local storage, one entry per file name.
std::string PlatformConfigDirectory() { return "localStorage"; }

ProfileReadResult ProfileStoreRead(const char* file, std::string* text)
{
    // The page holds the entry's bytes from the first call to the second.
    const double length = WebStorageLength(file);
    if (length == -1) return PROFILE_MISSING;
    if (length < 0 || length > static_cast<double>(text->max_size())) return PROFILE_UNUSABLE;
    std::string data(static_cast<std::size_t>(length), '\0');
    WebStorageRead(data.data());
    *text = std::move(data);
    return PROFILE_READ;
}

int ProfileStoreReplace(const char* file, const std::string& text)
{
    if (text.size() > 0x7FFFFFFFu || !WebStorageWrite(file, text.data(), static_cast<int>(text.size()))) {
        ProfileStoreReportUnsaved(file, "refused by the browser");
        return 0;
    }
    return 1;
}

// The page's notice: the player has no standard error to read.
void ProfileStoreReportUnsaved(const char*, const char*) { WebNoticeUnsaved(); }

// The count of the storage's writes that the page keeps: while it stays the
// same, so does every entry, and a start reads its entry once.
int ProfileStoreStamp(const char*, ProfileStamp* stamp)
{
    stamp->modified = static_cast<std::uint64_t>(WebStorageStamp());
    return 1;
}

// ---------------------------------------------------------------- sound

void PlatformPlaySound(const std::uint8_t* image, std::size_t size)
{
    WebSoundStop();
    if (image) WebSoundPlay(image, size);
}

void PlatformPreloadSound(const std::uint8_t* image, std::size_t size)
{
    if (image) WebSoundLoad(image, size);
}
