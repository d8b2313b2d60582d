// Modal dialogs of the Win32 backend: each DialogTemplate becomes a dialog
// template in memory, as a resource compiler would have laid it out, and runs
// through the system's dialog manager. Positions and sizes stay in dialog
// units of the template's font (in the face the game's texts are drawn in),
// so the system scales them; Escape and the close box come as IDCANCEL, Enter
// as the default button, Tab walks the controls marked as tab stops.
#include "platform/win32/win32.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/text.h"
#include "resources/resources.h"

struct PlatformDialog {
    HWND hwnd = nullptr;
    DialogProc proc = nullptr;
    std::intptr_t param = 0;
};

namespace {

// The system's atoms for the predefined control classes.
constexpr WORD CLASS_ATOMS[] = {0x0080, 0x0082, 0x0081, 0x0085}; // button, static, edit, combo box
static_assert(DLG_BUTTON == 0 && DLG_STATIC == 1 && DLG_EDIT == 2 && DLG_COMBOBOX == 3);

// A template is a run of 16-bit words; headers of controls start on 32-bit bounds.
class TemplateWriter {
public:
    void Word(WORD value) { words_.push_back(value); }
    void Dword(DWORD value)
    {
        Word(LOWORD(value));
        Word(HIWORD(value));
    }
    void Short(int value) { Word(static_cast<WORD>(static_cast<short>(value))); }
    void Text(const char* text)
    {
        for (wchar_t c : Win32Widen(text)) Word(static_cast<WORD>(c));
        Word(0);
    }
    void Ordinal(WORD value)
    {
        Word(0xFFFF);
        Word(value);
    }
    void Align()
    {
        if (words_.size() % 2) Word(0);
    }
    const DLGTEMPLATE* Template() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

private:
    std::vector<WORD> words_;
};

void WriteTemplate(const DialogTemplate& dialog, TemplateWriter& out)
{
    out.Dword(dialog.style);
    out.Dword(0); // no extended style
    out.Word(static_cast<WORD>(dialog.controlCount));
    out.Short(dialog.x);
    out.Short(dialog.y);
    out.Short(dialog.width);
    out.Short(dialog.height);
    out.Word(0); // no menu
    out.Word(0); // the dialog class
    out.Text(dialog.title);
    if (dialog.style & DS_SETFONT) {
        out.Word(static_cast<WORD>(dialog.fontPoints));
        for (wchar_t c : Win32InstalledFace(dialog.fontFace)) out.Word(static_cast<WORD>(c));
        out.Word(0);
    }
    for (int i = 0; i < dialog.controlCount; ++i) {
        const DialogControlTemplate& c = dialog.controls[i];
        out.Align();
        out.Dword(c.style);
        out.Dword(0);
        out.Short(c.x);
        out.Short(c.y);
        out.Short(c.width);
        out.Short(c.height);
        out.Word(static_cast<WORD>(c.id));
        out.Ordinal(CLASS_ATOMS[c.controlClass]);
        // An icon control names its icon; the program has one, and shows it.
        if (c.controlClass == DLG_STATIC && (c.style & 0xF) == SS_ICON) out.Ordinal(ICON_ID);
        else out.Text(c.text);
        out.Word(0); // no creation data
    }
}

INT_PTR CALLBACK DialogProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* d = reinterpret_cast<PlatformDialog*>(lParam);
        d->hwnd = hwnd;
        SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
        return d->proc(d, WM_INITDIALOG, wParam, d->param);
    }
    // Messages before WM_INITDIALOG (the font, the creation) are the system's.
    auto* d = reinterpret_cast<PlatformDialog*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    if (!d) return FALSE;
    const INT_PTR result = d->proc(d, message, wParam, lParam);
    if (message == WM_NCDESTROY) SetWindowLongPtrW(hwnd, DWLP_USER, 0);
    return result;
}

HWND Item(DialogHandle dialog, int id) { return dialog ? GetDlgItem(dialog->hwnd, id) : nullptr; }

bool CarriesText(unsigned message) { return message == CB_ADDSTRING || message == CB_INSERTSTRING; }

} // namespace

int PlatformDialogBox(const DialogTemplate* dialog, WindowHandle owner, DialogProc proc,
                      std::intptr_t param)
{
    if (!dialog || !proc || dialog->controlCount < 0 || (dialog->controlCount && !dialog->controls))
        return -1;
    TemplateWriter writer;
    WriteTemplate(*dialog, writer);
    PlatformDialog d;
    d.proc = proc;
    d.param = param;
    HWND parent = owner ? Win32MainWindowHandle() : nullptr;
    const INT_PTR result = DialogBoxIndirectParamW(Win32Instance(), writer.Template(), parent,
                                                   DialogProcedure, reinterpret_cast<LPARAM>(&d));
    return static_cast<int>(result);
}

void PlatformEndDialog(DialogHandle dialog, int result)
{
    if (dialog && dialog->hwnd) EndDialog(dialog->hwnd, result);
}

void PlatformSetFocus(DialogHandle dialog)
{
    if (dialog && dialog->hwnd) SetFocus(dialog->hwnd);
}

void PlatformCheckRadioButton(DialogHandle dialog, int firstId, int lastId, int checkId)
{
    if (dialog && dialog->hwnd) CheckRadioButton(dialog->hwnd, firstId, lastId, checkId);
}

int PlatformIsDlgButtonChecked(DialogHandle dialog, int id)
{
    return dialog && dialog->hwnd && IsDlgButtonChecked(dialog->hwnd, id) == BST_CHECKED ? 1 : 0;
}

int PlatformGetDlgItemText(DialogHandle dialog, int id, char* buffer, int size)
{
    if (!buffer || size <= 0) return 0;
    buffer[0] = 0;
    HWND item = Item(dialog, id);
    if (!item) return 0;
    const int length = GetWindowTextLengthW(item);
    std::wstring wide(static_cast<std::size_t>(length) + 1, L'\0');
    wide.resize(static_cast<std::size_t>(GetWindowTextW(item, wide.data(), length + 1)));
    const std::string text = Win32Narrow(wide.c_str());
    return CopyTextToBuffer(text.data(), text.size(), buffer, size);
}

void PlatformSetDlgItemText(DialogHandle dialog, int id, const char* text)
{
    if (dialog && dialog->hwnd) SetDlgItemTextW(dialog->hwnd, id, Win32Widen(text).c_str());
}

std::intptr_t PlatformSendDlgItemMessage(DialogHandle dialog, int id, unsigned message,
                                         std::uintptr_t wParam, std::intptr_t lParam)
{
    HWND item = Item(dialog, id);
    if (!item) return 0;
    if (CarriesText(message)) {
        const std::wstring text = Win32Widen(reinterpret_cast<const char*>(lParam));
        return SendMessageW(item, message, wParam, reinterpret_cast<LPARAM>(text.c_str()));
    }
    return SendMessageW(item, message, wParam, lParam);
}

void PlatformPostDlgItemMessage(DialogHandle dialog, int id, unsigned message,
                                std::uintptr_t wParam, std::intptr_t lParam)
{
    HWND item = Item(dialog, id);
    // A text would have to outlive this call: such messages are only sent.
    if (item && !CarriesText(message)) PostMessageW(item, message, wParam, lParam);
}
