// Hover buttons on a real (offscreen) window: mouse tracking, the state drawn, and what is left
// of a state once the button has left it.
#include <string>

#include <gtest/gtest.h>

#include "controls/hover_button.h"
#include "controls/navi_button.h"
#include "os/readable_color.h"
#include "platform/gdi.h"
#include "tests/controls/host.h"

namespace {

// Counts the entering and leaving notices and passes each one on to CHoverButton, so the button
// under test keeps its normal hover behaviour while it is being counted.
class CCountingButton : public CHoverButton {
public:
    void MouseEntered() override
    {
        ++entered;
        CHoverButton::MouseEntered();
    }
    void MouseLeft() override
    {
        ++left;
        CHoverButton::MouseLeft();
    }
    int entered = 0;
    int left = 0;
};

// Gives each test a fresh host window with one button on it. The host is declared before the
// button, so the button is destroyed first, while its parent still exists.
class HoverButton : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.Open());
        // The host has to be open before this, as it is the button's parent. A failed assertion
        // here keeps the test body from running.
        ASSERT_TRUE(button.CreateControl("BUTTON", "▲", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, kRect, &host, 1021));
    }
    // Client coordinates of the host: 40 pixels wide and 24 high.
    static constexpr Rect kRect{20, 20, 60, 44};
    CTestHost host;
    CCountingButton button;
};

TEST_F(HoverButton, ReportsEnteringOnceAndLeavingOnceAlongAPathAcrossIt)
{
    // Ten moves at x = 1, 5, ... 37, all within the width of 40, so only the first of them is an
    // entry.
    for (int x = 1; x < kRect.Width(); x += 4)
        SendMouse(button, Mouse::Move, x, 10);
    EXPECT_EQ(button.entered, 1);
    EXPECT_EQ(button.left, 0);
    EXPECT_TRUE(button.IsMouseInside());

    SendLeave(button);
    SendLeave(button);  // a second leave without a new entry is no news
    EXPECT_EQ(button.left, 1);
    EXPECT_FALSE(button.IsMouseInside());

    // The counters run on from the steps above, so a second visit must bring both to 2.
    SendMouse(button, Mouse::Move, 5, 5);
    SendLeave(button);
    EXPECT_EQ(button.entered, 2);
    EXPECT_EQ(button.left, 2);
}

TEST_F(HoverButton, RaisedFrameWhileHoveredSunkenWhilePressedCaptionOnlyAfterwards)
{
    const Color light = GetSysColor(COLOR_BTNHIGHLIGHT), dark = GetSysColor(COLOR_BTNSHADOW);
    // Returns the pixel at the button's top left corner, where the frame shows, and the number of
    // pixels inside it that differ from the host's background. The two-pixel inset keeps the frame
    // out of that number. Render comes before PixelAt because it sets the client offset that
    // PixelAt adds.
    auto cornerAndCaption = [&] {
        PumpEvents();
        auto image = host.Render();
        int captionPixels = 0;
        for (int y = kRect.top + 2; y < kRect.bottom - 2; ++y)
            for (int x = kRect.left + 2; x < kRect.right - 2; ++x)
                captionPixels += host.PixelAt(*image, x, y) != CTestHost::kBack;
        return std::make_pair(host.PixelAt(*image, kRect.left, kRect.top), captionPixels);
    };

    const auto [awayCorner, awayCaption] = cornerAndCaption();
    EXPECT_EQ(awayCorner, CTestHost::kBack);
    EXPECT_GT(awayCaption, 0) << "the caption shows in every state";

    SendMouse(button, Mouse::Move, 5, 5);
    EXPECT_EQ(cornerAndCaption().first, light);

    SendMouse(button, Mouse::Press, 5, 5);
    EXPECT_EQ(cornerAndCaption().first, dark) << "pressed beats hover";
    // Ends the press first, so that the leave below is tested on hover alone.
    SendMouse(button, Mouse::Release, 5, 5);

    SendLeave(button);
    const auto [leftCorner, leftCaption] = cornerAndCaption();
    EXPECT_EQ(leftCorner, CTestHost::kBack) << "the frame is gone with the hover";
    // The same count as before the first hover: nothing of the earlier states is left inside the
    // button.
    EXPECT_EQ(leftCaption, awayCaption);

    // Hovers again before disabling; without it the corner would show the background anyway and
    // the check would prove nothing.
    SendMouse(button, Mouse::Move, 5, 5);
    button.EnableWindow(false);
    EXPECT_EQ(cornerAndCaption().first, CTestHost::kBack) << "disabled beats hover";
}

// The caption is drawn in the system's button-text colour where that reads on the colour the
// owner says its window paints behind the button, else in black or white, in every state.
TEST_F(HoverButton, CaptionReadsOnTheColourBehindTheButton)
{
    struct Case {
        const char* what;
        Color parentBack;
        bool told;  // the owner wrote the colour into m_colorBehind
        Color caption, notCaption;
    };
    // The cases share one button, and m_colorBehind is not reset between them, so the case that
    // leaves it untold must stay first.
    const Case cases[] = {
        {"on the system's button face the button text stays black", CTestHost::kBack, false, Rgb(0, 0, 0), Rgb(255, 255, 255)},
        {"on the indigo page it turns white", Rgb(20, 10, 64), true, Rgb(255, 255, 255), Rgb(0, 0, 0)},
        {"on a light sky page it stays black", Rgb(100, 200, 255), true, Rgb(0, 0, 0), Rgb(255, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.SetBackColor(c.parentBack);
        if (c.told)
            button.m_colorBehind = c.parentBack;
        // Counts the pixels inside the frame that have exactly this colour, after a forced repaint
        // so that the colours just set are the ones drawn.
        auto ink = [&](Color colour) {
            button.Invalidate();
            PumpEvents();
            auto image = host.Render();
            int n = 0;
            for (int y = kRect.top + 2; y < kRect.bottom - 2; ++y)
                for (int x = kRect.left + 2; x < kRect.right - 2; ++x)
                    n += host.PixelAt(*image, x, y) == colour;
            return n;
        };
        EXPECT_GT(ink(c.caption), 0) << "away";
        EXPECT_EQ(ink(c.notCaption), 0) << "away";
        SendMouse(button, Mouse::Move, 5, 5);
        EXPECT_GT(ink(c.caption), 0) << "hovered";
        // Ends the hover, so the next case starts with the pointer away again.
        SendLeave(button);
    }
}

// A navigation button's caption on each of its faces: every text pixel (found by comparing with
// the same button drawn without its text) reads at 3:1 on the pixel behind it, and keeps the
// caption colour wherever that colour reads there.
TEST(NaviButton, CaptionReadsOnEveryFace)
{
    struct Palette {
        const char* what;
        Color text, leave, on, click, back, frame;
    };
    // Both palettes have the same page colour: 4196884 is 0x00400A14, which is Rgb(20, 10, 64)
    // with red in the lowest byte.
    const Palette palettes[] = {
        {"the design's colours", 0x00FF8040, 0x00804020, 0x00FFC864, 0x00C8C8FF, 0x00400A14, 0x00FFC864},
        {"the shipped colours", 16773360, 8405024, 12607536, 7878824, 4196884, 16762980},
    };
    enum class State { Away, Hover, Pressed };
    CTestHost host;
    ASSERT_TRUE(host.Open());
    LOGFONTA lf{};
    GetDefaultGuiFont(lf);
    lf.lfHeight = 14;
    // Smoothed edges would blend text and background into in-between colours, which the checks
    // below would count as recoloured or unreadable.
    lf.lfQuality = kQualityNonAntialiased;
    FontHandle font = CreateFontIndirect(lf);
    constexpr Rect kButton{20, 20, 70, 40};
    for (const Palette& p : palettes) {
        host.SetBackColor(p.back);
        for (State state : {State::Away, State::Hover, State::Pressed}) {
            SCOPED_TRACE(std::string(p.what) + (state == State::Away ? ", away" : state == State::Hover ? ", hovered" : ", pressed"));
            // A new button for each state, so no hover or press carries over from the previous
            // round.
            CNaviButton button;
            ASSERT_TRUE(button.CreateControl("BUTTON", "today", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, kButton, &host, 1007));
            button.SetFont(font);
            button.m_colorText = p.text;
            button.m_colorLeave = p.leave;
            button.m_colorOn = p.on;
            button.m_colorClick = p.click;
            button.m_colorBack = p.back;
            button.m_colorFrame = p.frame;
            // A pressed button is hovered first too, as with a real pointer.
            if (state != State::Away)
                SendMouse(button, Mouse::Move, 3, 3);
            if (state == State::Pressed)
                SendMouse(button, Mouse::Press, 3, 3);
            PumpEvents();
            const auto withText = host.Render();
            // Only the text is removed and no mouse event is sent in between, so the second image
            // shows the same face in the same state.
            button.SetWindowText("");
            button.Invalidate();
            PumpEvents();
            const auto behind = host.Render();
            int textPixels = 0, unreadable = 0, recoloured = 0;
            for (int y = kButton.top; y < kButton.bottom; ++y)
                for (int x = kButton.left; x < kButton.right; ++x) {
                    const Color text = host.PixelAt(*withText, x, y), back = host.PixelAt(*behind, x, y);
                    if (text == back)
                        continue;
                    // Text in exactly the colour behind it is skipped above, so the minimum of
                    // this count is what catches a caption that has vanished.
                    ++textPixels;
                    unreadable += ContrastRatio(text, back) < kReadableContrast;
                    // Judged pixel by pixel: another colour counts as a fault only where the
                    // caption colour itself reaches the required contrast on the pixel behind it.
                    recoloured += ContrastRatio(p.text, back) >= kReadableContrast && text != p.text;
                }
            EXPECT_GT(textPixels, 20);
            EXPECT_EQ(unreadable, 0) << "text pixels below 3:1";
            EXPECT_EQ(recoloured, 0) << "pixels recoloured although the colour read";
            if (state == State::Pressed)
                SendMouse(button, Mouse::Release, 3, 3);
            button.DestroyWindow();
        }
    }
    // Deleted only now, because the buttons of all rounds share this font and the last of them is
    // gone.
    DeleteFontObject(font);
}

}  // namespace
