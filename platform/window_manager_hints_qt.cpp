// The members of CWindow that belong to the desktop rather than to the message machinery: the
// top-most band, the window icons and the layered attributes.

#include <QIcon>
#include <QPixmap>
#include <QVariant>
#include <QWidget>

#include "platform/gdi_qt.h"
#include "platform/layered_qt.h"
#include "platform/window.h"
#include "platform/window_impl_qt.h"
#include "platform/x11_window.h"

namespace {

QWidget* TopLevelWidget(const CWindow* window)
{
    QWidget* widget = NativeWidget(window);
    return widget ? widget->window() : nullptr;
}

}  // namespace

void CWindow::SetTopMostBand(bool topMost)
{
    QWidget* widget = TopLevelWidget(this);
    if (!widget)
        return;
    // A window-flag change would re-create the X window; the window-manager state keeps it.
    // The band changes without activating the window: the keyboard stays where the user works.
    X11SetAbove(widget, topMost);
}

bool CWindow::IsTopMostBand() const
{
    return X11IsAbove(TopLevelWidget(this));
}

void CWindow::SetBottomBand(bool below)
{
    if (QWidget* widget = TopLevelWidget(this))
        X11SetBelow(widget, below);
}

bool CWindow::IsBottomBand() const
{
    return X11IsBelow(TopLevelWidget(this));
}

void CWindow::SetIcon(IconHandle icon, bool big)
{
    QWidget* widget = TopLevelWidget(this);
    if (!widget)
        return;
    // Both sizes live in one QIcon; the handle may be destroyed later, the pixmaps are copies.
    widget->setProperty(big ? "tessalyIconBig" : "tessalyIconSmall", QVariant::fromValue(QPixmapOfIcon(icon)));
    QIcon combined;
    for (const char* name : {"tessalyIconBig", "tessalyIconSmall"}) {
        const QPixmap pixmap = widget->property(name).value<QPixmap>();
        if (!pixmap.isNull())
            combined.addPixmap(pixmap);
    }
    widget->setWindowIcon(combined);
}

void CWindow::ApplyLayeredAttributes(Color key, std::uint8_t alpha, std::uint32_t flags)
{
    ApplyLayeredToWidget(TopLevelWidget(this), key, alpha, flags);
}
