/*
 * Gives each input-window test a scratch program directory, a substitute main window and the real
 * input window, and drives that window as a user would. The day cells take their note marks from
 * the day files on disk, so a rebuild shows what was last saved. Test helpers send commands to the
 * input window and read its controls back, while the substitute answers its requests for cells and
 * today's state. No cells exist until a test calls ShowMonths.
 */
#include "notes_fixture.h"

#include <cstdio>

#include "calendar/dates.h"
#include "os/module_file.h"
#include "os/text_file.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/std_dialogs.h"

// ---- FakeMainWindow -------------------------------------------------------------------------

FakeMainWindow::FakeMainWindow() : CDialog(102, nullptr) {}

FakeMainWindow::~FakeMainWindow()
{
    m_cells.clear();
}

void FakeMainWindow::ShowMonths(int year, int month)
{
    m_cells.clear();  // every cell object and window goes, as in a month-page rebuild
    constexpr int kCell = 18;
    int y = year, m = month;
    for (int page = 0; page < 2; ++page) {
        const int first = WeekdayOf(y, m, 1);
        for (int d = 1; d <= DaysInMonth(y, m); ++d) {
            const int column = WeekdayOf(y, m, d);
            // Row 0 stays free above the days. If the 1st falls in column 3, the 4th gives (3 + 4
            // - 1) / 7 + 1 = 1 and the 5th gives 2, starting the next row.
            const int row = (first + d - 1) / 7 + 1;
            AddCell(y, m, d, Rect::FromXywh(3 + page * 130 + column * kCell, 120 + row * kCell, kCell, kCell));
        }
        // Year and month are both written back, so a December first page is followed by January of
        // the next year.
        NextMonth(y, m, &y, &m);
    }
}

void FakeMainWindow::AddCell(int year, int month, int day, const Rect& r)
{
    auto cell = std::make_unique<CDayButton>();
    char caption[8];
    std::snprintf(caption, sizeof caption, "%d", day);
    // A failed assertion returns from this function only: the cell is dropped and ShowMonths goes
    // on with the next day.
    ASSERT_TRUE(cell->CreateControl("BUTTON", caption, 0x5000400B, r, this, 1));
    cell->SetDate(year, month, day);
    DaySchedule note;
    note.SetDate(year, month, day);
    const std::string dataDir = GetDataDir();
    if (note.Exists(dataDir)) {
        note.Load(dataDir);
        cell->SetNote(true, note.color);
    } else {
        cell->SetNote(false);
    }
    m_cells.push_back(std::move(cell));
}

void FakeMainWindow::RefreshTodayInfo()
{
    ++refreshCount;
    DaySchedule today;
    int y = 0, m = 0, d = 0;
    GetLocalNow(&y, &m, &d);
    today.SetDate(y, m, d);
    todayHasNote = today.Exists(GetDataDir());
}

// The pointer is valid only until the next ShowMonths; a day on neither page gives null.
CDayButton* FakeMainWindow::FindDayCell(int year, int month, int day)
{
    for (auto& cell : m_cells) {
        int y = 0, m = 0, d = 0;
        cell->GetDate(y, m, d);
        if (y == year && m == month && d == day)
            return cell.get();
    }
    return nullptr;
}

// ---- NotesWindowTest ------------------------------------------------------------------------

void NotesWindowTest::SetUp()
{
    modal_answers::Reset();
    m_dir = std::make_unique<ProgramDir>();
    m_main = std::make_unique<FakeMainWindow>();
    ASSERT_TRUE(m_main->Create());
    m_input = std::make_unique<CDlgInput>(m_main.get());
    ASSERT_TRUE(m_input->Create(m_main.get()));
    m_input->ShowWindow(SW_HIDE);
}

void NotesWindowTest::TearDown()
{
    // Checked first, while the windows still exist; they then go in reverse order of creation.
    modal_answers::ExpectAllUsed("a dialog the test expected never opened");
    m_input.reset();
    m_main.reset();
    m_dir.reset();
}

void NotesWindowTest::OpenDay(int year, int month, int day)
{
    m_input->SetDayButton(year, month, day);
    if (!m_input->IsWindowVisible())
        m_input->ShowWindow(SW_SHOW);
}

void NotesWindowTest::Command(int id, int code)
{
    CWindow* control = m_input->GetDlgItem(id);
    // The id fills the low 16 bits and the code the next 16: id 1000 with code 1 gives 0x000103E8.
    const WParam wParam = static_cast<WParam>((id & 0xFFFF) | ((code & 0xFFFF) << 16));
    m_input->SendMessage(WM_COMMAND, wParam, reinterpret_cast<LParam>(control));
}

std::string NotesWindowTest::Caption() const
{
    CWindow* caption = m_input->GetDlgItem(CDlgInput::kIdCaption);
    return caption ? caption->GetWindowText() : std::string("(no caption)");
}

std::string NotesWindowTest::EditText() const
{
    CWindow* edit = m_input->GetDlgItem(CDlgInput::kIdEdit);
    return edit ? edit->GetWindowText() : std::string("(no edit)");
}

void NotesWindowTest::SetEditText(const std::string& cp932)
{
    CWindow* edit = m_input->GetDlgItem(CDlgInput::kIdEdit);
    ASSERT_NE(edit, nullptr);
    edit->SetWindowText(cp932);
}

Color NotesWindowTest::SwatchColor() const
{
    auto* swatch = dynamic_cast<CColorLabel*>(m_input->GetDlgItem(CDlgInput::kIdColor));
    // A missing control and one of another type both end here, since dynamic_cast passes null
    // through.
    return swatch ? BrushColor(swatch->BackBrush()) : 0x12345678;
}

int NotesWindowTest::ShownIconId() const
{
    auto* picture = dynamic_cast<CStatic*>(m_input->GetDlgItem(CDlgInput::kIdIcon));
    return picture ? BitmapResourceId(picture->GetBitmap()) : -1;
}

