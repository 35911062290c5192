#pragma once
// Inside platform/ only: pieces the standard dialogs share.

#include "os/win_types.h"

class QDialog;
class QWidget;
class CWindow;

// The widget a standard dialog of owner is parented to (owner's top-level widget), or null.
QWidget* DialogParentOf(CWindow* owner);

// Makes a standard dialog modal to its owner's windows only, so that the notification-area icon
// and its menu stay usable while it is open, and lets it take its owner's window-manager states
// (above a top-most owner, on every workspace with it). A dialog without an owner blocks the
// whole program.
void PrepareOwnedDialog(QDialog& dialog, QWidget* owner);

// Runs the colour chooser over parent. True and color changed when the user confirms. Counts
// as a colour-chooser run and takes the next test answer.
bool RunColorChooser(QWidget* parent, Color& color);
