#pragma once
// Answers for the modal hook: the next message box, chooser, picker or menu that the program runs
// is answered by the test instead of waiting for a user. Answers queue up in order.

#include <functional>

#include "platform/std_dialogs.h"

namespace modal_answers {

using modal_test::Kind;
using modal_test::Request;

// The next run returns result, whatever it is.
void Answer(int result);
// The next run must be of kind; answer then decides it. A run of another kind fails the test
// and chooses nothing (0).
void AnswerKind(Kind kind, std::function<int(Request&)> answer);
// The next run must be a colour chooser; it confirms color.
void ConfirmColor(Color color);
// The next run is a popup menu; command is chosen from it (nothing when greyed or absent).
void ChooseMenuCommand(int command);

// Clears the queue and the counts, before a test.
void Reset();
// At the end of a test: every queued answer must have been used; the queue is cleared.
void ExpectAllUsed(const char* what);

}  // namespace modal_answers
