// Popup menus from menu resources on QMenu. The items and their check and enable states live in
// the object, so they can be set and read without the toolkit; the QMenu is built for each
// tracking and gone afterwards.

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/modal_run_internal.h"
#include "platform/modal_test_internal.h"
#include "platform/popup_menu.h"
#include "platform/popup_menu_qt.h"
#include "platform/resources.h"
#include "platform/window.h"

struct CPopupMenu::Impl {
    struct Item {
        int command;  // 0: separator
        QString text;
        bool checked = false;
        bool enabled = true;
    };
    std::vector<Item> items;

    Item* Find(int command)
    {
        for (Item& item : items) {
            if (command != 0 && item.command == command)
                return &item;
        }
        return nullptr;
    }
};

CPopupMenu::CPopupMenu() = default;

CPopupMenu::~CPopupMenu() = default;

bool CPopupMenu::LoadMenu(int resourceId)
{
    DestroyMenu();
    const MenuTemplate* menu = FindMenuTemplate(resourceId);
    if (!menu)
        return false;
    m_impl = std::make_unique<Impl>();
    for (std::size_t i = 0; i < menu->itemCount; ++i) {
        const MenuItemTemplate& t = menu->items[i];
        m_impl->items.push_back({t.command, QString::fromUtf8(t.text ? t.text : "")});
    }
    return true;
}

void CPopupMenu::DestroyMenu()
{
    m_impl.reset();
}

bool CPopupMenu::IsLoaded() const
{
    return m_impl != nullptr;
}

void CPopupMenu::CheckMenuItem(int command, bool checked)
{
    if (Impl::Item* item = m_impl ? m_impl->Find(command) : nullptr)
        item->checked = checked;
}

void CPopupMenu::EnableMenuItem(int command, bool enabled)
{
    if (Impl::Item* item = m_impl ? m_impl->Find(command) : nullptr)
        item->enabled = enabled;
}

bool CPopupMenu::IsChecked(int command) const
{
    const Impl::Item* item = m_impl ? m_impl->Find(command) : nullptr;
    return item && item->checked;
}

bool CPopupMenu::IsEnabled(int command) const
{
    const Impl::Item* item = m_impl ? m_impl->Find(command) : nullptr;
    return item && item->enabled;
}

namespace {

// A check mark only on a checked item, as the menu shows no empty box beside an unchecked one.
void SetActionStates(QAction& action, bool checked, bool enabled)
{
    action.setCheckable(checked);
    action.setChecked(checked);
    action.setEnabled(enabled);
}

}  // namespace

void PopupMenuQt::Fill(const CPopupMenu& menu, QMenu& target)
{
    if (!menu.m_impl)
        return;
    for (const CPopupMenu::Impl::Item& item : menu.m_impl->items) {
        if (item.command == 0) {
            target.addSeparator();
            continue;
        }
        QAction* action = target.addAction(item.text);
        action->setData(item.command);
        SetActionStates(*action, item.checked, item.enabled);
    }
}

void PopupMenuQt::ApplyStates(const CPopupMenu& menu, QMenu& target)
{
    for (QAction* action : target.actions()) {
        if (!action->isSeparator())
            SetActionStates(*action, menu.IsChecked(action->data().toInt()), menu.IsEnabled(action->data().toInt()));
    }
}

int CPopupMenu::TrackPopupMenu(Point screen, CWindow* owner)
{
    if (!m_impl)
        return 0;
    EnsureToolkit();
    modal_test::Answer answer = modal_test::internal::BeginRun(modal_test::Kind::Menu);

    // The menu has no parent window: a chooser that blocks the owner's windows must not block
    // the menu of the notification-area icon (the owner still gets the command).
    QMenu menu;
    PopupMenuQt::Fill(*this, menu);

    bool answered = false;
    int answeredCommand = 0;
    if (answer) {
        modal_test::internal::RunWhenShown(&menu, [&]() {
            modal_test::Request request{modal_test::Kind::Menu};
            request.menu = this;
            request.menuPoint = screen;
            const int result = answer(request);
            if (result == -1 && request.menuCommand == 0)
                return;
            const int wanted = request.menuCommand != 0 ? request.menuCommand : std::max(result, 0);
            answered = true;
            answeredCommand = IsEnabled(wanted) ? wanted : 0;  // a greyed item cannot be chosen
            menu.close();
        });
    }
    QAction* chosen = nullptr;
    bool ended = false;
    {
        ModalRunScope run([&menu, &ended] {
            ended = true;
            menu.close();
        });
        if (run.Refused())
            return 0;
        chosen = menu.exec(QPoint(screen.x, screen.y));
    }
    int command = 0;
    if (ended)
        return 0;  // the program is ending: nothing is chosen
    if (answered)
        command = answeredCommand;
    else if (chosen && chosen->isEnabled())
        command = chosen->data().toInt();
    if (command != 0 && owner && owner->IsWindow())
        owner->SendMessage(WM_COMMAND, static_cast<WParam>(command & 0xFFFF), 0);
    return command;
}
