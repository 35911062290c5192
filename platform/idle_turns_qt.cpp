// The idle turns of modal runs: after real work the innermost modal window gets WM_KICKIDLE once
// the queue ran dry, when the event loop is about to wait.

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QObject>

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <vector>

#include "platform/dialog.h"
#include "platform/window_internal_qt.h"

namespace {

std::uint64_t g_work = 0;
std::uint64_t g_workSeen = 0;  // the work up to the last idle turn
int g_postedWaiting = 0;
std::vector<CDialog*> g_modalRuns;

// Runs each time the event loop is about to wait. Work that a posted message still brings keeps
// the turn back until it is through; paint and update requests are no work, so an idle turn that
// invalidates controls does not cause another.
void AboutToWait()
{
    if (g_work == g_workSeen || g_postedWaiting > 0)
        return;
    g_workSeen = g_work;
    if (g_modalRuns.empty())
        return;
    // A dialog of the toolkit's own (message box, chooser, menu) runs its loop: its owner's idle
    // turn comes after it.
    CDialog* dialog = g_modalRuns.back();
    QWidget* modal = QApplication::activeModalWidget();
    if ((modal && WindowOfWidget(modal) != dialog) || QApplication::activePopupWidget())
        return;
    if (dialog->IsWindow())
        dialog->SendMessage(WM_KICKIDLE, 0, 0);
}

}  // namespace

void StartIdleTurns()
{
    static bool started = false;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (started || !dispatcher)
        return;
    started = true;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, AboutToWait);
}

void NoteRealWork() { ++g_work; }

void NotePostedMessageWaiting(int delta)
{
    g_postedWaiting += delta;
    assert(g_postedWaiting >= 0);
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
