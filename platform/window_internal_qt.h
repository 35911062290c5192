#pragma once
// Inside the windowing code of platform/ only: what stands behind a CWindow. Each native window
// is one Impl with the widget (or, for a framed top-level window, the frame widget and its
// client widget) that forwards Qt events as messages. The object that is the window can change
// (binding a template control to a member object); the Impl and its widgets stay.

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi.h"
#include "platform/window.h"
#include "platform/window_impl_qt.h"

class QEvent;
class QKeyEvent;
class QObject;
class QPointF;
class QEventLoop;
class QMouseEvent;
class QPainter;
class QWidget;
class CDialog;

enum class WindowKind { TopLevel, Static, Button, Edit, Trackbar };

// What each widget of ours offers the message code: the default processing of WM_ERASEBKGND
// and WM_PAINT. (The default of a translated input event is the event's Qt handling, which the
// widget hands over with the event.)
class WidgetHost {
public:
    virtual ~WidgetHost() = default;
    virtual void DefaultErase(QPainter& /*painter*/) {}
    virtual void DefaultPaint(QPainter& /*painter*/) {}
};

// A message translated from a Qt event that is being dispatched: when the handler asks for the
// default processing of exactly this message, the event's Qt handling runs, once.
struct EventFrame {
    Message message;
    std::function<LResult()> fallback;
    bool done = false;
};

struct SystemMenuItem {
    unsigned command;  // 0: separator
    QString text;
    bool checked = false;
    bool enabled = true;
};

struct CWindow::Impl {
    Impl() = default;
    Impl(const Impl&) = delete;  // owns fonts, an icon and a bitmap, freed with it
    Impl& operator=(const Impl&) = delete;

    WindowKind kind = WindowKind::Static;
    CWindow* window = nullptr;  // the object that is this window now (null while detached)
    QWidget* widget = nullptr;  // outermost widget
    QWidget* client = nullptr;  // client area (equals widget unless a frame is drawn around it)

    int id = 0;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    int exStyleWrites = 0;
    std::string text;  // code page 932, exactly as set (the edit keeps its text in its widget)
    FontHandle font = nullptr;      // as set (GetFont gives it back)
    FontHandle drawFont = nullptr;  // our own copy of a font set from outside, drawn with

    // Top-level windows.
    QPointer<QWidget> owner;  // outer widget of the owner window
    QRect frame;              // the whole window in screen pixels, as last moved or reported
    int frameWidth = 0;       // thickness of the frame drawn around the client widget
    std::vector<SystemMenuItem> systemMenu;
    FontHandle ownedFont = nullptr;  // the template font, deleted with the window
    Size baseUnits{};                // dialog base units of the template font
    QEventLoop* modalLoop = nullptr;
    int settingGeometry = 0;         // our own geometry change in progress
    std::vector<QRect> recentFrames;  // geometries we set lately (their late echoes are not moves)

    // Dragging by a caption hit.
    bool dragging = false;
    QPoint dragPressGlobal;
    QPoint dragStartTopLeft;
    bool rightOnCaption = false;

    // Statics.
    BitmapHandle bitmap = nullptr;
    IconHandle icon = nullptr;
    std::unique_ptr<CBitmap> ownedBitmap;  // the picture a template gave
    IconHandle ownedIcon = nullptr;
    double pictureScale = 1.0;  // picture statics draw their bitmap at this scale,
    bool pictureSmooth = true;  // smoothed between whole multiples

    // Buttons.
    int check = 0;

    // Timers: our id -> Qt timer id, or kWallClockTimer for one that keeps to the wall clock.
    std::map<std::uintptr_t, int> timers;

    // Mouse-leave tracking.
    bool trackLeave = false;
    bool mouseInside = false;

    // Painting and dispatch.
    QPainter* painter = nullptr;
    std::vector<EventFrame*> frames;
    bool destroyed = false;  // WM_DESTROY sent; the widgets are going
    int busy = 0;            // dispatches on the stack that use this Impl

    bool IsTopLevel() const { return kind == WindowKind::TopLevel; }
    // The font to draw with. A font set from outside is drawn from a copy of our own, since its
    // owner may delete it while the control still shows it (a font record rebuilt before the
    // new font is handed over); the template font lives as long as the window.
    FontHandle PaintFont() const { return drawFont ? drawFont : font; }
    // Pixels between the control's outer edge and its client area (borders and edges).
    int ClientInset() const;
    // Screen position of the client area's top-left corner.
    QPoint ClientOriginOnScreen() const;
    QSize ClientSize() const;
};

// Keeps an Impl alive while code on the stack uses it: a window destroyed meanwhile is freed when
// the last user is done.
class ImplRef {
public:
    explicit ImplRef(CWindow::Impl* impl);
    ~ImplRef();
    ImplRef(const ImplRef&) = delete;
    ImplRef& operator=(const ImplRef&) = delete;

private:
    CWindow::Impl* m_impl;
};

// The message dispatch of window.h, also used by the widgets.
struct WindowDispatch {
    static LResult Send(CWindow& window, std::uint32_t msg, WParam wParam, LParam lParam);
    // Runs the first matching entry of a table chain; false when none matches.
    static bool RunTable(CWindow& window, const MessageTable* table, const Message& msg, LResult& result);
};

// Sends msg to the window of impl (nothing when detached); returns 0 then.
LResult SendToImpl(CWindow::Impl* impl, std::uint32_t msg, WParam wParam = 0, LParam lParam = 0);
// Sends a translated Qt event: fallback runs when the handler asks for the default processing
// or when no handler takes the message. Returns whether the fallback ran.
bool SendTranslated(CWindow::Impl* impl, const Message& msg, std::function<LResult()> fallback, LResult* result = nullptr);

// Registry of our widgets.
void RegisterWidget(QWidget* widget, CWindow::Impl* impl);
void UnregisterWidget(QWidget* widget);
CWindow::Impl* ImplOfWidget(const QWidget* widget);  // the widget's own Impl, no walking up
CWindow::Impl* ImplOfWindow(const CWindow* window);

// A window with a caption (border and title bar) gets the window manager's frame; any other is
// frameless, with a dialog frame of ours when its style asks for one.
inline bool IsDecorated(std::uint32_t style) { return (style & WS_CAPTION) == WS_CAPTION; }
// Whether the taskbar leaves the top-level window out: tool windows, and owned windows that do not
// ask for a button of their own.
bool TaskbarSkipped(const CWindow::Impl* impl);

// Child controls of impl's client area in creation order.
std::vector<CWindow::Impl*> ChildImpls(const CWindow::Impl* impl);
bool IsDirectChild(const CWindow::Impl* parent, const CWindow* candidate);
CWindow::Impl* ParentImpl(const CWindow::Impl* impl);  // the parent control or window of a child
CWindow::Impl* TopLevelImpl(const CWindow::Impl* impl);

// Creation and destruction of native windows.
CWindow::Impl* CreateTopLevelImpl(std::uint32_t style, std::uint32_t exStyle, CWindow::Impl* owner,
                                  const QRect& frame, std::string_view captionCp932);
CWindow::Impl* CreateChildImpl(WindowKind kind, CWindow::Impl* parent, int id, std::uint32_t style,
                               std::uint32_t exStyle, const QRect& rect, std::string_view textCp932);
void DestroyImpl(CWindow::Impl* impl);  // WM_DESTROY to it and its children, then the widgets go

// Hit testing of child controls. Group boxes and statics that do not notify are transparent to
// the mouse, as the classic platform's hit test makes them: a press on one reaches the control
// beneath it (a group box created after the controls it frames lies above them in Qt) or, where
// there is none, the window itself. A static that holds child controls (the picker's icon area)
// keeps the mouse, since Qt would skip its children with it. Called whenever the style or the
// children of a control change.
void UpdateHitTransparency(CWindow::Impl* impl);
// The enabled child control that a press at a point of a top-level window's client area is
// meant for, as the window's hit test finds it; null on the window's own surface.
CWindow::Impl* ControlAtClientPoint(const CWindow::Impl* topLevel, QPoint client);

// Code page 932 <-> Qt text.
QString QtTextOf(std::string_view cp932);
std::string Cp932Of(const QString& text);  // characters code page 932 cannot hold are dropped
// A UTF-8 template text in code page 932 (characters it cannot hold dropped).
std::string Cp932OfUtf8(const char* utf8);

// Sends WM_COMMAND (id, code) from control impl to its parent.
void NotifyParent(CWindow::Impl* control, int code);

// Geometry changes of top-level windows: moves the widget and sends WM_MOVE / WM_SIZE when the
// position or size changed.
void MoveTopLevel(CWindow::Impl* impl, const QRect& frame);
// The top-level widget's geometry, with the size hints of a window only the program sizes.
void SetTopLevelGeometry(CWindow::Impl* impl, const QRect& frame);
// Geometry changes of child controls (parent client coordinates).
void MoveChild(CWindow::Impl* impl, const QRect& rect);
// Called by a top-level widget when the window system moved or resized it.
void TopLevelGeometryReported(CWindow::Impl* impl, const QRect& frame);

// The system menu of a top-level window at a screen point; the choice arrives as WM_SYSCOMMAND.
void RunSystemMenu(CWindow::Impl* topLevel, QPoint screen);

// Timers whose ticks keep to the wall clock (see os/tick_schedule.h). All of them share one
// precise timer of the toolkit, so that ticks of several windows and periods that meet cost one
// wake-up. Stopping one that does not run does nothing.
constexpr int kWallClockTimer = -1;
void StartWallClockTimer(CWindow::Impl* impl, std::uintptr_t id, unsigned periodMs);
void StopWallClockTimer(CWindow::Impl* impl, std::uintptr_t id);

// Idle processing of modal runs: after real work (input, ticks of SetTimer, posted messages) the
// innermost modal window gets one WM_KICKIDLE once the queue ran dry, when the event loop is about
// to wait; nothing is posted for it, so it costs no wake-up of its own.
void NoteRealWork();
// Counts the posted messages waiting in the queue (+1 when posted, -1 when taken or dropped).
void NotePostedMessageWaiting(int delta);
void PushModalRun(CDialog* dialog);
void PopModalRun(CDialog* dialog);
// Creates the receiver of the idle checks on the running application (idempotent).
void StartIdleTurns();

// The pre-translation step, run by the application object before Qt delivers an event; true
// when the event is consumed. IsToolkitApplication tells whether the application object runs it.
bool PreTranslateEvent(QObject* receiver, QEvent* event);
bool IsToolkitApplication();

// Installs the pre-translation and idle machinery on the running application (idempotent).
void InstallWindowingHooks();

// The program's end as its own exit, from the event loop: the application is marked as ending
// and the main window gets WM_CLOSE (without one, every modal run ends). A termination signal
// and the loss of the main window end the program so.
void EndProgramAsExit();
// On X11: when another client destroys the main window, says so on standard error, makes the
// exit code 1 and ends the program with EndProgramAsExit (installed once, by CApplication::Run).
void WatchMainWindowDestroyedFromOutside();

// Paint events of our self-drawn widgets: erase and paint messages around an open painter.
void PaintThroughMessages(CWindow::Impl* impl, WidgetHost* host, QWidget* widget, const QRegion& region);

// Mouse events of our widgets as messages: the press, release, double click or move goes to the
// window (a top-level window first asks WM_NCHITTEST and drags on a caption hit); qtDefault is
// the toolkit's handling, run when the message gets its default processing. Returns the value
// for the widget's event().
bool TranslateMouse(CWindow::Impl* impl, QWidget* widget, QMouseEvent* event, const std::function<bool()>& qtDefault);
// Key flags of a mouse event (MK_LBUTTON ...).
unsigned KeyFlagsOf(const QMouseEvent* event);
// The mouse message of a press, release, double click or move.
std::uint32_t MouseMessageOf(const QMouseEvent* event);
// The point of a mouse event in the client coordinates of the window it is bound for.
QPoint ClientPointOf(const CWindow::Impl* impl, QWidget* receiver, const QPointF& local);

// The virtual-key code of a Qt key.
WParam VirtualKeyOf(int key);
// Enter, Esc and Alt+Space in a dialog. True when the key was taken.
bool HandleDialogKey(CWindow::Impl* top, CWindow::Impl* target, const QKeyEvent* key);

constexpr unsigned SC_CLOSE_COMMAND = 0xF060;
