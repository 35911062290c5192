// The queue of test answers for modal runs, and the counts of the runs seen. An answer runs
// from a zero-time timer, which fires inside the nested loop of the run that took it; when the
// run's window is not visible yet it waits in short steps until it is, two seconds at most.

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <deque>

#include "platform/dialog.h"
#include "platform/modal_test_internal.h"
#include "platform/window_impl_qt.h"

namespace modal_test {
namespace {

std::deque<Answer>& Queue()
{
    static std::deque<Answer> queue;
    return queue;
}

std::array<int, 5>& Runs()
{
    static std::array<int, 5> runs{};
    return runs;
}

std::size_t IndexOf(Kind kind)
{
    return static_cast<std::size_t>(kind);
}

constexpr int kShowWaitStepMs = 5;
constexpr int kShowWaitSteps = 400;  // two seconds: a window that never shows is answered then anyway

void RunWhenShownStep(QPointer<QWidget> widget, std::function<void()> fn, int stepsLeft)
{
    if (!widget)
        return;
    if (widget->isVisible() || stepsLeft <= 0) {
        fn();
        return;
    }
    QTimer::singleShot(kShowWaitStepMs, [widget, fn = std::move(fn), stepsLeft]() mutable {
        RunWhenShownStep(widget, std::move(fn), stepsLeft - 1);
    });
}

}  // namespace

void AnswerNext(Answer answer)
{
    if (answer)
        Queue().push_back(std::move(answer));
}

int PendingAnswers()
{
    return static_cast<int>(Queue().size());
}

void ClearAnswers()
{
    Queue().clear();
}

int RunsSeen(Kind kind)
{
    const std::size_t i = IndexOf(kind);
    return i < Runs().size() ? Runs()[i] : 0;
}

void ResetRunsSeen()
{
    Runs().fill(0);
}

namespace internal {

Answer BeginRun(Kind kind)
{
    const std::size_t i = IndexOf(kind);
    if (i < Runs().size())
        ++Runs()[i];
    if (Queue().empty())
        return {};
    Answer answer = std::move(Queue().front());
    Queue().pop_front();
    return answer;
}

void RunWhenShown(QWidget* widget, std::function<void()> fn)
{
    QPointer<QWidget> guarded(widget);
    QTimer::singleShot(0, [guarded, fn = std::move(fn)]() mutable {
        RunWhenShownStep(guarded, std::move(fn), kShowWaitSteps);
    });
}

}  // namespace internal

void OnDialogModalRun(CDialog* dialog)
{
    Answer answer = internal::BeginRun(Kind::Dialog);
    if (!answer || !dialog)
        return;
    internal::RunWhenShown(NativeWidget(dialog), [dialog, answer = std::move(answer)]() {
        if (!dialog->InModalRun())
            return;  // the run ended before the answer came round
        Request request{Kind::Dialog};
        request.dialog = dialog;
        const int result = answer(request);
        if (result != -1 && dialog->InModalRun())
            dialog->EndDialog(result);
    });
}

}  // namespace modal_test
