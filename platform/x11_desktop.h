#pragma once
// Inside platform/ only: what the X server says about the desktop as a whole, for following its
// changes. Every answer is in the screen's own pixels; false or nothing when not on X11.

struct Size;

// The root window's size as it is now (it shrinks and grows with the screens).
bool X11ReadRootSize(Size& size);

// Asks the X server for the events that tell of desktop changes on the root window (the window
// manager's properties, its size); what the toolkit asked for stays selected.
void X11FollowDesktopChanges();

// True for an event (an xcb event) that may have changed the work area: a new _NET_WORKAREA or
// current desktop on the root window, a root window of another size, a screen change of RandR.
bool X11IsDesktopChange(const void* xcbEvent);
