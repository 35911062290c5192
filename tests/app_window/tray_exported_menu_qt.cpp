// The tray menu the icon exports to a StatusNotifier host that shows an item's menu itself.
#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QSystemTrayIcon>

#include <functional>
#include <optional>

#include "platform/modal_run_internal.h"
#include "platform/notify_icon.h"
#include "platform/notify_icon_qt.h"
#include "res/resources.h"
#include "windows/dlg_status.h"
#include "window_fixture.h"

namespace {

bool PumpUntil(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

class TrayExportedMenuTest : public MainWindowTest {
protected:
    // The main window with its icon in a StatusNotifier host owned by watcher.
    CDlgCalendar& OpenWithHost(const QString& watcher)
    {
        CDlgCalendar::SetNotificationAreaProbe([] { return true; });
        SetNotificationAreasForTest(0, watcher);
        EXPECT_TRUE(PumpUntil([] { return NotificationAreaAvailable() && !NotificationAreasSettlingForTest(); }));
        return Open();
    }

    QSystemTrayIcon* Icon() { return NotifyIconOf(&Window(), CTrayIcon::kIconId); }
    QMenu* Menu()
    {
        QSystemTrayIcon* icon = Icon();
        return icon ? icon->contextMenu() : nullptr;
    }
    QAction* Action(int command)
    {
        QMenu* menu = Menu();
        if (!menu)
            return nullptr;
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator() && action->data().toInt() == command)
                return action;
        }
        return nullptr;
    }
};

// The exported menu holds the tray menu resource's items in its order, separators included.
TEST_F(TrayExportedMenuTest, MirrorsTheMenuResource)
{
    OpenWithHost(QStringLiteral(":1.42"));
    QMenu* menu = Menu();
    ASSERT_NE(menu, nullptr) << "the StatusNotifier icon exports no menu";
    const MenuTemplate* resource = FindMenuTemplate(CDlgCalendar::kTrayMenuId);
    ASSERT_NE(resource, nullptr);
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(static_cast<std::size_t>(actions.size()), resource->itemCount);
    for (std::size_t i = 0; i < resource->itemCount; ++i) {
        const MenuItemTemplate& item = resource->items[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(actions[i]->isSeparator(), item.command == 0);
        if (item.command != 0) {
            EXPECT_EQ(actions[i]->data().toInt(), item.command);
            EXPECT_EQ(actions[i]->text(), QString::fromUtf8(item.text));
        }
    }
    EXPECT_EQ(Action(CDlgCalendar::kCmdFix)->text(), QStringLiteral("固定(&F)"));
    EXPECT_EQ(Action(CDlgCalendar::kCmdSettings)->text(), QStringLiteral("設定...(&S)"));
    EXPECT_EQ(Action(CDlgCalendar::kCmdExit)->text(), QStringLiteral("終了(&C)"));
}

// The check of 固定 and the grey of 終了 follow the window: pushed as they change, and read again
// when the host announces the menu, also after a change that gave no notice (a settings file read).
TEST_F(TrayExportedMenuTest, StatesFollowTheWindow)
{
    CDlgCalendar& w = OpenWithHost(QStringLiteral(":1.42"));
    ASSERT_NE(Menu(), nullptr);
    struct Case {
        const char* what;
        bool fixed;
        bool modalOpen;
        bool silently;     // the setting changes with no notice to the icon
        bool aboutToShow;  // the host announces the menu before it shows it
    };
    const Case cases[] = {
        {"shown as the window is", false, false, false, true},
        {"fixed from the window's own menu", true, false, false, false},
        {"a message box opens", true, true, false, false},
        {"unfixed silently, then asked for", false, true, true, true},
        {"fixed while it is open", true, true, false, false},
    };
    std::optional<ModalRunScope> run;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.silently)
            w.Settings().m_fixed = c.fixed;
        else if (w.Settings().m_fixed != c.fixed)
            w.SendMessage(WM_SYSCOMMAND, CDlgCalendar::kSysCmdFix);
        ASSERT_EQ(w.Settings().m_fixed, c.fixed);
        if (c.modalOpen && !run)
            run.emplace([] {});
        if (c.aboutToShow)
            emit Menu()->aboutToShow();
        EXPECT_EQ(Action(CDlgCalendar::kCmdFix)->isChecked(), c.fixed);
        EXPECT_TRUE(Action(CDlgCalendar::kCmdSettings)->isEnabled());
        EXPECT_EQ(Action(CDlgCalendar::kCmdExit)->isEnabled(), !c.modalOpen);
    }
    run.reset();
    EXPECT_TRUE(Action(CDlgCalendar::kCmdExit)->isEnabled()) << "終了 stays grey once the message box closed";
}

// A chosen item sends the command the window's own tray menu sends; 終了 greyed since the host
// read the menu does nothing.
TEST_F(TrayExportedMenuTest, ChosenItemsSendTheirCommands)
{
    CDlgCalendar& w = OpenWithHost(QStringLiteral(":1.42"));
    ASSERT_NE(Menu(), nullptr);
    Action(CDlgCalendar::kCmdSettings)->trigger();
    ASSERT_TRUE(PumpUntil([&] { return w.StatusDialog()->IsWindowVisible(); })) << "設定 opened no settings window";
    w.StatusDialog()->ShowWindow(SW_HIDE);

    Action(CDlgCalendar::kCmdFix)->trigger();
    ASSERT_TRUE(PumpUntil([&] { return w.Settings().m_fixed; })) << "固定 did not fix the window";
    EXPECT_TRUE(Action(CDlgCalendar::kCmdFix)->isChecked());

    {
        bool ended = false;  // the program's end closes every open run
        ModalRunScope run([&ended] { ended = true; });
        ASSERT_FALSE(Action(CDlgCalendar::kCmdExit)->isEnabled());
        Action(CDlgCalendar::kCmdExit)->setEnabled(true);  // as a host holding the states from before
        Action(CDlgCalendar::kCmdExit)->trigger();
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        EXPECT_FALSE(ended) << "終了 ended the program while a message box was open";
    }
}

// The menu goes with its icon: a new panel's icon gets a menu of its own, an XEmbed icon none.
TEST_F(TrayExportedMenuTest, FollowsTheIconsRemaking)
{
    CDlgCalendar& w = OpenWithHost(QStringLiteral(":1.42"));
    QPointer<QMenu> first = Menu();
    QPointer<QSystemTrayIcon> firstIcon = Icon();
    ASSERT_NE(first, nullptr);
    SetNotificationAreasForTest(0, QStringLiteral(":1.43"));
    ASSERT_TRUE(PumpUntil([&] { return firstIcon.isNull() && Icon() != nullptr; })) << "the icon was not made anew";
    EXPECT_TRUE(first.isNull()) << "the old icon's menu outlived it";
    ASSERT_NE(Menu(), nullptr) << "the new icon exports no menu";
    Action(CDlgCalendar::kCmdSettings)->trigger();
    EXPECT_TRUE(PumpUntil([&] { return w.StatusDialog()->IsWindowVisible(); }));

    QPointer<QMenu> second = Menu();
    CloseWindow();
    EXPECT_TRUE(second.isNull()) << "the menu outlived the icon";
}

// Qt picks the icon's protocol once per process; ctest runs each case in a process of its own.
TEST_F(TrayExportedMenuTest, XEmbedIconExportsNoMenu)
{
    CDlgCalendar::SetNotificationAreaProbe([] { return true; });
    SetNotificationAreasForTest(0x10, {});
    ASSERT_TRUE(PumpUntil([] { return NotificationAreaAvailable() && !NotificationAreasSettlingForTest(); }));
    Open();
    ASSERT_NE(Icon(), nullptr);
    EXPECT_EQ(Icon()->contextMenu(), nullptr) << "Qt would open the menu itself in place of the program's";
}

}  // namespace
