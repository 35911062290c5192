/*
 * Wraps each kind of answer in a lambda and queues it with the modal hook, which runs it when the
 * modal run comes.
 */
#include "support/modal_answers.h"

#include <gtest/gtest.h>

#include <utility>

namespace modal_answers {

void Answer(int result)
{
    modal_test::AnswerNext([result](Request&) { return result; });
}

void AnswerKind(Kind kind, std::function<int(Request&)> answer)
{
    modal_test::AnswerNext([kind, answer = std::move(answer)](Request& r) {
        // EXPECT does not stop the lambda, so the next line must itself keep answer from seeing a
        // request of the wrong kind.
        EXPECT_EQ(r.kind, kind);
        return r.kind == kind ? answer(r) : 0;
    });
}

void ConfirmColor(Color color)
{
    modal_test::AnswerNext([color](Request& r) {
        EXPECT_EQ(r.kind, Kind::ColorChooser);
        if (r.color)
            *r.color = color;
        return 1;
    });
}

void ChooseMenuCommand(int command)
{
    modal_test::AnswerNext([command](Request& r) {
        r.menuCommand = command;
        return 0;
    });
}

void Reset()
{
    modal_test::ClearAnswers();
    modal_test::ResetRunsSeen();
}

void ExpectAllUsed(const char* what)
{
    // Cleared even after a failure, so leftovers cannot answer a later run.
    EXPECT_EQ(modal_test::PendingAnswers(), 0) << what;
    modal_test::ClearAnswers();
}

}  // namespace modal_answers
