#include "windows/dlg_input.h"

#include <cerrno>
#include <cstdio>
#include <iterator>

#include "controls/day_button.h"
#include "os/cp932.h"
#include "platform/std_dialogs.h"
#include "windows/dlg_icon_view.h"
#include "windows/main_window_link.h"
#include "windows/note_icon_bitmap.h"
#include "windows/save_failure.h"

const MessageEntry CDlgInput::kEntries[] = {
    msg::Command<&CDlgInput::OnRegister>(kIdRegister),
    msg::Command<&CDlgInput::OnDelete>(kIdDelete),
    msg::Command<&CDlgInput::OnPickIcon>(kIdIcon, STN_CLICKED),
    msg::Command<&CDlgInput::OnPickColor>(kIdColor, STN_CLICKED),
    msg::Command<&CDlgInput::OnYearlyClicked>(kIdYearly),
    msg::Command<&CDlgInput::OnCancel>(IDCANCEL),
    msg::Command<&CDlgInput::OnOK>(IDOK),
    msg::HitTest<&CDlgBase::HitTestAsCaption>(),
};
const MessageTable CDlgInput::kMessageTable = {&CDlgBase::kMessageTable, kEntries, std::size(kEntries)};

CDlgInput::CDlgInput(CWindow* parent) : CDlgBase(kTemplateId, parent)
{
    EnsureDataDir();
}

CDlgInput::~CDlgInput()
{
    // The picture must not show the bitmap after its holder (a later member) has deleted it.
    if (m_iconPicture.IsWindow())
        m_iconPicture.SetBitmap(nullptr);
}

void CDlgInput::DoDataExchange()
{
    BindControl(kIdCaption, m_caption);
    BindControl(kIdIcon, m_iconPicture);
    BindControl(kIdEdit, m_edit);
    BindControl(kIdColor, m_colorSwatch);
    BindControl(kIdYearly, m_yearlyCheck);
}

void CDlgInput::SetDayButton(int year, int month, int day)
{
    m_hasDay = true;
    m_dayYear = year;
    m_dayMonth = month;
    m_dayDay = day;
    LoadDay();
}

void CDlgInput::LoadDay()
{
    if (!m_hasDay)
        return;

    char caption[64];
    std::snprintf(caption, sizeof caption, "%04d年%02d月%02d日", m_dayYear, m_dayMonth, m_dayDay);
    m_caption.SetWindowText(caption);
    m_caption.RedrawWindow();

    const std::string dataDir = GetDataDir();
    m_schedule.SetDate(m_dayYear, m_dayMonth, m_dayDay);
    m_hasDated = m_schedule.Exists(dataDir);
    m_schedule.Load(dataDir);
    m_hasYearly = LoadYearlyShownOn(dataDir, m_dayYear, m_dayMonth, m_dayDay, m_yearly);

    // The dated note comes first: it is the one made for this very day.
    m_yearlyCheck.SetCheck(!m_hasDated && m_hasYearly ? 1 : 0);
    ShowRecord(Edited());
}

bool CDlgInput::EditsYearly() const
{
    return m_yearlyCheck.GetCheck() != 0;
}

DaySchedule& CDlgInput::Edited()
{
    return EditsYearly() ? m_yearly.record : m_schedule;
}

void CDlgInput::ShowRecord(const DaySchedule& rec)
{
    if (rec.iconBuiltIn)
        m_noteIcon.SetBuiltIn(rec.iconBitmapId);
    else
        m_noteIcon.SetPath(rec.iconPath);
    ShowNoteIcon();

    m_edit.SetWindowText(rec.text);
    m_loadedText = rec.text;
    m_loadedChangeCount = m_edit.GetChangeCount();
    m_colorSwatch.SetBackColor(rec.color);
    m_pickedSinceLoad = false;
}

void CDlgInput::OnYearlyClicked()
{
    if (!m_hasDay)
        return;
    const bool untouched = m_edit.GetChangeCount() == m_loadedChangeCount && !m_pickedSinceLoad;
    const bool otherExists = EditsYearly() ? m_hasYearly : m_hasDated;
    if (untouched && otherExists) {
        // The other note of the day is shown as it is stored.
        ShowRecord(Edited());
        return;
    }
    // What the field and the choosers hold now is what 登録 stores, into the other file.
    DaySchedule& from = EditsYearly() ? m_schedule : m_yearly.record;
    DaySchedule& to = Edited();
    to.text = TextToSave();
    to.color = from.color;
    to.iconBuiltIn = from.iconBuiltIn;
    to.iconBitmapId = from.iconBitmapId;
    to.iconPath = from.iconPath;
    m_loadedText = to.text;
    m_loadedChangeCount = m_edit.GetChangeCount();
}

void CDlgInput::ShowNoteIcon()
{
    m_iconPicture.SetBitmap(nullptr);
    if (Edited().iconBuiltIn)
        LoadNoteIconBitmap(Edited(), m_iconBitmap);
    else
        m_iconBitmap.DeleteObject();  // an icon file is not shown, and never another day's icon
    m_iconPicture.SetBitmap(m_iconBitmap.GetSafeHandle());
    m_iconPicture.RedrawWindow();
}

void CDlgInput::OnRegister()
{
    // Before the first day click there is no date to write a file for.
    if (!m_hasDay)
        return;
    const bool yearly = EditsYearly();
    DaySchedule& rec = Edited();
    rec.text = TextToSave();
    // The data directory may have gone since the window was made (cleaned up, replaced by a
    // sync tool): it is made again for every save.
    const std::string dataDir = EnsureDataDir();
    if (!(yearly ? m_yearly.Save(dataDir) : m_schedule.Save(dataDir))) {
        // The previous file is as it was, so the cell and the today line keep showing what is
        // on disk; the text stays in the field for another try.
        const int error = errno;
        TellSaveFailed(this, kNoteSave, yearly ? m_yearly.FilePath(dataDir) : m_schedule.FilePath(dataDir), error);
        return;
    }
    (yearly ? m_hasYearly : m_hasDated) = true;
    // The field now shows what the file holds: a click on the box shows the other note again
    // rather than carrying this text over to it.
    m_loadedText = rec.text;
    m_loadedChangeCount = m_edit.GetChangeCount();
    m_pickedSinceLoad = false;
    ShowDayOnMainWindow();
}

std::string CDlgInput::TextToSave() const
{
    // The text is read back from the field only when it was edited, and compared with the form
    // the field gives back for the loaded note only when it differs from that note: a long note
    // is converted as little as possible.
    if (m_edit.GetChangeCount() != m_loadedChangeCount) {
        std::string text = m_edit.GetWindowText();
        if (text != m_loadedText && text != EditedFormOf(m_loadedText))
            return text;
    }
    return m_loadedText;
}

void CDlgInput::ShowDayOnMainWindow()
{
    if (CDayButton* cell = FindDayCell()) {
        // The dated note's colour wins over the yearly note's; a file that could not be read or
        // removed is still a note.
        const std::string dataDir = GetDataDir();
        DaySchedule dated;
        dated.SetDate(m_dayYear, m_dayMonth, m_dayDay);
        YearlySchedule yearly;
        if (dated.Exists(dataDir)) {
            dated.Load(dataDir);
            cell->SetNote(true, dated.color);
        } else if (LoadYearlyShownOn(dataDir, m_dayYear, m_dayMonth, m_dayDay, yearly)) {
            cell->SetNote(true, yearly.record.color);
        } else {
            cell->SetNote(false);
        }
        cell->Invalidate(true);
    }
    if (CMainWindowLink* link = MainWindow())
        link->RefreshTodayInfo();
}

void CDlgInput::OnDelete()
{
    if (!m_hasDay)
        return;
    const std::string dataDir = GetDataDir();
    const bool dated = m_schedule.Exists(dataDir);
    const bool yearly = m_yearly.Exists(dataDir);
    constexpr unsigned kQuestion = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1;
    bool removeDated = false;
    bool removeYearly = false;
    if (dated && yearly) {
        // Two notes on the day: one question for each, the dated one first.
        removeDated = MessageBox(this, "この日の予定と毎年の予定があります。この日の予定を削除しますか？", kQuestion) == IDYES;
        if (!removeDated)
            removeYearly = MessageBox(this, "毎年の予定を削除しますか？", kQuestion) == IDYES;
    } else if (dated || yearly) {
        if (MessageBox(this, "予定を削除します。よろしいですか？", kQuestion) != IDYES)
            return;
        removeDated = dated;
        removeYearly = yearly;
    }
    if (!removeDated && !removeYearly)
        return;
    if (removeDated)
        m_schedule.Remove(dataDir);
    if (removeYearly)
        m_yearly.Remove(dataDir);
    LoadDay();
    ShowDayOnMainWindow();
}

void CDlgInput::OnPickIcon()
{
    // Owned by this window, whose button opened it, whichever window the window manager has
    // left the keyboard focus in.
    CDlgIconView picker(this);
    if (picker.DoModal() != IDOK)
        return;
    m_noteIcon = picker.Selection();
    DaySchedule& rec = Edited();
    if (m_noteIcon.builtIn) {
        rec.iconBuiltIn = true;
        rec.iconBitmapId = m_noteIcon.bitmapId;
    } else {
        rec.iconBuiltIn = false;
        rec.iconPath = m_noteIcon.path;
    }
    m_pickedSinceLoad = true;
    ShowNoteIcon();
}

void CDlgInput::OnPickColor()
{
    DaySchedule& rec = Edited();
    Color color = rec.color;
    if (!ChooseColor(this, color))
        return;
    rec.color = color;
    m_pickedSinceLoad = true;
    m_colorSwatch.SetBackColor(color);
}

void CDlgInput::OnOK()
{
}

void CDlgInput::OnCancel()
{
    ShowWindow(SW_HIDE);
}

CMainWindowLink* CDlgInput::MainWindow() const
{
    return dynamic_cast<CMainWindowLink*>(GetParent());
}

CDayButton* CDlgInput::FindDayCell() const
{
    CMainWindowLink* link = MainWindow();
    return link ? link->FindDayCell(m_dayYear, m_dayMonth, m_dayDay) : nullptr;
}
