#pragma once
// Inside platform/ only: window-manager states of top-level windows on X11, set through
// _NET_WM_STATE without re-creating the window (which a window-flag change would do). Each
// widget remembers the states asked for, so that they can be sent again after every show (a
// hide and show can drop them). On other platforms (offscreen tests) the states are only
// remembered.

#include <functional>
#include <vector>

class QRect;
class QWidget;

// No taskbar entry: _NET_WM_STATE_SKIP_TASKBAR, written into the property before the window is
// first mapped and sent to the window manager while it is mapped.
void X11SetSkipTaskbar(QWidget* window, bool skip);
bool X11SkipsTaskbar(const QWidget* window);

// Above all normal windows: _NET_WM_STATE_ABOVE added or removed, keeping position and size.
void X11SetAbove(QWidget* window, bool above);
bool X11IsAbove(const QWidget* window);
// True for the name of the window's dynamic property that remembers that state: its change
// event tells a window that it went on top or off.
class QByteArray;
bool X11IsAboveProperty(const QByteArray& name);

// Below all normal windows, as a gadget on the desktop: _NET_WM_STATE_BELOW and no pager entry
// (_NET_WM_STATE_SKIP_PAGER), keeping position and size. The windows it owns do not go down with
// it: while their owner is below they are above all normal windows, so that a window opened from
// the desktop comes over the one the user works in. A window never set below is left alone.
void X11SetBelow(QWidget* window, bool below);
bool X11IsBelow(const QWidget* window);

// On every workspace (sticky): _NET_WM_DESKTOP 0xFFFFFFFF and _NET_WM_STATE_STICKY, written
// before the window is mapped and asked of the window manager while it is mapped.
void X11SetAllWorkspaces(QWidget* window, bool all);
bool X11OnAllWorkspaces(const QWidget* window);  // its own or its owner's, as it is applied

// The window that owns window (null: none). An owned window takes its owner's states as well as
// its own: above while the owner is above, so that it is never stacked below it, and on every
// workspace while the owner is. Changing an owner's state changes its owned windows' at once.
void X11SetOwner(QWidget* window, QWidget* owner);

// Sends the remembered states again; call after every show of a top-level window.
void X11ReapplyStates(QWidget* window);

// Points the WM_TRANSIENT_FOR of the shown windows whose transient parent is window at its X
// window again, after its platform window was made anew (which gives it a new X window).
void X11RetargetOwnedWindows(QWidget* window);

// Sends what is queued on the X connection now (changes made from timers otherwise wait for
// other traffic). Does nothing when not on X11.
void X11Flush();

// The bounding shape of a top-level window, in the screen's own pixels (at a scale factor above 1
// these are finer than the logical pixels of a Qt window mask), changed by rectangles in Y-X bands
// (sorted by top, then left; one top and height within a band), which the server takes without
// sorting: Set replaces the shape (no rectangles: nothing of the window shows), Union adds the
// rectangles, Subtract cuts them away. Only the changed pixels need to travel, and the server
// recomputes only what they touch. False when not on X11 or the window has no platform window.
// The same requests go to the input shape (which pixels take the pointer, the rest lets clicks
// through to the window below) where the window shows its cut-out pixels as transparent instead.
// Changing the input shape spares the server the recomputation of clip lists that every change
// of the bounding shape costs.
enum class X11ShapeOp { Set, Union, Subtract };
enum class X11ShapeKind { Bounding, Input };
bool X11CombineShape(QWidget* window, X11ShapeOp op, const std::vector<QRect>& bandedRects,
                     X11ShapeKind kind = X11ShapeKind::Bounding);
// Removes that shape: the whole window shows (or takes the pointer) again.
bool X11RemoveShape(QWidget* window, X11ShapeKind kind = X11ShapeKind::Bounding);
// Where the pointer is, asked without waiting for the answer: X11AskPointer sends the question
// (0 when none could be sent; it goes out with the next flush), X11TakePointerAnswer takes its
// answer once the server has sent it: Near when the pointer is on the window's screen within
// margin screen pixels of the window's rectangle. A question whose answer is no longer wanted
// goes to X11ForgetPointerQuestion, which frees its answer when it comes.
enum class X11PointerAnswer { Pending, Near, Away };
unsigned X11AskPointer(QWidget* window);
X11PointerAnswer X11TakePointerAnswer(QWidget* window, unsigned question, int margin);
void X11ForgetPointerQuestion(unsigned question);
// True when the top-level window's X window has 32 bits per pixel (an alpha channel that a
// compositing manager shows).
bool X11HasAlphaVisual(QWidget* window);

// True when the application runs on the X11 (xcb) platform.
bool X11Active();

// Desktop facts of the X server; false when not on X11 or when the server does not say.
struct Rect;
bool X11ReadWorkArea(Rect& area);  // the window manager's _NET_WORKAREA of the current desktop
bool X11HasShapeExtension();
bool X11HasCompositor();           // a compositing manager owns _NET_WM_CM_S<screen>

// Calls changed (on receiver's thread, from the event loop) whenever the owner of
// _NET_WM_CM_S<screen> changes: a compositing manager started or quit. Watched through the
// X fixes extension's selection events, so it costs nothing while nothing changes. Ends with
// receiver. False when not on X11 or the server cannot tell.
class QObject;
bool X11WatchCompositor(QObject* receiver, std::function<void()> changed);

// The window that owns the XEmbed notification area's selection, _NET_SYSTEM_TRAY_S<screen>
// (0: no panel offers one, or not on X11).
unsigned long X11SystemTrayOwner();
// Calls changed (on receiver's thread, from the event loop) whenever that owner changes: a panel
// with a notification area started, quit or was replaced. Ends with receiver. False when not on
// X11 or the server cannot tell.
bool X11WatchSystemTray(QObject* receiver, std::function<void()> changed);

// The desktop's background picture (the pixmap the root window publishes in _XROOTPMAP_ID or
// ESETROOT_PMAP_ID) at the top-level window's place on the screen, in the screen's pixels: sets
// pixels to an RGB32 image of the window's size (tiled where the picture does not reach). False,
// leaving pixels alone, when no picture is published, when the server no longer has it (an X
// error, handled here), when its pixels are not 24-bit RGB, or when not on X11.
class QImage;
bool X11ReadRootPicture(QWidget* window, QImage& pixels);
// Calls changed (on receiver's thread, from the event loop) whenever either property of the
// picture changes on the root window (a new picture is set, or it is taken away). Ends with
// receiver. False when not on X11.
bool X11WatchRootPicture(QObject* receiver, std::function<void()> changed);
