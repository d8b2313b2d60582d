// The Qt backend of the platform layer: one main window that hands every
// event to its window procedure as a numbered message, one pixel buffer per
// window and per surface, the game timer, menus, message boxes and text.
//
// The window keeps its own buffer (a QImage) and the client widget only shows
// it. The game draws on that buffer through PlatformGetWindowTarget, so a copy
// from the surface wipes the cursor frame or the white flash exactly when the
// game says so. WM_PAINT reaches the window procedure only when the system
// asks for a repaint (show, expose, resize, restore, PlatformInvalidate); a
// repaint of the widget caused by drawing on the buffer just shows it again.
//
// Qt measures widgets and screens in device-independent units, which a
// scaled display (200 %, 150 %) enlarges; the game, as a Windows program
// aware of each monitor's scale does, sees the screen's own pixels: the
// client size, the pointer, the window's place and the desktop are device
// pixels here, the buffer has one pixel per device pixel, and the scene and
// its text are drawn at that size rather than enlarged afterwards.
//
// The pixels of every drawing call but text come from platform/raster, as on
// every backend. Dialogs (dialog.cpp), sound (sound.cpp) and the
// configuration folder (config.cpp) live in their own files, and so does the
// choice of the installed face that draws the game's face (fonts.cpp).
#include "platform/qt/platform_qt.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLayout>
#include <QLibraryInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionMenuItem>
#include <QTimer>
#include <QTranslator>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/raster.h"
#include "platform/modal.h"
#include "resources/resources.h"

class ClientWidget;
class MainFrame;

// The pixels live in a raster store, which keeps its block across resizes
// and may hand it to another store; Qt's views of them (QImage) are made when
// needed. The image here is the one the tests read.
struct PlatformTarget {
    RasterStore store;
    QImage image;
    PlatformWindow* window = nullptr; // set for a window's own buffer
};

struct PlatformWindow {
    WindowProc proc = nullptr;
    QPointer<MainFrame> frame;
    QPointer<ClientWidget> client;
    PlatformTarget buffer;
    std::map<unsigned, std::unique_ptr<QTimer>> timers;
    std::map<unsigned, QPointer<QAction>> actions; // menu command -> item
    std::map<unsigned, int> checks;                // menu command -> checked
    bool destroyed = false;
    bool paintPending = false; // the system asked for a repaint
    bool erasePending = false;
    bool inPaint = false;
    // The last size message sent, so that a resize Qt repeats is not sent twice.
    unsigned sizeType = ~0u;
    int sizeWidth = -1, sizeHeight = -1;
    // Runs once the window's size has stood still for a while.
    std::unique_ptr<QTimer> sizeSettled;
};

namespace {

QApplication* application = nullptr;
bool ownApplication = false;
int applicationArgc = 0;
char** applicationArgv = nullptr;
std::unique_ptr<PlatformWindow> mainWindow;
bool loopRunning = false;
bool quitPosted = false;
int quitCode = 0;
int desktopWidth = 0, desktopHeight = 0;
int probedMenuBarHeight = -1;
bool logTextBoxes = false;
std::vector<PlatformRect> textBoxLog;
// A destroyed window's widgets waiting for the loop to delete them.
QPointer<QMainWindow> dyingFrame;
// Qt's own texts (an edit field's context menu) in the game's language.
QTranslator* toolkitTranslator = nullptr;
std::string toolkitLanguage;
// The buttons of message boxes as the game names them; Qt's own words when empty.
QString boxOkText, boxCancelText;

constexpr const char* GAME_FONT_FACE = "ＭＳ ゴシック";

std::intptr_t Send(PlatformWindow* w, unsigned message, std::uintptr_t wParam,
                   std::intptr_t lParam)
{
    if (!w || w->destroyed || !w->proc) return 0;
    return w->proc(w, message, wParam, lParam);
}

PlatformWindow* Live(WindowHandle window)
{
    if (!window || window != mainWindow.get() || window->destroyed || !window->frame)
        return nullptr;
    return window;
}

QRgb ToRgb(ColorRef colour)
{
    // The palette bit (0x02000000) is ignored: on a true-colour display a
    // palette-relative colour shows as its exact value.
    return qRgb(ColorRed(colour), ColorGreen(colour), ColorBlue(colour));
}

void SendSize(PlatformWindow* w, unsigned type, int width, int height, bool force)
{
    if (!force && w->sizeType == type && w->sizeWidth == width && w->sizeHeight == height) return;
    w->sizeType = type;
    w->sizeWidth = width;
    w->sizeHeight = height;
    Send(w, WM_SIZE, type, MakePointParam(width, height));
}

// ------------------------------------------------ device pixels

// Device pixels per Qt unit, for a window (its screen's) or, without one,
// the primary screen's.
qreal DeviceScale(const PlatformWindow* w);

int ToDevice(qreal units, qreal scale) { return qRound(units * scale); }
int ToUnits(int pixels, qreal scale) { return qRound(pixels / scale); }

// The client area in device pixels, as Qt's own picture of it is sized.
QSize DeviceClientSize(const PlatformWindow* w);

// Qt keeps each screen's top-left corner where its device pixels have it and
// scales from there.
QScreen* ScreenAtUnits(const QPoint& point)
{
    QScreen* screen = QGuiApplication::screenAt(point);
    return screen ? screen : QGuiApplication::primaryScreen();
}

QScreen* ScreenAtPixels(const QPoint& point)
{
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect units = screen->geometry();
        const qreal scale = screen->devicePixelRatio();
        if (QRect(units.topLeft(), QSize(ToDevice(units.width(), scale),
                                         ToDevice(units.height(), scale)))
                .contains(point))
            return screen;
    }
    return QGuiApplication::primaryScreen();
}

QPoint ToDevicePoint(const QPointF& units)
{
    const QScreen* screen = ScreenAtUnits(units.toPoint());
    if (!screen) return units.toPoint();
    const QPointF origin = screen->geometry().topLeft();
    const QPointF device = origin + (units - origin) * screen->devicePixelRatio();
    return {qRound(device.x()), qRound(device.y())};
}

QPointF ToUnitsPoint(const QPoint& pixels)
{
    const QScreen* screen = ScreenAtPixels(pixels);
    if (!screen) return pixels;
    const QPointF origin = screen->geometry().topLeft();
    return origin + (QPointF(pixels) - origin) / screen->devicePixelRatio();
}

QImage StoreImage(RasterStore& store)
{
    if (!store.pixels) return QImage();
    return QImage(reinterpret_cast<uchar*>(store.pixels), store.width, store.height,
                  static_cast<qsizetype>(store.width) * 4, QImage::Format_RGB32);
}

// A view to read from.
QImage StoreImage(const RasterStore& store)
{
    if (!store.pixels) return QImage();
    return QImage(reinterpret_cast<const uchar*>(store.pixels), store.width, store.height,
                  static_cast<qsizetype>(store.width) * 4, QImage::Format_RGB32);
}

// A new size for a target, black (at least one pixel each way); false when
// there is no memory for it.
bool ResizeTarget(PlatformTarget& target, int width, int height)
{
    target.image = QImage();
    return RasterStoreResize(target.store, std::max(width, 1), std::max(height, 1));
}

// Windows virtual-key codes of the keys whose Qt codes differ. Letters and
// digits share their codes with Qt. The punctuation keys carry the codes of
// the key itself, shifted or not (the US layout's places, as Windows names
// them). Alt and F10 are absent: on Windows they are system keys, for the
// menu, not key-press messages.
struct KeyCode {
    int qtKey;
    int virtualKey;
};

constexpr KeyCode KEY_CODES[] = {
    {Qt::Key_Cancel, 0x03},       {Qt::Key_Backspace, 0x08},  {Qt::Key_Tab, 0x09},
    {Qt::Key_Backtab, 0x09},      {Qt::Key_Clear, 0x0C},      {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},   {Qt::Key_Shift, 0x10},      {Qt::Key_Control, 0x11},
    {Qt::Key_Pause, 0x13},        {Qt::Key_CapsLock, 0x14},   {Qt::Key_Kana_Shift, 0x15},
    {Qt::Key_Kanji, 0x19},        {Qt::Key_Escape, VK_ESCAPE}, {Qt::Key_Henkan, 0x1C},
    {Qt::Key_Muhenkan, 0x1D},     {Qt::Key_Space, VK_SPACE},  {Qt::Key_PageUp, 0x21},
    {Qt::Key_PageDown, 0x22},     {Qt::Key_End, 0x23},        {Qt::Key_Home, 0x24},
    {Qt::Key_Left, VK_LEFT},      {Qt::Key_Up, VK_UP},        {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},      {Qt::Key_Select, 0x29},     {Qt::Key_Printer, 0x2A},
    {Qt::Key_Execute, 0x2B},      {Qt::Key_Print, 0x2C},      {Qt::Key_SysReq, 0x2C},
    {Qt::Key_Insert, 0x2D},       {Qt::Key_Delete, 0x2E},     {Qt::Key_Help, 0x2F},
    {Qt::Key_Meta, 0x5B},         {Qt::Key_Super_L, 0x5B},    {Qt::Key_Super_R, 0x5C},
    {Qt::Key_Menu, 0x5D},         {Qt::Key_Sleep, 0x5F},      {Qt::Key_NumLock, 0x90},
    {Qt::Key_ScrollLock, 0x91},   {Qt::Key_Back, 0xA6},       {Qt::Key_Forward, 0xA7},
    {Qt::Key_Refresh, 0xA8},      {Qt::Key_Stop, 0xA9},       {Qt::Key_Search, 0xAA},
    {Qt::Key_Favorites, 0xAB},    {Qt::Key_HomePage, 0xAC},   {Qt::Key_VolumeMute, 0xAD},
    {Qt::Key_VolumeDown, 0xAE},   {Qt::Key_VolumeUp, 0xAF},   {Qt::Key_MediaNext, 0xB0},
    {Qt::Key_MediaPrevious, 0xB1}, {Qt::Key_MediaStop, 0xB2}, {Qt::Key_MediaPlay, 0xB3},
    {Qt::Key_MediaTogglePlayPause, 0xB3}, {Qt::Key_LaunchMail, 0xB4}, {Qt::Key_LaunchMedia, 0xB5},
    {Qt::Key_Launch0, 0xB6},      {Qt::Key_Launch1, 0xB7},
    // VK_OEM_1 ;:  VK_OEM_PLUS =+  VK_OEM_COMMA ,<  VK_OEM_MINUS -_  VK_OEM_PERIOD .>
    // VK_OEM_2 /?  VK_OEM_3 `~  VK_OEM_4 [{  VK_OEM_5 \|  VK_OEM_6 ]}  VK_OEM_7 '"
    {Qt::Key_Semicolon, 0xBA},    {Qt::Key_Colon, 0xBA},      {Qt::Key_Equal, 0xBB},
    {Qt::Key_Plus, 0xBB},         {Qt::Key_Comma, 0xBC},      {Qt::Key_Less, 0xBC},
    {Qt::Key_Minus, 0xBD},        {Qt::Key_Underscore, 0xBD}, {Qt::Key_Period, 0xBE},
    {Qt::Key_Greater, 0xBE},      {Qt::Key_Slash, 0xBF},      {Qt::Key_Question, 0xBF},
    {Qt::Key_QuoteLeft, 0xC0},    {Qt::Key_AsciiTilde, 0xC0}, {Qt::Key_BracketLeft, 0xDB},
    {Qt::Key_BraceLeft, 0xDB},    {Qt::Key_Backslash, 0xDC},  {Qt::Key_Bar, 0xDC},
    {Qt::Key_yen, 0xDC},          {Qt::Key_BracketRight, 0xDD}, {Qt::Key_BraceRight, 0xDD},
    {Qt::Key_Apostrophe, 0xDE},   {Qt::Key_QuoteDbl, 0xDE},
    // The shifted digits of the top row are their digits' keys.
    {Qt::Key_ParenRight, '0'},    {Qt::Key_Exclam, '1'},      {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},    {Qt::Key_Dollar, '4'},      {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},   {Qt::Key_Ampersand, '7'},   {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_Eisu_toggle, 0xF0},  {Qt::Key_Hiragana_Katakana, 0xF2}, {Qt::Key_Zenkaku_Hankaku, 0xF3},
    {Qt::Key_Play, 0xFA},         {Qt::Key_Zoom, 0xFB},
};

// The keypad's operators have codes of their own.
constexpr KeyCode KEYPAD_CODES[] = {
    {Qt::Key_Asterisk, 0x6A}, {Qt::Key_Plus, 0x6B}, {Qt::Key_Comma, 0x6C},
    {Qt::Key_Minus, 0x6D},    {Qt::Key_Period, 0x6E}, {Qt::Key_Slash, 0x6F},
};

// F10 selects or leaves the menu bar, as Alt pressed and released alone does.
void ToggleMenuBarKeyboardMode(QMainWindow* frame);
bool IsMenuKey(const QKeyEvent* event)
{
    return event->key() == Qt::Key_F10 && !(event->modifiers() & ~Qt::KeypadModifier);
}

// Windows' code for a key with no code of its own.
constexpr int VK_NONE_OF_ITS_OWN = 0xFF;

// 0 for the keys Windows gives no key-press message (Alt, F10).
int VirtualKeyFor(const QKeyEvent* event)
{
    const int key = event->key();
    const bool keypad = (event->modifiers() & Qt::KeypadModifier) != 0;
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return keypad ? 0x60 + (key - Qt::Key_0) : key;
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;
    if (key == Qt::Key_Alt || key == Qt::Key_AltGr || key == Qt::Key_F10) return 0;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 0x70 + (key - Qt::Key_F1);
    if (keypad)
        for (const KeyCode& code : KEYPAD_CODES)
            if (code.qtKey == key) return code.virtualKey;
    for (const KeyCode& code : KEY_CODES)
        if (code.qtKey == key) return code.virtualKey;
    return VK_NONE_OF_ITS_OWN;
}

std::uintptr_t MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    std::uintptr_t flags = 0;
    if (buttons & Qt::LeftButton) flags |= 0x1;
    if (buttons & Qt::RightButton) flags |= 0x2;
    if (modifiers & Qt::ShiftModifier) flags |= 0x4;
    if (modifiers & Qt::ControlModifier) flags |= 0x8;
    if (buttons & Qt::MiddleButton) flags |= 0x10;
    return flags;
}

} // namespace

// ---------------------------------------------------------------- widgets

// The client area: shows the window's buffer, turns input into messages.
class ClientWidget : public QWidget {
public:
    explicit ClientWidget(PlatformWindow* owner) : owner_(owner)
    {
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_InputMethodEnabled, false);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        PlatformWindow* w = owner_;
        if (w->paintPending) {
            w->paintPending = false;
            if (w->erasePending) {
                w->erasePending = false;
                RasterStoreFill(w->buffer.store, RASTER_BLACK);
            }
            w->inPaint = true;
            Send(w, WM_PAINT, 0, 0);
            w->inPaint = false;
        }
        QPainter painter(this);
        // In device pixels: one pixel of the buffer on each.
        const qreal scale = DeviceScale(w);
        painter.scale(1 / scale, 1 / scale);
        const QImage image = StoreImage(w->buffer.store);
        const QSize size = DeviceClientSize(w);
        // Only what changed: drawing on the buffer asks for its own boxes.
        // The buffer may show the surface's pixels (see RasterStore).
        for (const QRect& changed : event->region()) {
            const QRectF units(changed);
            const QRect pixels =
                QRectF(units.topLeft() * scale, units.size() * scale).toAlignedRect();
            const QRect area = pixels & image.rect();
            if (area.isEmpty()) continue;
            const RasterShown shown = RasterStoreShown(
                w->buffer.store, {area.left(), area.top(), area.right() + 1, area.bottom() + 1});
            if (shown.under) painter.drawImage(area.topLeft(), StoreImage(*shown.under), area);
            const QRect own(shown.own.left, shown.own.top, shown.own.right - shown.own.left,
                            shown.own.bottom - shown.own.top);
            if (!own.isEmpty()) painter.drawImage(own.topLeft(), image, own);
        }
        if (image.width() < size.width())
            painter.fillRect(image.width(), 0, size.width() - image.width(), size.height(),
                             Qt::black);
        if (image.height() < size.height())
            painter.fillRect(0, image.height(), size.width(), size.height() - image.height(),
                             Qt::black);
    }

    void resizeEvent(QResizeEvent*) override { FollowSize(); }

    bool event(QEvent* event) override
    {
        // On a screen of another scale the same units are other pixels; Qt
        // sends no resize then.
        if (event->type() == QEvent::ScreenChangeInternal) {
            FollowSize();
            update();
        }
        return QWidget::event(event);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton) SendMouse(WM_LBUTTONDOWN, event);
        else if (event->button() == Qt::RightButton) SendMouse(WM_RBUTTONDOWN, event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton) SendMouse(WM_LBUTTONUP, event);
        else if (event->button() == Qt::RightButton) SendMouse(WM_RBUTTONUP, event);
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        // Qt's order (press, release, double click, release) is the
        // Windows order for a window class with double clicks.
        if (event->button() == Qt::LeftButton) SendMouse(WM_LBUTTONDBLCLK, event);
        else if (event->button() == Qt::RightButton) SendMouse(WM_RBUTTONDBLCLK, event);
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        // Without a capture, Windows reports no moves outside the client area;
        // Qt's implicit grab while a button is held would.
        const QPoint p = event->position().toPoint();
        if (!rect().contains(p)) return;
        SendMouse(WM_MOUSEMOVE, event);
    }

    void keyPressEvent(QKeyEvent* event) override;

    // Tab is a key like any other here, not a focus move.
    bool focusNextPrevChild(bool) override { return false; }

private:
    // The buffer and the size message follow the client's size in pixels.
    void FollowSize();

    void SendMouse(unsigned message, QMouseEvent* event)
    {
        const QPointF units = event->position();
        const qreal scale = DeviceScale(owner_);
        const QPoint p(qRound(units.x() * scale), qRound(units.y() * scale));
        Send(owner_, message, MouseKeyFlags(event->buttons(), event->modifiers()),
             MakePointParam(p.x(), p.y()));
    }

    PlatformWindow* owner_;
};

// The top-level window: frame, menu bar and the client widget.
class MainFrame : public QMainWindow {
public:
    explicit MainFrame(PlatformWindow* owner) : owner_(owner) {}

    void WatchExposure()
    {
        if (windowHandle() && windowHandle() != watched_) {
            if (watched_) watched_->removeEventFilter(this);
            watched_ = windowHandle();
            watched_->installEventFilter(this);
        }
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // Closing is the window procedure's decision (default processing
        // destroys the window).
        event->ignore();
        Send(owner_, WM_CLOSE, 0, 0);
    }

    // F10 while the menu bar has the keys: the bar passes it on to here.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (IsMenuKey(event)) ToggleMenuBarKeyboardMode(this);
        else QMainWindow::keyPressEvent(event);
    }

    void changeEvent(QEvent* event) override
    {
        QMainWindow::changeEvent(event);
        if (event->type() != QEvent::WindowStateChange) return;
        const Qt::WindowStates old = static_cast<QWindowStateChangeEvent*>(event)->oldState();
        const bool wasMinimized = (old & Qt::WindowMinimized) != 0;
        PlatformWindow* w = owner_;
        if (isMinimized() && !wasMinimized) {
            SendSize(w, SIZE_MINIMIZED, 0, 0, true);
        } else if (!isMinimized() && wasMinimized && w->client) {
            // Windows sends the size again on a restore, even an unchanged one.
            const QSize size = DeviceClientSize(w);
            SendSize(w, isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED, size.width(),
                     size.height(), true);
            w->paintPending = true;
            w->client->update();
        }
    }

    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (object == watched_ && event->type() == QEvent::Expose && watched_->isExposed()) {
            PlatformWindow* w = owner_;
            if (w->client) {
                w->paintPending = true;
                w->client->update();
            }
        }
        return QMainWindow::eventFilter(object, event);
    }

private:
    PlatformWindow* owner_;
    QPointer<QWindow> watched_;
};

namespace {

qreal DeviceScale(const PlatformWindow* w)
{
    if (w && w->client) return w->client->devicePixelRatioF();
    const QScreen* screen = application ? QGuiApplication::primaryScreen() : nullptr;
    return screen ? screen->devicePixelRatio() : 1.0;
}

QSize DeviceClientSize(const PlatformWindow* w)
{
    const qreal scale = DeviceScale(w);
    return {ToDevice(w->client->width(), scale), ToDevice(w->client->height(), scale)};
}

} // namespace

void ClientWidget::keyPressEvent(QKeyEvent* event)
{
    if (IsMenuKey(event)) {
        if (owner_->frame) ToggleMenuBarKeyboardMode(owner_->frame);
        return;
    }
    // Keys with Alt come as system keys on Windows (the menu's access keys).
    if (event->modifiers() & Qt::AltModifier) return;
    const int key = VirtualKeyFor(event);
    if (key == 0) return;
    std::intptr_t flags = 1;
    if (event->isAutoRepeat()) flags |= std::intptr_t{1} << 30;
    Send(owner_, WM_KEYDOWN, static_cast<std::uintptr_t>(key), flags);
}

namespace {

// A window dragged through many sizes makes pictures of each size (Qt's and
// the game's), and the C library keeps the blocks it takes them from, as holes
// in its heap, long after they are freed: measured on a 640 x 440 window after
// 3,000 new sizes, 42 to 56 MB resident against 35.5 MB at the start. Once the
// size has stood still, what is free goes back to the system. Not at every
// step: the next step would take the same pages again, fresh.
constexpr int SIZE_SETTLED_MS = 1000;

void GiveBackFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void SizeChanged(PlatformWindow* w)
{
    if (!w->sizeSettled) {
        w->sizeSettled = std::make_unique<QTimer>();
        w->sizeSettled->setSingleShot(true);
        w->sizeSettled->setInterval(SIZE_SETTLED_MS);
        QObject::connect(w->sizeSettled.get(), &QTimer::timeout, w->sizeSettled.get(),
                         GiveBackFreedMemory);
    }
    w->sizeSettled->start();
}

} // namespace

void ClientWidget::FollowSize()
{
    PlatformWindow* w = owner_;
    if (w->client != this) return;
    SizeChanged(w);
    const RasterStore& store = w->buffer.store;
    const QSize size = DeviceClientSize(w);
    if (store.width != size.width() || store.height != size.height())
        ResizeTarget(w->buffer, size.width(), size.height());
    if (w->frame && w->frame->isMinimized()) return;
    const bool maximized = w->frame && w->frame->isMaximized();
    SendSize(w, maximized ? SIZE_MAXIMIZED : SIZE_RESTORED, size.width(), size.height(), false);
    w->paintPending = true;
}

namespace {

// Shows what was drawn on a window's buffer at the next pass of the loop.
void Touched(DrawTarget target, const QRect& box)
{
    PlatformWindow* w = target->window;
    if (!w || w->inPaint || !w->client) return;
    const qreal scale = DeviceScale(w);
    w->client->update(QRectF(QPointF(box.topLeft()) / scale, QSizeF(box.size()) / scale)
                          .toAlignedRect());
}

void DestroyWindowObjects(PlatformWindow* w, bool later)
{
    if (!w) return;
    for (auto& [id, timer] : w->timers) timer->stop();
    if (!later) w->timers.clear();
    if (w->sizeSettled) w->sizeSettled->stop();
    if (w->frame) {
        MainFrame* frame = w->frame;
        w->frame = nullptr;
        w->client = nullptr;
        frame->hide();
        if (later) {
            frame->deleteLater();
            dyingFrame = frame;
        } else {
            delete frame;
        }
    }
    w->actions.clear();
}

// Alt pressed and released alone selects the menu bar, and then the arrows,
// Enter, Escape and the access letters work the menus, as on Windows. Qt's
// menu bar has this built in but turns it on only under styles that ask for
// it; this one asks. Some styles (Fusion, Qt's own) show a title as selected
// only while its menu is open, so a bar selected from the keyboard looked
// untouched: the bar has the keyboard then, and its selected title is drawn
// as an open one is. The rest of the look is the style's.
class MenuBarStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_MenuBar_AltKeyNavigation) return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuBarItem && item && widget && widget->hasFocus() &&
            (item->state & State_Selected) && !(item->state & State_Sunken)) {
            QStyleOptionMenuItem selected = *item;
            selected.state |= State_Sunken;
            QProxyStyle::drawControl(element, &selected, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

// What a lone Alt does: the menu bar sees an Alt press and release.
void ToggleMenuBarKeyboardMode(QMainWindow* frame)
{
    // Sent as a press, so that Qt offers it as a shortcut first, as it does
    // with a real key.
    QWidget* focus = frame->focusWidget() ? frame->focusWidget() : frame;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(focus, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(focus, &release);
}

void BuildMenu(PlatformWindow* w, QMenuBar* bar, const MenuItemTemplate* items)
{
    auto* style = new MenuBarStyle;
    style->setParent(bar);
    bar->setStyle(style);
    QMenu* current = nullptr;
    QMenu* submenu = nullptr;
    int index = 0;
    for (const MenuItemTemplate* item = items; item && item->text; ++item) {
        const QString text = QString::fromUtf8(item->text);
        if (item->level == 0) {
            current = bar->addMenu(text);
            submenu = nullptr;
            const int position = index++;
            QObject::connect(current, &QMenu::aboutToShow, current, [w, position] {
                if (w == mainWindow.get()) Send(w, WM_INITMENUPOPUP, 0, position);
            });
        } else if (current) {
            QMenu* menu = item->level >= 2 && submenu ? submenu : current;
            if (item->level == 1) submenu = nullptr;
            if (item->command == 0 && item->text[0] == 0) {
                menu->addSeparator();
                continue;
            }
            if (item->command == 0 && item->level == 1) {
                submenu = current->addMenu(text);
                continue;
            }
            QAction* action = menu->addAction(text);
            const unsigned command = item->command;
            w->actions[command] = action;
            QObject::connect(action, &QAction::triggered, action, [w, command, action] {
                // Check marks change only when the program says so.
                if (action->isCheckable()) action->setChecked(w->checks[command] != 0);
                // As on Windows, the command arrives after the menu has closed.
                QMetaObject::invokeMethod(
                    qApp,
                    [w, command] {
                        if (w == mainWindow.get()) Send(w, WM_COMMAND, command, 0);
                    },
                    Qt::QueuedConnection);
            });
        }
    }
}

int MenuBarHeight()
{
    if (mainWindow && mainWindow->frame) {
        QMenuBar* bar = mainWindow->frame->menuBar();
        return bar->heightForWidth(mainWindow->frame->width()) > 0
                   ? bar->heightForWidth(mainWindow->frame->width())
                   : bar->sizeHint().height();
    }
    if (probedMenuBarHeight < 0 && application) {
        QMenuBar probe;
        probe.setNativeMenuBar(false);
        probe.addMenu(QStringLiteral("&Game"));
        probedMenuBarHeight = probe.sizeHint().height();
    }
    return std::max(probedMenuBarHeight, 0);
}

void SendModal(bool boxOpens, bool owned)
{
    PlatformWindow* w = Live(mainWindow.get());
    if (!w) return;
    SendModalNotices([w](unsigned m, std::uintptr_t wParam) { Send(w, m, wParam, 0); }, boxOpens,
                     owned);
    // The window takes the keyboard back when a box closes, owned or not, as
    // on Windows; without a window manager nobody else would give it back.
    if (!boxOpens && w->frame->isVisible()) {
        w->frame->activateWindow();
        w->client->setFocus();
    }
}

void SendDeactivation(bool owned) { SendModal(true, owned); }
void SendReactivation(bool owned) { SendModal(false, owned); }

void UseToolkitLanguage(const std::string& language)
{
    if (!application || language == toolkitLanguage) return;
    toolkitLanguage = language;
    if (toolkitTranslator) {
        QCoreApplication::removeTranslator(toolkitTranslator);
        delete toolkitTranslator;
        toolkitTranslator = nullptr;
    }
    if (language.empty() || language == "en") return;
    // "zh-CN" is qtbase_zh_CN.
    QString name = QStringLiteral("qtbase_") + QString::fromStdString(language);
    name.replace('-', '_');
    toolkitTranslator = new QTranslator(application);
    if (toolkitTranslator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(toolkitTranslator);
    } else {
        delete toolkitTranslator;
        toolkitTranslator = nullptr;
    }
}

// ---------------------------------------------------------------- fonts

struct FontEntry {
    QFont font;
    int ascent = 0;
    int height = 0;
    int maxWidth = 0; // the widest character's advance
};

// Each font holds a font engine of Qt's (glyph caches and all, some ten
// kilobytes to a megabyte) for as long as it lives, and a window dragged to
// new sizes asks for new cells at almost every step: only the last few are
// kept. A scene uses three cells, so this holds a few dozen sizes.
std::map<std::tuple<std::string, int, int>, std::unique_ptr<FontEntry>> fontCache;
constexpr std::size_t FONTS_KEPT = 96;

// What the search below asks of a face at a pixel size and stretch. Each
// answer costs Qt a font engine, and a window being resized asks the same
// ones again and again (a new cell size at almost every step of a drag).
struct FontMeasures {
    int height = 0;
    int digit = -1, full = -1; // advances of "0" and "黒", once asked for
    int ten = -1;              // of ten "0" in a row, once asked for
};

std::map<std::tuple<QString, int, int>, FontMeasures> measureCache;
constexpr std::size_t MEASURES_KEPT = 16384;

FontMeasures& Measures(const QFont& font, bool advances)
{
    const auto key = std::make_tuple(font.family(), font.pixelSize(), font.stretch());
    auto it = measureCache.find(key);
    if (it == measureCache.end()) {
        if (measureCache.size() >= MEASURES_KEPT) measureCache.clear();
        it = measureCache.emplace(key, FontMeasures{QFontMetrics(font).height()}).first;
    }
    FontMeasures& m = it->second;
    if (advances && m.digit < 0) {
        const QFontMetrics metrics(font);
        m.digit = metrics.horizontalAdvance(QLatin1Char('0'));
        m.full = metrics.horizontalAdvance(QString::fromUtf8("黒"));
    }
    return m;
}

int TenDigits(const QFont& font)
{
    FontMeasures& m = Measures(font, false);
    if (m.ten < 0) m.ten = QFontMetrics(font).horizontalAdvance(QStringLiteral("0000000000"));
    return m.ten;
}

// A cell N high and M wide on average: the largest pixel size whose cell
// height is at most N, then the stretch that gives half-width characters an
// advance of M and full-width ones of 2M, as the fixed-pitch face has.
QFont MakeGameFont(const char* face, int cellHeight, int averageWidth)
{
    QFont font(QString::fromUtf8(face && *face ? face : GAME_FONT_FACE));
    font.setStyleStrategy(QFont::NoAntialias);
    // Qt's default hinting follows the desktop, and turns hinting off on a
    // scaled display: vertical hinting, the default here at 100 %, gives the
    // same letters at every scale and on every desktop.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setFixedPitch(true);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    const int height = cellHeight > 0 ? cellHeight : 16;
    int px = height;
    for (; px > 1; --px) {
        font.setPixelSize(px);
        if (Measures(font, false).height <= height) break;
    }
    font.setPixelSize(px);
    if (averageWidth > 0) {
        int base = std::clamp((200 * averageWidth + px / 2) / px, 1, 4000);
        // A face whose half-width letters are wider than half its height
        // (the fixed-pitch faces of Korean, Chinese, Russian) starts from
        // what its own digit needs, and is measured by a row of digits: its
        // letters' fractions of a pixel add up along a line of them.
        font.setStretch(100);
        const int digit = Measures(font, true).digit;
        bool own = false;
        if (digit > 0) {
            own = std::abs(2 * digit - px) > std::max(1, px / 10);
            if (own) base = std::clamp((100 * averageWidth + digit / 2) / digit, 1, 4000);
        }
        int best = base, bestScore = -1;
        for (int s = std::max(1, base - 10); s <= std::min(4000, base + 10); ++s) {
            font.setStretch(s);
            const FontMeasures& m = Measures(font, true);
            const int score = own ? 4 * std::abs(TenDigits(font) - 10 * averageWidth) +
                                        std::abs(m.full - 2 * averageWidth)
                                  : 4 * std::abs(m.digit - averageWidth) + std::abs(m.full - 2 * averageWidth);
            const int scoreFar = score * 64 + std::abs(s - base);
            if (bestScore < 0 || scoreFar < bestScore) {
                bestScore = scoreFar;
                best = s;
            }
        }
        font.setStretch(best);
    }
    return font;
}

const FontEntry& GameFontEntry(const char* face, int cellHeight, int averageWidth)
{
    auto key = std::make_tuple(std::string(face ? face : ""), cellHeight, averageWidth);
    auto it = fontCache.find(key);
    if (it == fontCache.end()) {
        if (fontCache.size() >= FONTS_KEPT) fontCache.clear();
        auto entry = std::make_unique<FontEntry>();
        entry->font = MakeGameFont(face, cellHeight, averageWidth);
        const QFontMetrics metrics(entry->font);
        entry->ascent = metrics.ascent();
        entry->height = metrics.height();
        entry->maxWidth = metrics.maxWidth();
        it = fontCache.emplace(key, std::move(entry)).first;
    }
    return *it->second;
}

} // namespace

// ---------------------------------------------------------------- Qt hooks

const QImage* QtTargetImage(DrawTarget target)
{
    if (!target) return nullptr;
    RasterStoreSettle(target->store);
    target->image = StoreImage(target->store);
    return &target->image;
}

QWidget* QtMainWidget() { return mainWindow ? mainWindow->client.data() : nullptr; }

QMainWindow* QtMainWindowWidget() { return mainWindow ? mainWindow->frame.data() : nullptr; }

QMenuBar* QtMenuBar()
{
    return mainWindow && mainWindow->frame ? mainWindow->frame->menuBar() : nullptr;
}

QWidget* QtWindowWidget(WindowHandle window)
{
    PlatformWindow* w = Live(window);
    return w ? w->frame.data() : nullptr;
}

void QtCloseMainWindow()
{
    PlatformWindow* w = Live(mainWindow.get());
    if (w) Send(w, WM_CLOSE, 0, 0);
}

void QtEndSession()
{
    PlatformWindow* w = Live(mainWindow.get());
    if (!w) return;
    const std::intptr_t mayEnd = Send(w, WM_QUERYENDSESSION, 0, 0);
    Send(w, WM_ENDSESSION, mayEnd != 0 ? 1 : 0, 0);
}

void QtNotifyModalStart(bool owned) { SendDeactivation(owned); }

void QtNotifyModalEnd(bool owned) { SendReactivation(owned); }

void QtLogTextBoxes(bool on)
{
    logTextBoxes = on;
    textBoxLog.clear();
}

const std::vector<PlatformRect>& QtTextBoxLog() { return textBoxLog; }

QFont QtGameFont(const char* face, int cellHeight, int averageWidth)
{
    return GameFontEntry(face, cellHeight, averageWidth).font;
}

std::size_t QtCachedFontCount() { return fontCache.size(); }

void QtResetForTest()
{
    if (mainWindow) DestroyWindowObjects(mainWindow.get(), false);
    // Its widgets point at the window record: they go first.
    delete dyingFrame.data();
    mainWindow.reset();
    quitPosted = false;
    quitCode = 0;
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

// ---------------------------------------------------------------- start and end

void PlatformStartup(int argc, char** argv)
{
    if (application) return;
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        application = existing;
        ownApplication = false;
    } else {
        // QApplication keeps references to these for its whole life.
        applicationArgc = argc;
        applicationArgv = argv;
        static char fallbackName[] = "kolvane";
        static char* fallbackArgv[] = {fallbackName, nullptr};
        if (applicationArgc <= 0 || !applicationArgv) {
            applicationArgc = 1;
            applicationArgv = fallbackArgv;
        }
        QtWatchStartup();
        application = new QApplication(applicationArgc, applicationArgv);
        ownApplication = true;
    }
    QtStartupDone();
    application->setQuitOnLastWindowClosed(false);
    // Ties the window to its installed menu entry and icon (Wayland app id).
    QGuiApplication::setDesktopFileName(QStringLiteral("io.kolvane.Kolvane"));
    // Japanese until the game says otherwise.
    toolkitTranslator = nullptr;
    toolkitLanguage.clear();
    UseToolkitLanguage("ja");
    QtInstallFontSubstitutions();
}

void PlatformShutdown()
{
    // Sound objects must go before the application object (they crash in
    // their destructors otherwise), and so must every widget and timer.
    QtSoundShutdown();
    QtResetForTest();
    RasterStoreFreeSpare();
    fontCache.clear();
    measureCache.clear();
    if (application && ownApplication) delete application;
    application = nullptr;
    ownApplication = false;
    toolkitTranslator = nullptr;
    toolkitLanguage.clear();
    boxOkText.clear();
    boxCancelText.clear();
}

void PlatformEndProgram(int code)
{
    // What the run leaves behind is written by now (the settings, when the
    // window went). Tearing down the window and sound systems saves nothing
    // more, waits on the sound server's thread (and raced with it), and
    // runs whatever the libraries do at exit; the process ends here instead
    // and the system closes the connections and frees the memory.
    std::fflush(nullptr);
    _exit(code);
}

// A desktop program's streams are the terminal's it was started from, if any.
std::FILE* PlatformTerminalStream(std::FILE* standard) { return standard; }

// ---------------------------------------------------------------- window, timer, loop

WindowHandle PlatformCreateMainWindow(const char* className, const char* title, int x, int y,
                                      int outerWidth, int outerHeight, int iconId,
                                      const MenuItemTemplate* menu, WindowProc proc)
{
    if (!application || !proc) return nullptr;
    // The menu bar in the outer size, as PlatformAdjustWindowRect added it.
    const int menuPixels = menu ? ToDevice(MenuBarHeight(), DeviceScale(mainWindow.get())) : 0;
    QtResetForTest();
    auto w = std::make_unique<PlatformWindow>();
    w->proc = proc;
    w->buffer.window = w.get();
    MainFrame* frame = new MainFrame(w.get());
    w->frame = frame;
    frame->setObjectName(QString::fromUtf8(className ? className : ""));
    frame->setWindowTitle(QString::fromUtf8(title ? title : ""));
    const std::uint8_t* iconData = nullptr;
    std::size_t iconSize = 0;
    if (FindIconResource(iconId, &iconData, &iconSize)) {
        QPixmap icon;
        if (icon.loadFromData(iconData, static_cast<uint>(iconSize))) frame->setWindowIcon(icon);
    }
    frame->menuBar()->setNativeMenuBar(false);
    if (menu) BuildMenu(w.get(), frame->menuBar(), menu);
    ClientWidget* client = new ClientWidget(w.get());
    w->client = client;
    frame->setCentralWidget(client);
    frame->setFocusProxy(client);
    // The screen the window opens on gives the scale of its sizes.
    frame->setScreen(ScreenAtPixels(QPoint(x, y)));
    const QPointF place = ToUnitsPoint(QPoint(x, y));
    frame->move(qRound(place.x()), qRound(place.y()));
    // The client keeps its pixels also on a screen of another scale than
    // the one the outer size was reckoned at.
    const qreal scale = DeviceScale(w.get());
    const int width = std::max(ToUnits(outerWidth, scale), 1);
    QMenuBar* bar = frame->menuBar();
    const int barUnits = !menu                          ? 0
                         : bar->heightForWidth(width) > 0 ? bar->heightForWidth(width)
                                                          : bar->sizeHint().height();
    frame->resize(width, std::max(ToUnits(outerHeight - menuPixels, scale), 0) + barUnits);
    // Lay the frame out now, so that the client size is known before the
    // window is shown (the first size message comes inside creation).
    frame->layout()->activate();
    const QSize clientSize = DeviceClientSize(w.get());
    const int clientWidth = clientSize.width(), clientHeight = clientSize.height();
    ResizeTarget(w->buffer, clientWidth, clientHeight);

    mainWindow = std::move(w);
    PlatformWindow* handle = mainWindow.get();
    quitPosted = false;
    if (Send(handle, WM_CREATE, 0, 0) == -1) {
        QtResetForTest();
        return nullptr;
    }
    SendSize(handle, SIZE_RESTORED, clientWidth, clientHeight, true);
    return handle;
}

void PlatformAdjustWindowRect(PlatformRect* rect, int hasMenu)
{
    // The frame and caption belong to the window manager and lie outside the
    // window's geometry in Qt; only the menu bar is added.
    if (rect && hasMenu) rect->top -= ToDevice(MenuBarHeight(), DeviceScale(mainWindow.get()));
}

void PlatformShowWindow(WindowHandle window)
{
    PlatformWindow* w = Live(window);
    if (!w) return;
    w->frame->show();
    w->frame->WatchExposure();
    w->frame->activateWindow();
    w->client->setFocus();
    // Paints at once, as the classic show-and-update pair does.
    w->paintPending = false;
    w->inPaint = true;
    Send(w, WM_PAINT, 0, 0);
    w->inPaint = false;
    if (w->client) w->client->update();
}

void PlatformGetWindowRect(WindowHandle window, PlatformRect* rect)
{
    PlatformWindow* w = Live(window);
    if (!w) {
        *rect = {0, 0, 0, 0};
        return;
    }
    const QRect outer = w->frame->frameGeometry();
    const QPoint topLeft = ToDevicePoint(outer.topLeft());
    const qreal scale = DeviceScale(w);
    *rect = {topLeft.x(), topLeft.y(), topLeft.x() + ToDevice(outer.width(), scale),
             topLeft.y() + ToDevice(outer.height(), scale)};
}

int PlatformGetNormalPlacement(WindowHandle window, PlatformRect* outer, int* clientWidth,
                               int* clientHeight)
{
    PlatformWindow* w = Live(window);
    // Minimised from its normal state, the window keeps its place and size.
    if (!w || !w->client || !(w->frame->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return 0;
    const QRect normal = w->frame->normalGeometry();
    if (!normal.isValid()) return 0;
    // The frame and the menu bar as they are now around the normal geometry.
    const QRect frame = w->frame->frameGeometry(), inner = w->frame->geometry();
    const QRect units(QPoint(normal.left() - (inner.left() - frame.left()),
                             normal.top() - (inner.top() - frame.top())),
                      QPoint(normal.right() + (frame.right() - inner.right()),
                             normal.bottom() + (frame.bottom() - inner.bottom())));
    const qreal scale = DeviceScale(w);
    const QPoint topLeft = ToDevicePoint(units.topLeft());
    *outer = {topLeft.x(), topLeft.y(), topLeft.x() + ToDevice(units.width(), scale),
              topLeft.y() + ToDevice(units.height(), scale)};
    *clientWidth = ToDevice(normal.width() - (inner.width() - w->client->width()), scale);
    *clientHeight = ToDevice(normal.height() - (inner.height() - w->client->height()), scale);
    return 1;
}

void PlatformInvalidate(WindowHandle window, int erase)
{
    PlatformWindow* w = Live(window);
    if (!w) return;
    w->paintPending = true;
    if (erase) w->erasePending = true;
    w->client->update();
}

std::intptr_t PlatformDefaultWindowProc(WindowHandle window, unsigned message, std::uintptr_t,
                                        std::intptr_t)
{
    PlatformWindow* w = Live(window);
    // Windows lets the session end unless the program says otherwise.
    if (message == WM_QUERYENDSESSION) return 1;
    if (message == WM_CLOSE && w) {
        // Destroying: the procedure sees WM_DESTROY while the window still
        // exists, then the window goes (later: we may be inside its events).
        Send(w, WM_DESTROY, 0, 0);
        w->destroyed = true;
        DestroyWindowObjects(w, true);
    }
    return 0;
}

int PlatformRunMessageLoop()
{
    if (!application) return quitCode;
    if (!quitPosted) {
        loopRunning = true;
        QApplication::exec();
        loopRunning = false;
    }
    return quitCode;
}

void PlatformPostQuitMessage(int code)
{
    quitPosted = true;
    quitCode = code;
    // Ends the loop and every nested one, as the quit message does; outside
    // the loop (tests) it is only remembered.
    if (loopRunning) QCoreApplication::exit(code);
}

int PlatformSetTimer(WindowHandle window, unsigned id, unsigned milliseconds)
{
    PlatformWindow* w = Live(window);
    if (!w) return 0;
    std::unique_ptr<QTimer>& timer = w->timers[id];
    if (!timer) {
        timer = std::make_unique<QTimer>();
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer.get(), &QTimer::timeout, timer.get(),
                         [w, id] { Send(w, WM_TIMER, id, 0); });
    }
    timer->start(static_cast<int>(std::min(milliseconds, 0x7FFFFFFFu)));
    return id != 0 ? static_cast<int>(id) : 1;
}

void PlatformKillTimer(WindowHandle window, unsigned id)
{
    if (!window || window != mainWindow.get()) return;
    auto it = window->timers.find(id);
    // Only stopped: this may run inside the timer's own signal.
    if (it != window->timers.end()) it->second->stop();
}

void PlatformSetMenu(WindowHandle window, const MenuItemTemplate* menu)
{
    PlatformWindow* w = Live(window);
    if (!w) return;
    // A new bar: the frame deletes the old one once its events are done.
    auto* bar = new QMenuBar;
    bar->setNativeMenuBar(false);
    w->actions.clear();
    w->checks.clear();
    if (menu) BuildMenu(w, bar, menu);
    w->frame->setMenuBar(bar);
}

void PlatformCheckMenuItem(WindowHandle window, unsigned command, int checked)
{
    PlatformWindow* w = Live(window);
    if (!w) return;
    w->checks[command] = checked ? 1 : 0;
    auto it = w->actions.find(command);
    if (it != w->actions.end() && it->second) {
        it->second->setCheckable(true);
        it->second->setChecked(checked != 0);
    }
}

int PlatformIsMenuItemChecked(WindowHandle window, unsigned command)
{
    PlatformWindow* w = Live(window);
    if (!w) return 0;
    auto it = w->actions.find(command);
    if (it != w->actions.end() && it->second) return it->second->isChecked() ? 1 : 0;
    auto check = w->checks.find(command);
    return check == w->checks.end() ? 0 : check->second;
}

void PlatformGetDesktopSize(int* width, int* height)
{
    if (desktopWidth > 0 && desktopHeight > 0) {
        *width = desktopWidth;
        *height = desktopHeight;
        return;
    }
    const QScreen* screen = application ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen) {
        *width = 1024;
        *height = 768;
        return;
    }
    const qreal scale = screen->devicePixelRatio();
    *width = ToDevice(screen->geometry().width(), scale);
    *height = ToDevice(screen->geometry().height(), scale);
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

// The sizes the game asks for are device pixels: 96 per inch at the usual
// scale, 192 at 200 %.
int PlatformScreenDpi() { return qRound(96 * DeviceScale(nullptr)); }

int PlatformArrangesUpright() { return 0; }

std::uint32_t PlatformTickCount()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::uint64_t ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                             static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<std::uint32_t>(ms);
}

// ---------------------------------------------------------------- pointer

void PlatformSetCursor(int cursorId)
{
    if (!application) return;
    if (cursorId == CURSOR_WAIT) {
        if (QGuiApplication::overrideCursor()) QGuiApplication::changeOverrideCursor(Qt::WaitCursor);
        else QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    }
}

void PlatformClientToScreen(WindowHandle window, PlatformPoint* point)
{
    PlatformWindow* w = Live(window);
    if (!w || !point) return;
    const qreal scale = DeviceScale(w);
    const QPoint p =
        ToDevicePoint(w->client->mapToGlobal(QPointF(point->x / scale, point->y / scale)));
    *point = {p.x(), p.y()};
}

void PlatformSetCursorPos(int x, int y)
{
    if (!application) return;
    const QPointF units = ToUnitsPoint(QPoint(x, y));
    QCursor::setPos(qRound(units.x()), qRound(units.y()));
}

// ---------------------------------------------------------------- drawing

DrawTarget PlatformGetWindowTarget(WindowHandle window)
{
    PlatformWindow* w = Live(window);
    return w ? &w->buffer : nullptr;
}

void PlatformReleaseTarget(WindowHandle, DrawTarget) {}

DrawTarget PlatformCreateSurface(int width, int height)
{
    if (width <= 0 || height <= 0) return nullptr;
    auto surface = std::make_unique<PlatformTarget>();
    if (!ResizeTarget(*surface, width, height)) return nullptr;
    return surface.release();
}

void PlatformDestroySurface(DrawTarget surface)
{
    if (surface && !surface->window) delete surface;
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
    Touched(target, QRect(box.left, box.top, box.right - box.left, box.bottom - box.top));
}

void PlatformTextExtent(const char* face, int cellHeight, int averageWidth, const char* text,
                        int* width, int* height)
{
    if (!application) {
        *width = 0;
        *height = cellHeight;
        return;
    }
    const FontEntry& entry = GameFontEntry(face, cellHeight, averageWidth);
    const QFontMetrics metrics(entry.font);
    *width = metrics.horizontalAdvance(QString::fromUtf8(text ? text : ""));
    *height = entry.height;
}

void PlatformTextOut(DrawTarget target, int x, int y, const char* face, int cellHeight,
                     int averageWidth, const char* text, ColorRef colour)
{
    if (!target || !text || !application || !target->store.pixels) return;
    const FontEntry& entry = GameFontEntry(face, cellHeight, averageWidth);
    const QString string = QString::fromUtf8(text);
    if (logTextBoxes) {
        const int advance = QFontMetrics(entry.font).horizontalAdvance(string);
        textBoxLog.push_back({x, y, x + advance, y + entry.height});
    }
    // Where the glyphs can be, without laying the text out: no character is
    // wider than the widest, and a glyph reaches at most a cell beyond its own.
    const qsizetype most = string.size() * entry.maxWidth;
    const int reach = entry.height;
    const QRect box =
        QRect(x - reach, y - reach, static_cast<int>(std::min<qsizetype>(most, 1 << 20)) + 2 * reach,
              entry.height + 2 * reach) &
        QRect(0, 0, target->store.width, target->store.height);
    if (box.isEmpty()) return;
    RasterStoreWillChange(target->store, box.left(), box.top(), box.right() + 1, box.bottom() + 1);
    // A view of its own, which no copy of the target's image can make Qt
    // detach from the store.
    QImage view = StoreImage(target->store);
    QPainter painter(&view);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(entry.font);
    painter.setPen(QColor::fromRgb(ToRgb(colour)));
    painter.setClipRect(box);
    // Transparent background; the position is the cell's top-left corner.
    painter.drawText(x, y + entry.ascent, string);
    painter.end();
    Touched(target, box);
}

// ---------------------------------------------------------------- message boxes

int PlatformMessageBox(WindowHandle owner, const char* text, const char* caption, unsigned style)
{
    if (!application) return IDOK;
    QWidget* parent = QtWindowWidget(owner);
    QMessageBox box(parent);
    box.setWindowTitle(QString::fromUtf8(caption ? caption : ""));
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromUtf8(text ? text : ""));
    switch (style & 0xF0) {
    case 0x10: box.setIcon(QMessageBox::Critical); break;
    case 0x20: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    QPushButton* ok = box.addButton(QMessageBox::Ok);
    if (!boxOkText.isEmpty()) ok->setText(boxOkText);
    QPushButton* cancel = nullptr;
    if ((style & 0xF) == MB_OKCANCEL) {
        cancel = box.addButton(QMessageBox::Cancel);
        if (!boxCancelText.isEmpty()) cancel->setText(boxCancelText);
    }
    // Plain text buttons, as in the dialogs: some desktop themes give the
    // standard buttons pictures.
    ok->setIcon(QIcon());
    if (cancel) cancel->setIcon(QIcon());
    box.setDefaultButton(ok);
    box.setEscapeButton(cancel ? cancel : ok);
    // Also an unowned box keeps input away from the main window.
    box.setWindowModality(Qt::ApplicationModal);
    const bool owned = parent != nullptr;
    SendDeactivation(owned);
    box.exec();
    const int answer = cancel && box.clickedButton() != ok ? IDCANCEL : IDOK;
    SendReactivation(owned);
    return answer;
}

// ---------------------------------------------------------------- language

void PlatformSetLanguage(const char* language, const char* okText, const char* cancelText)
{
    UseToolkitLanguage(language ? language : "");
    boxOkText = QString::fromUtf8(okText ? okText : "");
    boxCancelText = QString::fromUtf8(cancelText ? cancelText : "");
}
