// Yearly notes in the input window and the main window: the "毎年" box decides which file 登録
// writes and 削除 removes, a day with only a yearly note opens with the box set, the cells take
// the dated note's colour before the yearly one's, and the today line runs both.

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "calendar/dates.h"
#include "notes_fixture.h"
#include "os/text_file.h"
#include "platform/gdi.h"
#include "platform/std_dialogs.h"
#include "schedule/yearly_schedule.h"
#include "support/main_window_fixture.h"
#include "support/pinned_clock.h"

namespace {

// The tests compare these texts in full with what the message box shows, so a change of wording in
// the program has to be made here too. Answering No to the first one brings up the second; the
// third is asked when the day has a single note.
const char* const kBothQuestion = "この日の予定と毎年の予定があります。この日の予定を削除しますか？";
const char* const kYearlyQuestion = "毎年の予定を削除しますか？";
const char* const kOneQuestion = "予定を削除します。よろしいですか？";

// mktime counts years from 1900 and months from 0, so 2026-12-31 goes in as 126, 11, 31.
long long LocalNoon(int y, int m, int d)
{
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
    tm.tm_hour = 12;
    // With -1 mktime itself works out whether daylight saving time applies on that day; the 0 left
    // by the initialisation would declare standard time and could move the result by an hour.
    tm.tm_isdst = -1;
    return static_cast<long long>(std::mktime(&tm));
}

// Kept at namespace scope because the clock source set in At() captures nothing and reads this
// variable on each call.
long long g_now = 0;

}  // namespace

class YearlyInputTest : public NotesWindowTest {
protected:
    // mmdd is the month and the day as four digits and holds no year: "1231" gives
    // data/yearly/1231.dat, the one file used by 31 December of every year.
    std::string YearlyPath(const char* mmdd) const { return m_dir->Dir() + "data/yearly/" + mmdd + ".dat"; }
    void WriteYearly(const char* mmdd, const std::string& bytes) const
    {
        // Does nothing when the folder is already there, so a test may write several yearly notes.
        std::filesystem::create_directories(m_dir->Dir() + "data/yearly");
        ASSERT_TRUE(WriteFileAtomic(YearlyPath(mmdd), bytes));
    }
    std::string YearlyBytes(const char* mmdd) const
    {
        std::string bytes;
        // Absence is turned into a text, so one EXPECT_EQ can check either the contents or that no
        // file was written, and a failure prints the bytes found.
        return ReadWholeFile(YearlyPath(mmdd), bytes) ? bytes : std::string("(no file)");
    }
    std::string DayBytes(int y, int m, int d) const
    {
        std::string bytes;
        return m_dir->ReadDayFile(y, m, d, bytes) ? bytes : std::string("(no file)");
    }
    bool BoxSet() const { return m_input->EditsYearly(); }
    // A real click on the box, as the user toggles it.
    void ClickBox()
    {
        CWindow* box = m_input->GetDlgItem(CDlgInput::kIdYearly);
        ASSERT_NE(box, nullptr);
        Rect r;
        box->GetClientRect(r);
        // Half the height is used for x as well as y, so the click lands near the left end however
        // wide the control is: a box 20 high is clicked at (10, 10).
        ASSERT_TRUE(ClickAt(box, {r.Height() / 2, r.Height() / 2}));
    }
    // Answers the next message boxes in order, each checked for its text.
    void AnswerQuestions(std::vector<std::pair<std::string, int>> answers)
    {
        for (const auto& [text, answer] : answers) {
            // The handler runs later, when Delete() opens the message box. By then the vector
            // passed in is gone, so text and answer are captured by copy.
            modal_test::AnswerNext([text, answer](modal_test::Request& r) {
                EXPECT_EQ(r.textCp932, text);
                EXPECT_EQ(r.type, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1);
                return answer;
            });
        }
    }
    // The cell is looked up on each call because ShowMonths deletes and recreates the cells. The
    // day has to lie in one of the two months shown.
    Color CellColor(int y, int m, int d) { return m_main->FindDayCell(y, m, d)->NoteColor(); }
    bool CellMarked(int y, int m, int d) { return m_main->FindDayCell(y, m, d)->HasNote(); }
};

TEST_F(YearlyInputTest, RegisteringWithTheBoxSetStoresOnlyTheYearlyNote)
{
    m_main->ShowMonths(2026, 12);
    OpenDay(2026, 12, 31);
    EXPECT_FALSE(BoxSet());
    // The comma and the line break are here on purpose: a comma separates the fields of a note
    // file, so it cannot be stored as typed.
    SetEditText("誕生日,花\r\n予約");
    ClickBox();
    EXPECT_TRUE(BoxSet());
    EXPECT_EQ(EditText(), "誕生日,花\r\n予約") << "the typed text stays in the field";
    Register();
    // The typed comma is written as a marker and the line break stays as it is. The last three
    // fields are what a note gets when no colour or icon was chosen.
    EXPECT_EQ(YearlyBytes("1231"), "誕生日@@@<<[COMMA CHAR]>>@@@花\r\n予約,16777215,1,129");
    EXPECT_EQ(DayBytes(2026, 12, 31), "(no file)");
    EXPECT_TRUE(CellMarked(2026, 12, 31));
    EXPECT_EQ(m_main->refreshCount, 1);

    // The same day of another year opens it, box set; without the box the day's own note is made.
    m_main->ShowMonths(2027, 12);
    OpenDay(2027, 12, 31);
    EXPECT_TRUE(BoxSet());
    EXPECT_EQ(EditText(), "誕生日,花\r\n予約");
    // There is no dated note for 2027 to load, so this click only changes the file that
    // registering will write; the yearly file must come through unchanged.
    ClickBox();
    SetEditText("dated");
    Register();
    EXPECT_EQ(DayBytes(2027, 12, 31), "dated,16777215,1,129");
    EXPECT_EQ(YearlyBytes("1231"), "誕生日@@@<<[COMMA CHAR]>>@@@花\r\n予約,16777215,1,129");
}

TEST_F(YearlyInputTest, ADayOpensWithItsDatedNoteFirstAndTheBoxReachesTheYearlyOne)
{
    struct Case {
        const char* name;
        int y, m, d;
        bool dated;
        const char* yearly;  // the yearly file present, or null
        const char* shown;
        bool boxSet;
        // What a click on the untouched box shows: the other note, or the same text when there
        // is none (it becomes the other note at 登録).
        const char* afterClick;
    };
    // The note in 0229 appears on the 28th only in a year without a 29th: 2027 shows it there,
    // while 2028 leaves the 28th empty and shows it on the 29th.
    const Case cases[] = {
        {"nothing", 2026, 12, 31, false, nullptr, "", false, ""},
        {"only the yearly note", 2026, 12, 31, false, "1231", "yearly", true, "yearly"},
        {"both", 2026, 12, 31, true, "1231", "dated", false, "yearly"},
        {"only the dated note", 2026, 12, 31, true, nullptr, "dated", false, "dated"},
        {"29 February on the 28th of a common year", 2027, 2, 28, false, "0229", "yearly", true, "yearly"},
        {"29 February on the 28th of a leap year", 2028, 2, 28, false, "0229", "", false, ""},
        {"29 February on the 29th of a leap year", 2028, 2, 29, false, "0229", "yearly", true, "yearly"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Several cases use the same date, so the files of the case before must go or they would
        // decide what this one opens with.
        std::filesystem::remove_all(m_dir->Dir() + "data");
        std::filesystem::create_directory(m_dir->Dir() + "data");
        if (c.dated)
            m_dir->WriteDayFile(c.y, c.m, c.d, "dated,255,1,140");
        if (c.yearly)
            WriteYearly(c.yearly, "yearly,65280,1,134");
        OpenDay(c.y, c.m, c.d);
        EXPECT_EQ(EditText(), c.shown);
        EXPECT_EQ(BoxSet(), c.boxSet);
        // The yearly file's colour and icon differ from the dated file's 255 and 140, so these
        // checks show that they were loaded together with the text. The conversion makes this a
        // comparison of contents, not of pointers.
        if (std::string(c.shown) == "yearly") {
            EXPECT_EQ(SwatchColor(), 65280u);
            EXPECT_EQ(ShownIconId(), 134);
        }
        ClickBox();
        EXPECT_EQ(BoxSet(), !c.boxSet);
        EXPECT_EQ(EditText(), c.afterClick);
        // Nothing was edited, so the second click loads the first note again: with both files
        // present the field goes dated, yearly, dated.
        ClickBox();
        EXPECT_EQ(EditText(), c.shown) << "and back";
    }
}

TEST_F(YearlyInputTest, TheTwentyNinthsNoteOpenedOnTheTwentyEighthIsSavedBackToItsOwnFile)
{
    WriteYearly("0229", "leap,1,1,129");
    m_main->ShowMonths(2027, 2);
    OpenDay(2027, 2, 28);
    SetEditText("leap day");
    Register();
    // The save goes to the file the note was read from, not to one named after the clicked day,
    // which would be 0228. The colour and icon fields stay as they were.
    EXPECT_EQ(YearlyBytes("0229"), "leap day,1,1,129");
    EXPECT_EQ(YearlyBytes("0228"), "(no file)");
    EXPECT_EQ(CellColor(2027, 2, 28), 1u);
}

TEST_F(YearlyInputTest, AnEditedFieldKeepsItsTextAndChoicesWhenTheBoxIsToggled)
{
    m_dir->WriteDayFile(2026, 12, 31, "dated,255,1,140");
    WriteYearly("1231", "yearly,65280,1,134");
    m_main->ShowMonths(2026, 12);
    OpenDay(2026, 12, 31);
    // The answer has to be queued before the command is sent, because the colour dialog runs
    // inside that command.
    modal_test::AnswerNext([](modal_test::Request& r) {
        *r.color = 0x00FFFF;
        return 1;
    });
    Command(CDlgInput::kIdColor, STN_CLICKED);
    SetEditText("both years");
    ClickBox();
    EXPECT_EQ(EditText(), "both years");
    EXPECT_EQ(SwatchColor(), 0x00FFFFu);
    Register();
    // The whole edited state moves to the yearly note: the typed text, the picked colour (0x00FFFF
    // is 65535) and icon 140, which came from the dated note. The yearly file's own 65280 and 134
    // are replaced.
    EXPECT_EQ(YearlyBytes("1231"), "both years,65535,1,140");
    EXPECT_EQ(DayBytes(2026, 12, 31), "dated,255,1,140");
    EXPECT_EQ(CellColor(2026, 12, 31), 255u) << "the dated note's colour wins";
}

TEST_F(YearlyInputTest, AfterRegisteringTheBoxShowsTheOtherNoteAgainInsteadOfCarryingTheText)
{
    m_dir->WriteDayFile(2026, 12, 31, "dated,255,1,140");
    WriteYearly("1231", "yearly,65280,1,134");
    m_main->ShowMonths(2026, 12);
    OpenDay(2026, 12, 31);
    ClickBox();
    // The box was clicked before any edit, so the yearly note is already loaded and its colour
    // 65280 and icon 134 are the ones saved with the new text.
    SetEditText("new yearly");
    Register();
    // Registering ended the edit, so this click loads the dated note. Were the field still taken
    // as edited, "new yearly" would be carried over and the next Register would write it to the
    // day file.
    ClickBox();
    EXPECT_EQ(EditText(), "dated");
    Register();
    EXPECT_EQ(DayBytes(2026, 12, 31), "dated,255,1,140");
    EXPECT_EQ(YearlyBytes("1231"), "new yearly,65280,1,134");
}

TEST_F(YearlyInputTest, DeletingADayWithBothNotesAsksWhichOne)
{
    struct Case {
        const char* name;
        // In the order the questions appear; the length is also the number of message boxes
        // expected.
        std::vector<std::pair<std::string, int>> answers;
        bool datedLeft, yearlyLeft;
        const char* shownAfter;
        Color cellAfter;
    };
    const Case cases[] = {
        {"the dated one", {{kBothQuestion, IDYES}}, false, true, "yearly", 65280},
        {"the yearly one", {{kBothQuestion, IDNO}, {kYearlyQuestion, IDYES}}, true, false, "dated", 255},
        {"neither", {{kBothQuestion, IDNO}, {kYearlyQuestion, IDNO}}, true, true, "dated", 255},
    };
    m_main->ShowMonths(2026, 12);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are written anew because the case before may have deleted one of them.
        m_dir->WriteDayFile(2026, 12, 31, "dated,255,1,140");
        WriteYearly("1231", "yearly,65280,1,134");
        OpenDay(2026, 12, 31);
        // Starts the count again, so the number checked after Delete() belongs to this case alone.
        modal_test::ResetRunsSeen();
        AnswerQuestions(c.answers);
        Delete();
        EXPECT_EQ(modal_test::RunsSeen(modal_test::Kind::MessageBox), static_cast<int>(c.answers.size()));
        EXPECT_EQ(FileExists(m_dir->DayFile(2026, 12, 31)), c.datedLeft);
        EXPECT_EQ(FileExists(YearlyPath("1231")), c.yearlyLeft);
        EXPECT_EQ(EditText(), c.shownAfter);
        // The window goes on to show the note that is left, so the box is set exactly when the
        // dated one was deleted.
        EXPECT_EQ(BoxSet(), !c.datedLeft);
        EXPECT_TRUE(CellMarked(2026, 12, 31));
        EXPECT_EQ(CellColor(2026, 12, 31), c.cellAfter);
    }

    // A day with only its yearly note asks the one question and removes that note.
    ASSERT_TRUE(RemoveFile(m_dir->DayFile(2026, 12, 31)));
    // The day file was removed behind the window's back, so the day is opened again to load what
    // is left.
    OpenDay(2026, 12, 31);
    AnswerQuestions({{kOneQuestion, IDYES}});
    Delete();
    EXPECT_FALSE(FileExists(YearlyPath("1231")));
    EXPECT_FALSE(CellMarked(2026, 12, 31));
    EXPECT_EQ(EditText(), "");
    EXPECT_FALSE(BoxSet());
}

TEST_F(YearlyInputTest, AFailedYearlySaveIsToldAndKeepsTheTextInTheField)
{
    // A regular file where the yearly folder should be: no yearly note can be written.
    ASSERT_TRUE(WriteFileAtomic(m_dir->Dir() + "data/yearly", "not a folder"));
    m_main->ShowMonths(2026, 12);
    OpenDay(2026, 12, 31);
    SetEditText("誕生日");
    ClickBox();
    modal_test::ResetRunsSeen();
    modal_test::AnswerNext([this](modal_test::Request& r) {
        EXPECT_EQ(r.textCp932, "予定を登録できません。予定ファイル[" + YearlyPath("1231") + "]に書き込めません。");
        return IDOK;
    });
    // Whatever the failing save prints is captured and dropped, which keeps it out of the test
    // output.
    testing::internal::CaptureStderr();
    Register();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(modal_test::RunsSeen(modal_test::Kind::MessageBox), 1);
    EXPECT_EQ(EditText(), "誕生日");
    EXPECT_TRUE(BoxSet());
    EXPECT_FALSE(CellMarked(2026, 12, 31));
    // The main window is asked to refresh only after a save that worked.
    EXPECT_EQ(m_main->refreshCount, 0);
    EXPECT_EQ(DayBytes(2026, 12, 31), "(no file)") << "nothing goes to the day file instead";

    // With the obstacle gone, registering again succeeds without retyping, since the text and the
    // box were kept. The save also has to create the folder.
    ASSERT_TRUE(std::filesystem::remove(m_dir->Dir() + "data/yearly"));
    Register();
    EXPECT_EQ(YearlyBytes("1231"), "誕生日,16777215,1,129");
    EXPECT_TRUE(CellMarked(2026, 12, 31));
}

// The real main window at a clock of the test's choosing.
class YearlyMainWindowTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        WriteFile("holiday.csv", "");
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        // The clock source is shared by the whole test program, so the pinned one is put back for
        // the tests that follow.
        SetClockSource(PinnedClock());
    }
    // Call this before Open(), which takes the month to show from the clock.
    void At(int y, int m, int d)
    {
        g_now = LocalNoon(y, m, d);
        SetClockSource([] { return g_now; });
    }
    void Yearly(int m, int d, const std::string& bytes)
    {
        std::filesystem::create_directories(Path("data/yearly"));
        char name[32];
        // Both numbers are padded to two digits: month 2, day 29 gives 0229.dat.
        std::snprintf(name, sizeof name, "data/yearly/%02d%02d.dat", m, d);
        WriteFile(name, bytes);
    }
    void Command(int id)
    {
        m_window->SendMessage(WM_COMMAND, static_cast<WParam>(id), reinterpret_cast<LParam>(m_window->GetDlgItem(id)));
    }
    // 0 when the day's cell is shown without a note, its note colour + 1 otherwise.
    long long Mark(int y, int m, int d)
    {
        CDayButton* cell = m_window->FindDayCell(y, m, d);
        EXPECT_NE(cell, nullptr) << y << "-" << m << "-" << d << " is not shown";
        // The added 1 keeps a note of colour 0 apart from no note at all; a note of colour 255
        // gives 256.
        return cell && cell->HasNote() ? static_cast<long long>(cell->NoteColor()) + 1 : 0;
    }
};

TEST_F(YearlyMainWindowTest, CellsShowYearlyNotesInEveryYearAndTheDatedColourFirst)
{
    Yearly(12, 31, "誕生日,255,1,134");
    Yearly(2, 29, "leap,65280,1,134");
    Yearly(12, 30, "yearly,255,1,134");
    m_program->WriteDayFile(2026, 12, 30, "dated,16711680,1,140");
    At(2026, 12, 1);
    Open();

    struct Day { int y, m, d; long long mark; };
    struct Step { int command; std::vector<Day> days; };
    // Each command starts from the pages the step before left, so the order matters. The left page
    // goes 2026-12, 2027-12, 2028-12, 2028-11, 2027-11, 2027-12, 2028-01, 2027-01, with the
    // following month on the right.
    const Step steps[] = {
        {0, {{2026, 12, 31, 256}, {2026, 12, 30, 16711681}, {2026, 12, 29, 0}}},
        {CDlgCalendar::kIdYearOn, {{2027, 12, 31, 256}, {2027, 12, 30, 256}}},
        {CDlgCalendar::kIdYearOn, {{2028, 12, 31, 256}}},
        {CDlgCalendar::kIdMonthBack, {{2028, 12, 31, 256}}},  // the right page now
        {CDlgCalendar::kIdYearBack, {{2027, 11, 30, 0}, {2027, 12, 31, 256}}},
        {CDlgCalendar::kIdMonthOn, {{2027, 12, 31, 256}, {2028, 1, 1, 0}}},
        {CDlgCalendar::kIdMonthOn, {{2028, 1, 31, 0}, {2028, 2, 28, 0}, {2028, 2, 29, 65281}}},
        {CDlgCalendar::kIdYearBack, {{2027, 2, 28, 65281}, {2027, 2, 27, 0}, {2027, 1, 1, 0}}},
    };
    for (const Step& s : steps) {
        // 0 stands for no command: the first step checks the pages as Open() showed them.
        if (s.command)
            Command(s.command);
        for (const Day& day : s.days)
            EXPECT_EQ(Mark(day.y, day.m, day.d), day.mark) << day.y << "-" << day.m << "-" << day.d;
    }
}

TEST_F(YearlyMainWindowTest, TheTodayLineRunsTheDatedNoteThenTheYearlyOnesUnderTheFirstIcon)
{
    struct Case {
        const char* name;
        int y, m, d;
        const char* dated;
        const char* text;  // the line's start; null: no note today
        int icon;
    };
    // A line break inside a note runs as a space, and two full-width spaces part one note from the
    // next. An empty dated note adds no text, yet its icon 140 is still the one shown.
    const Case cases[] = {
        {"only a yearly note", 2026, 12, 31, nullptr, "誕生日 花 ", 134},
        {"both", 2026, 12, 31, "会議,0,1,140", "会議　　誕生日 花 ", 140},
        {"29 February and 28 February in a common year", 2027, 2, 28, nullptr, "28日　　29日 ", 135},
        {"29 February and 28 February in a leap year", 2028, 2, 28, nullptr, "28日 ", 135},
        {"an empty dated note", 2027, 12, 31, ",0,1,140", "誕生日 花 ", 140},
        {"none", 2026, 12, 30, nullptr, nullptr, CDlgCalendar::kNoNoteBitmapId},
    };
    Yearly(12, 31, "誕生日\r\n花,255,1,134");
    Yearly(2, 28, "28日,255,1,135");
    Yearly(2, 29, "29日,255,1,136");
    // Day files stay between cases, so 2026-12-31 without a dated note has to come before the case
    // that writes one for that day.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.dated)
            m_program->WriteDayFile(c.y, c.m, c.d, c.dated);
        // The clock is set before the window opens, and the window is closed at the end of each
        // case, so each date gets a fresh one.
        At(c.y, c.m, c.d);
        CDlgCalendar& w = Open();
        w.SendMessage(WM_TIMER, 1);  // the first tick prepares the line for today
        EXPECT_EQ(w.HasTodayNote(), c.text != nullptr);
        if (c.text)
            EXPECT_EQ(w.MarqueeText().rfind(c.text, 0), 0u) << w.MarqueeText();
        EXPECT_EQ(BitmapResourceId(w.NoteBitmap()), c.icon);
        CloseWindow();
    }
}
