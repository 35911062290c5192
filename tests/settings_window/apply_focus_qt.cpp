// "適用" leaves the keyboard in the settings window, also when it takes the main window out of the
// top-most band; the main window's own top-most switch activates the main window.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include "platform/window_impl_qt.h"
#include "settings_fixture.h"

namespace {

QWindow* HandleOf(CWindow& window) { return NativeWidget(&window)->window()->windowHandle(); }

// Runs the event loop until nothing is left to do, then reports the focus window.
QWindow* FocusAfterEvents()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 100)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return QGuiApplication::focusWindow();
}

}  // namespace

using ApplyFocusTest = SettingsWindowTest;

TEST_F(ApplyFocusTest, ApplyKeepsTheKeyboardInTheSettingsWindow)
{
    Open();
    OpenSettingsFromTray();
    struct Case {
        const char* name;
        bool topMostMeanwhile;  // the main window's switch turned on before "適用" turns it off
    };
    const Case cases[] = {{"nothing changed meanwhile", false}, {"top-most switched on meanwhile", true}};
    for (const Case& c : cases) {
        if (c.topMostMeanwhile) {
            MainCommand(CDlgCalendar::kIdTopmost);
            EXPECT_EQ(FocusAfterEvents(), HandleOf(Main())) << "the main window's own switch activates it";
        }
        HandleOf(Status())->requestActivate();
        ASSERT_EQ(FocusAfterEvents(), HandleOf(Status())) << c.name;
        StatusCommand(CDlgStatus::kIdApply);
        EXPECT_FALSE(Main().IsTopMost()) << c.name;
        EXPECT_EQ(FocusAfterEvents(), HandleOf(Status())) << c.name;
    }
}
