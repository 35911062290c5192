// Day cells on a window: clicks reach the parent as one posted message per click that carries
// the day's date, and only from day cells.
#include <map>
#include <memory>
#include <tuple>

#include <gtest/gtest.h>

#include "controls/day_button.h"
#include "os/readable_color.h"
#include "platform/gdi.h"
#include "tests/controls/host.h"

namespace {

constexpr std::uint32_t kCellStyle = 0x5000400B;  // child, visible, notify, owner-drawn

class DayCellClicks : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host.Open()); }

    void CreateCell(CDayButton& cell, int id, int x, int day)
    {
        ASSERT_TRUE(cell.CreateControl("BUTTON", "15", kCellStyle, Rect::FromXywh(x, 10, 30, 21), &host, id));
        cell.SetDate(id == 1 ? 2024 : 0, id == 1 ? 5 : 0, id == 1 ? day : 0);
    }
    int DayClicks() const
    {
        int n = 0;
        for (const auto& m : host.posted)
            n += m.message == UM_DAYCLICK;
        return n;
    }

    CTestHost host;
};

TEST_F(DayCellClicks, DayCellsPostOneMessagePerClickHeaderCellsNone)
{
    CDayButton day, header;
    CreateCell(day, 1, 10, 15);
    CreateCell(header, 2, 50, 0);

    Click(header, 5, 5);
    PumpEvents();
    EXPECT_EQ(DayClicks(), 0);

    Click(day, 5, 5);
    Click(day, 6, 6);
    PumpEvents();
    ASSERT_EQ(DayClicks(), 2);
    for (const auto& m : host.posted) {
        EXPECT_EQ(m.wParam, EncodeDayRef(2024, 5, 15));
        EXPECT_EQ(m.lParam, 0);
    }
}

TEST_F(DayCellClicks, AClickQueuedBeforeARebuildFindsTheNewCellByItsDate)
{
    auto old = std::make_unique<CDayButton>();
    CreateCell(*old, 1, 10, 15);
    Click(*old, 5, 5);
    old.reset();  // the month page rebuilds before the click is handled

    CDayButton fresh;
    CreateCell(fresh, 1, 10, 15);
    PumpEvents();
    ASSERT_EQ(DayClicks(), 1);
    int y = 0, m = 0, d = 0, fy = 0, fm = 0, fd = 0;
    ASSERT_TRUE(DecodeDayRef(host.posted[0].wParam, y, m, d));
    fresh.GetDate(fy, fm, fd);
    EXPECT_EQ(std::tie(y, m, d), std::tie(fy, fm, fd));
}

TEST_F(DayCellClicks, HoverDrawsTheTextInTheInverseOfTheDayColour)
{
    // The text is the only thing drawn in the text colour; a non-antialiased font keeps it exact.
    LOGFONTA lf{};
    GetDefaultGuiFont(lf);
    lf.lfHeight = 16;
    lf.lfQuality = kQualityNonAntialiased;
    FontHandle font = CreateFontIndirect(lf);
    CDayButton cell;
    CreateCell(cell, 1, 10, 15);
    cell.SetFont(font);
    cell.m_colorDay = 0x00FF8040;
    cell.m_colorBack = 0x00FFFFFF;

    auto count = [&](Color c) {
        PumpEvents();
        auto image = host.Render();
        int n = 0;
        for (int y = 10; y < 31; ++y)
            for (int x = 10; x < 40; ++x)
                n += host.PixelAt(*image, x, y) == c;
        return n;
    };
    const int dayAway = count(0x00FF8040);
    EXPECT_GT(dayAway, 0);
    EXPECT_EQ(count(0x00007FBF), 0);

    SendMouse(cell, Mouse::Move, 3, 3);
    EXPECT_GT(count(0x00007FBF), 0) << "text on the tab";
    EXPECT_GT(count(0x00FF8040), dayAway) << "the tab";

    SendMouse(cell, Mouse::Press, 3, 3);
    const int inverseWhilePressed = count(0x00007FBF);
    EXPECT_GT(inverseWhilePressed, count(0x00FF8040)) << "the tab turns inverse, the text keeps the day colour";
    SendMouse(cell, Mouse::Release, 3, 3);
    cell.DestroyWindow();
    DeleteFontObject(font);
}

// Today's cell carries a frame in its day colour on its edges, one pixel for every 16 pixels of
// height; other cells have none, and unmarking takes it away again.
TEST_F(DayCellClicks, TodaysCellIsFramedInItsDayColour)
{
    const struct {
        int height;
        int frame;
    } sizes[] = {{21, 1}, {32, 2}, {47, 2}, {50, 3}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.height);
        CDayButton cell;
        ASSERT_TRUE(cell.CreateControl("BUTTON", "", kCellStyle, Rect::FromXywh(10, 10, 30, size.height), &host, 1));
        cell.m_colorDay = 0x00FF8040;
        cell.m_colorBack = 0x00400A14;
        EXPECT_EQ(CDayButton::TodayFrameWidth(Rect::FromXywh(0, 0, 30, size.height)), size.frame);
        auto edges = [&](int inset) {  // day-colour pixels on the ring at that inset
            PumpEvents();
            auto image = host.Render();
            int n = 0;
            for (int x = 10 + inset; x < 40 - inset; ++x)
                n += (host.PixelAt(*image, x, 10 + inset) == 0x00FF8040) +
                     (host.PixelAt(*image, x, 10 + size.height - 1 - inset) == 0x00FF8040);
            for (int y = 11 + inset; y < 10 + size.height - 1 - inset; ++y)
                n += (host.PixelAt(*image, 10 + inset, y) == 0x00FF8040) +
                     (host.PixelAt(*image, 39 - inset, y) == 0x00FF8040);
            return n;
        };
        const int ring = 2 * (30 + size.height) - 4;
        EXPECT_EQ(edges(0), 0);
        cell.SetToday(true);
        EXPECT_TRUE(cell.IsToday());
        EXPECT_EQ(edges(0), ring);
        EXPECT_EQ(edges(size.frame - 1), ring - 8 * (size.frame - 1));
        EXPECT_EQ(edges(size.frame), 0) << "the frame is no wider than it should be";
        cell.SetToday(false);
        EXPECT_EQ(edges(0), 0);
        cell.DestroyWindow();
    }
}

// The number of a cell read on every layer of the cell: each text pixel is compared with the
// pixel the same cell shows there without its text. A pixel keeps the colour the design gives
// the text where that colour reads (3:1) on what lies behind it, and is black or white where it
// does not; the count of colours shows where a number is split between two.
TEST_F(DayCellClicks, EveryPartOfTheNumberReadsOnWhatLiesBehindIt)
{
    constexpr Color kIndigo = Rgb(20, 10, 64);
    constexpr Color kLightDay = Rgb(224, 228, 255);  // the shipped weekday colour
    constexpr Color kDefaultDay = 0x00FF8040;        // the design's weekday colour
    constexpr Color kWhiteNote = Rgb(255, 255, 255), kDarkNote = Rgb(30, 30, 60);
    enum class State { Away, Hover, Pressed };
    struct Case {
        const char* what;
        Color day;
        bool note;
        Color noteColor;
        State state;
        int colours;  // distinct colours of the text
    };
    const Case cases[] = {
        {"light day, no note", kLightDay, false, 0, State::Away, 1},
        {"light day on a white note: black above, its colour below", kLightDay, true, kWhiteNote, State::Away, 2},
        {"light day on a dark note", kLightDay, true, kDarkNote, State::Away, 1},
        {"light day hovered: dark on the tab, white on the indigo above", kLightDay, false, 0, State::Hover, 2},
        // Its "8" touches the sliver of indigo between the mark's wedge and the tab.
        {"light day hovered with a white note", kLightDay, true, kWhiteNote, State::Hover, 2},
        {"light day hovered with a dark note", kLightDay, true, kDarkNote, State::Hover, 2},
        {"light day pressed", kLightDay, false, 0, State::Pressed, 1},
        {"light day pressed with a white note", kLightDay, true, kWhiteNote, State::Pressed, 2},
        {"the design's day colour on its page is unchanged", kDefaultDay, false, 0, State::Away, 1},
        {"the design's day colour hovered: black on its own tab", kDefaultDay, false, 0, State::Hover, 2},
    };
    LOGFONTA lf{};
    GetDefaultGuiFont(lf);
    lf.lfHeight = 16;
    lf.lfQuality = kQualityNonAntialiased;  // every text pixel is exactly the text colour
    FontHandle font = CreateFontIndirect(lf);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDayButton cell;
        ASSERT_TRUE(cell.CreateControl("BUTTON", "28", kCellStyle, Rect::FromXywh(10, 10, 30, 21), &host, 1));
        cell.SetFont(font);
        cell.m_colorDay = c.day;
        cell.m_colorBack = kIndigo;
        cell.SetNote(c.note, c.noteColor);
        if (c.state != State::Away)
            SendMouse(cell, Mouse::Move, 3, 3);
        if (c.state == State::Pressed)
            SendMouse(cell, Mouse::Press, 3, 3);
        const Color designed = c.state == State::Hover ? InverseOf(c.day) : c.day;

        PumpEvents();
        const auto withText = host.Render();
        cell.SetWindowText("");
        cell.Invalidate();
        PumpEvents();
        const auto behind = host.Render();

        std::map<Color, int> textColours;
        int unreadable = 0, recoloured = 0;
        for (int y = 10; y < 31; ++y)
            for (int x = 10; x < 40; ++x) {
                const Color text = host.PixelAt(*withText, x, y), back = host.PixelAt(*behind, x, y);
                if (text == back)
                    continue;
                ++textColours[text];
                unreadable += ContrastRatio(text, back) < kReadableContrast;
                recoloured += ContrastRatio(designed, back) >= kReadableContrast && text != designed;
            }
        EXPECT_GT(textColours.size(), 0u) << "the number is drawn";
        EXPECT_EQ(unreadable, 0) << "text pixels below 3:1";
        EXPECT_EQ(recoloured, 0) << "pixels recoloured although the colour read";
        EXPECT_EQ(static_cast<int>(textColours.size()), c.colours);
        if (c.state == State::Pressed)
            SendMouse(cell, Mouse::Release, 3, 3);
        cell.DestroyWindow();
    }
    DeleteFontObject(font);
}

}  // namespace
