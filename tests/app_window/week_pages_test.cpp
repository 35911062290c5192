// DISP/WEEKSTART and DISP/WEEKNUMBERS on the real main window: the weekday row and the days from
// Monday with the weekend colours on their days, and the column of ISO week numbers that widens
// the window by exactly its width while nothing else of the layout moves.

#include <string>
#include <vector>

#include "calendar/dates.h"
#include "controls/day_button.h"
#include "controls/font_label.h"
#include "gadget/layout_math.h"
#include "os/readable_color.h"
#include "platform/draw_context.h"
#include "window_fixture.h"

namespace {

using WeekPagesTest = MainWindowTest;

Rect RectOf(const CWindow& window)
{
    Rect r;
    window.GetWindowRect(r);
    return r;
}

std::vector<std::string> HeaderTexts(const CMonthPage& page)
{
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < 7 && i < page.Cells().size(); ++i)
        texts.push_back(page.Cells()[i]->GetWindowText());
    return texts;
}

std::vector<std::string> WeekNumbers(const CMonthPage& page)
{
    std::vector<std::string> texts;
    for (const auto& label : page.WeekNumberLabels())
        texts.push_back(label->GetWindowText());
    return texts;
}

TEST_F(WeekPagesTest, MondayFirstPutsMondayInTheFirstColumnAndTheWeekendColoursLast)
{
    WriteSettings("[DISP]\r\nWEEKSTART=1\r\n");
    CDlgCalendar& w = Open();
    NavigateTo(2027, 1);
    const AppSettings& s = w.Settings();
    for (const CMonthPage* page : {&w.LeftPage(), &w.RightPage()}) {
        EXPECT_EQ(HeaderTexts(*page), (std::vector<std::string>{"月", "火", "水", "木", "金", "土", "日"}));
        const auto& header = page->Cells();
        for (int column = 0; column < 5; ++column)
            EXPECT_EQ(header[column]->m_colorDay, s.m_colorWeekday) << column;
        EXPECT_EQ(header[5]->m_colorDay, s.m_colorSaturday);
        EXPECT_EQ(header[6]->m_colorDay, s.m_colorSunday);
    }
    // 1 February 2027 is a Monday: the first cell of the second page's first week.
    const auto& febHeader = w.RightPage().Cells();
    const Rect first = RectOf(*w.FindDayCell(2027, 2, 1));
    EXPECT_EQ(first.left, RectOf(*febHeader[0]).left);
    EXPECT_EQ(first.top, RectOf(*febHeader[0]).bottom);
    // Saturdays, Sundays and holidays keep their colours on their days.
    const struct {
        int month, day, column;
        Color AppSettings::*colour;
    } days[] = {
        {1, 1, 4, &AppSettings::m_colorHoliday},  // 元日, a Friday
        {1, 2, 5, &AppSettings::m_colorSaturday}, {1, 3, 6, &AppSettings::m_colorSunday},
        {1, 4, 0, &AppSettings::m_colorWeekday},  {1, 11, 0, &AppSettings::m_colorHoliday},  // 成人の日
        {2, 7, 6, &AppSettings::m_colorSunday},   {2, 28, 6, &AppSettings::m_colorSunday},
    };
    for (const auto& d : days) {
        SCOPED_TRACE(testing::Message() << d.month << "/" << d.day);
        CDayButton* cell = w.FindDayCell(2027, d.month, d.day);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->m_colorDay, s.*d.colour);
        const CMonthPage& page = d.month == 1 ? w.LeftPage() : w.RightPage();
        EXPECT_EQ(RectOf(*cell).left, RectOf(*page.Cells()[d.column]).left);
    }
}

// A file without the key, and one with a start the window does not offer, keep Sunday first.
TEST_F(WeekPagesTest, WithoutMondayTheWeeksStartOnSunday)
{
    for (const char* ini : {"", "[DISP]\r\nWEEKSTART=0\r\n", "[DISP]\r\nWEEKSTART=4\r\n"}) {
        SCOPED_TRACE(ini);
        WriteSettings(ini);
        CDlgCalendar& w = Open();
        NavigateTo(2027, 1);
        EXPECT_EQ(HeaderTexts(w.LeftPage()), (std::vector<std::string>{"日", "月", "火", "水", "木", "金", "土"}));
        EXPECT_EQ(w.LeftPage().Cells()[0]->m_colorDay, w.Settings().m_colorSunday);
        EXPECT_TRUE(w.LeftPage().WeekNumberLabels().empty());
        CloseWindow();
    }
}

TEST_F(WeekPagesTest, EachWeekRowShowsItsIsoWeekNumberBesideItsFirstCell)
{
    const struct {
        const char* ini;
        std::vector<std::string> december, january;
    } cases[] = {
        {"[DISP]\r\nWEEKNUMBERS=1\r\n", {"49", "50", "51", "52", "53"}, {"53", "1", "2", "3", "4", "5"}},
        {"[DISP]\r\nWEEKNUMBERS=1\r\nWEEKSTART=1\r\n", {"49", "50", "51", "52", "53"}, {"53", "1", "2", "3", "4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini);
        WriteSettings(c.ini);
        CDlgCalendar& w = Open();
        NavigateTo(2026, 12);
        EXPECT_EQ(WeekNumbers(w.LeftPage()), c.december);
        EXPECT_EQ(WeekNumbers(w.RightPage()), c.january);
        for (const CMonthPage* page : {&w.LeftPage(), &w.RightPage()}) {
            const Rect header = RectOf(*page->Cells()[0]);
            const auto& labels = page->WeekNumberLabels();
            for (std::size_t row = 0; row < labels.size(); ++row) {
                const Rect r = RectOf(*labels[row]);
                EXPECT_EQ(r.right, header.left) << row;
                EXPECT_EQ(r.Width(), WeekColumnWidth(1.0)) << row;
                EXPECT_EQ(r.top, header.top + static_cast<int>(row + 1) * header.Height()) << row;
                EXPECT_EQ(r.Height(), header.Height()) << row;
                EXPECT_EQ(labels[row]->GetDlgCtrlID(), CMonthPage::kWeekNumberId);
            }
        }
        // Navigating builds the numbers of the new months.
        Command(CDlgCalendar::kIdMonthOn);
        EXPECT_EQ(WeekNumbers(w.LeftPage()), c.january);
        CloseWindow();
    }
}

// The controls of the window, the window itself and the first header cell of each page, in
// screen coordinates relative to the window's corner.
struct Layout {
    Rect window;
    std::vector<Rect> items;
    Rect leftHeader, rightHeader;
};

Layout Measure(CDlgCalendar& w)
{
    Layout l;
    l.window = RectOf(w);
    for (const LayoutItem& item : w.LayoutItems()) {
        Rect r = RectOf(*item.control);
        r.Offset(-l.window.left, -l.window.top);
        l.items.push_back(r);
    }
    l.leftHeader = RectOf(*w.LeftPage().Cells()[0]);
    l.rightHeader = RectOf(*w.RightPage().Cells()[0]);
    l.leftHeader.Offset(-l.window.left, -l.window.top);
    l.rightHeader.Offset(-l.window.left, -l.window.top);
    return l;
}

TEST_F(WeekPagesTest, TheColumnsWidenTheWindowByExactlyTheirWidthAtEveryScale)
{
    const struct {
        const char* size;
        double scale;
        const char* zoomRight;
        int columns;  // shown in the window
    } cases[] = {{"1.000000", 1.0, "1", 2}, {"1.4", 1.4, "1", 2}, {"1.5999999999999999", 1.5999999999999999, "1", 2},
                 {"2.000000", 2.0, "1", 2}, {"2.000000", 2.0, "0", 1},     {"1.2", 1.2, "0", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " ZOOMRIGHT=" << c.zoomRight);
        const std::string disp = std::string("[DISP]\r\nSIZE=") + c.size + "\r\nZOOMRIGHT=" + c.zoomRight + "\r\n";
        WriteSettings(disp);
        Layout plain = Measure(Open());
        CloseWindow();
        WriteSettings(disp + "WEEKNUMBERS=1\r\n");
        CDlgCalendar& w = Open();
        Layout numbered = Measure(w);
        const int column = WeekColumnWidth(c.scale);
        EXPECT_GE(column, 14);
        EXPECT_EQ(numbered.window.Width(), plain.window.Width() + c.columns * column);
        EXPECT_EQ(numbered.window.Height(), plain.window.Height());
        EXPECT_EQ(numbered.leftHeader.left, plain.leftHeader.left + column);
        EXPECT_EQ(numbered.rightHeader.left, plain.rightHeader.left + 2 * column);
        ASSERT_EQ(numbered.items.size(), plain.items.size());
        for (std::size_t i = 0; i < plain.items.size(); ++i) {
            const LayoutItem& item = w.LayoutItems()[i];
            Rect expected = plain.items[i];
            expected.Offset(item.weekColumns * column, 0);
            EXPECT_EQ(numbered.items[i], expected) << "control " << item.control->GetDlgCtrlID();
        }
        // The top area and the bottom strip stay; the calendar's controls move with their page.
        const auto columnsOf = [&w](int id) {
            for (const LayoutItem& item : w.LayoutItems())
                if (item.control->GetDlgCtrlID() == id)
                    return item.weekColumns;
            return -1;
        };
        for (int id : {CDlgCalendar::kIdClock, CDlgCalendar::kIdCpu, CDlgCalendar::kIdZoomTop, CDlgCalendar::kIdAlpha,
                       CDlgCalendar::kIdZoomRight, CDlgCalendar::kIdTopmost})
            EXPECT_EQ(columnsOf(id), 0) << id;
        for (int id : {CDlgCalendar::kIdLeftTitle, CDlgCalendar::kIdToday, CDlgCalendar::kIdHide, CDlgCalendar::kIdCutRight,
                       CDlgCalendar::kIdZoomBottom})
            EXPECT_EQ(columnsOf(id), 1) << id;
        EXPECT_EQ(columnsOf(CDlgCalendar::kIdRightTitle), 2);
        // The week numbers' labels lie in the space the columns made, on the page background.
        const Rect label = RectOf(*w.LeftPage().WeekNumberLabels().at(0));
        EXPECT_EQ(label.left - numbered.window.left, plain.leftHeader.left);
        CloseWindow();
    }
}

// The numbers take the navigation font's colour where it reads on the background (3:1), and
// black or white where it does not; they are drawn smaller than the calendar's text. Under the
// colour key the text has exactly two colours, so every pixel of a label is either the
// background or the colour the digits are drawn in.
TEST_F(WeekPagesTest, TheNumbersAreDrawnInTheNavigationColourOrOneThatReads)
{
    const struct {
        const char* operatorColor;
        Color expected;
    } cases[] = {
        {"13158655", Rgb(255, 200, 200)},  // pink on the dark default background: its own colour
        {"4196884", Rgb(255, 255, 255)},   // the background's own colour: white reads best on it
        {"8405024", Rgb(255, 255, 255)},   // dark blue on dark indigo: too little contrast
        {"0", Rgb(255, 255, 255)},         // black on dark indigo: likewise
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operatorColor);
        WriteSettings(std::string("[DISP]\r\nWEEKNUMBERS=1\r\nBACKTRPRCY=1\r\n[FONT_MONTHOPERATOR]\r\nCOLOR=") +
                      c.operatorColor + "\r\n");
        CDlgCalendar& w = Open();
        NavigateTo(2026, 12);
        const Color back = w.Settings().m_colorBack;
        const auto image = RenderWindow(w);
        ASSERT_NE(image, nullptr);
        const Rect window = RectOf(w);
        const CFontLabel& label = *w.LeftPage().WeekNumberLabels().at(4);  // "53"
        EXPECT_EQ(label.ForeColor(), w.Settings().m_fontMonthOperator.m_color);
        const int height = label.LogFont().lfHeight < 0 ? -label.LogFont().lfHeight : label.LogFont().lfHeight;
        EXPECT_EQ(height, WeekNumberFontHeight(1.0));
        EXPECT_LT(height, FontHeightForScale(1.0));
        const Rect r = RectOf(label);
        int digits = 0, other = 0;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                const Color p = image->PixelAt(x - window.left, y - window.top);
                digits += p == c.expected;
                other += p != c.expected && p != back;
            }
        }
        EXPECT_GT(digits, 10) << "the digits are not drawn in the colour that reads";
        EXPECT_EQ(other, 0);
        EXPECT_GE(ContrastRatio(c.expected, back), kReadableContrast);
        CloseWindow();
    }
}

}  // namespace
