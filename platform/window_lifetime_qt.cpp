// Creation and destruction of native windows, and the Impls kept alive while a dispatch on the
// stack still uses them.

#include <QEventLoop>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <vector>

#include "platform/font_qt.h"
#include "platform/gdi.h"
#include "platform/window_internal_qt.h"
#include "platform/window_widgets_qt.h"
#include "platform/x11_window.h"

namespace {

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

}  // namespace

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
    SetTopLevelGeometry(impl, frame);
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
        for (const auto& [id, timer] : member->timers) {
            if (timer == kWallClockTimer)
                StopWallClockTimer(member, id);
            else
                member->widget->killTimer(timer);
        }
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
