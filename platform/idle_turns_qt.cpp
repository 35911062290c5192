// The idle turns of modal runs: every piece of real work arms one idle check, and the innermost
// modal window gets WM_KICKIDLE once the queue ran dry.

#include <QApplication>
#include <QEvent>
#include <QObject>

#include <algorithm>
#include <vector>

#include "platform/dialog.h"
#include "platform/window_internal_qt.h"

namespace {

class IdleCheckEvent : public QEvent {
public:
    static QEvent::Type EventType()
    {
        static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    explicit IdleCheckEvent(std::uint64_t stamp) : QEvent(EventType()), m_stamp(stamp) {}
    std::uint64_t Stamp() const { return m_stamp; }

private:
    std::uint64_t m_stamp;
};

std::uint64_t g_work = 0;
bool g_checkPending = false;
std::vector<CDialog*> g_modalRuns;

void PostIdleCheck();

// Receives the idle checks. A check that finds new work since it was posted goes back into the
// queue behind that work; one that finds none runs the idle turn. Paint and update requests are
// no work, so an idle turn that invalidates controls does not cause another.
class IdleAgent : public QObject {
public:
    bool event(QEvent* event) override
    {
        if (event->type() != IdleCheckEvent::EventType())
            return QObject::event(event);
        if (static_cast<IdleCheckEvent*>(event)->Stamp() != g_work) {
            PostIdleCheck();
            return true;
        }
        g_checkPending = false;
        if (g_modalRuns.empty())
            return true;
        // A dialog of the toolkit's own (message box, chooser, menu) runs its loop: its owner's
        // idle turn comes after it.
        CDialog* dialog = g_modalRuns.back();
        QWidget* modal = QApplication::activeModalWidget();
        if ((modal && WindowOfWidget(modal) != dialog) || QApplication::activePopupWidget())
            return true;
        if (dialog->IsWindow())
            dialog->SendMessage(WM_KICKIDLE, 0, 0);
        return true;
    }
};

IdleAgent* Agent()
{
    static IdleAgent* agent = new IdleAgent;
    return agent;
}

void PostIdleCheck()
{
    g_checkPending = true;
    QCoreApplication::postEvent(Agent(), new IdleCheckEvent(g_work), Qt::LowEventPriority);
}

}  // namespace

void StartIdleTurns() { Agent(); }

void NoteRealWork()
{
    ++g_work;
    if (!g_modalRuns.empty() && !g_checkPending && QCoreApplication::instance())
        PostIdleCheck();
}

void PushModalRun(CDialog* dialog)
{
    g_modalRuns.push_back(dialog);
    NoteRealWork();  // a modal run starts with an idle turn
}

void PopModalRun(CDialog* dialog)
{
    auto it = std::find(g_modalRuns.rbegin(), g_modalRuns.rend(), dialog);
    if (it != g_modalRuns.rend())
        g_modalRuns.erase(std::next(it).base());
}
