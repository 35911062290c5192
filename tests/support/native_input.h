#pragma once
// The toolkit side of the window tests: the event queue run, the top-level windows counted, and
// a left click delivered to the widget under a point of a window, as a real pointer's would be.

#include "os/win_types.h"

class CWindow;

// Runs the toolkit's queue until it is empty (posted events included).
void ProcessEvents();
// Top-level windows of the toolkit that exist now (hidden ones included).
int TopLevelWindowCount();
// A left click at a point of the window's client area, delivered to the widget under it; the
// queue is run afterwards. False when the window has no client widget.
bool ClickAt(const CWindow* window, Point client);
