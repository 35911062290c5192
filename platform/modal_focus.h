#pragma once
// Inside platform/ only: the keyboard stays with the topmost modal window. Keys typed into it reach
// it, whatever window the toolkit last believed active: Qt's X11 backend delivers a key to the
// window it thinks has the focus and drops it when that window is blocked by a modal one. And a
// window it blocks does not keep the keyboard: a click there is answered by the window manager
// and by the toolkit with that window's activation, which would leave the keys with a window that
// ignores them until the user clicks the modal window.

#include <cstdint>

// Watches the key and button events of the X connection; does nothing when not on X11. Call once,
// after the application object exists.
void InstallModalFocus();
// Gives the keyboard back to the topmost modal window (raised and activated) whenever a window it
// blocks becomes the focus window. The toolkit's own blocked state decides which windows count.
// Call once, after the application object exists.
void InstallModalFocusReturn();
// The same after a button press on the native window nativeId when the modal window blocks it:
// the request goes out once the toolkit has handled the press, with its time, so that a window
// manager that refuses activations older than the user's last click grants it.
void ReturnKeyboardAfterPressOn(std::uintptr_t nativeId);
// The native window that has the X server's keyboard focus; 0 when not on X11.
std::uintptr_t X11FocusWindow();
// Asks the window manager to activate the native window nativeId as for the user's own choice
// (a pager's request), which window managers carry out when they hold back an application's
// request (kwin does so for a window it believes it has just activated).
void X11ActivateAsUser(std::uintptr_t nativeId);
