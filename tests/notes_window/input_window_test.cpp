// The input window driven as the user drives it: a day is opened, notes are registered and
// deleted, colour and icon are chosen in their modal dialogs (answered through the test hook),
// the window is hidden and the month pages change underneath it.

#include <filesystem>
#include <string>

#include "platform/dialog.h"
#include "calendar/dates.h"
#include "notes_fixture.h"
#include "platform/std_dialogs.h"
#include "os/text_file.h"

namespace {

constexpr Color kWhite = 0xFFFFFF;
// The result a test answer gives a picker that should have ended itself: a missed click then
// fails the test instead of leaving the run open for good.
constexpr int kNotEnded = 99;
const std::string kComma = "@@@<<[COMMA CHAR]>>@@@";

// The centre of the picker's icon in column c and row r of its grid (5-pixel margin, 32-pixel
// cells).
Point PickerCell(int column, int row)
{
    return {5 + column * 32 + 16, 5 + row * 32 + 16};
}

}  // namespace

class InputWindowTest : public NotesWindowTest {
protected:
    // The next colour chooser picks color (OK) or is cancelled; the picker flag is noted.
    void AnswerColor(Color color, bool ok = true)
    {
        modal_answers::AnswerKind(modal_answers::Kind::ColorChooser, [this, color, ok](modal_test::Request& r) {
            EXPECT_EQ(OpenModalRuns(), 1);
            if (r.color) {
                m_preselected = *r.color;
                if (ok)
                    *r.color = color;
            }
            return ok ? 1 : 0;
        });
    }
    // The next icon picker gets a click on the icon at (column, row), or Esc when column < 0.
    void AnswerPicker(int column, int row)
    {
        modal_answers::AnswerKind(modal_answers::Kind::Dialog, [this, column, row](modal_test::Request& r) {
            EXPECT_EQ(OpenModalRuns(), 1);
            if (column < 0)
                PressKey(r.dialog, Key::Escape);
            else
                EXPECT_TRUE(ClickAt(r.dialog, PickerCell(column, row)));
            return kNotEnded;  // ends the run only if the picker did not end itself
        });
    }
    void AnswerDeleteQuestion(int answer)
    {
        modal_answers::AnswerKind(modal_answers::Kind::MessageBox, [answer](modal_test::Request& r) {
            EXPECT_EQ(r.textCp932, "予定を削除します。よろしいですか？");
            EXPECT_EQ(r.type, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1);
            return answer;
        });
    }
    // A message box from here on fails the test instead of waiting for an answer.
    void FailOnMessageBox()
    {
        modal_test::AnswerNext([](modal_test::Request& r) {
            ADD_FAILURE() << "unexpected message: " << r.textCp932;
            return IDOK;
        });
    }
    std::string DayBytes(int y, int m, int d)
    {
        std::string bytes;
        return m_dir->ReadDayFile(y, m, d, bytes) ? bytes : std::string("(no file)");
    }

    Color m_preselected = 0x12345678;
};

TEST_F(InputWindowTest, OpeningADayShowsItsDateAndNoteOrTheDefaults)
{
    struct Case {
        int y, m, d;
        std::string file;  // empty: no day file
        std::string caption, text;
        Color color;
        int icon;  // 0: an icon file, shown as no picture
    };
    // Each day is opened after the one before it, so a day without a note also shows that
    // nothing of the previous note is left.
    const Case cases[] = {
        {2006, 10, 5, "a" + kComma + "b\r\nc,255,1,139", "2006年10月05日", "a,b\r\nc", 0x0000FF, 139},
        {2006, 2, 18, "", "2006年02月18日", "", kWhite, 129},
        {2006, 10, 6, "予定,65280,1,145", "2006年10月06日", "予定", 0x00FF00, 145},
        {999, 1, 1, "", "0999年01月01日", "", kWhite, 129},
        {2006, 10, 7, "only,three,fields", "2006年10月07日", "", kWhite, 129},
        {2006, 10, 8, "icon file,255,0,C:\\icons\\a.ico", "2006年10月08日", "icon file", 0x0000FF, 0},
    };
    for (const Case& c : cases) {
        if (!c.file.empty())
            m_dir->WriteDayFile(c.y, c.m, c.d, c.file);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        OpenDay(c.y, c.m, c.d);
        EXPECT_EQ(Caption(), c.caption);
        EXPECT_EQ(EditText(), c.text);
        EXPECT_EQ(SwatchColor(), c.color);
        EXPECT_EQ(ShownIconId(), c.icon);
        EXPECT_EQ(m_input->CurrentIcon().builtIn, c.icon != 0);
        if (c.icon != 0) {
            EXPECT_EQ(m_input->CurrentIcon().bitmapId, c.icon);
        }
    }
    EXPECT_EQ(m_main->refreshCount, 0);
}

TEST_F(InputWindowTest, RegisteringAnEmptyNoteCreatesADayFileAndMarksTheCell)
{
    EXPECT_TRUE(FileExists(m_dir->Dir() + "data/")) << "the data directory exists once the window is made";
    m_main->ShowMonths(2006, 2);
    OpenDay(2006, 2, 18);
    Register();

    EXPECT_EQ(DayBytes(2006, 2, 18), ",16777215,1,129");
    CDayButton* cell = m_main->FindDayCell(2006, 2, 18);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->HasNote());
    EXPECT_EQ(cell->NoteColor(), kWhite);
    EXPECT_EQ(m_main->refreshCount, 1);
    EXPECT_TRUE(m_input->IsWindowVisible());
}

TEST_F(InputWindowTest, RegisteringWritesTheTextColourAndIconShown)
{
    m_main->ShowMonths(2006, 2);
    OpenDay(2006, 2, 18);
    SetEditText("a,b\r\nc");
    AnswerColor(0x0000FF);
    Command(CDlgInput::kIdColor, STN_CLICKED);
    AnswerPicker(0, 0);
    Command(CDlgInput::kIdIcon, STN_CLICKED);
    EXPECT_EQ(m_preselected, kWhite) << "the chooser starts from the note's colour";
    EXPECT_EQ(SwatchColor(), 0x0000FFu);
    EXPECT_EQ(ShownIconId(), 134);
    EXPECT_EQ(modal_test::RunsSeen(modal_test::Kind::ColorChooser) + modal_test::RunsSeen(modal_test::Kind::Dialog), 2);
    EXPECT_EQ(OpenModalRuns(), 0);

    Register();
    const std::string expected = "a" + kComma + "b\r\nc,255,1,134";
    ASSERT_EQ(expected.size(), 37u);
    EXPECT_EQ(DayBytes(2006, 2, 18), expected);
    CDayButton* cell = m_main->FindDayCell(2006, 2, 18);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->HasNote());
    EXPECT_EQ(cell->NoteColor(), 0x0000FFu);
    EXPECT_EQ(EditText(), "a,b\r\nc") << "the window keeps its contents";
}

TEST_F(InputWindowTest, AnIconFileIsWrittenBackAsItWasStored)
{
    const std::string stored = "icon file,255,0,C:\\icons\\a.ico";
    m_dir->WriteDayFile(2006, 10, 8, stored);
    OpenDay(2006, 10, 8);
    Register();
    EXPECT_EQ(DayBytes(2006, 10, 8), stored);
}

TEST_F(InputWindowTest, AFailedSaveIsReportedOnceAndChangesNothingOnScreen)
{
    // A regular file where the data directory should be: no day file can be written.
    ASSERT_TRUE(std::filesystem::remove(m_dir->Dir() + "data"));
    ASSERT_TRUE(WriteFileAtomic(m_dir->Dir() + "data", "not a directory"));
    m_main->ShowMonths(2006, 2);
    OpenDay(2006, 2, 18);
    SetEditText("not saved");
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        modal_test::ResetRunsSeen();
        modal_test::AnswerNext([this](modal_test::Request& r) {
            EXPECT_EQ(r.textCp932, "予定を登録できません。予定ファイル[" + m_dir->DayFile(2006, 2, 18) +
                                       "]に書き込めません。");
            EXPECT_EQ(r.type, MB_OK | MB_ICONEXCLAMATION);
            EXPECT_TRUE(m_input->IsWindowVisible());
            return IDOK;
        });
        testing::internal::CaptureStderr();
        Register();
        const std::string errors = testing::internal::GetCapturedStderr();
        modal_test::ClearAnswers();
        EXPECT_EQ(modal_test::RunsSeen(modal_test::Kind::MessageBox), 1);
        // The error stream keeps the failure when nobody watches the screen.
        EXPECT_NE(errors.find("tessaly: " + m_dir->DayFile(2006, 2, 18) +
                              " cannot be written (Not a directory): the note was not saved\n"),
                  std::string::npos)
            << errors;

        EXPECT_FALSE(m_main->FindDayCell(2006, 2, 18)->HasNote());
        EXPECT_EQ(m_main->refreshCount, 0);
        EXPECT_EQ(EditText(), "not saved");
        EXPECT_TRUE(m_input->IsWindowVisible());
    }
    // Once the way is free again, the text kept in the field is what the next try saves.
    ASSERT_TRUE(std::filesystem::remove(m_dir->Dir() + "data"));
    FailOnMessageBox();
    Register();
    modal_test::ClearAnswers();
    EXPECT_EQ(DayBytes(2006, 2, 18), "not saved,16777215,1,129");
    EXPECT_TRUE(m_main->FindDayCell(2006, 2, 18)->HasNote());
}

TEST_F(InputWindowTest, ADataDirectoryRemovedWhileOpenIsMadeAgainAtTheNextSave)
{
    m_main->ShowMonths(2006, 2);
    OpenDay(2006, 2, 18);
    std::filesystem::remove_all(m_dir->Dir() + "data");
    SetEditText("saved");
    FailOnMessageBox();
    Register();
    modal_test::ClearAnswers();
    EXPECT_EQ(DayBytes(2006, 2, 18), "saved,16777215,1,129");
    EXPECT_TRUE(m_main->FindDayCell(2006, 2, 18)->HasNote());
}

TEST_F(InputWindowTest, DeletingAsksOnceAndRemovesTheNoteOnlyOnYes)
{
    int y = 0, m = 0, d = 0;
    GetLocalNow(&y, &m, &d);
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDYES ? "yes" : "no");
        const bool removed = answer == IDYES;
        m_dir->WriteDayFile(y, m, d, "today,255,1,140");
        m_main->ShowMonths(y, m);  // the cell is built with its note
        OpenDay(y, m, d);
        m_main->refreshCount = 0;
        m_main->todayHasNote = true;
        modal_test::ResetRunsSeen();
        AnswerDeleteQuestion(answer);
        Delete();

        EXPECT_EQ(modal_test::RunsSeen(modal_test::Kind::MessageBox), 1);
        EXPECT_EQ(FileExists(m_dir->DayFile(y, m, d)), !removed);
        EXPECT_EQ(m_main->FindDayCell(y, m, d)->HasNote(), !removed);
        EXPECT_EQ(m_main->refreshCount, removed ? 1 : 0);
        EXPECT_EQ(m_main->todayHasNote, !removed) << "the today line follows at once";
        EXPECT_EQ(EditText(), removed ? "" : "today");
        EXPECT_EQ(SwatchColor(), removed ? kWhite : 0x0000FFu);
        EXPECT_EQ(ShownIconId(), removed ? 129 : 140);
        EXPECT_TRUE(m_input->IsWindowVisible());
    }
}

TEST_F(InputWindowTest, DeletingADayWithoutAFileAsksNothing)
{
    m_main->ShowMonths(2006, 2);
    OpenDay(2006, 2, 18);
    modal_test::AnswerNext([](modal_test::Request&) {
        ADD_FAILURE() << "no question for a day without a note";
        return IDNO;
    });
    Delete();
    EXPECT_EQ(modal_test::RunsSeen(modal_test::Kind::MessageBox), 0);
    EXPECT_EQ(modal_test::PendingAnswers(), 1);
    modal_test::ClearAnswers();
    EXPECT_EQ(m_main->refreshCount, 0);
    EXPECT_FALSE(FileExists(m_dir->DayFile(2006, 2, 18)));
}

TEST_F(InputWindowTest, ChoicesThatAreNotRegisteredLeaveTheFileAsItWas)
{
    const std::string stored = "keep,65280,1,140";
    for (const bool chooseColour : {true, false}) {
        SCOPED_TRACE(chooseColour ? "colour" : "icon");
        m_dir->WriteDayFile(2006, 2, 18, stored);
        OpenDay(2006, 2, 18);
        if (chooseColour) {
            AnswerColor(0x0000FF);
            Command(CDlgInput::kIdColor, STN_CLICKED);
            EXPECT_EQ(SwatchColor(), 0x0000FFu);
        } else {
            AnswerPicker(4, 2);
            Command(CDlgInput::kIdIcon, STN_CLICKED);
            EXPECT_EQ(ShownIconId(), 148);
        }
        Command(IDCANCEL);  // "×"
        EXPECT_FALSE(m_input->IsWindowVisible());
        EXPECT_EQ(DayBytes(2006, 2, 18), stored);

        OpenDay(2006, 2, 18);
        EXPECT_EQ(SwatchColor(), 0x00FF00u);
        EXPECT_EQ(ShownIconId(), 140);
    }
}

TEST_F(InputWindowTest, CancelledChoosersChangeNothing)
{
    m_dir->WriteDayFile(2006, 2, 18, "keep,65280,1,140");
    OpenDay(2006, 2, 18);
    AnswerColor(0x0000FF, false);
    Command(CDlgInput::kIdColor, STN_CLICKED);
    AnswerPicker(-1, 0);
    Command(CDlgInput::kIdIcon, STN_CLICKED);

    EXPECT_EQ(SwatchColor(), 0x00FF00u);
    EXPECT_EQ(ShownIconId(), 140);
    EXPECT_EQ(OpenModalRuns(), 0);
    Register();
    EXPECT_EQ(DayBytes(2006, 2, 18), "keep,65280,1,140");
}

TEST_F(InputWindowTest, EnterKeepsTheWindowOpenAndEscapeHidesIt)
{
    OpenDay(2006, 2, 18);
    SetEditText("kept");
    Command(IDOK);
    EXPECT_TRUE(m_input->IsWindowVisible());

    PressKey(m_input.get(), Key::Escape);
    EXPECT_FALSE(m_input->IsWindowVisible());
    EXPECT_EQ(EditText(), "kept") << "hiding keeps the text until the next day is opened";
    EXPECT_FALSE(FileExists(m_dir->DayFile(2006, 2, 18)));
}

TEST_F(InputWindowTest, TheBackgroundDragsTheWindow)
{
    OpenDay(2006, 2, 18);
    // Between the "Display color" text and the swatch no control covers the background.
    Rect spot = m_input->MapDialogRect(Rect{95, 20, 96, 21});
    Point screen = spot.TopLeft();
    m_input->ClientToScreen(screen);
    EXPECT_EQ(m_input->SendMessage(WM_NCHITTEST, 0, msg::LParamFromPoint(screen)), HTCAPTION);
}

TEST_F(InputWindowTest, NothingIsWrittenBeforeADayWasOpened)
{
    m_input->ShowWindow(SW_SHOW);
    Register();
    Delete();
    EXPECT_EQ(m_main->refreshCount, 0);
    EXPECT_FALSE(FileExists(m_dir->DayFile(0, 0, 0)));
}
