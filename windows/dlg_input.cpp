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

    m_schedule.SetDate(m_dayYear, m_dayMonth, m_dayDay);
    m_schedule.Load(GetDataDir());

    if (m_schedule.iconBuiltIn)
        m_noteIcon.SetBuiltIn(m_schedule.iconBitmapId);
    else
        m_noteIcon.SetPath(m_schedule.iconPath);
    ShowNoteIcon();

    m_edit.SetWindowText(m_schedule.text);
    m_loadedText = m_schedule.text;
    m_loadedChangeCount = m_edit.GetChangeCount();
    m_colorSwatch.SetBackColor(m_schedule.color);
}

void CDlgInput::ShowNoteIcon()
{
    m_iconPicture.SetBitmap(nullptr);
    if (m_schedule.iconBuiltIn)
        LoadNoteIconBitmap(m_schedule, m_iconBitmap);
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
    // The text is read back from the field only when it was edited, and compared with the form
    // the field gives back for the loaded note only when it differs from that note: a long note
    // is converted as little as possible.
    if (m_edit.GetChangeCount() != m_loadedChangeCount) {
        std::string text = m_edit.GetWindowText();
        if (text != m_loadedText && text != EditedFormOf(m_loadedText))
            m_schedule.text = std::move(text);
        else
            m_schedule.text = m_loadedText;
    } else {
        m_schedule.text = m_loadedText;
    }
    // The data directory may have gone since the window was made (cleaned up, replaced by a
    // sync tool): it is made again for every save.
    const std::string dataDir = EnsureDataDir();
    if (!m_schedule.Save(dataDir)) {
        // The previous file is as it was, so the cell and the today line keep showing what is
        // on disk; the text stays in the field for another try.
        const int error = errno;
        TellSaveFailed(this, kNoteSave, m_schedule.FilePath(dataDir), error);
        return;
    }
    if (CDayButton* cell = FindDayCell()) {
        cell->SetNote(true, m_schedule.color);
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
    if (!m_schedule.Exists(dataDir))
        return;
    if (MessageBox(this, "予定を削除します。よろしいですか？", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1) != IDYES)
        return;
    m_schedule.Remove(dataDir);
    LoadDay();
    if (CDayButton* cell = FindDayCell()) {
        // A file that could not be removed is still a note.
        cell->SetNote(m_schedule.Exists(dataDir));
        cell->Invalidate(true);
    }
    if (CMainWindowLink* link = MainWindow())
        link->RefreshTodayInfo();
}

void CDlgInput::OnPickIcon()
{
    CDlgIconView picker;
    if (picker.DoModal() != IDOK)
        return;
    m_noteIcon = picker.Selection();
    if (m_noteIcon.builtIn) {
        m_schedule.iconBuiltIn = true;
        m_schedule.iconBitmapId = m_noteIcon.bitmapId;
    } else {
        m_schedule.iconBuiltIn = false;
        m_schedule.iconPath = m_noteIcon.path;
    }
    ShowNoteIcon();
}

void CDlgInput::OnPickColor()
{
    Color color = m_schedule.color;
    if (!ChooseColor(this, color))
        return;
    m_schedule.color = color;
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
