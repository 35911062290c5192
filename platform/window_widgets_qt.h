#pragma once
// Inside the windowing code of platform/ only: one widget class per kind of window. Each forwards
// the Qt events the message model knows (paint, mouse, timers, posted messages, close, moves) to
// its window as messages, and does the toolkit's own handling when the message gets its default
// processing.

#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QSlider>
#include <QWidget>

#include "platform/window_internal_qt.h"

class QMimeData;

// Delivers a posted message to the window of the widget it was posted to. While it waits in the
// queue it holds back the idle turn: the queue has not run dry.
class PostedMessageEvent : public QEvent {
public:
    static QEvent::Type EventType();
    explicit PostedMessageEvent(const Message& message) : QEvent(EventType()), m_message(message)
    {
        NotePostedMessageWaiting(1);
    }
    ~PostedMessageEvent() override { TakeFromQueue(); }
    PostedMessageEvent(const PostedMessageEvent&) = delete;
    PostedMessageEvent& operator=(const PostedMessageEvent&) = delete;
    const Message& message() const { return m_message; }
    // Its delivery begins (or it is dropped): it no longer waits.
    void TakeFromQueue()
    {
        if (m_waiting)
            NotePostedMessageWaiting(-1);
        m_waiting = false;
    }

private:
    Message m_message;
    bool m_waiting = true;
};

// Our widgets find their Impl through the registry on every event, so a widget whose window was
// destroyed (and that waits for deletion) simply behaves as a plain Qt widget.

// Shared event routing of all our widgets: timers, posted messages and mouse-leave tracking.
// Returns true when the event was consumed.
bool RouteCommonEvent(CWindow::Impl* impl, QWidget* widget, QEvent* event);

// A top-level window: either the whole window (no frame of ours), or the frame around an inner
// client widget of the same class.
class DialogWidget : public QWidget, public WidgetHost {
public:
    DialogWidget(CWindow::Impl* impl, bool frameOnly, QWidget* parent);
    ~DialogWidget() override;
    void DefaultErase(QPainter& painter) override;

protected:
    bool event(QEvent* event) override;

private:
    void PaintFrame(CWindow::Impl* impl);
    bool m_frameOnly;
};

class StaticWidget : public QWidget, public WidgetHost {
public:
    StaticWidget(CWindow::Impl* impl, QWidget* parent);
    ~StaticWidget() override;
    void DefaultPaint(QPainter& painter) override;

protected:
    bool event(QEvent* event) override;
};

// Push buttons, check boxes, group boxes and owner-drawn buttons: all drawn here, so that the
// button style can change after creation (a check box made owner-drawn).
class ButtonWidget : public QAbstractButton, public WidgetHost {
public:
    ButtonWidget(CWindow::Impl* impl, QWidget* parent);
    ~ButtonWidget() override;
    void DefaultPaint(QPainter& painter) override;
    void ApplyStyle();  // behaviour of the current button type

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent*) override {}
    bool hitButton(const QPoint& pos) const override;
    void nextCheckState() override;
};

// The multi-line edit: no word wrap, CR LF text, and only characters code page 932 can hold.
class EditWidget : public QPlainTextEdit, public WidgetHost {
public:
    EditWidget(CWindow::Impl* impl, QWidget* parent);
    ~EditWidget() override;
    // Inserts text at the cursor as typing would, without what code page 932 cannot hold.
    void InsertFiltered(const QString& text);
    void SetTextQuietly(const QString& text);  // programmatic change: no change notice
    // Every change of the text counts, whoever made it.
    unsigned ChangeCount() const { return m_changes; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    bool m_settingText = false;
    unsigned m_changes = 0;
};

// The trackbar: WM_HSCROLL to the parent on every change of the thumb.
class TrackbarWidget : public QSlider, public WidgetHost {
public:
    TrackbarWidget(CWindow::Impl* impl, QWidget* parent);
    ~TrackbarWidget() override;
    void SetPositionQuietly(int position);
    void SetRangeQuietly(int minimum, int maximum);

protected:
    bool event(QEvent* event) override;

private:
    void Notify(unsigned code);
    bool m_quiet = false;
    bool m_tracked = false;  // a change happened since the last end-of-track notice
};

// The borders and edges around a child control's client area (WS_BORDER, client edge, static
// edge, a sunken static), painted in the ring outside it.
void PaintControlEdges(QPainter& painter, const CWindow::Impl* impl, const QSize& outer);

// Characters of text that code page 932 can hold (the others dropped); *refused tells whether
// any was dropped.
QString FilterCp932(const QString& text, bool* refused = nullptr);
