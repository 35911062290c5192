#pragma once
// Inside platform/ only: how the modal runs of this layer let tests answer them. Every modal
// run calls one of these when it starts; a queued answer then runs from a zero-time timer inside
// the run's nested loop, once the run's window is visible.

#include <functional>

#include "platform/std_dialogs.h"

class QWidget;

namespace modal_test {

// For CDialog::DoModal: call after the window has been created and shown, just before the
// nested loop starts. Counts the run; when an answer is queued, it runs inside the loop with a
// Request of Kind::Dialog and, unless it returns -1, ends the dialog with its result.
void OnDialogModalRun(CDialog* dialog);

namespace internal {

// Counts a run of kind and takes the next queued answer (empty when there is none).
Answer BeginRun(Kind kind);

// Runs fn from a zero-time timer once widget is visible (it waits up to two seconds while it is
// not yet, then runs fn anyway), inside whatever loop is running then. Nothing runs when widget
// has gone by then.
void RunWhenShown(QWidget* widget, std::function<void()> fn);

}  // namespace internal
}  // namespace modal_test
