// The keys of dialogs: Qt key codes as virtual-key codes, and Enter, Esc and Alt+Space in a
// dialog.

#include <QKeyEvent>
#include <QWidget>

#include "platform/dialog.h"
#include "platform/window_internal_qt.h"
#include "platform/window_widgets_qt.h"

// Two independent pieces of key handling: a stateless map from Qt key codes to message key
// numbers, and a filter that turns a dialog's keys into a button click, a WM_COMMAND or the system
// menu. The filter returns true when the key is used up and false when it did nothing with it. Its
// commands 1 and 2 reach OnOK and OnCancel through CDialog's message table, and by default both
// end the dialog.
WParam VirtualKeyOf(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<WParam>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<WParam>('0' + (key - Qt::Key_0));
    // The offset carries over because both numberings run consecutively: F5 gives 0x70 + 4 = 0x74.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return static_cast<WParam>(0x70 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Tab: return 0x09;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 0x0D;
    case Qt::Key_Shift: return 0x10;
    case Qt::Key_Control: return 0x11;
    case Qt::Key_Alt: return 0x12;
    case Qt::Key_Escape: return 0x1B;
    case Qt::Key_Space: return 0x20;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    case Qt::Key_End: return 0x23;
    case Qt::Key_Home: return 0x24;
    case Qt::Key_Left: return 0x25;
    case Qt::Key_Up: return 0x26;
    case Qt::Key_Right: return 0x27;
    case Qt::Key_Down: return 0x28;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_Delete: return 0x2E;
    // 0 means the key has no number here.
    default: return 0;
    }
}

bool HandleDialogKey(CWindow::Impl* top, CWindow::Impl* target, const QKeyEvent* key)
{
    // A disabled dialog, such as the owner during a DoModal run, handles no keys.
    if (!dynamic_cast<CDialog*>(top->window) || !top->widget->isEnabled())
        return false;
    // Enter on the keypad carries this modifier and would otherwise fail the NoModifier test
    // below.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const int k = key->key();
    if ((k == Qt::Key_Return || k == Qt::Key_Enter) && mods == Qt::NoModifier) {
        // A multi-line edit that wants Enter makes a line break.
        if (target->kind == WindowKind::Edit && (target->style & ES_MULTILINE) && (target->style & ES_WANTRETURN))
            return false;
        NoteRealWork();
        const std::uint32_t targetType = target->style & BS_TYPEMASK;
        // A focused push button takes precedence over the default one; if disabled, it still uses
        // up the key.
        if (target->kind == WindowKind::Button && (targetType == BS_PUSHBUTTON || targetType == BS_DEFPUSHBUTTON)) {
            if (target->widget->isEnabled())
                static_cast<ButtonWidget*>(target->widget)->click();  // the focused push button answers
            return true;
        }
        // Without a default push button, Enter means IDOK; otherwise the first one found gives its
        // number.
        int id = IDOK;
        for (CWindow::Impl* child : ChildImpls(top)) {
            if (child->kind == WindowKind::Button && (child->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
                id = child->id;
                break;
            }
        }
        // A disabled button blocks its command, but a number with no button is still sent.
        if (CWindow* button = top->window->GetDlgItem(id); button && !button->IsWindowEnabled())
            return true;
        // The command carries no control: it is the dialog's own, never a control's reflected click.
        SendToImpl(top, WM_COMMAND, static_cast<WParam>(id & 0xFFFF), 0);
        return true;
    }
    if (k == Qt::Key_Escape && mods == Qt::NoModifier) {
        NoteRealWork();
        // Unlike Enter, Esc is sent without checking whether a Cancel button is disabled.
        SendToImpl(top, WM_COMMAND, static_cast<WParam>(IDCANCEL), 0);
        return true;
    }
    if (k == Qt::Key_Space && mods == Qt::AltModifier) {
        NoteRealWork();
        RunSystemMenu(top, top->ClientOriginOnScreen());
        return true;
    }
    return false;
}
