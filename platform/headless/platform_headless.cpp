// The headless backend: the same calls as the Qt backend without a screen.
// Surfaces and the window are plain pixel buffers drawn by platform/raster
// (text is not drawn), boxes answer from a script, the timer fires when the
// caller says so. The command-line tools and the engine's tests link it.
#include "platform/headless/platform_headless.h"

#include <chrono>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>

#include "platform/raster.h"
#include "platform/modal.h"
#include "platform/text.h"

// Models the window system as file-level state in memory: at most one main window with its pixel
// buffer, the answers and scripts that stand in for the user, and logs of what the program asked
// for. The Platform calls change or read that state, while the Headless calls feed input in and
// read results back. Window messages are not queued; they run straight into the window procedure
// and have finished when the sending call returns. Sending messages, resizing and setting timers
// do nothing until a window exists. Surfaces and the window buffer share this one type, which gets
// pixels only if drawing is on when it is resized.
struct PlatformTarget {
    RasterStore store;

    void Resize(int w, int h);
};

namespace {

struct HeadlessWindowState {
    WindowProc proc = nullptr;
    PlatformRect rect{};
    std::map<unsigned, unsigned> timers; // id -> period
    std::map<unsigned, int> checks;      // menu command -> checked
    const MenuItemTemplate* menu = nullptr;
};

// The handle given to the program is this object's address under another pointer type. Calls that
// take a handle work on this variable instead of following the handle, so they must cope with it
// being null.
std::unique_ptr<HeadlessWindowState> window;
bool quitPosted = false;
int quitCode = 0;
bool tickFixed = false;
std::uint32_t fixedTick = 0;
std::string configDirectory;
int desktopWidth = 0, desktopHeight = 0;
int screenDpi = 96;
bool arrangesUpright = false;
// Taken from the front, one per box, and only while no boxHandler is set.
std::deque<int> boxAnswers;
std::function<int(const HeadlessMessageBoxRecord&)> boxHandler;
std::vector<HeadlessMessageBoxRecord> boxLog;
std::function<void(DialogHandle)> dialogScript;
int dialogCount = 0;
// 1 << 26 is 67,108,864 pixels, so 8192 x 8192 is just accepted and 8193 x 8192 is refused.
constexpr long long MAX_SURFACE_PIXELS = 1LL << 26;
bool drawingOn = true;
// Only the addresses are kept, so a sound is recognised by comparing pointers, not by its bytes.
std::vector<const std::uint8_t*> soundLog;
std::vector<const std::uint8_t*> preloadLog;
int cursorShape = CURSOR_ARROW;
PlatformPoint cursorPos{0, 0};
std::string languageSet;
bool logTexts = false;
std::vector<HeadlessTextRecord> textLog;
std::string boxOkText = "OK";
std::string boxCancelText = "Cancel";

WindowHandle Handle() { return reinterpret_cast<WindowHandle>(window.get()); }

// What the window system sends a window that loses activation to a modal box
// or dialog: it goes through the window procedure like any other message.
void SendModal(bool boxOpens, bool owned)
{
    // A box or dialog may open before any window exists; there is then no procedure to notify.
    if (!window) return;
    SendModalNotices([](unsigned m, std::uintptr_t w) { HeadlessSendMessage(m, w, 0); }, boxOpens,
                     owned);
}

void SendDeactivation(bool owned) { SendModal(true, owned); }
void SendReactivation(bool owned) { SendModal(false, owned); }

} // namespace

void PlatformTarget::Resize(int w, int h)
{
    // The drawing switch is read only here, so turning it on or off leaves existing stores as they
    // are until their next resize.
    if (drawingOn) RasterStoreResize(store, w, h);
    else RasterStoreRelease(store);
}

namespace {

// The window's own pixel buffer, the size of its client area.
PlatformTarget windowTarget;

// What a control holds while its dialog runs. A limit of 0 means no limit, and a selection of -1
// means that no item is chosen.
struct DialogControlState {
    const DialogControlTemplate* control = nullptr;
    std::string text;
    int checked = 0;
    int limit = 0;
    std::vector<std::string> items;
    int selection = -1;
};

} // namespace

// Lives on the stack of PlatformDialogBox, so a DialogHandle is valid only until that call
// returns. The template is pointed to, not copied, and must last as long.
struct PlatformDialog {
    const DialogTemplate* dialog;
    DialogProc proc;
    std::vector<DialogControlState> controls;
    bool ended = false;
    int result = 0;
    // Control id, then message and first parameter. The second parameter is not kept; delivery
    // passes 0 for it.
    std::vector<std::pair<int, std::pair<unsigned, std::uintptr_t>>> posted;

    // Returns the first control with the id, or null. The pointer stays good for the whole dialog,
    // because the list of controls is complete before the procedure first runs.
    DialogControlState* Find(int id)
    {
        for (auto& c : controls)
            if (c.control->id == id) return &c;
        return nullptr;
    }
};

namespace {

void DeliverPosted(DialogHandle dialog)
{
    // The list is taken out before the loop because a delivered message can post again: BM_CLICK
    // runs the dialog procedure. Appending to the list being walked would invalidate the loop;
    // this way new posts wait for the next delivery.
    auto posted = std::move(dialog->posted);
    dialog->posted.clear();
    for (auto& [id, m] : posted) PlatformSendDlgItemMessage(dialog, id, m.first, m.second, 0);
}

// Counts characters by skipping continuation bytes, those of the form 10xxxxxx. "né" is three
// bytes but counts as 2. The text must not be null.
std::size_t Utf8Length(const char* text)
{
    std::size_t n = 0;
    for (const char* p = text; *p; ++p)
        if ((static_cast<unsigned char>(*p) & 0xC0) != 0x80) ++n;
    return n;
}

} // namespace

// ---------------------------------------------------------------- controls

WindowHandle HeadlessWindow() { return window ? Handle() : nullptr; }

std::intptr_t HeadlessSendMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    if (!window || !window->proc) return 0;
    return window->proc(Handle(), message, wParam, lParam);
}

bool HeadlessTimerRunning(unsigned id) { return window && window->timers.count(id) != 0; }

// The stored period plays no part: each call is one tick, however much time has passed. The timer
// stays running afterwards until the program kills it.
bool HeadlessFireTimer(unsigned id)
{
    if (!HeadlessTimerRunning(id)) return false;
    HeadlessSendMessage(WM_TIMER, id, 0);
    return true;
}

bool HeadlessQuitPosted(int* code)
{
    // The code is written even when no quit was posted; it means something only if the result is
    // true.
    if (code) *code = quitCode;
    return quitPosted;
}

// The fixed tick count, the configuration directory and the desktop size override are not touched
// here, so they carry over to whatever runs next.
void HeadlessReset()
{
    window.reset();
    drawingOn = true;
    quitPosted = false;
    quitCode = 0;
    boxAnswers.clear();
    boxHandler = nullptr;
    boxLog.clear();
    dialogScript = nullptr;
    dialogCount = 0;
    soundLog.clear();
    preloadLog.clear();
    cursorShape = CURSOR_ARROW;
    cursorPos = {0, 0};
    languageSet.clear();
    logTexts = false;
    textLog.clear();
    boxOkText = "OK";
    boxCancelText = "Cancel";
    screenDpi = 96;
    arrangesUpright = false;
}

void HeadlessSetScreenDpi(int dpi) { screenDpi = dpi; }

void HeadlessSetArrangesUpright(bool on) { arrangesUpright = on; }

void HeadlessSetTickCount(std::uint32_t tick)
{
    tickFixed = true;
    fixedTick = tick;
}

void HeadlessSetConfigDirectory(const std::string& path) { configDirectory = path; }

void HeadlessQueueMessageBoxAnswer(int answer) { boxAnswers.push_back(answer); }

void HeadlessSetMessageBoxHandler(std::function<int(const HeadlessMessageBoxRecord&)> handler)
{
    boxHandler = std::move(handler);
}

std::vector<HeadlessMessageBoxRecord>& HeadlessMessageBoxLog() { return boxLog; }

void HeadlessSetDialogScript(std::function<void(DialogHandle)> script)
{
    dialogScript = std::move(script);
}

void HeadlessClickDialogButton(DialogHandle dialog, int id)
{
    // A script may go on clicking after a button has closed the dialog; those clicks do not reach
    // the procedure.
    if (dialog->ended) return;
    DialogControlState* c = dialog->Find(id);
    // The low four bits of the style are compared as a whole, since button kinds are numbers and
    // not separate flags.
    if (c && c->control->controlClass == DLG_BUTTON &&
        (c->control->style & 0xF) == BS_AUTORADIOBUTTON) {
        // An auto radio button clears the others of its group.
        std::size_t at = static_cast<std::size_t>(c - dialog->controls.data());
        // A group runs from a control with WS_GROUP up to the one before the next WS_GROUP. With
        // the flag on controls 2 and 5 of eight, a click on control 3 gives first = 2 and last =
        // 4. Without flags the group reaches to the ends of the list.
        std::size_t first = at, last = at;
        while (first > 0 && !(dialog->controls[first].control->style & WS_GROUP)) --first;
        while (last + 1 < dialog->controls.size() &&
               !(dialog->controls[last + 1].control->style & WS_GROUP))
            ++last;
        for (std::size_t i = first; i <= last; ++i)
            if ((dialog->controls[i].control->style & 0xF) == BS_AUTORADIOBUTTON)
                dialog->controls[i].checked = 0;
        c->checked = 1;
    }
    // Sent after the radio marks are set, so the procedure already reads the new choice. It is
    // sent for an id without a control too.
    dialog->proc(dialog, WM_COMMAND, static_cast<std::uintptr_t>(id), 0);
}

void HeadlessTypeDialogText(DialogHandle dialog, int id, const std::string& text)
{
    // Posted messages go first, so that a posted EM_LIMITTEXT already applies to this text.
    DeliverPosted(dialog);
    DialogControlState* c = dialog->Find(id);
    if (!c) return;
    c->text = text;
    if (c->limit > 0) {
        // The limit counts characters, not bytes.
        std::size_t chars = 0, i = 0;
        // Steps over whole characters by their lead byte, so the cut never splits one. With a
        // limit of 2, "né!" advances i to 1, then 3, and stops at the third character; the resize
        // to 3 bytes keeps "né".
        while (i < c->text.size()) {
            std::size_t len = 1;
            unsigned char b = static_cast<unsigned char>(c->text[i]);
            if (b >= 0xF0) len = 4;
            else if (b >= 0xE0) len = 3;
            else if (b >= 0xC0) len = 2;
            if (++chars > static_cast<std::size_t>(c->limit)) break;
            i += len;
        }
        // An incomplete character at the end can carry i past the text, and a plain resize would
        // then pad it with zero bytes.
        c->text.resize(std::min(i, c->text.size()));
    }
}

bool HeadlessDialogEnded(DialogHandle dialog) { return dialog->ended; }

std::string HeadlessDialogTitle(DialogHandle dialog) { return dialog->dialog->title; }

int HeadlessDialogCount() { return dialogCount; }

std::vector<const std::uint8_t*>& HeadlessSoundLog() { return soundLog; }
std::vector<const std::uint8_t*>& HeadlessPreloadLog() { return preloadLog; }

void HeadlessSetDrawing(bool on) { drawingOn = on; }

// The buffer and the rectangle change before WM_SIZE goes out, so a procedure that draws or asks
// for the size while handling it sees the new one. The buffer is kept at least 1 x 1, while the
// rectangle and the message carry the size as given.
void HeadlessResizeClient(int width, int height)
{
    if (!window) return;
    windowTarget.Resize(std::max(width, 1), std::max(height, 1));
    window->rect.right = window->rect.left + width;
    window->rect.bottom = window->rect.top + height;
    HeadlessSendMessage(WM_SIZE, SIZE_RESTORED, MakePointParam(width, height));
}

RasterBuffer HeadlessPixels(DrawTarget target)
{
    // Remains the result when BackendTargetPixels finds no pixels, as for a null target.
    RasterBuffer buffer{nullptr, 0, 0, 0};
    if (target) RasterStoreSettle(target->store);
    BackendTargetPixels(target, &buffer);
    return buffer;
}

void HeadlessLogTexts(bool on)
{
    logTexts = on;
    // Emptied when logging is turned off as well, so read the log before that.
    textLog.clear();
}

std::vector<HeadlessTextRecord>& HeadlessTextLog() { return textLog; }

const MenuItemTemplate* HeadlessMenu() { return window ? window->menu : nullptr; }

const std::string& HeadlessLanguage() { return languageSet; }

std::string HeadlessBoxButtonText(int button)
{
    return button == IDCANCEL ? boxCancelText : boxOkText;
}

int HeadlessCursorShape() { return cursorShape; }
PlatformPoint HeadlessCursorPos() { return cursorPos; }

// ---------------------------------------------------------------- window, timer, loop

WindowHandle PlatformCreateMainWindow(const char*, const char*, int x, int y, int outerWidth,
                                      int outerHeight, int, const MenuItemTemplate* menu,
                                      WindowProc proc)
{
    // Set up before the procedure first runs, because calls made while it handles WM_CREATE, such
    // as PlatformSetTimer, need the window to exist. A second creation replaces the earlier window
    // with its timers and check marks.
    window = std::make_unique<HeadlessWindowState>();
    window->proc = proc;
    window->menu = menu;
    window->rect = {x, y, x + outerWidth, y + outerHeight};
    windowTarget.Resize(std::max(outerWidth, 1), std::max(outerHeight, 1));
    quitPosted = false;
    WindowHandle handle = Handle();
    proc(handle, WM_CREATE, 0, 0);
    // The headless window has no frame: the client area is the outer size.
    proc(handle, WM_SIZE, SIZE_RESTORED, MakePointParam(outerWidth, outerHeight));
    return handle;
}

void PlatformAdjustWindowRect(PlatformRect*, int) {}

// Paints inside the call. PlatformInvalidate does nothing here, so a later repaint needs a
// WM_PAINT sent by the caller.
void PlatformShowWindow(WindowHandle) { HeadlessSendMessage(WM_PAINT, 0, 0); }

void PlatformGetWindowRect(WindowHandle, PlatformRect* rect)
{
    *rect = window ? window->rect : PlatformRect{0, 0, 0, 0};
}

// The window has only its normal state here.
int PlatformGetNormalPlacement(WindowHandle, PlatformRect*, int*, int*) { return 0; }

void PlatformInvalidate(WindowHandle, int) {}

std::intptr_t PlatformDefaultWindowProc(WindowHandle, unsigned message, std::uintptr_t,
                                        std::intptr_t)
{
    // Closing leads to WM_DESTROY through the program's own procedure, which can then post the
    // quit. The window object itself stays until HeadlessReset or the next creation.
    if (message == WM_CLOSE && window) HeadlessSendMessage(WM_DESTROY, 0, 0);
    return 0;
}

// Returns at once without waiting or delivering anything. The caller drives the program with
// HeadlessSendMessage and HeadlessFireTimer instead.
int PlatformRunMessageLoop() { return quitPosted ? quitCode : 0; }

void PlatformPostQuitMessage(int code)
{
    quitPosted = true;
    quitCode = code;
}

int PlatformSetTimer(WindowHandle, unsigned id, unsigned milliseconds)
{
    if (!window) return 0;
    // Setting a running timer again only replaces its period.
    window->timers[id] = milliseconds;
    return static_cast<int>(id);
}

void PlatformKillTimer(WindowHandle, unsigned id)
{
    if (window) window->timers.erase(id);
}

void PlatformSetMenu(WindowHandle, const MenuItemTemplate* menu)
{
    if (!window) return;
    window->menu = menu;
    // The marks are stored by command, not in the template, so without this they would carry over
    // to the new menu.
    window->checks.clear();
}

void PlatformCheckMenuItem(WindowHandle, unsigned command, int checked)
{
    if (window) window->checks[command] = checked ? 1 : 0;
}

int PlatformIsMenuItemChecked(WindowHandle, unsigned command)
{
    if (!window) return 0;
    auto it = window->checks.find(command);
    return it == window->checks.end() ? 0 : it->second;
}

void PlatformGetDesktopSize(int* width, int* height)
{
    *width = desktopWidth > 0 ? desktopWidth : 1024;
    *height = desktopHeight > 0 ? desktopHeight : 768;
}

void PlatformGetWorkArea(PlatformRect* area)
{
    int width = 0, height = 0;
    PlatformGetDesktopSize(&width, &height);
    *area = {0, 0, width, height};
}

// Each dimension is overridden by itself: 800, 0 gives 800 x 768, and 0, 0 brings back 1024 x 768.
void PlatformOverrideDesktopSize(int width, int height)
{
    desktopWidth = width;
    desktopHeight = height;
}

int PlatformScreenDpi() { return screenDpi; }

int PlatformArrangesUpright() { return arrangesUpright ? 1 : 0; }

std::uint32_t PlatformTickCount()
{
    if (tickFixed) return fixedTick;
    using namespace std::chrono;
    // The cut to 32 bits makes the count wrap after about 49.7 days. Unsigned differences between
    // two ticks stay right across the wrap.
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// ---------------------------------------------------------------- pointer

void PlatformSetCursor(int cursorId) { cursorShape = cursorId; }

void PlatformClientToScreen(WindowHandle, PlatformPoint* point)
{
    if (!window) return;
    // With no frame, the client area starts at the window's own corner, so adding that corner is
    // the whole conversion.
    point->x += window->rect.left;
    point->y += window->rect.top;
}

void PlatformSetCursorPos(int x, int y) { cursorPos = {x, y}; }

// ---------------------------------------------------------------- drawing

DrawTarget PlatformGetWindowTarget(WindowHandle w) { return w ? &windowTarget : nullptr; }

void PlatformReleaseTarget(WindowHandle, DrawTarget) {}

DrawTarget PlatformCreateSurface(int width, int height)
{
    // As a real system would, refuse a store beyond reason (the window size
    // comes from the settings file).
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > MAX_SURFACE_PIXELS)
        return nullptr;
    auto* surface = new PlatformTarget;
    // With drawing off the surface is still created and returned, only without pixels, so callers
    // do not mistake it for a failure.
    surface->Resize(width, height);
    return surface;
}

void PlatformDestroySurface(DrawTarget surface)
{
    // The window's buffer is a static object and must not be deleted; the others come from new in
    // PlatformCreateSurface.
    if (surface != &windowTarget) delete surface;
}

int PlatformRealizePalette(DrawTarget, const PaletteEntry*, int) { return 0; }

// Gives access to the pixels behind a target. It returns false and leaves the buffer alone when
// the target is null or has no pixels, as with drawing off.
bool BackendTargetPixels(DrawTarget target, RasterBuffer* buffer)
{
    if (!target || !target->store.pixels) return false;
    *buffer = RasterStoreView(target->store);
    return true;
}

void BackendTargetDrawn(DrawTarget, const PlatformRect&) {}

// Gives every character the average width, so layout does not depend on installed fonts: "né" at
// an average width of 7 measures 14.
void PlatformTextExtent(const char*, int cellHeight, int averageWidth, const char* text,
                        int* width, int* height)
{
    *width = static_cast<int>(Utf8Length(text)) * averageWidth;
    *height = cellHeight;
}

void PlatformTextOut(DrawTarget target, int x, int y, const char*, int, int, const char* text,
                     ColorRef)
{
    if (logTexts && target && text) textLog.push_back({x, y, text});
}

// ---------------------------------------------------------------- message boxes

int PlatformMessageBox(WindowHandle owner, const char* text, const char* caption, unsigned style)
{
    HeadlessMessageBoxRecord record{text ? text : "", caption ? caption : "", style,
                                    owner != nullptr};
    // Logged before anything else runs, so a handler already finds its own box at the end of the
    // log. The handler gets the local record, which stays valid even if it clears the log or opens
    // another box.
    boxLog.push_back(record);
    SendDeactivation(owner != nullptr);
    int answer = IDOK;
    // The handler takes precedence and leaves queued answers unused. With neither a handler nor an
    // answer the box returns IDOK.
    if (boxHandler) {
        answer = boxHandler(record);
    } else if (!boxAnswers.empty()) {
        answer = boxAnswers.front();
        boxAnswers.pop_front();
    }
    SendReactivation(owner != nullptr);
    return answer;
}

void PlatformSetLanguage(const char* language, const char* okText, const char* cancelText)
{
    languageSet = language ? language : "";
    boxOkText = okText ? okText : "";
    boxCancelText = cancelText ? cancelText : "";
}

// ---------------------------------------------------------------- dialogs

int PlatformDialogBox(const DialogTemplate* dialog, WindowHandle owner, DialogProc proc,
                      std::intptr_t param)
{
    // Refused before it is counted and before the main window hears of any dialog.
    if (!dialog || !proc) return -1;
    ++dialogCount;
    PlatformDialog d{dialog, proc, {}, false, 0, {}};
    for (int i = 0; i < dialog->controlCount; ++i) {
        const DialogControlTemplate& control = dialog->controls[i];
        DialogControlState state;
        state.control = &control;
        // Edit fields and combo boxes start empty whatever text the template gives them; the
        // procedure fills them in WM_INITDIALOG.
        if (control.text && control.controlClass != DLG_COMBOBOX && control.controlClass != DLG_EDIT)
            state.text = control.text;
        d.controls.push_back(state);
    }
    SendDeactivation(owner != nullptr);
    proc(&d, WM_INITDIALOG, 0, param);
    // Messages posted during WM_INITDIALOG arrive once it has returned but before the script, and
    // one of them may already end the dialog.
    DeliverPosted(&d);
    if (!d.ended) {
        if (dialogScript) dialogScript(&d);
        // A script that leaves the dialog open gets it cancelled, so the call cannot hang. If the
        // procedure does not end the dialog on IDCANCEL either, the result stays 0.
        if (!d.ended) proc(&d, WM_COMMAND, IDCANCEL, 0);
    }
    proc(&d, WM_DESTROY, 0, 0);
    SendReactivation(owner != nullptr);
    return d.result;
}

void PlatformEndDialog(DialogHandle dialog, int result)
{
    // The first result counts; a later call cannot change it.
    if (dialog->ended) return;
    dialog->ended = true;
    dialog->result = result;
}

void PlatformSetFocus(DialogHandle) {}

void PlatformCheckRadioButton(DialogHandle dialog, int firstId, int lastId, int checkId)
{
    // Works by id range, not by WS_GROUP as a click does. A checkId outside the range clears every
    // control in it.
    for (auto& c : dialog->controls)
        if (c.control->id >= firstId && c.control->id <= lastId)
            c.checked = c.control->id == checkId ? 1 : 0;
}

int PlatformIsDlgButtonChecked(DialogHandle dialog, int id)
{
    DialogControlState* c = dialog->Find(id);
    return c ? c->checked : 0;
}

int PlatformGetDlgItemText(DialogHandle dialog, int id, char* buffer, int size)
{
    DialogControlState* c = dialog->Find(id);
    // An unknown id reads as empty text, so the caller's buffer is still handed to
    // CopyTextToBuffer.
    const std::string text = c ? c->text : "";
    return CopyTextToBuffer(text.data(), text.size(), buffer, size);
}

void PlatformSetDlgItemText(DialogHandle dialog, int id, const char* text)
{
    DialogControlState* c = dialog->Find(id);
    // The EM_LIMITTEXT limit is not applied to text the program sets, only to text typed through
    // HeadlessTypeDialogText.
    if (c) c->text = text ? text : "";
}

std::intptr_t PlatformSendDlgItemMessage(DialogHandle dialog, int id, unsigned message,
                                         std::uintptr_t wParam, std::intptr_t lParam)
{
    DialogControlState* c = dialog->Find(id);
    if (!c) return 0;
    switch (message) {
    case EM_LIMITTEXT:
        c->limit = static_cast<int>(wParam);
        return 0;
    case CB_ADDSTRING:
        // lParam carries the address of a zero-terminated string, which is copied, so the caller
        // may reuse its memory. The result is the new item's index, counted from 0.
        c->items.emplace_back(reinterpret_cast<const char*>(lParam));
        return static_cast<std::intptr_t>(c->items.size() - 1);
    case CB_SETCURSEL:
        // wParam is unsigned, so -1 passed to clear the choice arrives as a huge number, fails
        // this test and ends in CB_ERR with nothing selected.
        if (wParam < c->items.size()) {
            c->selection = static_cast<int>(wParam);
            return c->selection;
        }
        c->selection = -1;
        return CB_ERR;
    case CB_GETCURSEL:
        return c->selection < 0 ? CB_ERR : c->selection;
    case BM_CLICK:
        // Takes the same path as a scripted click, so radio marks and WM_COMMAND behave alike for
        // both.
        HeadlessClickDialogButton(dialog, id);
        return 0;
    default:
        return 0;
    }
}

void PlatformPostDlgItemMessage(DialogHandle dialog, int id, unsigned message,
                                std::uintptr_t wParam, std::intptr_t)
{
    // Only stored here. Delivery comes after WM_INITDIALOG, or at the next HeadlessTypeDialogText.
    dialog->posted.push_back({id, {message, wParam}});
}

// ---------------------------------------------------------------- profile files

std::string PlatformConfigDirectory()
{
    if (!configDirectory.empty()) return configDirectory;
    // In UTF-8, as every text of the platform layer (on Windows the plain
    // string would be in the local code page).
    const std::u8string path = (std::filesystem::temp_directory_path() / "kolvane-headless").u8string();
    // u8string has a character type of its own, so the bytes are copied one by one, unchanged,
    // into a plain string.
    return std::string(path.begin(), path.end());
}

// ---------------------------------------------------------------- sound

void PlatformPlaySound(const std::uint8_t* image, std::size_t) { soundLog.push_back(image); }

void PlatformPreloadSound(const std::uint8_t* image, std::size_t) { preloadLog.push_back(image); }

// ---------------------------------------------------------------- start and end

void PlatformStartup(int, char**) {}
void PlatformShutdown() { RasterStoreFreeSpare(); }
// Returns to the caller and ignores the code, so the program still has to return its own exit
// code.
void PlatformEndProgram(int) { PlatformShutdown(); }
std::FILE* PlatformTerminalStream(std::FILE* standard) { return standard; }
