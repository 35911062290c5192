#pragma once
// Inside platform/ only: pieces the standard dialogs share.

#include "platform/win_types.h"

class QWidget;
class CWindow;

// The widget a standard dialog of owner is parented to (owner's top-level widget), or null.
QWidget* DialogParentOf(CWindow* owner);

// Runs the colour chooser over parent. True and color changed when the user confirms. Counts
// as a colour-chooser run and takes the next test answer.
bool RunColorChooser(QWidget* parent, Color& color);
