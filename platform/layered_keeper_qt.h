#pragma once
// Inside platform/ only: the object that keeps a top-level window's colour key true as it
// repaints (see layered_qt.cpp for the whole picture). Its parts live in files of their own:
// the event filter (layered_keeper_events_qt.cpp), the shape kept and sent to the server
// (layered_keeper_qt.cpp), the transparent path under a compositor
// (layered_transparent_qt.cpp) and the desktop's picture behind the key without one
// (layered_picture_qt.cpp).

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QRegion>
#include <QSize>
#include <QTimer>

#include "os/win_types.h"
#include "platform/color_key_shape_qt.h"
#include "platform/layered_qt.h"
#include "platform/x11_window.h"

class QEvent;
class QWidget;

class LayeredKeeper : public QObject {
public:
    explicit LayeredKeeper(QWidget* window);

    LayeredState state;
    int refreshes = 0;

    void StartKey(Color key);
    void StopKey();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The event filter, one handler per kind of event.
    void Watch(QWidget* widget);
    bool OnPaint(QWidget* widget, QEvent* event);
    void OnWindowShown();
    void OnWindowResized();
    void OnChildGeometry(QWidget* child, QEvent* event);
    void OnChildRemoved(QEvent* event);
    void OnPointerCrossed(bool entered);

    // The shape.
    void Refresh();
    const QImage* ShownPixels(QSize deviceSize) const;
    const QImage& Rendered(const QRect& bounds, QSize deviceSize, qreal ratio);
    void ApplyShape();
    void SetMask();
    void ClearShape();
    X11ShapeKind ShapeKind() const
    {
        return m_transparent || m_picture ? X11ShapeKind::Input : X11ShapeKind::Bounding;
    }

    // The transparent path.
    void MakeTranslucent();
    void RemakeShown();
    void ChooseTransparentKey();
    void SwitchShownWay(bool transparent);
    void OnCompositorChanged();
    void ClearKeyPixels(const QRegion& painted);

    // The desktop's picture behind the key.
    bool PictureWanted() const;
    bool ReadPicture();
    void ReconsiderPicture();
    void SwitchPicture(bool on);
    void PaintKeyFromPicture(const QRegion& painted);
    bool PointerNear();
    void AskPointer();
    void ForgetPointer();

    QWidget* m_window;
    QTimer m_timer;
    bool m_keyOn = false;
    bool m_rendering = false;
    bool m_applied = false;
    bool m_whole = true;           // the next change sends the whole shape
    bool m_awaitingPaint = false;  // shown, and its shape waits for its first paint
    bool m_deviceShape = false;    // the shape is in the screen's pixels and set through X11
    bool m_transparent = false;    // the key is painted transparent; the shape is the input shape
    bool m_watchingCompositor = false;
    bool m_remaking = false;       // hidden and shown again to become a 32-bit window
    bool m_picture = false;        // the key is painted from the desktop's picture; the shape is the input shape
    bool m_watchingPicture = false;
    QImage m_background;           // the desktop's picture behind the window, in the screen's pixels
    QTimer m_pictureTimer;         // reads the picture again once moves and changes have settled
    QTimer m_inputTimer;           // over the picture: the next reading of the kept pixels, when it waits
    QElapsedTimer m_sinceInput;    // over the picture: since the kept pixels were last read
    unsigned m_pointerQuestion = 0;  // over the picture: where the pointer is, asked and not answered yet
    bool m_pointerNear = true;       // over the picture: the last answer (near until one came)
    bool m_pointerInside = false;    // over the picture: the pointer is over the window's kept pixels
    qreal m_ratio = 1.0;
    Color m_key = 0;
    ColorKeyShape m_shape;  // which pixels the window keeps, in the pixels of the shape
    QRegion m_region;       // the same as a Qt window mask, where the shape is not set through X11
    QImage m_cache;         // the window as last rendered, mask ignored (only before it is shown whole)
    QRegion m_dirty;        // painted since the last refresh, in window coordinates
    QRegion m_painted;      // painted since the window was shown or resized, in window coordinates
};

// The keeper of a top-level window, null while it has none.
LayeredKeeper* LayeredKeeperOf(const QWidget* window);
