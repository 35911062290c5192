// The main window as panels with a notification area come and go while it runs.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>

#include <functional>

#include "platform/notify_icon.h"
#include "platform/notify_icon_qt.h"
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

bool g_area = true;

using TrayPanelsTest = MainWindowTest;

// While no panel can show the icon, a window hidden with the cross comes back, the cross keeps it
// and a fixed window still takes input for its own menu; once a panel is back, the cross hides
// again and the fixed window takes no input.
TEST_F(TrayPanelsTest, NoTrayStateFollowsThePanelsGoingAndComingAtRunTime)
{
    g_area = true;
    CDlgCalendar::SetNotificationAreaProbe([] { return g_area; });
    SetNotificationAreasForTest(0x10, {});
    ASSERT_TRUE(PumpUntil([] { return NotificationAreaAvailable(); }));
    CDlgCalendar& w = Open();
    w.SendMessage(WM_SYSCOMMAND, CDlgCalendar::kSysCmdFix);
    ASSERT_TRUE(w.Settings().m_fixed);
    EXPECT_FALSE(w.IsWindowEnabled());
    Command(CDlgCalendar::kIdHide);
    ASSERT_FALSE(w.IsWindowVisible());

    g_area = false;
    SetNotificationAreasForTest(0, {});
    ASSERT_TRUE(PumpUntil([] { return !NotificationAreasSettlingForTest(); }));
    ASSERT_TRUE(PumpUntil([&] { return w.IsWindowVisible() && w.IsWindowEnabled(); }))
        << "the hidden window stays lost, or the fixed window without a tray takes no input";
    EXPECT_TRUE(w.Settings().m_fixed);
    Command(CDlgCalendar::kIdHide);
    EXPECT_TRUE(w.IsWindowVisible());

    g_area = true;
    SetNotificationAreasForTest(0x20, {});
    ASSERT_TRUE(PumpUntil([&] { return !w.IsWindowEnabled(); })) << "the fixed window still takes input";
    Command(CDlgCalendar::kIdHide);
    EXPECT_FALSE(w.IsWindowVisible());
}

}  // namespace
