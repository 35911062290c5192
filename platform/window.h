#pragma once
// A window object of the platform layer: a top-level window or a child control, with message
// dispatch through per-class message tables chained to the base class's table. The native
// window behind it (a Qt widget) stays inside platform/; callers see messages, control numbers,
// rectangles and code page 932 text only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "os/win_types.h"

class CWindow;
class CDrawContext;

struct Message {
    std::uint32_t message = WM_NULL;
    WParam wParam = 0;
    LParam lParam = 0;
};

// What WM_CTLCOLOR carries in lParam: the window asking and the kind of request.
struct CtlColorRequest {
    CWindow* control;
    unsigned kind;  // CTLCOLOR_STATIC, CTLCOLOR_BTN, CTLCOLOR_DLG ...
};

// The command-state update target of one child control, handed to update handlers while the
// modal loop is idle.
class CCommandState {
public:
    CCommandState(CWindow* control, int id) : m_control(control), m_id(id) {}
    int Id() const { return m_id; }
    CWindow* Control() const { return m_control; }
    void Enable(bool on = true);   // enables or disables the control
    void SetCheck(int check = 1);  // check boxes: 0 unchecked, 1 checked
    bool Handled() const { return m_handled; }
    void MarkHandled() { m_handled = true; }

private:
    CWindow* m_control;
    int m_id;
    bool m_handled = false;
};

// One entry of a message table: which message (and for commands which control number and
// notification code) a handler takes, and the thunk that decodes the message for it.
struct MessageEntry {
    using Thunk = bool (*)(CWindow& self, const Message& msg, LResult& result);
    std::uint32_t message;
    int firstId;  // control number for commands and updates; 0 otherwise
    int lastId;   // equal to firstId except for ranges
    int code;     // notification code for commands
    Thunk thunk;
};

struct MessageTable {
    const MessageTable* base;
    const MessageEntry* entries;
    std::size_t count;
};

// Pseudo message numbers under which tables list what is not a plain window message.
constexpr std::uint32_t kMsgUpdateCommand = 0x10000;  // command-state update of a control
constexpr std::uint32_t kMsgReflectBase = 0xBC00;     // a notification reflected to its control

class CWindow {
public:
    CWindow();
    virtual ~CWindow();  // destroys the native window if this object still has one
    CWindow(const CWindow&) = delete;
    CWindow& operator=(const CWindow&) = delete;

    // --- Identity and tree ---------------------------------------------------------------
    bool IsWindow() const;  // a native window is attached
    int GetDlgCtrlID() const;
    CWindow* GetParent() const;          // parent window, or the owner of a top-level window
    CWindow* GetDlgItem(int id) const;   // the child control with that number, or null

    // --- Run-time creation of child controls -------------------------------------------
    // className: "BUTTON", "STATIC", "EDIT" or "msctls_trackbar32"; style: WS_* | BS_*/SS_*...
    bool CreateControl(const char* className, std::string_view textCp932, std::uint32_t style,
                       const Rect& rect, CWindow* parent, int id);
    void DestroyWindow();  // destroys the native window (and its children); the object stays

    // --- Messages ------------------------------------------------------------------------
    LResult SendMessage(std::uint32_t msg, WParam wParam = 0, LParam lParam = 0);
    bool PostMessage(std::uint32_t msg, WParam wParam = 0, LParam lParam = 0);
    // Top-level windows see every posted message and every mouse message bound for them or
    // their children before dispatch; returning true consumes the message.
    virtual bool PreTranslateMessage(const Message& msg);
    // Walks this class's table, then its bases'; unhandled messages go to DefWindowProc.
    virtual LResult WindowProc(std::uint32_t msg, WParam wParam, LParam lParam);
    virtual LResult DefWindowProc(std::uint32_t msg, WParam wParam, LParam lParam);
    // Inside a handler: the default processing of the message being handled.
    LResult Default();
    virtual const MessageTable* GetMessageTable() const;
    static const MessageTable kMessageTable;

    // --- Text ----------------------------------------------------------------------------
    void SetWindowText(std::string_view textCp932);
    std::string GetWindowText() const;  // code page 932

    // --- Geometry ------------------------------------------------------------------------
    void GetWindowRect(Rect& screen) const;  // the whole window in screen pixels
    void GetClientRect(Rect& client) const;  // (0, 0, width, height) of the client area
    void ScreenToClient(Rect& r) const;
    void ScreenToClient(Point& p) const;
    void ClientToScreen(Rect& r) const;
    void ClientToScreen(Point& p) const;
    // Children: in the parent's client coordinates; top-level windows: in screen pixels.
    void MoveWindow(const Rect& r, bool repaint = true);
    void MoveWindow(int x, int y, int width, int height, bool repaint = true);

    // --- State ---------------------------------------------------------------------------
    bool ShowWindow(int cmd);  // SW_HIDE, SW_SHOW, SW_SHOWNA ...; true when it was visible
    bool IsWindowVisible() const;
    bool EnableWindow(bool enable = true);
    bool IsWindowEnabled() const;
    bool IsIconic() const;
    void Invalidate(bool erase = true);
    bool RedrawWindow();           // invalidate, erase and update now; true on success
    void SetFont(FontHandle font, bool redraw = true);
    FontHandle GetFont() const;
    std::uint32_t GetStyle() const;
    std::uint32_t GetWindowLong(int index) const;  // GWL_EXSTYLE: the extended style word
    void SetWindowLong(int index, std::uint32_t value);
    int GetWindowLongWrites() const;  // how often the extended style word was written (tests)

    // --- Timers --------------------------------------------------------------------------
    bool SetTimer(std::uintptr_t id, unsigned periodMs);  // WM_TIMER with wParam = id
    // WM_TIMER with wParam = id a moment after every whole multiple of periodMs on the wall
    // clock: such ticks of different periods meet, and a 500 ms tick follows the whole second.
    // They are for what the window shows: unlike other timers, they bring no idle turn.
    bool SetWallClockTimer(std::uintptr_t id, unsigned periodMs);
    bool KillTimer(std::uintptr_t id);

    // --- Top-level windows ---------------------------------------------------------------
    void SetActiveWindow();
    void SetForegroundWindow();
    void SetTopMostBand(bool topMost);     // above all other windows, without hiding or moving
    bool IsTopMostBand() const;
    // Below all other windows, on the desktop, and out of the pager; the windows it owns are
    // then above all others while they are shown. Never asked for, nothing changes.
    void SetBottomBand(bool below);
    bool IsBottomBand() const;
    void SetIcon(IconHandle icon, bool big);
    // The system menu (right click on a caption hit, or Alt+Space); its items arrive as
    // WM_SYSCOMMAND with the item's command. WM_INITMENU comes just before it shows, so that the
    // window can check and grey its items for that moment; a greyed item cannot be chosen.
    void AppendSystemMenuSeparator();
    void AppendSystemMenuItem(unsigned command, std::string_view textCp932);
    void CheckSystemMenuItem(unsigned command, bool checked);
    void EnableSystemMenuItem(unsigned command, bool enabled);
    bool IsSystemMenuItemChecked(unsigned command) const;
    bool IsSystemMenuItemEnabled(unsigned command) const;  // false for a command not in the menu
    // Whole-window opacity and colour key, as the layered-attributes operation sets them.
    void ApplyLayeredAttributes(Color key, std::uint8_t alpha, std::uint32_t flags);

    // --- Implementation ------------------------------------------------------------------
    struct Impl;
    Impl* GetImpl() const { return m_impl; }
    void AttachImpl(Impl* impl);  // platform internal: makes this object the window of impl
    Impl* DetachImpl();

private:
    friend struct WindowDispatch;
    Impl* m_impl = nullptr;
    const Message* m_currentMessage = nullptr;
};

// Entry makers for message tables. Each takes the handler as a template argument and decodes
// the raw message once, so that handlers take typed values. A handler that wants the default
// processing as well calls Default().
namespace msg {

namespace detail {
template <typename T>
struct MemberClass;
template <typename C, typename R, typename... A>
struct MemberClass<R (C::*)(A...)> {
    using type = C;
};
template <auto Fn>
using ClassOf = typename MemberClass<decltype(Fn)>::type;
template <auto Fn>
ClassOf<Fn>& Self(CWindow& w) { return static_cast<ClassOf<Fn>&>(w); }
}  // namespace detail

inline Point PointFromLParam(LParam l)
{
    return {static_cast<std::int16_t>(l & 0xFFFF), static_cast<std::int16_t>((l >> 16) & 0xFFFF)};
}
inline LParam LParamFromPoint(Point p)
{
    return static_cast<LParam>((static_cast<std::uint32_t>(p.x) & 0xFFFF) | ((static_cast<std::uint32_t>(p.y) & 0xFFFF) << 16));
}

// LResult C::fn(WParam, LParam) for any message number.
template <auto Fn>
constexpr MessageEntry Raw(std::uint32_t message)
{
    return {message, 0, 0, 0, [](CWindow& w, const Message& m, LResult& r) {
                r = (detail::Self<Fn>(w).*Fn)(m.wParam, m.lParam);
                return true;
            }};
}
// void C::fn() for WM_COMMAND from control id with notification code.
template <auto Fn>
constexpr MessageEntry Command(int id, int code = BN_CLICKED)
{
    return {WM_COMMAND, id, id, code, [](CWindow& w, const Message&, LResult& r) {
                (detail::Self<Fn>(w).*Fn)();
                r = 0;
                return true;
            }};
}
// void C::fn(int id) for WM_COMMAND from any control in [first, last].
template <auto Fn>
constexpr MessageEntry CommandRange(int first, int last, int code = BN_CLICKED)
{
    return {WM_COMMAND, first, last, code, [](CWindow& w, const Message& m, LResult& r) {
                (detail::Self<Fn>(w).*Fn)(static_cast<int>(m.wParam & 0xFFFF));
                r = 0;
                return true;
            }};
}
// void C::fn(CCommandState&): command-state update of control id, run on idle turns.
template <auto Fn>
constexpr MessageEntry Update(int id)
{
    return {kMsgUpdateCommand, id, id, 0, [](CWindow& w, const Message& m, LResult& r) {
                auto* state = reinterpret_cast<CCommandState*>(m.lParam);
                state->MarkHandled();
                (detail::Self<Fn>(w).*Fn)(*state);
                r = 0;
                return true;
            }};
}
// void C::fn(): the control's own notification with this code, reflected back to it by its
// parent (a click on an owner-drawn button or a notifying static). The parent does not see it.
template <auto Fn>
constexpr MessageEntry ReflectCommand(int code = BN_CLICKED)
{
    return {kMsgReflectBase + WM_COMMAND, 0, 0, code, [](CWindow& w, const Message&, LResult& r) {
                (detail::Self<Fn>(w).*Fn)();
                r = 1;
                return true;
            }};
}
// BrushHandle C::fn(CDrawContext& dc, unsigned kind): the control's own colour request,
// reflected back to it. The returned brush paints its background.
template <auto Fn>
constexpr MessageEntry ReflectCtlColor()
{
    return {kMsgReflectBase + WM_CTLCOLOR, 0, 0, 0, [](CWindow& w, const Message& m, LResult& r) {
                auto* dc = reinterpret_cast<CDrawContext*>(m.wParam);
                r = reinterpret_cast<LResult>((detail::Self<Fn>(w).*Fn)(*dc, static_cast<unsigned>(m.lParam)));
                return true;
            }};
}
// BrushHandle C::fn(CDrawContext& dc, CWindow* control, unsigned kind): colour request of the
// window itself (kind CTLCOLOR_DLG, control = this) or of a child control. Default() gives
// the default answer, which includes the reflection to the control.
template <auto Fn>
constexpr MessageEntry CtlColor()
{
    return {WM_CTLCOLOR, 0, 0, 0, [](CWindow& w, const Message& m, LResult& r) {
                auto* dc = reinterpret_cast<CDrawContext*>(m.wParam);
                auto* request = reinterpret_cast<const CtlColorRequest*>(m.lParam);
                r = reinterpret_cast<LResult>((detail::Self<Fn>(w).*Fn)(*dc, request->control, request->kind));
                return true;
            }};
}
// void C::fn(std::uintptr_t id)
template <auto Fn>
constexpr MessageEntry Timer()
{
    return {WM_TIMER, 0, 0, 0, [](CWindow& w, const Message& m, LResult& r) {
                (detail::Self<Fn>(w).*Fn)(m.wParam);
                r = 0;
                return true;
            }};
}
// void C::fn(): WM_PAINT; the handler paints through a CPaintContext of its own.
template <auto Fn>
constexpr MessageEntry Paint()
{
    return {WM_PAINT, 0, 0, 0, [](CWindow& w, const Message&, LResult& r) {
                (detail::Self<Fn>(w).*Fn)();
                r = 0;
                return true;
            }};
}
// bool C::fn(CDrawContext&): true reports the background as erased.
template <auto Fn>
constexpr MessageEntry EraseBackground()
{
    return {WM_ERASEBKGND, 0, 0, 0, [](CWindow& w, const Message& m, LResult& r) {
                r = (detail::Self<Fn>(w).*Fn)(*reinterpret_cast<CDrawContext*>(m.wParam)) ? 1 : 0;
                return true;
            }};
}
// void C::fn(unsigned keyFlags, Point client)
template <auto Fn>
constexpr MessageEntry MouseMove()
{
    return {WM_MOUSEMOVE, 0, 0, 0, [](CWindow& w, const Message& m, LResult& r) {
                (detail::Self<Fn>(w).*Fn)(static_cast<unsigned>(m.wParam), PointFromLParam(m.lParam));
                r = 0;
                return true;
            }};
}
// void C::fn(unsigned keyFlags, Point client) for a button message (WM_LBUTTONDOWN ...)
template <auto Fn>
constexpr MessageEntry MouseButton(std::uint32_t message)
{
    return {message, 0, 0, 0, [](CWindow& w, const Message& m, LResult& r) {
                (detail::Self<Fn>(w).*Fn)(static_cast<unsigned>(m.wParam), PointFromLParam(m.lParam));
                r = 0;
                return true;
            }};
}
// void C::fn(): the one-time notice that the mouse left (requested by TrackMouseLeave)
template <auto Fn>
constexpr MessageEntry MouseLeave()
{
    return {WM_MOUSELEAVE, 0, 0, 0, [](CWindow& w, const Message&, LResult& r) {
                (detail::Self<Fn>(w).*Fn)();
                r = 0;
                return true;
            }};
}
// LResult C::fn(Point screen): HTCLIENT, HTCAPTION ...
template <auto Fn>
constexpr MessageEntry HitTest()
{
    return {WM_NCHITTEST, 0, 0, 0, [](CWindow& w, const Message& m, LResult& r) {
                r = (detail::Self<Fn>(w).*Fn)(PointFromLParam(m.lParam));
                return true;
            }};
}
// void C::fn(int x, int y): the client area's new top-left corner in screen pixels
template <auto Fn>
constexpr MessageEntry Move()
{
    return {WM_MOVE, 0, 0, 0, [](CWindow& w, const Message& m, LResult& r) {
                Point p = PointFromLParam(m.lParam);
                (detail::Self<Fn>(w).*Fn)(p.x, p.y);
                r = 0;
                return true;
            }};
}
// void C::fn() for messages without arguments: WM_CLOSE, WM_DESTROY
template <auto Fn>
constexpr MessageEntry Simple(std::uint32_t message)
{
    return {message, 0, 0, 0, [](CWindow& w, const Message&, LResult& r) {
                (detail::Self<Fn>(w).*Fn)();
                r = 0;
                return true;
            }};
}
// void C::fn(unsigned command, LParam)
template <auto Fn>
constexpr MessageEntry SysCommand()
{
    return {WM_SYSCOMMAND, 0, 0, 0, [](CWindow& w, const Message& m, LResult& r) {
                (detail::Self<Fn>(w).*Fn)(static_cast<unsigned>(m.wParam), m.lParam);
                r = 0;
                return true;
            }};
}
// void C::fn(unsigned code, int position, CWindow* source): WM_HSCROLL from a trackbar
template <auto Fn>
constexpr MessageEntry HScroll()
{
    return {WM_HSCROLL, 0, 0, 0, [](CWindow& w, const Message& m, LResult& r) {
                (detail::Self<Fn>(w).*Fn)(static_cast<unsigned>(m.wParam & 0xFFFF),
                                          static_cast<int>(static_cast<std::int16_t>((m.wParam >> 16) & 0xFFFF)),
                                          reinterpret_cast<CWindow*>(m.lParam));
                r = 0;
                return true;
            }};
}
// void C::fn(bool show, unsigned status)
template <auto Fn>
constexpr MessageEntry ShowWindow()
{
    return {WM_SHOWWINDOW, 0, 0, 0, [](CWindow& w, const Message& m, LResult& r) {
                (detail::Self<Fn>(w).*Fn)(m.wParam != 0, static_cast<unsigned>(m.lParam));
                r = 0;
                return true;
            }};
}
// IconHandle C::fn()
template <auto Fn>
constexpr MessageEntry QueryDragIcon()
{
    return {WM_QUERYDRAGICON, 0, 0, 0, [](CWindow& w, const Message&, LResult& r) {
                r = reinterpret_cast<LResult>((detail::Self<Fn>(w).*Fn)());
                return true;
            }};
}

}  // namespace msg

// A class with a table of its own declares, in its class body:
//   static const MessageEntry kEntries[];
//   static const MessageTable kMessageTable;
//   const MessageTable* GetMessageTable() const override { return &kMessageTable; }
// and defines them in its source file:
//   const MessageEntry CFoo::kEntries[] = {
//       msg::Command<&CFoo::OnBar>(1001),
//       msg::Timer<&CFoo::OnTimer>(),
//   };
//   const MessageTable CFoo::kMessageTable = {&CBase::kMessageTable, kEntries, std::size(kEntries)};
// Dispatch looks at the class's entries in order, then at its base's table.

// Requests one WM_MOUSELEAVE for window once the mouse has left it (also when it leaves
// quickly or over another window).
void TrackMouseLeave(CWindow& window);
