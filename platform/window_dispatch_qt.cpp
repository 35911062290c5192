// Message dispatch: the message tables, sent and posted messages, the default processing, the
// pre-translation step that top-level windows see before dispatch, the dialog keys, mouse
// translation with caption dragging, the system menu and the idle turns of modal runs.

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPointer>

#include <algorithm>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/draw_context_qt.h"
#include "platform/modal_focus.h"
#include "platform/modal_run_internal.h"
#include "platform/modal_test_internal.h"
#include "platform/window_internal_qt.h"
#include "platform/window_widgets_qt.h"

namespace {

std::uint16_t LowWord(WParam w) { return static_cast<std::uint16_t>(w & 0xFFFF); }
std::uint16_t HighWord(WParam w) { return static_cast<std::uint16_t>((w >> 16) & 0xFFFF); }

bool EntryMatches(const MessageEntry& entry, const Message& m)
{
    if (entry.message != m.message)
        return false;
    if (m.message == WM_COMMAND) {
        const int id = LowWord(m.wParam);
        return id >= entry.firstId && id <= entry.lastId && entry.code == HighWord(m.wParam);
    }
    if (m.message == kMsgUpdateCommand) {
        const auto* state = reinterpret_cast<const CCommandState*>(m.lParam);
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
    const Message* outer = window.m_currentMessage;
    window.m_currentMessage = &message;
    const LResult result = window.WindowProc(msg, wParam, lParam);
    window.m_currentMessage = outer;
    return result;
}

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
            if (!frame->done && frame->message.message == msg && frame->message.wParam == wParam &&
                frame->message.lParam == lParam) {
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
        if (m_impl && request && request->control != this && IsDirectChild(m_impl, request->control))
            return WindowDispatch::Send(*request->control, kMsgReflectBase + WM_CTLCOLOR, wParam, request->kind);
        return 0;
    }
    case WM_CLOSE:
        DestroyWindow();
        return 0;
    case WM_SYSCOMMAND:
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
    if (impl->window) {
        SendTranslated(impl, Message{WM_PAINT, 0, 0}, [host, &painter] {
            host->DefaultPaint(painter);
            return LResult{0};
        });
    }
    impl->painter = nullptr;
}

// ---- Mouse --------------------------------------------------------------------------------

unsigned KeyFlagsOf(const QMouseEvent* event)
{
    unsigned flags = 0;
    if (event->buttons() & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (event->buttons() & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (event->modifiers() & Qt::ShiftModifier)
        flags |= 0x0004;
    if (event->modifiers() & Qt::ControlModifier)
        flags |= 0x0008;
    if (event->buttons() & Qt::MiddleButton)
        flags |= 0x0010;
    return flags;
}

namespace {

std::uint32_t MouseMessageOf(const QMouseEvent* event)
{
    const Qt::MouseButton button = event->button();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return button == Qt::RightButton ? WM_RBUTTONDOWN : button == Qt::MiddleButton ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
    case QEvent::MouseButtonDblClick:
        return button == Qt::RightButton ? WM_RBUTTONDBLCLK : button == Qt::MiddleButton ? WM_MBUTTONDOWN : WM_LBUTTONDBLCLK;
    case QEvent::MouseButtonRelease:
        return button == Qt::RightButton ? WM_RBUTTONUP : button == Qt::MiddleButton ? WM_MBUTTONUP : WM_LBUTTONUP;
    default:
        return WM_MOUSEMOVE;
    }
}

// The point of a mouse event in the client coordinates of the window it is bound for.
QPoint ClientPointOf(const CWindow::Impl* impl, QWidget* receiver, const QPointF& local)
{
    QPoint p = local.toPoint();
    if (receiver != impl->client && impl->client && impl->client->isAncestorOf(receiver))
        p = receiver->mapTo(impl->client, p);
    const int inset = impl->IsTopLevel() ? 0 : impl->ClientInset();
    return p - QPoint(inset, inset);
}

}  // namespace

bool TranslateMouse(CWindow::Impl* impl, QWidget* widget, QMouseEvent* event, const std::function<bool()>& qtDefault)
{
    ImplRef keep(impl);
    const QPoint screen = event->globalPosition().toPoint();
    const QPoint client = ClientPointOf(impl, widget, event->position());
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseMove)
        impl->mouseInside = widget->rect().contains(event->position().toPoint());

    if (impl->IsTopLevel()) {
        // Dragging by a caption hit: the window follows the mouse step by step, so that each
        // step is an ordinary move (WM_MOVE, snapping) of the program's own.
        if (impl->dragging) {
            if (type == QEvent::MouseMove && (event->buttons() & Qt::LeftButton)) {
                const QPoint topLeft = impl->dragStartTopLeft + (screen - impl->dragPressGlobal);
                if (impl->window && topLeft != impl->frame.topLeft())
                    impl->window->MoveWindow(topLeft.x(), topLeft.y(), impl->frame.width(), impl->frame.height(), true);
                event->accept();
                return true;
            }
            if ((type == QEvent::MouseButtonRelease && event->button() == Qt::LeftButton) ||
                !(event->buttons() & Qt::LeftButton)) {
                impl->dragging = false;
                event->accept();
                return true;
            }
        }
        if (type == QEvent::MouseButtonRelease && event->button() == Qt::RightButton && impl->rightOnCaption) {
            impl->rightOnCaption = false;
            RunSystemMenu(impl, screen);
            event->accept();
            return true;
        }
        // The window's hit test is asked only for its own surface: a press that reached it over
        // an enabled control (one that let the press pass) was meant for that control and never
        // starts a drag.
        if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) &&
            (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) &&
            !ControlAtClientPoint(impl, client)) {
            const LResult hit = SendToImpl(impl, WM_NCHITTEST, 0, msg::LParamFromPoint({screen.x(), screen.y()}));
            if (hit == HTCAPTION && !impl->destroyed) {
                if (event->button() == Qt::LeftButton) {
                    impl->dragging = true;
                    impl->dragPressGlobal = screen;
                    impl->dragStartTopLeft = impl->frame.topLeft();
                } else {
                    impl->rightOnCaption = true;
                }
                event->accept();
                return true;
            }
        }
    }

    const Message message{MouseMessageOf(event), KeyFlagsOf(event), msg::LParamFromPoint({client.x(), client.y()})};
    bool handled = true;
    const bool defaulted = SendTranslated(impl, message, [&] {
        handled = qtDefault();
        return LResult{0};
    });
    if (!defaulted) {
        event->accept();
        return true;
    }
    return handled;
}

// ---- System menu --------------------------------------------------------------------------

void RunSystemMenu(CWindow::Impl* topLevel, QPoint screen)
{
    if (!topLevel || !topLevel->window)
        return;
    ImplRef keep(topLevel);
    std::vector<SystemMenuItem> items;
    if (topLevel->style & WS_SYSMENU)
        items.push_back({SC_CLOSE_COMMAND, QStringLiteral("閉じる(&C)")});
    items.insert(items.end(), topLevel->systemMenu.begin(), topLevel->systemMenu.end());
    while (!items.empty() && items.front().command == 0)
        items.erase(items.begin());
    if (items.empty())
        return;

    unsigned command = 0;
    if (modal_test::Answer answer = modal_test::internal::BeginRun(modal_test::Kind::Menu)) {
        modal_test::Request request{modal_test::Kind::Menu};
        const int result = answer(request);
        command = static_cast<unsigned>(request.menuCommand ? request.menuCommand : std::max(result, 0));
    } else {
        QMenu menu;
        for (const SystemMenuItem& item : items) {
            if (item.command == 0)
                menu.addSeparator();
            else
                menu.addAction(item.text)->setData(item.command);
        }
        bool ended = false;
        ModalRunScope run([&menu, &ended] {
            ended = true;
            menu.close();
        });
        if (run.Refused())
            return;
        QAction* chosen = menu.exec(screen);
        if (chosen && !ended)
            command = chosen->data().toUInt();
    }
    if (command != 0)
        SendToImpl(topLevel, WM_SYSCOMMAND, command, msg::LParamFromPoint({screen.x(), screen.y()}));
}

// ---- Idle turns ---------------------------------------------------------------------------

namespace {

class IdleCheckEvent : public QEvent {
public:
    static QEvent::Type EventType()
    {
        static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    explicit IdleCheckEvent(std::uint64_t stamp) : QEvent(EventType()), m_stamp(stamp) {}
    std::uint64_t Stamp() const { return m_stamp; }

private:
    std::uint64_t m_stamp;
};

std::uint64_t g_work = 0;
bool g_checkPending = false;
std::vector<CDialog*> g_modalRuns;

void PostIdleCheck();

// Receives the idle checks. A check that finds new work since it was posted goes back into the
// queue behind that work; one that finds none runs the idle turn. Paint and update requests are
// no work, so an idle turn that invalidates controls does not cause another.
class IdleAgent : public QObject {
public:
    bool event(QEvent* event) override
    {
        if (event->type() != IdleCheckEvent::EventType())
            return QObject::event(event);
        if (static_cast<IdleCheckEvent*>(event)->Stamp() != g_work) {
            PostIdleCheck();
            return true;
        }
        g_checkPending = false;
        if (g_modalRuns.empty())
            return true;
        // A dialog of the toolkit's own (message box, chooser, menu) runs its loop: its owner's
        // idle turn comes after it.
        CDialog* dialog = g_modalRuns.back();
        QWidget* modal = QApplication::activeModalWidget();
        if ((modal && WindowOfWidget(modal) != dialog) || QApplication::activePopupWidget())
            return true;
        if (dialog->IsWindow())
            dialog->SendMessage(WM_KICKIDLE, 0, 0);
        return true;
    }
};

IdleAgent* Agent()
{
    static IdleAgent* agent = new IdleAgent;
    return agent;
}

void PostIdleCheck()
{
    g_checkPending = true;
    QCoreApplication::postEvent(Agent(), new IdleCheckEvent(g_work), Qt::LowEventPriority);
}

}  // namespace

void NoteRealWork()
{
    ++g_work;
    if (!g_modalRuns.empty() && !g_checkPending && QCoreApplication::instance())
        PostIdleCheck();
}

void PushModalRun(CDialog* dialog)
{
    g_modalRuns.push_back(dialog);
    NoteRealWork();  // a modal run starts with an idle turn
}

void PopModalRun(CDialog* dialog)
{
    auto it = std::find(g_modalRuns.rbegin(), g_modalRuns.rend(), dialog);
    if (it != g_modalRuns.rend())
        g_modalRuns.erase(std::next(it).base());
}

// ---- Pre-translation and dialog keys ------------------------------------------------------

namespace {

WParam VirtualKeyOf(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<WParam>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<WParam>('0' + (key - Qt::Key_0));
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
    default: return 0;
    }
}

// Enter, Esc and Alt+Space in a dialog. True when the key was taken.
bool HandleDialogKey(CWindow::Impl* top, CWindow::Impl* target, const QKeyEvent* key)
{
    if (!dynamic_cast<CDialog*>(top->window) || !top->widget->isEnabled())
        return false;
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const int k = key->key();
    if ((k == Qt::Key_Return || k == Qt::Key_Enter) && mods == Qt::NoModifier) {
        // A multi-line edit that wants Enter makes a line break.
        if (target->kind == WindowKind::Edit && (target->style & ES_MULTILINE) && (target->style & ES_WANTRETURN))
            return false;
        NoteRealWork();
        const std::uint32_t targetType = target->style & BS_TYPEMASK;
        if (target->kind == WindowKind::Button && (targetType == BS_PUSHBUTTON || targetType == BS_DEFPUSHBUTTON)) {
            if (target->widget->isEnabled())
                static_cast<ButtonWidget*>(target->widget)->click();  // the focused push button answers
            return true;
        }
        int id = IDOK;
        for (CWindow::Impl* child : ChildImpls(top)) {
            if (child->kind == WindowKind::Button && (child->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
                id = child->id;
                break;
            }
        }
        if (CWindow* button = top->window->GetDlgItem(id); button && !button->IsWindowEnabled())
            return true;
        // The command carries no control: it is the dialog's own, never a control's reflected click.
        SendToImpl(top, WM_COMMAND, static_cast<WParam>(id & 0xFFFF), 0);
        return true;
    }
    if (k == Qt::Key_Escape && mods == Qt::NoModifier) {
        NoteRealWork();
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

}  // namespace

// Runs before Qt delivers an event: posted messages, mouse and key input bound for our windows
// pass the receiving top-level window's PreTranslateMessage; keys then get the dialog keys.
// True when the event is consumed.
bool PreTranslateEvent(QObject* receiver, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == PostedMessageEvent::EventType()) {
        CWindow::Impl* impl = receiver->isWidgetType() ? ImplOfWidget(static_cast<QWidget*>(receiver)) : nullptr;
        if (!impl || !impl->window)
            return true;  // the window went away: the message is dropped
        CWindow::Impl* top = TopLevelImpl(impl);
        if (top && top->window) {
            ImplRef keep(top);
            if (top->window->PreTranslateMessage(static_cast<PostedMessageEvent*>(event)->message())) {
                NoteRealWork();
                return true;
            }
        }
        return false;
    }
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
        break;
    default:
        return false;
    }
    if (!receiver->isWidgetType())
        return false;
    if (type == QEvent::MouseMove) {
        static QPoint lastMove(-100000, -100000);
        const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if (global != lastMove)
            NoteRealWork();  // a move that does not move is no work
        lastMove = global;
    } else {
        NoteRealWork();
    }
    auto* widget = static_cast<QWidget*>(receiver);
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        // Qt makes a double click of two quick clicks at one place even when they fall on two
        // windows (the first opens a window under the pointer, the second lands in it), and then
        // delivers no press for the second. As on the classic platform, a double click needs
        // both clicks on the same control: otherwise the second is a press of its own.
        static QPointer<QWidget> lastPressed;
        if (type == QEvent::MouseButtonDblClick && lastPressed != widget) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            QMouseEvent press(QEvent::MouseButtonPress, mouse->position(), mouse->scenePosition(),
                              mouse->globalPosition(), mouse->button(), mouse->buttons(), mouse->modifiers(),
                              mouse->pointingDevice());
            lastPressed = widget;
            QCoreApplication::sendEvent(widget, &press);
            return true;
        }
        lastPressed = widget;
    }
    CWindow* window = WindowOfWidget(widget);
    CWindow::Impl* target = ImplOfWindow(window);
    CWindow::Impl* top = TopLevelImpl(target);
    if (!target || !top || !top->window)
        return false;
    ImplRef keepTarget(target);
    ImplRef keepTop(top);
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
        type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint client = ClientPointOf(target, widget, mouse->position());
        const Message message{MouseMessageOf(mouse), KeyFlagsOf(mouse), msg::LParamFromPoint({client.x(), client.y()})};
        return top->window && top->window->PreTranslateMessage(message);
    }
    if (type == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const Message message{WM_KEYDOWN, VirtualKeyOf(key->key()), 0};
        if (top->window && top->window->PreTranslateMessage(message))
            return true;
        return top->window && HandleDialogKey(top, target, key);
    }
    return false;
}

// ---- The application object ---------------------------------------------------------------

namespace {

// Used when the application object is not ours (a test made its own): the same step as a filter.
class PreTranslateFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override { return PreTranslateEvent(watched, event); }
};

}  // namespace


void InstallWindowingHooks()
{
    static bool installed = false;
    if (installed || !QCoreApplication::instance())
        return;
    installed = true;
    Agent();
    InstallModalFocus();  // keys typed into a modal window reach it
    if (!IsToolkitApplication())
        QCoreApplication::instance()->installEventFilter(new PreTranslateFilter);
}
