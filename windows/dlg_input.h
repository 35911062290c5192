#pragma once
// The note input window: shows one day's note (date, text, colour, icon) and registers or
// deletes it, either the dated note of that day or, with the "毎年" box set, the yearly note of
// its month and day. A day with both shows the dated one; setting the box on an untouched field
// shows the yearly one. The main window creates it hidden, tells it which day was clicked and shows it.
// It keeps the date of that day, never the day cell: a month-page rebuild deletes the cells, so
// the cell is looked up again by date (through CMainWindowLink) whenever it must be marked.

#include "controls/color_label.h"
#include "controls/dlg_base.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "schedule/day_schedule.h"
#include "schedule/note_icon.h"
#include "schedule/yearly_schedule.h"

class CDayButton;
class CMainWindowLink;

class CDlgInput : public CDlgBase {
public:
    static constexpr int kTemplateId = 103;
    static constexpr int kIdIcon = 1022;
    static constexpr int kIdEdit = 1031;
    static constexpr int kIdRegister = 1032;
    static constexpr int kIdDelete = 1033;
    static constexpr int kIdCaption = 1034;
    static constexpr int kIdColor = 1039;
    static constexpr int kIdYearly = 1035;

    explicit CDlgInput(CWindow* parent);
    ~CDlgInput() override;

    // Remembers the day, then shows its note (LoadDay).
    void SetDayButton(int year, int month, int day);
    // Fills the window from the remembered day's file; does nothing before the first day.
    void LoadDay();
    // Shows the schedule's icon in the picture control.
    void ShowNoteIcon();

    bool HasDay() const { return m_hasDay; }
    void GetDay(int& year, int& month, int& day) const
    {
        year = m_dayYear;
        month = m_dayMonth;
        day = m_dayDay;
    }
    // The record being edited: the loaded note plus the colour and icon chosen since.
    const DaySchedule& Schedule() const { return m_schedule; }
    // The yearly note shown on the remembered day (loaded or not), and whether the window
    // edits it rather than the dated note ("毎年" set).
    const YearlySchedule& Yearly() const { return m_yearly; }
    bool EditsYearly() const;
    const NoteIcon& CurrentIcon() const { return m_noteIcon; }

    // Enter outside the edit field keeps the window open; Esc and "×" only hide it.
    void OnOK() override;
    void OnCancel() override;

    static const MessageEntry kEntries[];
    static const MessageTable kMessageTable;
    const MessageTable* GetMessageTable() const override { return &kMessageTable; }

protected:
    void DoDataExchange() override;

    void OnRegister();
    void OnDelete();
    void OnPickIcon();
    void OnPickColor();
    void OnYearlyClicked();

private:
    CMainWindowLink* MainWindow() const;
    // The cell of the remembered day in the pages shown now; null when that day is not shown.
    CDayButton* FindDayCell() const;
    // The record the window edits now: the yearly note's with the box set, else the dated one's.
    DaySchedule& Edited();
    // Puts rec's text, colour and icon into the controls.
    void ShowRecord(const DaySchedule& rec);
    // The field's text as it is to be saved.
    std::string TextToSave() const;
    // Marks the day's cell and refreshes the today line from what the files now hold.
    void ShowDayOnMainWindow();

    CStatic m_caption;
    CStatic m_iconPicture;
    CEdit m_edit;
    CColorLabel m_colorSwatch;
    CButton m_yearlyCheck;
    bool m_hasDay = false;
    int m_dayYear = 0;
    int m_dayMonth = 0;
    int m_dayDay = 0;
    NoteIcon m_noteIcon{134};
    DaySchedule m_schedule;
    YearlySchedule m_yearly;
    bool m_hasDated = false;   // the day files held these when the day was loaded
    bool m_hasYearly = false;
    bool m_pickedSinceLoad = false;  // a colour or icon was chosen since the field was filled
    // The note as the day file held it: a note registered as it was shown (unedited, or edited
    // back to the same text) is saved as it was, byte for byte, even where the field shows two
    // different byte forms as one character.
    std::string m_loadedText;
    unsigned m_loadedChangeCount = 0;  // the edit field's change count once it showed the note
    CBitmap m_iconBitmap;
};
