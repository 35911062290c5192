#pragma once
// Inside platform/ only: keys typed into the topmost modal window reach it, whatever window the
// toolkit last believed active. Qt's X11 backend delivers a key to the window it thinks has the
// focus and drops it when that window is blocked by a modal one; after clicks on blocked windows
// (the window manager activates them for a moment) or a window shown during a modal run, that
// belief can stay on a blocked window while the X server's focus is on the modal window.

// Watches the key events of the X connection; does nothing when not on X11. Call once, after the
// application object exists.
void InstallModalFocus();
// Gives the keyboard back to the topmost modal window (raised and activated) whenever a window it
// blocks becomes the focus window: after a click on that window, which the window manager and the
// toolkit answer by activating it, or when the modal window opens while the keyboard is there.
// Call once, after the application object exists.
void InstallModalFocusReturn();
