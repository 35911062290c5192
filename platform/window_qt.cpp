// CWindow on Qt widgets: the registry from widgets to windows, creation and destruction of
// native windows, geometry, state, text, styles and timers.

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "platform/controls.h"
#include "os/cp932.h"
#include "platform/dialog.h"
#include "platform/draw_context_qt.h"
#include "platform/font_qt.h"
#include "platform/gdi.h"
#include "platform/window_internal_qt.h"
#include "platform/window_widgets_qt.h"
#include "platform/x11_window.h"

namespace {

std::unordered_map<const QWidget*, CWindow::Impl*>& Registry()
{
    static std::unordered_map<const QWidget*, CWindow::Impl*> registry;
    return registry;
}

// Top-level windows that exist, for finding the windows an owner takes with it.
std::vector<CWindow::Impl*>& TopLevels()
{
    static std::vector<CWindow::Impl*> list;
    return list;
}

// Impls whose window was destroyed while some dispatch still used them.
std::vector<CWindow::Impl*>& Graveyard()
{
    static std::vector<CWindow::Impl*> list;
    return list;
}

void FreeImpl(CWindow::Impl* impl)
{
    if (impl->ownedFont)
        DeleteFontObject(impl->ownedFont);
    if (impl->drawFont)
        DeleteFontObject(impl->drawFont);
    if (impl->ownedIcon)
        DestroyIconHandle(impl->ownedIcon);
    delete impl;
}

bool IsDecorated(std::uint32_t style) { return (style & WS_CAPTION) == WS_CAPTION; }

void CollectTree(CWindow::Impl* impl, std::vector<CWindow::Impl*>& out)
{
    out.push_back(impl);
    for (CWindow::Impl* child : ChildImpls(impl))
        CollectTree(child, out);
}

void SendDestroyTree(CWindow::Impl* impl)
{
    impl->destroyed = true;
    SendToImpl(impl, WM_DESTROY);
    for (CWindow::Impl* child : ChildImpls(impl)) {
        if (!child->destroyed)
            SendDestroyTree(child);
    }
}

LParam PackSize(int w, int h)
{
    return static_cast<LParam>((static_cast<std::uint32_t>(w) & 0xFFFF) | ((static_cast<std::uint32_t>(h) & 0xFFFF) << 16));
}

LParam PackPoint(QPoint p) { return msg::LParamFromPoint({p.x(), p.y()}); }

// Brings a top-level window to the front. The offscreen platform of the tests has no stacking
// and only complains when asked.
void Raise(QWidget* widget)
{
    static const bool canRaise = QGuiApplication::platformName() != QLatin1String("offscreen");
    if (canRaise)
        widget->raise();
}

bool TaskbarSkipped(const CWindow::Impl* impl)
{
    if (impl->exStyle & WS_EX_TOOLWINDOW)
        return true;
    return impl->owner && !(impl->exStyle & WS_EX_APPWINDOW);  // owned windows go with their owner
}

}  // namespace

// ---- Registry and accessors ---------------------------------------------------------------

void RegisterWidget(QWidget* widget, CWindow::Impl* impl) { Registry()[widget] = impl; }
void UnregisterWidget(QWidget* widget) { Registry().erase(widget); }

CWindow::Impl* ImplOfWidget(const QWidget* widget)
{
    auto it = Registry().find(widget);
    return it == Registry().end() ? nullptr : it->second;
}

CWindow::Impl* ImplOfWindow(const CWindow* window) { return window ? window->GetImpl() : nullptr; }

QWidget* NativeWidget(const CWindow* window)
{
    CWindow::Impl* impl = ImplOfWindow(window);
    return impl ? impl->widget : nullptr;
}

QWidget* ClientWidget(const CWindow* window)
{
    CWindow::Impl* impl = ImplOfWindow(window);
    return impl ? impl->client : nullptr;
}

CWindow* WindowOfWidget(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (CWindow::Impl* impl = ImplOfWidget(w))
            return impl->window;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

QPainter* ActivePainter(const CWindow* window)
{
    CWindow::Impl* impl = ImplOfWindow(window);
    return impl ? impl->painter : nullptr;
}

std::vector<CWindow::Impl*> ChildImpls(const CWindow::Impl* impl)
{
    std::vector<CWindow::Impl*> children;
    if (!impl || !impl->client)
        return children;
    for (QObject* object : impl->client->children()) {
        if (!object->isWidgetType())
            continue;
        auto* widget = static_cast<QWidget*>(object);
        CWindow::Impl* child = ImplOfWidget(widget);
        if (child && child != impl && child->widget == widget)
            children.push_back(child);
    }
    return children;
}

bool IsDirectChild(const CWindow::Impl* parent, const CWindow* candidate)
{
    if (!candidate)
        return false;
    for (CWindow::Impl* child : ChildImpls(parent)) {
        if (child->window == candidate)
            return true;
    }
    return false;
}

CWindow::Impl* ParentImpl(const CWindow::Impl* impl)
{
    if (!impl || impl->IsTopLevel() || !impl->widget)
        return nullptr;
    return ImplOfWidget(impl->widget->parentWidget());
}

CWindow::Impl* TopLevelImpl(const CWindow::Impl* impl)
{
    if (!impl || !impl->widget)
        return nullptr;
    return ImplOfWidget(impl->widget->window());
}

// ---- ImplRef ------------------------------------------------------------------------------

ImplRef::ImplRef(CWindow::Impl* impl) : m_impl(impl)
{
    if (m_impl)
        ++m_impl->busy;
}

ImplRef::~ImplRef()
{
    if (!m_impl)
        return;
    if (--m_impl->busy == 0 && m_impl->destroyed) {
        auto& graveyard = Graveyard();
        auto it = std::find(graveyard.begin(), graveyard.end(), m_impl);
        if (it != graveyard.end()) {
            graveyard.erase(it);
            FreeImpl(m_impl);
        }
    }
}

// ---- Impl geometry ------------------------------------------------------------------------

int CWindow::Impl::ClientInset() const
{
    if (kind != WindowKind::Static && kind != WindowKind::Button)
        return 0;
    int inset = (style & WS_BORDER) ? 1 : 0;
    if (exStyle & WS_EX_CLIENTEDGE)
        inset += 2;
    else if ((exStyle & WS_EX_STATICEDGE) || (kind == WindowKind::Static && (style & SS_SUNKEN)))
        inset += 1;
    return inset;
}

QPoint CWindow::Impl::ClientOriginOnScreen() const
{
    if (IsTopLevel()) {
        if (IsDecorated(style))
            return widget->geometry().topLeft();
        return frame.topLeft() + QPoint(frameWidth, frameWidth);
    }
    const CWindow::Impl* parent = ParentImpl(this);
    const QPoint parentOrigin = parent ? parent->ClientOriginOnScreen() : QPoint(0, 0);
    const int inset = ClientInset();
    return parentOrigin + widget->pos() + QPoint(inset, inset);
}

QSize CWindow::Impl::ClientSize() const
{
    if (IsTopLevel())
        return client->size();
    const int inset = ClientInset();
    return QSize(std::max(0, widget->width() - 2 * inset), std::max(0, widget->height() - 2 * inset));
}

// ---- Text ---------------------------------------------------------------------------------

QString QtTextOf(std::string_view cp932) { return QStringFromCp932(cp932); }

std::string Cp932Of(const QString& text)
{
    std::string out;
    if (Utf8ToCp932(text.toUtf8().toStdString(), out))
        return out;
    out.clear();
    Utf8ToCp932(FilterCp932(text).toUtf8().toStdString(), out);
    return out;
}

std::string Cp932OfUtf8(const char* utf8) { return utf8 ? Cp932Of(QString::fromUtf8(utf8)) : std::string(); }

// ---- Creation and destruction -------------------------------------------------------------

CWindow::Impl* CreateTopLevelImpl(std::uint32_t style, std::uint32_t exStyle, CWindow::Impl* owner,
                                  const QRect& frame, std::string_view captionCp932)
{
    auto* impl = new CWindow::Impl;
    impl->kind = WindowKind::TopLevel;
    impl->style = style;
    impl->exStyle = exStyle;
    impl->text.assign(captionCp932);
    const bool decorated = IsDecorated(style);
    // Windows without a caption are frameless; a dialog frame around them is drawn here.
    impl->frameWidth = (!decorated && (style & (DS_MODALFRAME | WS_DLGFRAME))) ? 3 : 0;

    auto* widget = new DialogWidget(impl, impl->frameWidth > 0, nullptr);
    impl->widget = widget;
    if (impl->frameWidth > 0) {
        auto* client = new DialogWidget(impl, false, widget);
        impl->client = client;
    } else {
        impl->client = widget;
    }
    // An owned window is a dialog to the window system: only then does Qt write WM_TRANSIENT_FOR
    // (the owner) before each map, by which the window manager keeps it above its owner.
    Qt::WindowFlags flags = owner && owner->widget ? Qt::Dialog : Qt::Window;
    if (decorated)
        flags |= Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    else
        flags |= Qt::FramelessWindowHint;
    widget->setWindowFlags(flags);
    widget->setAttribute(Qt::WA_DeleteOnClose, false);
    widget->setAttribute(Qt::WA_AlwaysShowToolTips, true);  // a gadget is mostly not the active window
    widget->setWindowTitle(QtTextOf(captionCp932));

    impl->frame = frame;
    impl->recentFrames.push_back(frame);
    ++impl->settingGeometry;
    widget->setGeometry(frame);
    if (impl->frameWidth > 0) {
        const int f = impl->frameWidth;
        impl->client->setGeometry(f, f, frame.width() - 2 * f, frame.height() - 2 * f);
    }
    --impl->settingGeometry;

    // The native window exists from now on (unmapped), so that its window-manager states are in
    // place before it is first shown. An owned window stays with its owner without being its
    // Qt child: disabling the owner must not disable it.
    widget->winId();
    if (owner && owner->widget) {
        impl->owner = owner->widget;
        owner->widget->winId();
        if (widget->windowHandle() && owner->widget->windowHandle())
            widget->windowHandle()->setTransientParent(owner->widget->windowHandle());
    }
    // A window of its own is a desktop gadget's, shown on every workspace; an owned window goes
    // wherever its owner is, and stays above it while it is top-most.
    X11SetOwner(widget, impl->owner);
    if (!impl->owner)
        X11SetAllWorkspaces(widget, true);
    X11SetSkipTaskbar(widget, TaskbarSkipped(impl));
    TopLevels().push_back(impl);
    return impl;
}

CWindow::Impl* CreateChildImpl(WindowKind kind, CWindow::Impl* parent, int id, std::uint32_t style,
                               std::uint32_t exStyle, const QRect& rect, std::string_view textCp932)
{
    auto* impl = new CWindow::Impl;
    impl->kind = kind;
    impl->id = id;
    impl->style = style;
    impl->exStyle = exStyle;
    if (kind != WindowKind::Edit)
        impl->text.assign(textCp932);
    QWidget* parentWidget = parent->client;
    QWidget* widget = nullptr;
    switch (kind) {
    case WindowKind::Static: widget = new StaticWidget(impl, parentWidget); break;
    case WindowKind::Button: widget = new ButtonWidget(impl, parentWidget); break;
    case WindowKind::Edit: {
        auto* edit = new EditWidget(impl, parentWidget);
        QString text = QtTextOf(textCp932);
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        edit->SetTextQuietly(text);
        widget = edit;
        break;
    }
    case WindowKind::Trackbar: widget = new TrackbarWidget(impl, parentWidget); break;
    case WindowKind::TopLevel: break;
    }
    impl->widget = widget;
    impl->client = widget;
    widget->setGeometry(rect);
    // Controls start in the font of their window (the template font), not a system font.
    if (CWindow::Impl* top = TopLevelImpl(parent)) {
        impl->font = top->ownedFont;
        if (impl->font)
            widget->setFont(QFontOf(impl->font));
    }
    widget->setEnabled(!(style & WS_DISABLED));
    widget->setVisible((style & WS_VISIBLE) != 0);
    UpdateHitTransparency(impl);
    // A static that now holds a control must let the mouse reach it.
    if (CWindow::Impl* holder = ImplOfWidget(parentWidget); holder && holder != impl && !holder->IsTopLevel())
        UpdateHitTransparency(holder);
    return impl;
}

void UpdateHitTransparency(CWindow::Impl* impl)
{
    if (!impl || !impl->widget || impl->IsTopLevel())
        return;
    bool transparent = false;
    if (impl->kind == WindowKind::Button)
        transparent = (impl->style & BS_TYPEMASK) == BS_GROUPBOX;
    else if (impl->kind == WindowKind::Static)
        transparent = !(impl->style & SS_NOTIFY) && ChildImpls(impl).empty();
    impl->widget->setAttribute(Qt::WA_TransparentForMouseEvents, transparent);
}

CWindow::Impl* ControlAtClientPoint(const CWindow::Impl* topLevel, QPoint client)
{
    if (!topLevel || !topLevel->client)
        return nullptr;
    // Qt's own hit test, which skips what is hidden or transparent to the mouse, gives the
    // innermost widget; the control is the nearest of ours above it.
    for (QWidget* w = topLevel->client->childAt(client); w && w != topLevel->client; w = w->parentWidget()) {
        CWindow::Impl* impl = ImplOfWidget(w);
        if (!impl || impl->widget != w)
            continue;
        // A disabled control gives the press to its window, as on the classic platform.
        return w->isEnabled() ? impl : nullptr;
    }
    return nullptr;
}

void DestroyImpl(CWindow::Impl* impl)
{
    if (!impl || impl->destroyed)
        return;
    ImplRef keep(impl);
    // Owned windows go before their owner.
    if (impl->IsTopLevel()) {
        std::vector<CWindow::Impl*> owned;
        for (CWindow::Impl* other : TopLevels()) {
            if (other != impl && other->owner == impl->widget)
                owned.push_back(other);
        }
        for (CWindow::Impl* other : owned)
            DestroyImpl(other);
    }
    // WM_DESTROY goes to the window first, then to its children; they still exist meanwhile.
    SendDestroyTree(impl);

    std::vector<CWindow::Impl*> tree;
    CollectTree(impl, tree);
    bool inUse = false;
    for (CWindow::Impl* member : tree) {
        if (member->modalLoop)
            member->modalLoop->exit(0);
        for (const auto& [id, timer] : member->timers)
            member->widget->killTimer(timer);
        member->timers.clear();
        member->destroyed = true;
        if (member->window)
            member->window->DetachImpl();
        UnregisterWidget(member->widget);
        if (member->client != member->widget)
            UnregisterWidget(member->client);
        if (member->busy > (member == impl ? 1 : 0))
            inUse = true;
    }
    auto& tops = TopLevels();
    tops.erase(std::remove(tops.begin(), tops.end(), impl), tops.end());

    QWidget* widget = impl->widget;
    widget->hide();
    if (inUse) {
        widget->setParent(nullptr);
        widget->deleteLater();  // an event of this window is still being handled
    } else {
        delete widget;
    }
    for (CWindow::Impl* member : tree) {
        member->widget = nullptr;
        member->client = nullptr;
        const int users = member->busy - (member == impl ? 1 : 0);
        if (users > 0 || member == impl)
            Graveyard().push_back(member);  // freed by the last ImplRef
        else
            FreeImpl(member);
    }
}

// ---- Geometry changes ---------------------------------------------------------------------

void MoveTopLevel(CWindow::Impl* impl, const QRect& frame)
{
    ImplRef keep(impl);
    const QRect old = impl->frame;
    impl->frame = frame;
    impl->recentFrames.push_back(frame);
    if (impl->recentFrames.size() > 16)
        impl->recentFrames.erase(impl->recentFrames.begin());
    ++impl->settingGeometry;
    impl->widget->setGeometry(frame);
    --impl->settingGeometry;
    if (frame.topLeft() != old.topLeft())
        SendToImpl(impl, WM_MOVE, 0, PackPoint(impl->ClientOriginOnScreen()));
    if (impl->widget && frame.size() != old.size()) {
        const QSize client = impl->ClientSize();
        SendToImpl(impl, WM_SIZE, 0, PackSize(client.width(), client.height()));
    }
}

void TopLevelGeometryReported(CWindow::Impl* impl, const QRect& reported)
{
    if (impl->settingGeometry > 0 || IsDecorated(impl->style) || reported == impl->frame)
        return;
    // A late echo of a geometry we set ourselves is not a move by the window system.
    const auto& recent = impl->recentFrames;
    if (std::find(recent.begin(), recent.end(), reported) != recent.end())
        return;
    ImplRef keep(impl);
    const QRect old = impl->frame;
    impl->frame = reported;
    if (reported.topLeft() != old.topLeft())
        SendToImpl(impl, WM_MOVE, 0, PackPoint(impl->ClientOriginOnScreen()));
    if (impl->widget && reported.size() != old.size()) {
        const QSize client = impl->ClientSize();
        SendToImpl(impl, WM_SIZE, 0, PackSize(client.width(), client.height()));
    }
}

void MoveChild(CWindow::Impl* impl, const QRect& rect)
{
    ImplRef keep(impl);
    const QRect old = impl->widget->geometry();
    impl->widget->setGeometry(rect);
    if (rect.topLeft() != old.topLeft())
        SendToImpl(impl, WM_MOVE, 0, PackPoint(rect.topLeft()));
    if (impl->widget && rect.size() != old.size()) {
        const QSize client = impl->ClientSize();
        SendToImpl(impl, WM_SIZE, 0, PackSize(client.width(), client.height()));
    }
}

void NotifyParent(CWindow::Impl* control, int code)
{
    ImplRef keep(control);
    CWindow::Impl* parent = ParentImpl(control);
    if (!parent || !control->window)
        return;
    const WParam wParam = (static_cast<WParam>(control->id) & 0xFFFF) | ((static_cast<WParam>(code) & 0xFFFF) << 16);
    SendToImpl(parent, WM_COMMAND, wParam, reinterpret_cast<LParam>(control->window));
}

// ---- CWindow ------------------------------------------------------------------------------

CWindow::CWindow() = default;

CWindow::~CWindow()
{
    if (m_impl)
        DestroyImpl(m_impl);
}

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
        if (child->id == id && child->window)
            return child->window;
    }
    return nullptr;
}


bool CWindow::CreateControl(const char* className, std::string_view textCp932, std::uint32_t style, const Rect& rect,
                            CWindow* parent, int id)
{
    CWindow::Impl* parentImpl = ImplOfWindow(parent);
    if (m_impl || !parentImpl || !className)
        return false;
    std::string name(className);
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
    AttachImpl(impl);
    return true;
}

void CWindow::DestroyWindow()
{
    if (m_impl)
        DestroyImpl(m_impl);
}

void CWindow::SetWindowText(std::string_view textCp932)
{
    if (!m_impl)
        return;
    if (m_impl->kind == WindowKind::Edit) {
        // Bytes that have no character to show travel through the field unchanged, so that text
        // given back is the text given.
        const std::string utf8 = Cp932ToEditText(textCp932);
        static_cast<EditWidget*>(m_impl->widget)
            ->SetTextQuietly(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
        return;
    }
    m_impl->text.assign(textCp932);
    if (m_impl->IsTopLevel())
        m_impl->widget->setWindowTitle(QtTextOf(textCp932));
    m_impl->client->update();
}

std::string CWindow::GetWindowText() const
{
    if (!m_impl)
        return {};
    if (m_impl->kind == WindowKind::Edit) {
        const QByteArray utf8 = static_cast<EditWidget*>(m_impl->widget)->toPlainText().toUtf8();
        return EditTextToCp932(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    }
    return m_impl->text;
}

void CWindow::GetWindowRect(Rect& screen) const
{
    screen = {};
    if (!m_impl)
        return;
    QRect r;
    if (m_impl->IsTopLevel()) {
        r = IsDecorated(m_impl->style) ? m_impl->widget->frameGeometry() : m_impl->frame;
    } else {
        const CWindow::Impl* parent = ParentImpl(m_impl);
        const QPoint origin = (parent ? parent->ClientOriginOnScreen() : QPoint(0, 0)) + m_impl->widget->pos();
        r = QRect(origin, m_impl->widget->size());
    }
    screen = Rect::FromXywh(r.x(), r.y(), r.width(), r.height());
}

void CWindow::GetClientRect(Rect& client) const
{
    client = {};
    if (!m_impl)
        return;
    const QSize size = m_impl->ClientSize();
    client = {0, 0, size.width(), size.height()};
}

void CWindow::ScreenToClient(Point& p) const
{
    if (!m_impl)
        return;
    const QPoint origin = m_impl->ClientOriginOnScreen();
    p.x -= origin.x();
    p.y -= origin.y();
}

void CWindow::ScreenToClient(Rect& r) const
{
    if (!m_impl)
        return;
    const QPoint origin = m_impl->ClientOriginOnScreen();
    r.Offset(-origin.x(), -origin.y());
}

void CWindow::ClientToScreen(Point& p) const
{
    if (!m_impl)
        return;
    const QPoint origin = m_impl->ClientOriginOnScreen();
    p.x += origin.x();
    p.y += origin.y();
}

void CWindow::ClientToScreen(Rect& r) const
{
    if (!m_impl)
        return;
    const QPoint origin = m_impl->ClientOriginOnScreen();
    r.Offset(origin.x(), origin.y());
}

void CWindow::MoveWindow(const Rect& r, bool repaint) { MoveWindow(r.left, r.top, r.Width(), r.Height(), repaint); }

void CWindow::MoveWindow(int x, int y, int width, int height, bool repaint)
{
    if (!m_impl)
        return;
    const QRect target(x, y, std::max(0, width), std::max(0, height));
    if (m_impl->IsTopLevel())
        MoveTopLevel(m_impl, target);
    else
        MoveChild(m_impl, target);
    if (repaint && m_impl)
        m_impl->client->update();
}

bool CWindow::ShowWindow(int cmd)
{
    if (!m_impl)
        return false;
    ImplRef keep(m_impl);
    CWindow::Impl* impl = m_impl;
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
    auto it = m_impl->timers.find(id);
    if (it != m_impl->timers.end()) {
        m_impl->widget->killTimer(it->second);
        m_impl->timers.erase(it);
    }
    constexpr unsigned kShortestPeriod = 10;  // a zero period would fire without pause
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
    m_impl->widget->killTimer(it->second);
    m_impl->timers.erase(it);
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
    if (CWindow::Impl* top = TopLevelImpl(m_impl))
        top->systemMenu.push_back({0, QString()});
}

void CWindow::AppendSystemMenuItem(unsigned command, std::string_view textCp932)
{
    if (CWindow::Impl* top = TopLevelImpl(m_impl))
        top->systemMenu.push_back({command, QtTextOf(textCp932)});
}

// ---- Mouse leave, command state -----------------------------------------------------------

void TrackMouseLeave(CWindow& window)
{
    CWindow::Impl* impl = window.GetImpl();
    if (!impl)
        return;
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
    if (auto* button = dynamic_cast<CButton*>(m_control))
        button->SetCheck(check);
}
