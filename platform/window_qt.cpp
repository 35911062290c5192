// CWindow on Qt widgets: attaching objects to native windows, showing, enabling, painting,
// fonts, styles, timers, activation, the system menu's items, mouse-leave notices and command
// states.

#include <QGuiApplication>
#include <QWidget>

#include <algorithm>
#include <cctype>

#include "os/cp932.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/draw_context_qt.h"
#include "platform/font_qt.h"
#include "platform/gdi.h"
#include "platform/window_internal_qt.h"
#include "platform/window_widgets_qt.h"
#include "platform/x11_window.h"

namespace {

// Brings a top-level window to the front. The offscreen platform of the tests has no stacking
// and only complains when asked.
void Raise(QWidget* widget)
{
    // The platform name is read once, on the first call, and kept for the rest of the process, so
    // that call has to come after the application object exists.
    static const bool canRaise = QGuiApplication::platformName() != QLatin1String("offscreen");
    if (canRaise)
        widget->raise();
}

}  // namespace

// The tool-window style wins even when WS_EX_APPWINDOW is set too; an unowned window without it is
// listed.
bool TaskbarSkipped(const CWindow::Impl* impl)
{
    if (impl->exStyle & WS_EX_TOOLWINDOW)
        return true;
    return impl->owner && !(impl->exStyle & WS_EX_APPWINDOW);  // owned windows go with their owner
}

void NotifyParent(CWindow::Impl* control, int code)
{
    // The handler of WM_COMMAND may destroy the control, so its Impl is held until the send
    // returns.
    ImplRef keep(control);
    CWindow::Impl* parent = ParentImpl(control);
    if (!parent || !control->window)
        return;
    // The id goes in the low 16 bits and the code in the high 16: id 1001 (0x3E9) with code 2
    // gives 0x000203E9. The masks keep a negative id such as -1 (0xFFFF) out of the code half.
    // LPARAM carries the CWindow pointer, which is why a control without an object is turned away
    // above.
    const WParam wParam = (static_cast<WParam>(control->id) & 0xFFFF) | ((static_cast<WParam>(code) & 0xFFFF) << 16);
    SendToImpl(parent, WM_COMMAND, wParam, reinterpret_cast<LParam>(control->window));
}

// ---- CWindow ------------------------------------------------------------------------------

CWindow::CWindow() = default;

CWindow::~CWindow()
{
    // After DetachImpl there is nothing here to destroy, and the native window outlives the
    // object.
    if (m_impl)
        DestroyImpl(m_impl);
}

// Keeps the link one to one: the previous partner on either side is let go before the new pair is
// joined. The Impl this object held is only unlinked, not destroyed, and passing null just
// unlinks.
void CWindow::AttachImpl(Impl* impl)
{
    if (m_impl == impl)
        return;
    if (m_impl)
        m_impl->window = nullptr;
    if (impl && impl->window)
        impl->window->m_impl = nullptr;
    m_impl = impl;
    if (impl) {
        impl->window = this;
        if (impl->widget)
            impl->widget->update();
    }
}

// Cuts the link in both directions without destroying the native window; the caller gets the Impl,
// which no longer points to any object.
CWindow::Impl* CWindow::DetachImpl()
{
    Impl* impl = m_impl;
    if (impl)
        impl->window = nullptr;
    m_impl = nullptr;
    return impl;
}

bool CWindow::IsWindow() const { return m_impl != nullptr; }
int CWindow::GetDlgCtrlID() const { return m_impl ? m_impl->id : 0; }

// A top-level window answers with its owner, a child with its parent. The result is also null when
// that window exists but has no object attached.
CWindow* CWindow::GetParent() const
{
    if (!m_impl)
        return nullptr;
    if (m_impl->IsTopLevel())
        return m_impl->owner ? WindowOfWidget(m_impl->owner) : nullptr;
    CWindow::Impl* parent = ParentImpl(m_impl);
    return parent ? parent->window : nullptr;
}

CWindow* CWindow::GetDlgItem(int id) const
{
    for (CWindow::Impl* child : ChildImpls(m_impl)) {
        // A child with the right id but no object attached is passed over, so the search can go on
        // to a later child with the same id.
        if (child->id == id && child->window)
            return child->window;
    }
    return nullptr;
}

bool CWindow::CreateControl(const char* className, std::string_view textCp932, std::uint32_t style, const Rect& rect,
                            CWindow* parent, int id)
{
    CWindow::Impl* parentImpl = ImplOfWindow(parent);
    // An object that already has a window is refused rather than given a second one.
    if (m_impl || !parentImpl || !className)
        return false;
    std::string name(className);
    // Class names match in any letter case. The lambda takes unsigned char because toupper is
    // undefined for negative values.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    WindowKind kind;
    if (name == "BUTTON")
        kind = WindowKind::Button;
    else if (name == "STATIC")
        kind = WindowKind::Static;
    else if (name == "EDIT")
        kind = WindowKind::Edit;
    else if (name == "MSCTLS_TRACKBAR32")
        kind = WindowKind::Trackbar;
    else
        return false;
    CWindow::Impl* impl = CreateChildImpl(kind, parentImpl, id, style | WS_CHILD, 0,
                                          QRect(rect.left, rect.top, rect.Width(), rect.Height()), textCp932);
    // Until this line m_impl is still null, so the object's own methods act as if there were no
    // window while CreateChildImpl runs.
    AttachImpl(impl);
    return true;
}

void CWindow::DestroyWindow()
{
    if (m_impl)
        DestroyImpl(m_impl);
}

// Returns whether the window was visible before the call, not whether the call succeeded.
bool CWindow::ShowWindow(int cmd)
{
    if (!m_impl)
        return false;
    // Handlers run below can destroy the window or detach it from this object, so the Impl is held
    // and used through a local pointer, and its destroyed flag is checked after each of them.
    ImplRef keep(m_impl);
    CWindow::Impl* impl = m_impl;
    // For a child only its own hidden flag counts. isVisible() is false for every child of a
    // hidden parent, which would make a repeated show look like a change and send WM_SHOWWINDOW
    // again.
    const bool wasVisible = impl->IsTopLevel() ? impl->widget->isVisible() : !impl->widget->isHidden();
    const bool show = cmd != SW_HIDE;
    const bool activate = show && cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE;
    if (show != wasVisible) {
        SendToImpl(impl, WM_SHOWWINDOW, show ? 1 : 0, 0);
        if (impl->destroyed)
            return wasVisible;
        if (impl->IsTopLevel() && show) {
            impl->widget->setAttribute(Qt::WA_ShowWithoutActivating, !activate);
            impl->widget->show();
            if (impl->destroyed)  // a handler of the events of showing destroyed it
                return wasVisible;
            impl->widget->setAttribute(Qt::WA_ShowWithoutActivating, false);
            X11ReapplyStates(impl->widget);
        } else {
            impl->widget->setVisible(show);
        }
    }
    // Outside the change test on purpose: an activating command brings forward a window that is
    // already visible.
    if (impl->IsTopLevel() && activate && !impl->destroyed) {
        Raise(impl->widget);
        impl->widget->activateWindow();
    }
    return wasVisible;
}

bool CWindow::IsWindowVisible() const { return m_impl && m_impl->widget->isVisible(); }

bool CWindow::EnableWindow(bool enable)
{
    if (!m_impl)
        return false;
    // WA_ForceDisabled marks a widget disabled itself, not through its parent, so a control in a
    // disabled window still counts as enabled. The result is the former disabled state.
    const bool wasDisabled = m_impl->widget->testAttribute(Qt::WA_ForceDisabled);
    if (enable)
        m_impl->style &= ~WS_DISABLED;
    else
        m_impl->style |= WS_DISABLED;
    m_impl->widget->setEnabled(enable);
    return wasDisabled;
}

bool CWindow::IsWindowEnabled() const { return m_impl && !m_impl->widget->testAttribute(Qt::WA_ForceDisabled); }

bool CWindow::IsIconic() const { return m_impl && m_impl->widget->window()->isMinimized(); }

void CWindow::Invalidate(bool /*erase*/)
{
    if (!m_impl)
        return;
    m_impl->client->update();
}

bool CWindow::RedrawWindow()
{
    if (!m_impl)
        return false;
    // Unlike update() in Invalidate, which queues a paint, repaint() paints before it returns.
    m_impl->client->repaint();
    return true;
}

void CWindow::SetFont(FontHandle font, bool redraw)
{
    if (!m_impl)
        return;
    m_impl->font = font;
    if (m_impl->drawFont)
        DeleteFontObject(m_impl->drawFont);
    // Cleared before the new font is made, so a handle without a LOGFONTA leaves no pointer to the
    // deleted one. The drawing copy belongs to the Impl; the caller's handle is only remembered
    // for GetFont.
    m_impl->drawFont = nullptr;
    if (const LOGFONTA* logFont = FontLogFont(font))
        m_impl->drawFont = CreateFontIndirect(*logFont);
    m_impl->widget->setFont(QFontOf(m_impl->PaintFont()));
    if (redraw)
        m_impl->client->update();
}

FontHandle CWindow::GetFont() const { return m_impl ? m_impl->font : nullptr; }

std::uint32_t CWindow::GetStyle() const
{
    if (!m_impl)
        return 0;
    // Showing and hiding never touch the stored style, so both bits are read from the widget: a
    // window created with WS_VISIBLE and then hidden is reported without it.
    std::uint32_t style = m_impl->style & ~(WS_VISIBLE | WS_DISABLED);
    if (!m_impl->widget->isHidden())
        style |= WS_VISIBLE;
    if (m_impl->widget->testAttribute(Qt::WA_ForceDisabled))
        style |= WS_DISABLED;
    return style;
}

std::uint32_t CWindow::GetWindowLong(int index) const
{
    if (!m_impl)
        return 0;
    if (index == GWL_EXSTYLE)
        return m_impl->exStyle;
    if (index == -16)  // the style word
        return GetStyle();
    return 0;
}

void CWindow::SetWindowLong(int index, std::uint32_t value)
{
    // Only the extended style can be written; a write to the style word, which GetWindowLong does
    // read, is ignored.
    if (!m_impl || index != GWL_EXSTYLE)
        return;
    const std::uint32_t old = m_impl->exStyle;
    m_impl->exStyle = value;
    ++m_impl->exStyleWrites;
    if (!m_impl->IsTopLevel())
        return;
    // Tool windows have no taskbar entry; the window manager learns it through its state list.
    X11SetSkipTaskbar(m_impl->widget, TaskbarSkipped(m_impl));
    // Opacity and colour key only apply while the window is layered.
    if ((old & WS_EX_LAYERED) && !(value & WS_EX_LAYERED))
        ApplyLayeredAttributes(0, 255, 0);
}

int CWindow::GetWindowLongWrites() const { return m_impl ? m_impl->exStyleWrites : 0; }

bool CWindow::SetTimer(std::uintptr_t id, unsigned periodMs)
{
    if (!m_impl)
        return false;
    // A timer already running under this id is stopped first; overwriting its map entry would
    // leave it firing with no way to kill it.
    KillTimer(id);
    constexpr unsigned kShortestPeriod = 10;  // a zero period would fire without pause
    // Periods below 10 ms are raised: 0 becomes 10, 250 stays 250.
    const int qtId = m_impl->widget->startTimer(static_cast<int>(std::max(periodMs, kShortestPeriod)));
    if (qtId == 0)
        return false;
    m_impl->timers[id] = qtId;
    return true;
}

bool CWindow::KillTimer(std::uintptr_t id)
{
    if (!m_impl)
        return false;
    auto it = m_impl->timers.find(id);
    if (it == m_impl->timers.end())
        return false;
    // Wall-clock timers store this marker in place of a Qt timer id, so they are stopped by the
    // window's own id.
    if (it->second == kWallClockTimer)
        StopWallClockTimer(m_impl, id);
    else
        m_impl->widget->killTimer(it->second);
    m_impl->timers.erase(it);
    return true;
}

bool CWindow::SetWallClockTimer(std::uintptr_t id, unsigned periodMs)
{
    // A zero period is refused before KillTimer, so a timer already running under the id goes on.
    if (!m_impl || periodMs == 0)
        return false;
    KillTimer(id);
    StartWallClockTimer(m_impl, id, periodMs);
    m_impl->timers[id] = kWallClockTimer;
    return true;
}

void CWindow::SetActiveWindow()
{
    if (CWindow::Impl* top = TopLevelImpl(m_impl))
        top->widget->activateWindow();
}

void CWindow::SetForegroundWindow()
{
    if (CWindow::Impl* top = TopLevelImpl(m_impl)) {
        Raise(top->widget);
        top->widget->activateWindow();
    }
}

void CWindow::AppendSystemMenuSeparator()
{
    // Command 0 is what marks a separator, here and in RunSystemMenu.
    if (CWindow::Impl* top = TopLevelImpl(m_impl))
        top->systemMenu.push_back({0, QString()});
}

void CWindow::AppendSystemMenuItem(unsigned command, std::string_view textCp932)
{
    if (CWindow::Impl* top = TopLevelImpl(m_impl))
        top->systemMenu.push_back({command, QtTextOf(textCp932)});
}

namespace {

// Returns the first item with the command; 0 is refused because it would match separators. The
// pointer goes into the vector and is good only until the next append.
SystemMenuItem* FindSystemMenuItem(CWindow::Impl* impl, unsigned command)
{
    CWindow::Impl* top = TopLevelImpl(impl);
    if (!top || command == 0)
        return nullptr;
    for (SystemMenuItem& item : top->systemMenu) {
        if (item.command == command)
            return &item;
    }
    return nullptr;
}

}  // namespace

void CWindow::CheckSystemMenuItem(unsigned command, bool checked)
{
    if (SystemMenuItem* item = FindSystemMenuItem(m_impl, command))
        item->checked = checked;
}

void CWindow::EnableSystemMenuItem(unsigned command, bool enabled)
{
    if (SystemMenuItem* item = FindSystemMenuItem(m_impl, command))
        item->enabled = enabled;
}

bool CWindow::IsSystemMenuItemChecked(unsigned command) const
{
    const SystemMenuItem* item = FindSystemMenuItem(m_impl, command);
    return item && item->checked;
}

bool CWindow::IsSystemMenuItemEnabled(unsigned command) const
{
    const SystemMenuItem* item = FindSystemMenuItem(m_impl, command);
    return item && item->enabled;
}

// ---- Mouse leave, command state -----------------------------------------------------------

void TrackMouseLeave(CWindow& window)
{
    CWindow::Impl* impl = window.GetImpl();
    if (!impl)
        return;
    // TranslateMouse keeps mouseInside current on mouse moves.
    if (impl->mouseInside)
        impl->trackLeave = true;
    else
        window.PostMessage(WM_MOUSELEAVE, 0, 0);  // the mouse is not over it: the notice comes at once
}

void CCommandState::Enable(bool on)
{
    if (m_control)
        m_control->EnableWindow(on);
}

void CCommandState::SetCheck(int check)
{
    // The cast gives null for a missing control as well as for one that is not a CButton, so both
    // are ignored.
    if (auto* button = dynamic_cast<CButton*>(m_control))
        button->SetCheck(check);
}
