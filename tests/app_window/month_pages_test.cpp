/*
 * Opens the calendar on chosen months and checks the day cells of its two pages: colours,
 * tooltips, note marks, the mark for today, and how often the pages are built. Notes, settings and
 * the holiday list are put in place before the window opens; commands, timer messages and the
 * settings window then change what is shown. Reports about the holiday list serve as a counter of
 * page builds. The tests of today's mark replace the process-wide clock source and must put it
 * back. The last test saves the settings and compares the file with the shipped one.
 */
#include <ctime>
#include <string>

#include "calendar/dates.h"
#include "calendar/user_message.h"
#include "controls/day_button.h"
#include "controls/font_label.h"
#include "platform/std_dialogs.h"
#include "platform/work_area.h"
#include "os/text_file.h"
#include "windows/dlg_status.h"
#include "window_fixture.h"
#include "support/pinned_clock.h"

namespace {

using MonthPagesTest = MainWindowTest;

// The expected colour is a pointer to a settings member, so a row names which colour applies and
// the value is read from the open window, whatever the defaults are.
struct DayColourCase {
    int day;
    Color AppSettings::*colour;
    const char* holiday;  // tooltip text, empty for none
};

TEST_F(MonthPagesTest, HolidaysTakeTheHolidayColourAndTooltipAlsoOnASunday)
{
    CDlgCalendar& w = Open();
    NavigateTo(2006, 1);
    const AppSettings& s = w.Settings();
    // The first row is the conflict: 1 January 2006 is both a Sunday and a holiday, and the
    // holiday must win. The 8th is a plain Sunday for comparison.
    const DayColourCase cases[] = {
        {1, &AppSettings::m_colorHoliday, "元日"},  // a Sunday
        {7, &AppSettings::m_colorSaturday, ""},
        {8, &AppSettings::m_colorSunday, ""},
        {9, &AppSettings::m_colorHoliday, "成人の日"},  // second Monday
        {10, &AppSettings::m_colorWeekday, ""},
    };
    for (const DayColourCase& c : cases) {
        CDayButton* cell = w.FindDayCell(2006, 1, c.day);
        ASSERT_NE(cell, nullptr) << c.day;
        EXPECT_EQ(cell->m_colorDay, s.*c.colour) << c.day;
        EXPECT_EQ(cell->m_colorBack, s.m_colorBack);
        EXPECT_EQ(w.ToolTip().ToolText(cell), c.holiday) << c.day;
    }
    // The header row keeps the weekday colours.
    const auto& header = w.LeftPage().Cells();
    // The indexes below go up to 6, so a shorter list has to stop the test here.
    ASSERT_GE(header.size(), 7u);
    // The header starts with Sunday, so index 3 is Wednesday and index 6 Saturday.
    EXPECT_EQ(header[0]->m_colorDay, s.m_colorSunday);
    EXPECT_EQ(header[6]->m_colorDay, s.m_colorSaturday);
    EXPECT_EQ(header[3]->m_colorDay, s.m_colorWeekday);
    // Reading the holiday list must not have reported anything on the way.
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(MonthPagesTest, DayFilesOfShownDaysGiveNoteMarksInTheirColour)
{
    // The three colour bytes differ, so swapped channels would be noticed.
    WriteNote(2006, 1, 15, "会議", 0x00123456);
    WriteNote(2006, 2, 3, "誕生日", 0x000000FF);
    CDlgCalendar& w = Open();
    NavigateTo(2006, 1);
    CDayButton* noted = w.FindDayCell(2006, 1, 15);
    ASSERT_NE(noted, nullptr);
    EXPECT_TRUE(noted->HasNote());
    EXPECT_EQ(noted->NoteColor(), 0x00123456u);
    // The neighbouring day has no file, which shows that the mark belongs to one day and not to
    // the whole page.
    EXPECT_FALSE(w.FindDayCell(2006, 1, 16)->HasNote());
    // The second page shows the month after and finds its notes too.
    CDayButton* right = w.FindDayCell(2006, 2, 3);
    ASSERT_NE(right, nullptr);
    EXPECT_TRUE(right->HasNote());
    EXPECT_EQ(right->NoteColor(), 0x000000FFu);
    // March is on neither page, and the lookup answers with null for a day that is not shown.
    EXPECT_EQ(w.FindDayCell(2006, 3, 1), nullptr);
}

TEST_F(MonthPagesTest, PagesHoldTheHeaderAndOneCellPerDayAfterEveryRebuild)
{
    CDlgCalendar& w = Open();
    NavigateTo(2008, 2);
    // Seven header cells come first, then one for each day. 2008 is a leap year, so February gives
    // 29 and the page beside it 31 for March.
    EXPECT_EQ(w.LeftPage().Cells().size(), 7u + 29u);
    EXPECT_EQ(w.RightPage().Cells().size(), 7u + 31u);
    // A size step builds the pages again; old cells left in the list would make the count too
    // large.
    Command(CDlgCalendar::kIdSizeUp);
    EXPECT_EQ(w.LeftPage().Cells().size(), 7u + 29u);
    // Cells lie over the page area at the page's scale: day 1 of February 2008 is a Friday.
    Rect area, cell;
    Item(CDlgCalendar::kIdLeftArea).GetWindowRect(area);
    // The cell is looked up again after the size step, because a pointer from before a rebuild
    // must not be used.
    w.FindDayCell(2008, 2, 1)->GetWindowRect(cell);
    EXPECT_GE(cell.left, area.left);
    // Counting from Sunday as 0, index 5 is the Friday header, the column in which day 1 belongs.
    EXPECT_EQ(w.LeftPage().Cells()[5]->GetDlgCtrlID(), CMonthPage::kHeaderCellId);
    EXPECT_EQ(w.FindDayCell(2008, 2, 1)->GetDlgCtrlID(), CMonthPage::kDayCellId);
    Rect header;
    w.LeftPage().Cells()[5]->GetWindowRect(header);
    EXPECT_EQ(cell.left, header.left);
    // The first week touches the header row without a gap.
    EXPECT_EQ(cell.top, header.bottom);
}

// A start month and a command, then the months expected on the left and right page with their
// titles. The right page is the month after the left one, so it may lie in another year.
struct NavigationCase {
    const char* name;
    int fromYear, fromMonth, command;
    int year, month, nextYear, nextMonth;
    const char* leftTitle;
    const char* rightTitle;
};

class NavigationTest : public MainWindowTest, public testing::WithParamInterface<NavigationCase> {};

TEST_P(NavigationTest, MovesBothPagesAndTheirTitles)
{
    const NavigationCase& c = GetParam();
    CDlgCalendar& w = Open();
    NavigateTo(c.fromYear, c.fromMonth);
    Command(c.command);
    EXPECT_EQ(w.LeftPage().Year(), c.year);
    EXPECT_EQ(w.LeftPage().Month(), c.month);
    EXPECT_EQ(w.RightPage().Year(), c.nextYear);
    EXPECT_EQ(w.RightPage().Month(), c.nextMonth);
    EXPECT_EQ(Item(CDlgCalendar::kIdLeftTitle).GetWindowText(), c.leftTitle);
    EXPECT_EQ(Item(CDlgCalendar::kIdRightTitle).GetWindowText(), c.rightTitle);
}

// Three rows cross a year's end. A year on from December 2006 shows December 2007 on the left, and
// the right page must carry over to January 2008.
const NavigationCase kNavigationCases[] = {
    {"MonthBackFromJanuary", 2006, 1, CDlgCalendar::kIdMonthBack, 2005, 12, 2006, 1, "2005年 12月", "2006年 1月"},
    {"YearOnFromDecember", 2006, 12, CDlgCalendar::kIdYearOn, 2007, 12, 2008, 1, "2007年 12月", "2008年 1月"},
    {"MonthOnFromDecember", 2006, 12, CDlgCalendar::kIdMonthOn, 2007, 1, 2007, 2, "2007年 1月", "2007年 2月"},
    {"YearBack", 2006, 2, CDlgCalendar::kIdYearBack, 2005, 2, 2005, 3, "2005年 2月", "2005年 3月"},
};

INSTANTIATE_TEST_SUITE_P(Buttons, NavigationTest, testing::ValuesIn(kNavigationCases),
                         [](const testing::TestParamInfo<NavigationCase>& info) { return info.param.name; });

TEST_F(MonthPagesTest, TodayReturnsToTheCurrentMonth)
{
    CDlgCalendar& w = Open();
    int year = 0, month = 0;
    GetLocalNow(&year, &month);
    // A month in the past makes sure that the command has something to move.
    NavigateTo(2006, 7);
    Command(CDlgCalendar::kIdToday);
    EXPECT_EQ(w.ShownYear(), year);
    EXPECT_EQ(w.ShownMonth(), month);
}

TEST_F(MonthPagesTest, MissingHolidayListIsReportedOncePerPageBuildThroughTheModalHook)
{
    RemoveHolidays();
    // An empty sink sends the reports to the message box, so this test covers the path that the
    // collected messages elsewhere bypass.
    SetUserMessageSink({});  // the real message box, answered by the test hook
    modal_test::ResetRunsSeen();
    std::vector<std::string> texts;
    // More answers are queued than the two reports expected, so an extra box is answered and
    // counted instead of waiting for a click.
    for (int i = 0; i < 12; ++i) {
        modal_test::AnswerNext([&texts](modal_test::Request& r) {
            texts.push_back(r.textCp932);
            return IDOK;
        });
    }
    CDlgCalendar& w = Open();
    const int shownAtStart = modal_test::RunsSeen(modal_test::Kind::MessageBox);
    // The unused answers hold a reference to the local list of texts, so they must be gone before
    // the test ends.
    modal_test::ClearAnswers();
    // Opening builds each of the two pages once.
    EXPECT_EQ(shownAtStart, 2);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "休日定義ファイル[" + Path("holiday.csv") + "]が存在しません。");
    // The pages are built all the same, without holiday colours.
    int year = 0, month = 0;
    GetLocalNow(&year, &month);
    EXPECT_EQ(w.LeftPage().Cells().size(), 7u + static_cast<unsigned>(DaysInMonth(year, month)));
}

// After the start every action that builds the pages builds each of them once.
TEST_F(MonthPagesTest, MissingHolidayListIsReportedTwiceForEachBuildOfThePages)
{
    RemoveHolidays();
    CDlgCalendar& w = Open();
    EXPECT_EQ(m_messages.size(), 2u) << "at start";
    const struct {
        const char* what;
        int command;  // 0: apply the settings
    } actions[] = {
        {"a month on", CDlgCalendar::kIdMonthOn}, {"a year back", CDlgCalendar::kIdYearBack},
        {"today", CDlgCalendar::kIdToday},        {"a size step", CDlgCalendar::kIdSizeUp},
        {"applying the settings", 0},
    };
    for (const auto& a : actions) {
        // Emptied before every action, so the count belongs to that action alone and not to the
        // start or the one before.
        m_messages.clear();
        if (a.command != 0)
            Command(a.command);
        else
            w.ApplyFromStatusDialog();
        EXPECT_EQ(m_messages.size(), 2u) << a.what;
    }
    // The size step above moved the scale away from its start, so this shows that applying the
    // settings built the page at the new scale.
    EXPECT_EQ(w.LeftPage().Zoom(), w.Settings().m_size);
}

// Seconds as given by mktime. The clock lambdas capture nothing and read this variable, so a test
// moves time by writing to it.
long long g_now = 0;

// Turns a local calendar time into seconds. tm counts years from 1900 and months from 0, so March
// 2026 is stored as 126 and 2.
long long LocalTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // A negative value lets mktime work out whether daylight saving time applies; a fixed 0 could
    // shift the result by an hour.
    tm.tm_isdst = -1;
    return static_cast<long long>(std::mktime(&tm));
}

class TodayMarkTest : public MainWindowTest {
protected:
    void TearDown() override
    {
        MainWindowTest::TearDown();
        // The clock source outlives a test, so it is pinned again once the window has been taken
        // down; otherwise later tests would run on this class's time.
        SetClockSource(PinnedClock());
    }
    // The days of both pages whose cells carry the mark, as YYYYMMDD.
    std::vector<int> MarkedDays()
    {
        std::vector<int> days;
        for (const CMonthPage* page : {&Window().LeftPage(), &Window().RightPage()}) {
            for (CDayButton* cell : page->Cells()) {
                // The header cells are asked too, so a mark on one of them would also appear in
                // the result.
                int y = 0, m = 0, d = 0;
                cell->GetDate(y, m, d);
                if (cell->IsToday())
                    days.push_back(y * 10000 + m * 100 + d);
            }
        }
        return days;
    }
};

// The last second of March, so that the new day is on the second page.
TEST_F(TodayMarkTest, TheMarkFollowsTheSettingAndMovesAtTheFirstTickAfterMidnightWithoutARebuild)
{
    g_now = LocalTime(2026, 3, 31, 23, 59, 59);
    SetClockSource([] { return g_now; });
    WriteSettings("[DISP]\r\nTODAYMARK=1\r\n");
    CDlgCalendar& w = Open();
    EXPECT_EQ(MarkedDays(), std::vector<int>{20260331});
    w.SendMessage(WM_TIMER, 1);
    EXPECT_EQ(MarkedDays(), std::vector<int>{20260331});

    CDayButton* const firstOfApril = w.FindDayCell(2026, 4, 1);
    // Two seconds after 23:59:59 it is 00:00:01 on 1 April.
    g_now += 2;
    EXPECT_EQ(MarkedDays(), std::vector<int>{20260331}) << "nothing moves before the tick";
    w.SendMessage(WM_TIMER, 1);
    EXPECT_EQ(MarkedDays(), std::vector<int>{20260401});
    EXPECT_EQ(w.FindDayCell(2026, 4, 1), firstOfApril) << "the pages were rebuilt";
    // The mark moves to the second page while the first stays on March, so midnight does not turn
    // the pages.
    EXPECT_EQ(w.ShownMonth(), 3);

    // Navigation builds the pages anew: the mark comes with them, and goes where today is not shown.
    Command(CDlgCalendar::kIdMonthOn);
    EXPECT_EQ(MarkedDays(), std::vector<int>{20260401});
    // The pages now go from April and May to May and June, and 1 April is on neither.
    Command(CDlgCalendar::kIdMonthOn);
    EXPECT_TRUE(MarkedDays().empty());
}

TEST_F(TodayMarkTest, WithoutTheKeyOrWithZeroNoCellIsMarkedUntilTheSettingsWindowTurnsItOn)
{
    g_now = LocalTime(2026, 3, 10, 12, 0, 0);
    SetClockSource([] { return g_now; });
    for (const char* ini : {"", "[DISP]\r\nTODAYMARK=0\r\n"}) {
        SCOPED_TRACE(ini);
        WriteSettings(ini);
        CDlgCalendar& w = Open();
        w.SendMessage(WM_TIMER, 1);
        EXPECT_TRUE(MarkedDays().empty());
        // Copying the current settings first means that applying them changes the mark and nothing
        // else.
        w.StatusDialog()->m_workSettings.CopyFrom(w.Settings());
        w.StatusDialog()->m_workSettings.m_todayMark = true;
        w.ApplyFromStatusDialog();
        EXPECT_EQ(MarkedDays(), std::vector<int>{20260310});
        w.SendMessage(WM_CLOSE);
        w.DestroyWindow();
        // Each pass needs its own window, so this one is closed, destroyed and released in that
        // order. The reference w must not be used after the release.
        m_window.reset();
    }
}

// The shipped settings file is what the program itself saves after starting with it and laying
// itself out, so saving without a change leaves it as it was, but for its corner: the shipped X
// lies beyond every screen and the window starts in the work area's top-right corner.
TEST_F(MonthPagesTest, StartingWithTheShippedSettingsAndSavingGivesTheSameFile)
{
    std::string shipped;
    ASSERT_TRUE(ReadWholeFile(std::string(TESSALY_SOURCE_DIR) + "/res/tessaly.ini", shipped));
    WriteSettings(shipped);
    CDlgCalendar& w = Open();
    Idle();
    Rect window;
    w.GetWindowRect(window);
    const Rect work = GetWorkArea();
    EXPECT_EQ(window.right, work.right);
    EXPECT_EQ(window.top, work.top);
    w.SaveSettingsWithPosition();
    std::string saved;
    ASSERT_TRUE(ReadWholeFile(Path("tessaly.ini"), saved));
    std::string expected = shipped;
    // The line breaks on both sides make this match a whole line, not the end of another key that
    // closes with X.
    const std::string shippedX = "\r\nX=99999\r\n";
    // Without this check a missing line would make replace start at npos, which throws instead of
    // failing the test.
    ASSERT_NE(expected.find(shippedX), std::string::npos);
    expected.replace(expected.find(shippedX), shippedX.size(), "\r\nX=" + std::to_string(window.left) + "\r\n");
    // Compared byte for byte, so key order, number format and line ends count too. X alone was
    // replaced: the saved Y has to equal the shipped one.
    EXPECT_EQ(saved, expected);
}

}  // namespace
