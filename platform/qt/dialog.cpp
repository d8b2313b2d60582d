// Modal dialogs of the Qt backend, built from a DialogTemplate.
//
// Controls are placed by hand from dialog units of the dialog font (one unit
// is a quarter of the average character width across, an eighth of the cell
// height down; IPAGothic at 10 points gives 7 by 14 pixels, so 1.75 pixels
// both ways), with no layout. Every click reaches the dialog procedure as
// WM_COMMAND with the control id; Escape and the close box come as IDCANCEL,
// as on the system the templates were written for. The procedure ends the
// dialog itself through PlatformEndDialog.
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include <cstring>
#include <map>
#include <vector>

#include "resources/resources.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "platform/qt/platform_qt.h"

namespace {

// The dialog font's average character width and cell height in pixels.
constexpr int DIALOG_BASE_X = 7;
constexpr int DIALOG_BASE_Y = 14;
// Given in pixels, so the text keeps its size whatever the screen's dots per inch, as the fixed
// base units above do.
constexpr int DIALOG_FONT_PIXELS = 13;

// Rounded to the nearest pixel, as the system's conversion does.
int UnitsToPixelsX(int units) { return (units * DIALOG_BASE_X * 2 + 4) / 8; }
// Adding half the divisor before dividing rounds non-negative units to the nearest: 9 units give
// (252 + 8) / 16 = 16 for an exact 15.75. Across, 50 units give (700 + 4) / 8 = 88 for 87.5.
int UnitsToPixelsY(int units) { return (units * DIALOG_BASE_Y * 2 + 8) / 16; }

QString FromUtf8(const char* text) { return QString::fromUtf8(text ? text : ""); }

// Since reject() is overridden without calling the base class, neither Escape nor the close box
// hides the window by itself. It stays open until the procedure calls PlatformEndDialog, which
// closes it with done().
class TemplateDialog : public QDialog
{
public:
    TemplateDialog(QWidget* parent, DialogHandle handle, DialogProc proc)
        : QDialog(parent), handle_(handle), proc_(proc)
    {
    }

    // Escape and the close box ask the procedure, which decides.
    void reject() override { proc_(handle_, WM_COMMAND, IDCANCEL, 0); }

private:
    DialogHandle handle_;
    DialogProc proc_;
};

} // namespace

// The state behind a DialogHandle. It lives on the stack of PlatformDialogBox, so a handle is
// valid only until that call returns.
struct PlatformDialog {
    const DialogTemplate* dialog = nullptr;
    DialogProc proc = nullptr;
    // Turns null by itself if the window is destroyed early, for example along with its parent;
    // hence the checks before each use.
    QPointer<TemplateDialog> widget;
    // Controls by id for Find(). An id of -1 is not entered, and of two controls with the same id
    // the first one stays.
    std::map<int, QWidget*> controls;
    std::vector<QButtonGroup*> groups;
    QWidget* firstTabStop = nullptr;
    // Set once and never cleared: from then on clicks no longer reach the procedure and a second
    // PlatformEndDialog cannot change the result.
    bool ended = false;
    int result = 0;

    QWidget* Find(int id) const
    {
        auto it = controls.find(id);
        return it == controls.end() ? nullptr : it->second;
    }
};

namespace {

// The group is shared with BuildControls by reference: the first radio button after a WS_GROUP
// mark creates it and the following ones join it. A kind other than the automatic radio button
// becomes a push button.
QWidget* BuildButton(PlatformDialog& d, const DialogControlTemplate& c, QButtonGroup*& group)
{
    std::uint32_t kind = c.style & 0xF;
    DialogHandle handle = &d;
    int id = c.id;
    if (kind == BS_AUTORADIOBUTTON) {
        auto* radio = new QRadioButton(FromUtf8(c.text), d.widget);
        // Qt would otherwise make all radio buttons of one parent exclude each other, across the
        // template's group borders.
        radio->setAutoExclusive(false);
        if (!group) {
            group = new QButtonGroup(d.widget);
            group->setExclusive(true);
            d.groups.push_back(group);
        }
        group->addButton(radio);
        // clicked comes from a click, real or through BM_CLICK, but not from setChecked(), so
        // PlatformCheckRadioButton does not call back into the procedure.
        QObject::connect(radio, &QRadioButton::clicked, radio, [handle, id] {
            if (!handle->ended) handle->proc(handle, WM_COMMAND, static_cast<std::uintptr_t>(id), 0);
        });
        return radio;
    }
    auto* button = new QPushButton(FromUtf8(c.text), d.widget);
    button->setDefault(kind == BS_DEFPUSHBUTTON);
    QObject::connect(button, &QPushButton::clicked, button, [handle, id] {
        if (!handle->ended) handle->proc(handle, WM_COMMAND, static_cast<std::uintptr_t>(id), 0);
    });
    return button;
}

// May change the geometry, which the caller applies afterwards. When the icon is missing or cannot
// be decoded, the label stays empty at the template's size.
QWidget* BuildStatic(PlatformDialog& d, const DialogControlTemplate& c, QRect& geometry)
{
    auto* label = new QLabel(d.widget);
    if ((c.style & 0xF) == SS_ICON) {
        // The program has one icon; the control shows it at its own size.
        const std::uint8_t* data = nullptr;
        std::size_t size = 0;
        QPixmap icon;
        if (FindIconResource(ICON_ID, &data, &size) &&
            icon.loadFromData(data, static_cast<uint>(size), "PNG")) {
            label->setPixmap(icon);
            geometry.setSize(icon.size());
        }
        return label;
    }
    label->setText(FromUtf8(c.text));
    label->setWordWrap(true);
    Qt::Alignment across = (c.style & 0xF) == SS_CENTER ? Qt::AlignHCenter : Qt::AlignLeft;
    label->setAlignment(across | Qt::AlignTop);
    return label;
}

// Whether a text marks an access letter ("&Black"; "&&" is a plain "&").
bool HasAccessKey(const char* text)
{
    for (const char* p = text; p && *p; ++p) {
        if (*p != '&') continue;
        if (p[1] != '&' && p[1] != 0) return true;
        ++p;
    }
    return false;
}

void BuildControls(PlatformDialog& d)
{
    QButtonGroup* group = nullptr;
    // A label's access letter leads to the control that follows it.
    QLabel* label = nullptr;
    const DialogTemplate& t = *d.dialog;
    for (int i = 0; i < t.controlCount; ++i) {
        const DialogControlTemplate& c = t.controls[i];
        QRect geometry(UnitsToPixelsX(c.x), UnitsToPixelsY(c.y), UnitsToPixelsX(c.width),
                       UnitsToPixelsY(c.height));
        // A group begins at a control marked WS_GROUP and runs to the next one.
        if (c.style & WS_GROUP) group = nullptr;
        QWidget* w = nullptr;
        switch (c.controlClass) {
        case DLG_BUTTON:
            w = BuildButton(d, c, group);
            break;
        case DLG_STATIC:
            w = BuildStatic(d, c, geometry);
            break;
        case DLG_EDIT: {
            auto* edit = new QLineEdit(FromUtf8(c.text), d.widget);
            edit->setFrame((c.style & WS_BORDER) != 0);
            w = edit;
            break;
        }
        case DLG_COMBOBOX: {
            auto* combo = new QComboBox(d.widget);
            combo->setEditable(false);
            // The template's height includes the dropped-down list.
            geometry.setHeight(combo->sizeHint().height());
            w = combo;
            break;
        }
        }
        w->setGeometry(geometry);
        w->setObjectName(QString::number(c.id));
        if (c.controlClass == DLG_STATIC) {
            if (HasAccessKey(c.text)) label = qobject_cast<QLabel*>(w);
        } else if (label) {
            label->setBuddy(w);
            label = nullptr;
        }
        if (c.controlClass != DLG_STATIC)
            w->setFocusPolicy((c.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
        if ((c.style & WS_TABSTOP) && !d.firstTabStop) d.firstTabStop = w;
        if (!(c.style & WS_VISIBLE)) w->hide();
        if (c.id != -1 && !d.controls.count(c.id)) d.controls[c.id] = w;
    }
}

QFont DialogFont(const DialogTemplate& t)
{
    QFont font(FromUtf8(t.fontFace));
    font.setPixelSize(DIALOG_FONT_PIXELS);
    return font;
}

} // namespace

// Runs the dialog to its end and returns the value given to PlatformEndDialog, 0 if the window
// went away without one, or -1 when the template or the procedure is missing.
int PlatformDialogBox(const DialogTemplate* dialog, WindowHandle owner, DialogProc proc,
                      std::intptr_t param)
{
    if (!dialog || !proc) return -1;
    PlatformDialog d;
    d.dialog = dialog;
    d.proc = proc;
    QWidget* parent = QtWindowWidget(owner);
    d.widget = new TemplateDialog(parent, &d, proc);
    TemplateDialog* widget = d.widget;

    // CustomizeWindowHint drops Qt's default title bar buttons, so the close box appears only for
    // templates with WS_SYSMENU.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (dialog->style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    widget->setWindowFlags(flags);
    widget->setWindowTitle(FromUtf8(dialog->title));
    // Must come before BuildControls: a combo box takes its height from its size hint, which
    // depends on the font inherited here.
    widget->setFont(DialogFont(*dialog));
    widget->setModal(true);
    widget->setFixedSize(UnitsToPixelsX(dialog->width), UnitsToPixelsY(dialog->height));
    BuildControls(d);

    // The position is taken from the owner's client area.
    QPoint origin(0, 0);
    if (owner && QtMainWidget()) origin = QtMainWidget()->mapToGlobal(QPoint(0, 0));
    widget->move(origin + QPoint(UnitsToPixelsX(dialog->x), UnitsToPixelsY(dialog->y)));

    bool owned = owner != nullptr;
    QtNotifyModalStart(owned);
    // A zero answer means that the procedure has placed the focus itself, so it is left as it is.
    if (proc(&d, WM_INITDIALOG, 0, param)) {
        // The system's choice: the first control that Tab reaches.
        if (d.firstTabStop) d.firstTabStop->setFocus();
    }
    // The procedure may already have ended the dialog during WM_INITDIALOG. exec() would then show
    // it again and wait for a second end.
    if (!d.ended && d.widget) d.widget->exec();
    if (!d.ended) d.ended = true; // the window went away under the dialog
    // Sent before the widget is deleted, so the procedure can still read its controls. As ended is
    // set by now, the result can no longer change.
    proc(&d, WM_DESTROY, 0, 0);
    delete d.widget.data();
    // Comes after the delete because this notice also hands the keyboard back to the main window.
    QtNotifyModalEnd(owned);
    return d.result;
}

void PlatformEndDialog(DialogHandle dialog, int result)
{
    if (!dialog || dialog->ended) return;
    // Marked before done(), so that anything done() sets off already finds the dialog ended.
    // done() then makes the exec() in PlatformDialogBox return.
    dialog->ended = true;
    dialog->result = result;
    if (dialog->widget) dialog->widget->done(result);
}

void PlatformSetFocus(DialogHandle dialog)
{
    if (dialog && dialog->widget) dialog->widget->setFocus();
}

// Both ends of the id range are included. With 10 to 12 and checkId 11, button 11 is checked and
// 10 and 12 are cleared; a checkId outside the range clears them all.
void PlatformCheckRadioButton(DialogHandle dialog, int firstId, int lastId, int checkId)
{
    if (!dialog) return;
    std::vector<QButtonGroup*> touched;
    for (auto& [id, w] : dialog->controls) {
        if (id < firstId || id > lastId) continue;
        auto* button = qobject_cast<QAbstractButton*>(w);
        if (!button) continue;
        // An exclusive group refuses to uncheck its last checked button.
        QButtonGroup* group = button->group();
        // A group is noted only while still exclusive, so it enters the list once however many of
        // its buttons are in range.
        if (group && group->exclusive()) {
            group->setExclusive(false);
            touched.push_back(group);
        }
        button->setChecked(id == checkId);
    }
    // Restored only after the whole pass; doing it per button would bring back the refusal for the
    // next one.
    for (QButtonGroup* group : touched) group->setExclusive(true);
}

int PlatformIsDlgButtonChecked(DialogHandle dialog, int id)
{
    auto* button = dialog ? qobject_cast<QAbstractButton*>(dialog->Find(id)) : nullptr;
    return button && button->isChecked() ? 1 : 0;
}

// The size counts bytes of UTF-8, not characters: one kanji takes three. An unknown id is treated
// as empty text.
int PlatformGetDlgItemText(DialogHandle dialog, int id, char* buffer, int size)
{
    if (!buffer || size <= 0) return 0;
    QWidget* w = dialog ? dialog->Find(id) : nullptr;
    QString text;
    if (auto* edit = qobject_cast<QLineEdit*>(w)) text = edit->text();
    else if (auto* label = qobject_cast<QLabel*>(w)) text = label->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(w)) text = button->text();
    else if (auto* combo = qobject_cast<QComboBox*>(w)) text = combo->currentText();
    const QByteArray bytes = text.toUtf8();
    return CopyTextToBuffer(bytes.constData(), static_cast<std::size_t>(bytes.size()), buffer, size);
}

// Does nothing for an unknown id or a combo box, although PlatformGetDlgItemText can read the
// latter.
void PlatformSetDlgItemText(DialogHandle dialog, int id, const char* text)
{
    QWidget* w = dialog ? dialog->Find(id) : nullptr;
    if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setText(FromUtf8(text));
    else if (auto* label = qobject_cast<QLabel*>(w)) label->setText(FromUtf8(text));
    else if (auto* button = qobject_cast<QAbstractButton*>(w)) button->setText(FromUtf8(text));
}

std::intptr_t PlatformSendDlgItemMessage(DialogHandle dialog, int id, unsigned message,
                                         std::uintptr_t wParam, std::intptr_t lParam)
{
    QWidget* w = dialog ? dialog->Find(id) : nullptr;
    if (!w) return 0;
    switch (message) {
    // A limit of 0 stands for Qt's own default maximum of 32767. The limit counts UTF-16 units,
    // unlike the byte size in PlatformGetDlgItemText.
    case EM_LIMITTEXT:
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->setMaxLength(wParam == 0 ? 32767 : static_cast<int>(wParam));
        return 0;
    case CB_ADDSTRING:
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // lParam carries a pointer to UTF-8 text. The new item goes last, so the third one
            // returns 2; Qt also selects the first item added to an empty box.
            combo->addItem(FromUtf8(reinterpret_cast<const char*>(lParam)));
            return combo->count() - 1;
        }
        return CB_ERR;
    case CB_SETCURSEL:
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // The comparison is unsigned, so an index of -1 arrives as a huge number and clears
            // the selection, as any index past the end does. With three items, 2 is the last that
            // selects.
            if (wParam < static_cast<std::uintptr_t>(combo->count())) {
                combo->setCurrentIndex(static_cast<int>(wParam));
                return combo->currentIndex();
            }
            combo->setCurrentIndex(-1);
        }
        return CB_ERR;
    case CB_GETCURSEL:
        if (auto* combo = qobject_cast<QComboBox*>(w))
            return combo->currentIndex() < 0 ? CB_ERR : combo->currentIndex();
        return CB_ERR;
    case BM_CLICK:
        // click() emits clicked, so the procedure gets WM_COMMAND before this call returns, unless
        // the button is disabled or the dialog has ended.
        if (auto* button = qobject_cast<QAbstractButton*>(w)) button->click();
        return 0;
    default:
        return 0;
    }
}

// For messages that must wait until the current event is handled. A pointer in lParam is read only
// at delivery, so its text has to live until then.
void PlatformPostDlgItemMessage(DialogHandle dialog, int id, unsigned message,
                                std::uintptr_t wParam, std::intptr_t lParam)
{
    QWidget* w = dialog ? dialog->Find(id) : nullptr;
    if (!w) return;
    // Delivered by the dialog's own loop; dropped if the control has gone by then.
    QMetaObject::invokeMethod(
        w, [dialog, id, message, wParam, lParam] {
            // Using the handle here is sound because the control is the call's context:
            // PlatformDialogBox deletes the controls before its dialog record goes, and that
            // cancels calls still queued.
            PlatformSendDlgItemMessage(dialog, id, message, wParam, lParam);
        },
        Qt::QueuedConnection);
}
