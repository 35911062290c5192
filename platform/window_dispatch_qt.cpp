// Message dispatch: the message tables, sent and posted messages, the default processing and
// the erase and paint messages of a paint event.

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>

#include "platform/draw_context_qt.h"
#include "platform/window_internal_qt.h"
#include "platform/window_widgets_qt.h"

namespace {

// Takes a message to its handler. Send notes it as the window's current message and calls
// WindowProc, which first offers a child's command back to that child, then searches the tables
// with RunTable and falls to DefWindowProc when no entry matches. Messages made from Qt events
// enter through SendTranslated, which leaves a frame on the Impl; DefWindowProc looks for that
// frame and runs the Qt handling stored in it. A paint event takes this route twice, first to
// erase and then to paint.
std::uint16_t LowWord(WParam w) { return static_cast<std::uint16_t>(w & 0xFFFF); }
std::uint16_t HighWord(WParam w) { return static_cast<std::uint16_t>((w >> 16) & 0xFFFF); }

bool EntryMatches(const MessageEntry& entry, const Message& m)
{
    if (entry.message != m.message)
        return false;
    if (m.message == WM_COMMAND) {
        // The low word is the control number, the high word the notification code: 0x000103E9 is
        // control 1001 with code 1.
        const int id = LowWord(m.wParam);
        return id >= entry.firstId && id <= entry.lastId && entry.code == HighWord(m.wParam);
    }
    if (m.message == kMsgUpdateCommand) {
        const auto* state = reinterpret_cast<const CCommandState*>(m.lParam);
        // The update thunk dereferences the state, so a null one must not match.
        return state && state->Id() >= entry.firstId && state->Id() <= entry.lastId;
    }
    if (m.message == kMsgReflectBase + WM_COMMAND)
        return entry.code == HighWord(m.wParam);
    return true;
}

}  // namespace

// ---- Dispatch -----------------------------------------------------------------------------

LResult WindowDispatch::Send(CWindow& window, std::uint32_t msg, WParam wParam, LParam lParam)
{
    ImplRef keep(window.GetImpl());
    const Message message{msg, wParam, lParam};
    // Sends nest: a handler may send this window another message, and must find its own again when
    // it calls Default() afterwards.
    const Message* outer = window.m_currentMessage;
    window.m_currentMessage = &message;
    const LResult result = window.WindowProc(msg, wParam, lParam);
    window.m_currentMessage = outer;
    return result;
}

// The first matching entry ends the search, so a derived class's entry hides its base's for the
// same message.
bool WindowDispatch::RunTable(CWindow& window, const MessageTable* table, const Message& msg, LResult& result)
{
    for (; table; table = table->base) {
        for (std::size_t i = 0; i < table->count; ++i) {
            const MessageEntry& entry = table->entries[i];
            if (entry.thunk && EntryMatches(entry, msg))
                return entry.thunk(window, msg, result);
        }
    }
    return false;
}

LResult SendToImpl(CWindow::Impl* impl, std::uint32_t msg, WParam wParam, LParam lParam)
{
    if (!impl || !impl->window)
        return 0;
    ImplRef keep(impl);
    return WindowDispatch::Send(*impl->window, msg, wParam, lParam);
}

// True when the fallback ran, here or through DefWindowProc; false when a handler took the message
// without the default processing.
bool SendTranslated(CWindow::Impl* impl, const Message& msg, std::function<LResult()> fallback, LResult* result)
{
    ImplRef keep(impl);
    if (!impl->window) {
        const LResult r = fallback();
        if (result)
            *result = r;
        return true;
    }
    EventFrame frame{msg, std::move(fallback)};
    // The frame lives on this stack, so its pointer has to leave the list before the return.
    impl->frames.push_back(&frame);
    const LResult r = WindowDispatch::Send(*impl->window, msg.message, msg.wParam, msg.lParam);
    impl->frames.erase(std::remove(impl->frames.begin(), impl->frames.end(), &frame), impl->frames.end());
    if (result)
        *result = r;
    return frame.done;
}

// ---- CWindow messages ---------------------------------------------------------------------

const MessageTable CWindow::kMessageTable = {nullptr, nullptr, 0};
const MessageTable* CWindow::GetMessageTable() const { return &kMessageTable; }

LResult CWindow::SendMessage(std::uint32_t msg, WParam wParam, LParam lParam)
{
    return WindowDispatch::Send(*this, msg, wParam, lParam);
}

bool CWindow::PostMessage(std::uint32_t msg, WParam wParam, LParam lParam)
{
    if (!m_impl || !m_impl->widget)
        return false;
    // Qt owns the event from here on and deletes it after delivery.
    QCoreApplication::postEvent(m_impl->widget, new PostedMessageEvent(Message{msg, wParam, lParam}));
    return true;
}

bool CWindow::PreTranslateMessage(const Message& /*msg*/) { return false; }

LResult CWindow::WindowProc(std::uint32_t msg, WParam wParam, LParam lParam)
{
    const Message message{msg, wParam, lParam};
    // A control's own notification goes back to it first; when it takes it, the parent's
    // table does not see the command.
    if (msg == WM_COMMAND && lParam != 0 && m_impl) {
        auto* control = reinterpret_cast<CWindow*>(lParam);
        // ReflectCommand entries answer 1. A control without a matching entry ends in
        // DefWindowProc, which answers 0, and the command goes on to this window's table.
        if (IsDirectChild(m_impl, control) &&
            WindowDispatch::Send(*control, kMsgReflectBase + WM_COMMAND, wParam, lParam) != 0)
            return 0;
    }
    LResult result = 0;
    if (WindowDispatch::RunTable(*this, GetMessageTable(), message, result))
        return result;
    return DefWindowProc(msg, wParam, lParam);
}

LResult CWindow::DefWindowProc(std::uint32_t msg, WParam wParam, LParam lParam)
{
    if (m_impl) {
        // The default of a message translated from a Qt event is that event's Qt handling.
        for (auto it = m_impl->frames.rbegin(); it != m_impl->frames.rend(); ++it) {
            EventFrame* frame = *it;
            // Comparing all three values keeps another message of the same number, sent by a
            // handler, from using up the frame.
            if (!frame->done && frame->message.message == msg && frame->message.wParam == wParam &&
                frame->message.lParam == lParam) {
                // Set before the call, so that a second Default() in the same handler does not run
                // the Qt handling again.
                frame->done = true;
                return frame->fallback();
            }
        }
    }
    switch (msg) {
    case WM_NCHITTEST:
        return HTCLIENT;
    case WM_CTLCOLOR: {
        // The default answer is the control's own, when it answers its reflected request.
        const auto* request = reinterpret_cast<const CtlColorRequest*>(lParam);
        // The reflected request carries the kind itself in lParam, where ReflectCtlColor reads it.
        // A window's request for its own colour gets 0.
        if (m_impl && request && request->control != this && IsDirectChild(m_impl, request->control))
            return WindowDispatch::Send(*request->control, kMsgReflectBase + WM_CTLCOLOR, wParam, request->kind);
        return 0;
    }
    case WM_CLOSE:
        DestroyWindow();
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits are ignored, so 0xF063 counts as 0xF060. Sending WM_CLOSE instead of
        // destroying the window here lets a handler decide.
        if ((wParam & 0xFFF0) == SC_CLOSE_COMMAND)
            SendMessage(WM_CLOSE);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    default:
        return 0;
    }
}

LResult CWindow::Default()
{
    if (!m_currentMessage)
        return 0;
    // Passes on the same three values, so DefWindowProc can find the frame SendTranslated left.
    const Message m = *m_currentMessage;
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

// ---- Painting -----------------------------------------------------------------------------

void PaintThroughMessages(CWindow::Impl* impl, WidgetHost* host, QWidget* widget, const QRegion& /*region*/)
{
    ImplRef keep(impl);
    QPainter painter(widget);
    const int inset = impl->IsTopLevel() ? 0 : impl->ClientInset();
    if (inset > 0) {
        // The edges around the client area; the window paints inside them.
        PaintControlEdges(painter, impl, widget->size());
        // Handlers draw from (0, 0) at the client corner, and the clip keeps them off the edges.
        painter.translate(inset, inset);
        painter.setClipRect(QRect(QPoint(0, 0), impl->ClientSize()));
    }
    impl->painter = &painter;
    {
        CQtDrawContext dc(painter);
        dc.SelectFont(impl->PaintFont());
        SendTranslated(impl, Message{WM_ERASEBKGND, reinterpret_cast<WParam>(&dc), 0}, [host, &painter] {
            host->DefaultErase(painter);
            return LResult{1};
        });
    }
    // The erase handler may have destroyed the window, and SendTranslated would then still run
    // DefaultPaint.
    if (impl->window) {
        SendTranslated(impl, Message{WM_PAINT, 0, 0}, [host, &painter] {
            host->DefaultPaint(painter);
            return LResult{0};
        });
    }
    impl->painter = nullptr;
}
