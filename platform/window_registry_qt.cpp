// The registry from widgets to windows and the accessors between windows, their widgets and
// their relatives.

#include <QWidget>

#include <unordered_map>
#include <vector>

#include "platform/window_internal_qt.h"

namespace {

// Plain pointers in both directions, with no ownership. An entry has to go before its widget's
// memory is reused, or a lookup for a new widget at the same address would return the old Impl.
std::unordered_map<const QWidget*, CWindow::Impl*>& Registry()
{
    static std::unordered_map<const QWidget*, CWindow::Impl*> registry;
    return registry;
}

}  // namespace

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
    // The search starts at the widget itself and climbs, so an unregistered widget inside a
    // control resolves to the nearest registered ancestor.
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (CWindow::Impl* impl = ImplOfWidget(w))
            return impl->window;
        // A widget that is a window can still have a Qt parent. Climbing past it would answer with
        // a different window, so the search ends here with null.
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
        // children() also lists layouts and other plain objects; this test is what makes the
        // static_cast below valid.
        if (!object->isWidgetType())
            continue;
        auto* widget = static_cast<QWidget*>(object);
        CWindow::Impl* child = ImplOfWidget(widget);
        // One Impl can be registered for two widgets, a frame and its client. Comparing with
        // child->widget accepts the outer one alone.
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
    // A top-level window has no parent here even if its widget has a Qt parent.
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
