// The modal runs that are open, outermost first, and the program's end that ends them all.

#include <algorithm>
#include <vector>

#include "platform/dialog.h"
#include "platform/modal_run_internal.h"
#include "platform/notify_icon_qt.h"

namespace {

std::vector<ModalRunScope*>& OpenRuns()
{
    static std::vector<ModalRunScope*> runs;
    return runs;
}

// Set by EndModalRuns until the last open run has returned: runs that start meanwhile (a
// handler that asks a second question once its first was ended) end at once.
bool g_ending = false;

}  // namespace

bool ProgramEnding()
{
    const CApplication* app = CApplication::Instance();
    return g_ending || (app && app->EndRequested());
}

ModalRunScope::ModalRunScope(std::function<void()> end) : m_end(std::move(end))
{
    m_refused = ProgramEnding();
    if (!m_refused) {
        OpenRuns().push_back(this);
        RefreshNotifyIconMenus();  // their items may be greyed while a run is open
    }
}

ModalRunScope::~ModalRunScope()
{
    auto& runs = OpenRuns();
    runs.erase(std::remove(runs.begin(), runs.end(), this), runs.end());
    if (runs.empty())
        g_ending = false;
    RefreshNotifyIconMenus();
}

void ModalRunScope::End()
{
    if (!m_end)
        return;
    auto end = std::move(m_end);
    m_end = nullptr;
    end();
}

int OpenModalRuns() { return static_cast<int>(OpenRuns().size()); }

void EndModalRuns()
{
    auto& runs = OpenRuns();
    if (runs.empty())
        return;
    g_ending = true;
    // Innermost first; each end only asks its loop to return, so the list stays as it is.
    const std::vector<ModalRunScope*> open(runs.rbegin(), runs.rend());
    for (ModalRunScope* run : open)
        run->End();
}
