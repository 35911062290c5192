// Notification-area clicks as callback messages, and the layered attributes of a window: the
// colour key as a window shape that follows what the window paints, and the opacity.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <QPointer>
#include <QRegion>
#include <QSystemTrayIcon>
#include <QWidget>
#include <QWindow>

#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "platform/gdi.h"
#include "platform/layered.h"
#include "platform/layered_qt.h"
#include "platform/notify_icon.h"
#include "platform/notify_icon_qt.h"
#include "platform/window_impl_qt.h"
#include "recorder.h"

namespace {

// Drives the notification icon and the layered window attributes on real Qt objects and checks
// what Qt then reports. The icon tests set up pretend panels, run the event loop until the change
// has settled, then emit the tray icon's own signal and read the messages the recording window
// collected. The layered tests apply a colour key or an opacity to a widget and compare the
// window's mask, opacity and refresh count. Much of this happens from the event loop, so a step
// that changes something is usually followed by PumpUntil before the result is read.
constexpr Color kKey = Rgb(0, 255, 0);

TEST(NotifyIcon, ClicksArriveAsTheCallbackMessageWithTheMouseMessage)
{
    CRecorder window;
    ASSERT_TRUE(window.Create());
    NotifyIconData data;
    data.window = &window;
    data.id = 1;
    data.flags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.callbackMessage = 0x8000;
    data.icon = LoadIconResource(128, 16, 16);
    std::strcpy(data.tip, "tessaly");
    // Panels are given as an XEmbed window number and a StatusNotifier watcher name; here there is
    // an XEmbed panel and no watcher. The availability is pumped for, since the change need not be
    // visible when the call returns.
    SetNotificationAreasForTest(0x100, {});
    ASSERT_TRUE(PumpUntil([] { return NotificationAreaAvailable(); }));

    EXPECT_FALSE(ShellNotifyIcon(NotifyIconOp::Delete, data)) << "an icon never added: nothing to do";
    ASSERT_TRUE(ShellNotifyIcon(NotifyIconOp::Add, data));
    EXPECT_FALSE(ShellNotifyIcon(NotifyIconOp::Add, data)) << "one icon per window and id";
    QSystemTrayIcon* icon = NotifyIconOf(&window, 1);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->toolTip(), QString("tessaly"));
    EXPECT_FALSE(icon->icon().isNull());

    struct Case {
        QSystemTrayIcon::ActivationReason reason;
        LParam mouse;  // 0: no message
    };
    const Case cases[] = {{QSystemTrayIcon::Trigger, WM_LBUTTONUP},
                          {QSystemTrayIcon::Context, WM_RBUTTONUP},
                          {QSystemTrayIcon::DoubleClick, WM_LBUTTONDBLCLK},
                          {QSystemTrayIcon::MiddleClick, WM_MBUTTONUP},
                          {QSystemTrayIcon::Unknown, 0}};
    for (const Case& c : cases) {
        window.seen.clear();
        // Emitting the signal takes the place of a real click, so no panel has to deliver one.
        emit icon->activated(c.reason);
        // A reason that maps to a message stops waiting as soon as it arrives, with up to 1000 ms
        // allowed. For Unknown the condition should stay false, so the wait runs its full length
        // and is kept to 50 ms.
        PumpUntil([&] { return !window.seen.empty(); }, c.mouse ? 1000 : 50);
        if (!c.mouse) {
            EXPECT_TRUE(window.seen.empty()) << c.reason;
            continue;
        }
        // Exactly one message per activation, and an ASSERT because the next lines index the first
        // entry.
        ASSERT_EQ(window.seen.size(), 1u) << c.reason;
        EXPECT_EQ(window.seen[0].message, 0x8000u);
        // wParam carries the icon's id and lParam the mouse message, so a window with several
        // icons can tell them apart.
        EXPECT_EQ(window.seen[0].wParam, 1u);
        EXPECT_EQ(window.seen[0].lParam, c.mouse);
    }

    EXPECT_TRUE(ShellNotifyIcon(NotifyIconOp::Delete, data));
    EXPECT_EQ(NotifyIconOf(&window, 1), nullptr);
    EXPECT_FALSE(ShellNotifyIcon(NotifyIconOp::Delete, data));
    // The handle is released by the test itself, after the icon that was made from it has been
    // deleted.
    DestroyIconHandle(data.icon);
}

// The icon lives in whichever panel is there: made when one comes, taken away when it goes, made
// anew when it was replaced, in the protocol chosen when the first icon was made.
TEST(NotifyIcon, FollowsThePanelsAsTheyComeGoAndRestart)
{
    CRecorder window;
    ASSERT_TRUE(window.Create());
    int heard = 0;
    WatchNotificationArea(&window, [&heard] { ++heard; });
    SetNotificationAreasForTest(0, {});
    ASSERT_TRUE(PumpUntil([] { return !NotificationAreaAvailable(); }));
    // Going to no panel may itself have called the watcher, so the count starts afresh here.
    heard = 0;

    NotifyIconData data;
    data.window = &window;
    data.id = 2;
    data.flags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.callbackMessage = 0x8000;
    data.icon = LoadIconResource(128, 16, 16);
    std::strcpy(data.tip, "tessaly");
    // Adding succeeds even with no panel: the request is remembered, and the first step below
    // shows the icon appearing without a second Add.
    ASSERT_TRUE(ShellNotifyIcon(NotifyIconOp::Add, data));
    EXPECT_EQ(NotifyIconOf(&window, 2), nullptr) << "no panel: no icon yet";

    // Each step: the panels from then on (several at once: a burst the icon settles after), and
    // what follows for the icon.
    struct Step {
        const char* what;
        std::vector<std::pair<unsigned long, QString>> panels;
        bool shown;
        bool newIcon;  // made anew rather than kept
        int heard;     // calls of the watcher
    };
    // The watcher is called when availability flips, not when a panel is replaced. In the restart
    // step the areas go from 0x200 to none to 0x300 within one burst, so availability is true
    // before and after: no call, yet a new icon. Losing the last XEmbed panel and getting one back
    // flips it once each time.
    const Step steps[] = {
        {"an XEmbed panel comes after the start", {{0x200, {}}}, true, true, 1},
        {"a StatusNotifier host joins it", {{0x200, ":1.7"}}, true, false, 0},
        {"the panel restarts", {{0, {}}, {0x300, {}}}, true, true, 0},
        {"it comes and goes quickly and settles on the last", {{0, {}}, {0x400, {}}, {0, {}}, {0x500, {}}}, true, true, 0},
        {"only a StatusNotifier host, which the icon made for XEmbed cannot use", {{0, ":1.8"}}, false, false, 1},
        {"the XEmbed panel is back", {{0x600, ":1.8"}}, true, true, 1},
    };
    // A QPointer turns null when its icon is deleted, so comparing with the icon of the step
    // before never touches a dead object.
    QPointer<QSystemTrayIcon> before;
    for (const Step& step : steps) {
        heard = 0;
        // No events are processed between these calls, which is what makes several panels one
        // burst.
        for (const auto& [xembed, watcher] : step.panels)
            SetNotificationAreasForTest(xembed, watcher);
        ASSERT_TRUE(PumpUntil([] { return !NotificationAreasSettlingForTest(); })) << step.what;
        EXPECT_EQ(NotificationAreaAvailable(), step.shown) << step.what;
        EXPECT_EQ(NotifyIconOf(&window, 2) != nullptr, step.shown) << step.what;
        // Nothing more follows once settled: the watcher calls arrive from the event loop.
        PumpUntil([&] { return heard > step.heard; }, 400);
        EXPECT_EQ(heard, step.heard) << step.what;
        QSystemTrayIcon* icon = NotifyIconOf(&window, 2);
        // The expectations above do not stop the test when they fail, so the pointer is checked
        // again before use.
        if (step.shown && icon) {
            EXPECT_EQ(icon != before.data(), step.newIcon) << step.what;
            EXPECT_EQ(icon->toolTip(), QString("tessaly")) << step.what;
            EXPECT_FALSE(icon->icon().isNull()) << step.what;
            EXPECT_TRUE(icon->isVisible()) << step.what;
            window.seen.clear();
            emit icon->activated(QSystemTrayIcon::Trigger);
            ASSERT_TRUE(PumpUntil([&] { return !window.seen.empty(); })) << step.what;
            EXPECT_EQ(window.seen[0].lParam, static_cast<LParam>(WM_LBUTTONUP)) << step.what;
        }
        // The earlier icon is either gone or is the very one still in use; a replaced icon left
        // alive beside its successor fails here.
        EXPECT_TRUE(before.isNull() || before.data() == icon) << step.what << ": one icon at a time";
        // After the step without an icon this stores null, so the icon of the last step counts as
        // new.
        before = icon;
    }

    EXPECT_TRUE(ShellNotifyIcon(NotifyIconOp::Delete, data));
    EXPECT_EQ(NotifyIconOf(&window, 2), nullptr);
    DestroyIconHandle(data.icon);
}

// A 20 x 10 window in the key colour with a red 4 x 3 block at (5, 2).
class ColorKeyWindow : public testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->setGeometry(100, 100, 20, 10);
        Fill(window.get(), QColor(0, 255, 0));
        block = new QWidget(window.get());
        block->setGeometry(5, 2, 4, 3);
        Fill(block, Qt::red);
        window->show();
        PumpUntil([&] { return window->isVisible(); });
    }
    // A plain child widget paints no background of its own; with autoFillBackground Qt fills it
    // with the palette's Window colour, which gives solid, exactly known pixels.
    static void Fill(QWidget* w, const QColor& c)
    {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, c);
        w->setPalette(p);
        w->setAutoFillBackground(true);
    }
    // The mask is updated after the paint, so it is waited for; the result is false if it never
    // equals the expected region in time.
    bool MaskBecomes(const QRegion& expected)
    {
        return PumpUntil([&] { return window->windowHandle()->mask() == expected; });
    }
    std::unique_ptr<QWidget> window;
    // A child of window, which deletes it.
    QWidget* block = nullptr;
};

TEST_F(ColorKeyWindow, TheShapeIsEveryPixelThatIsNotTheKeyAndFollowsThePaints)
{
    ASSERT_TRUE(ApplyLayeredToWidget(window.get(), kKey, 0, LWA_COLORKEY));
    // Read without pumping: applying the key to a visible window sets its shape before the call
    // returns.
    EXPECT_EQ(window->windowHandle()->mask(), QRegion(5, 2, 4, 3));
    EXPECT_EQ(LayeredStateOf(window.get()).flags, LWA_COLORKEY);
    EXPECT_EQ(window->windowOpacity(), 1.0);

    block->move(12, 6);  // repainted through the window's update request
    EXPECT_TRUE(MaskBecomes(QRegion(12, 6, 4, 3))) << "the shape follows a moved block";

    Fill(block, QColor(0, 255, 0));
    block->repaint();  // painted at once, outside an update request
    // Qt takes an empty mask to mean no mask at all, so a fully cut window needs a region that is
    // not empty but lies outside its rectangle. Hence the intersection is tested here and the mask
    // itself below.
    EXPECT_TRUE(PumpUntil([&] { return window->windowHandle()->mask().intersected(window->rect()).isEmpty(); }))
        << "all key colour: nothing of the window is left";
    EXPECT_FALSE(window->windowHandle()->mask().isEmpty()) << "an empty mask would show the whole window";

    // One step of green away from the key is enough to be kept, so the block's 4 x 3 pixels come
    // back where it was moved to.
    Fill(block, QColor(0, 254, 0));  // exactly the key only
    block->update();
    EXPECT_TRUE(MaskBecomes(QRegion(12, 6, 4, 3)));
}

TEST_F(ColorKeyWindow, AnIdleWindowCostsNoRecomputationAndEachPaintAtMostOne)
{
    ASSERT_TRUE(ApplyLayeredToWidget(window.get(), kKey, 0, LWA_COLORKEY));
    // The condition is never true, so this simply runs the event loop for 100 ms and lets the
    // paints from showing and applying finish before the count is taken.
    PumpUntil([] { return false; }, 100);
    const int idle = ColorKeyRefreshCount(window.get());
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(ColorKeyRefreshCount(window.get()), idle) << "the recomputation must not feed itself";

    for (int i = 0; i < 5; ++i) {
        block->update();
        PumpUntil([] { return false; }, 30);
    }
    // Five updates may be merged into fewer paints, so anything from 1 to 5 is right; more would
    // mean a recomputation without a paint of its own.
    const int after = ColorKeyRefreshCount(window.get()) - idle;
    EXPECT_GE(after, 1);
    EXPECT_LE(after, 5);
}

TEST_F(ColorKeyWindow, EachApplicationReplacesTheAttributesAsAWhole)
{
    ASSERT_TRUE(ApplyLayeredToWidget(window.get(), kKey, 0, LWA_COLORKEY));
    // With LWA_ALPHA the opacity is alpha out of 255, here 100 / 255 or about 0.39; the tolerance
    // leaves room for rounding in the stored value.
    ASSERT_TRUE(ApplyLayeredToWidget(window.get(), 0, 100, LWA_ALPHA));
    EXPECT_TRUE(window->windowHandle()->mask().isEmpty()) << "an opacity switches the colour key off";
    EXPECT_NEAR(window->windowOpacity(), 100 / 255.0, 0.01);
    EXPECT_EQ(LayeredStateOf(window.get()).alpha, 100);

    ASSERT_TRUE(ApplyLayeredToWidget(window.get(), kKey, 0, LWA_COLORKEY));
    EXPECT_EQ(window->windowOpacity(), 1.0) << "a colour key leaves the rest fully opaque";
    EXPECT_EQ(window->windowHandle()->mask(), QRegion(5, 2, 4, 3));
}

TEST(LayeredAttributes, AColourKeyCanBeSetBeforeTheWindowIsFirstShown)
{
    // The main window sets its key while it initialises, before it is shown, and rebuilds its
    // pages after that: nothing is computed while it is hidden, and it shows none of its pixels
    // until its first paint gives its shape (never a frame of background colour).
    CRecorder window;
    ASSERT_TRUE(window.Create());
    window.ShowWindow(SW_HIDE);
    window.MoveWindow(10, 10, 60, 40);
    // The layered style has to be set first, as the attributes are refused for a window without
    // it.
    window.SetWindowLong(GWL_EXSTYLE, window.GetWindowLong(GWL_EXSTYLE) | WS_EX_LAYERED);
    ASSERT_TRUE(LookupLayeredAttributes()(&window, GetSysColor(COLOR_BTNFACE), 0, LWA_COLORKEY));
    QWidget* widget = NativeWidget(&window);
    // A resize with the key already set and the window still hidden must not trigger a computation
    // either.
    window.MoveWindow(10, 10, 80, 50);
    PumpUntil([] { return false; }, 50);
    EXPECT_EQ(ColorKeyRefreshCount(widget), 0) << "a hidden window has no shape to keep";
    auto* block = new QWidget(widget);  // red: kept
    block->setGeometry(7, 4, 3, 2);
    block->setAutoFillBackground(true);
    QPalette palette = block->palette();
    palette.setColor(QPalette::Window, Qt::red);
    block->setPalette(palette);
    window.ShowWindow(SW_SHOWNA);
    ASSERT_NE(widget->windowHandle(), nullptr);
    // Taken before any events are pumped, so this is the mask as the show itself left it.
    const QRegion atShow = widget->windowHandle()->mask();
    EXPECT_FALSE(atShow.isEmpty()) << "an empty mask would show the whole window";
    EXPECT_TRUE(atShow.intersected(widget->rect()).isEmpty()) << "nothing shows before the first paint";
    EXPECT_TRUE(PumpUntil([&] { return widget->windowHandle()->mask().contains(QRect(7, 4, 3, 2)); }))
        << "the first paint gives the shape";
    EXPECT_EQ(ColorKeyRefreshCount(widget), 1) << "read once, from what was painted";
}

TEST(LayeredAttributes, OnlyLayeredWindowsTakeThem)
{
    LayeredAttributesFn apply = LookupLayeredAttributes();
    ASSERT_NE(apply, nullptr) << "the offscreen platform records the attributes";
    CRecorder window;
    ASSERT_TRUE(window.Create());
    QWidget* widget = NativeWidget(&window);
    ASSERT_NE(widget, nullptr);

    // The style is read once and the layered bit then cleared and set explicitly, so neither half
    // depends on how the window was created.
    const std::uint32_t ex = window.GetWindowLong(GWL_EXSTYLE);
    window.SetWindowLong(GWL_EXSTYLE, ex & ~WS_EX_LAYERED);
    EXPECT_FALSE(apply(&window, 0, 100, LWA_ALPHA));
    // A refused call must also leave the widget untouched, not just return false.
    EXPECT_EQ(widget->windowOpacity(), 1.0);

    window.SetWindowLong(GWL_EXSTYLE, ex | WS_EX_LAYERED);
    EXPECT_TRUE(apply(&window, 0, 100, LWA_ALPHA));
    EXPECT_NEAR(widget->windowOpacity(), 100 / 255.0, 0.01);
    EXPECT_FALSE(apply(nullptr, 0, 100, LWA_ALPHA));
}

}  // namespace
