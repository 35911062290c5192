// The system menu of a top-level window: its close item and the items the window appended,
// checked and greyed as the window said when it was told the menu is about to show.

#include <QMenu>

#include <algorithm>

#include "platform/modal_run_internal.h"
#include "platform/modal_test_internal.h"
#include "platform/window_internal_qt.h"

namespace {

bool ChoosableIn(const std::vector<SystemMenuItem>& items, unsigned command)
{
    return std::any_of(items.begin(), items.end(),
                       [command](const SystemMenuItem& item) { return item.command == command && item.enabled; });
}

}  // namespace

void RunSystemMenu(CWindow::Impl* topLevel, QPoint screen)
{
    if (!topLevel || !topLevel->window)
        return;
    ImplRef keep(topLevel);
    SendToImpl(topLevel, WM_INITMENU);
    if (topLevel->destroyed)
        return;
    std::vector<SystemMenuItem> items;
    if (topLevel->style & WS_SYSMENU)
        items.push_back({SC_CLOSE_COMMAND, QStringLiteral("閉じる(&C)")});
    items.insert(items.end(), topLevel->systemMenu.begin(), topLevel->systemMenu.end());
    while (!items.empty() && items.front().command == 0)
        items.erase(items.begin());
    if (items.empty())
        return;

    unsigned command = 0;
    if (modal_test::Answer answer = modal_test::internal::BeginRun(modal_test::Kind::Menu)) {
        modal_test::Request request{modal_test::Kind::Menu};
        const int result = answer(request);
        command = static_cast<unsigned>(request.menuCommand ? request.menuCommand : std::max(result, 0));
    } else {
        QMenu menu;
        for (const SystemMenuItem& item : items) {
            if (item.command == 0) {
                menu.addSeparator();
                continue;
            }
            QAction* action = menu.addAction(item.text);
            action->setData(item.command);
            action->setCheckable(item.checked);
            action->setChecked(item.checked);
            action->setEnabled(item.enabled);
        }
        bool ended = false;
        ModalRunScope run([&menu, &ended] {
            ended = true;
            menu.close();
        });
        if (run.Refused())
            return;
        QAction* chosen = menu.exec(screen);
        if (chosen && !ended)
            command = chosen->data().toUInt();
    }
    // A greyed item chooses nothing, as a click on it would.
    if (command != 0 && ChoosableIn(items, command))
        SendToImpl(topLevel, WM_SYSCOMMAND, command, msg::LParamFromPoint({screen.x(), screen.y()}));
}
