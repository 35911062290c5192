// The today-information line: today's note icon and its text running from right to left. A day
// with a dated note and yearly notes runs them one after the other, the dated one first, under
// the first one's icon.

#include "calendar/dates.h"
#include "gadget/due_notice.h"
#include "gadget/marquee.h"
#include "os/text_file.h"
#include "platform/desktop_notice.h"
#include "platform/draw_context.h"
#include "schedule/day_notes.h"
#include "schedule/yearly_schedule.h"
#include "windows/dlg_calendar.h"
#include "windows/note_icon_bitmap.h"

void CDlgCalendar::RefreshTodayInfo()
{
    const std::string dataDir = GetDataDir();
    GetLocalNow(&m_todayYear, &m_todayMonth, &m_todayDay);
    m_todayNote.SetDate(m_todayYear, m_todayMonth, m_todayDay);
    m_hasTodayNote = m_todayNote.Exists(dataDir);
    m_todayNote.Load(dataDir);
    if (FileExists(YearlyDir(dataDir))) {
        for (const MonthDay& md : YearlyDaysShownOn(m_todayYear, m_todayMonth, m_todayDay)) {
            YearlySchedule yearly(md.month, md.day);
            if (!yearly.Exists(dataDir))
                continue;
            yearly.Load(dataDir);
            if (!m_hasTodayNote) {
                m_todayNote = yearly.record;  // its icon too
                m_todayNote.SetDate(m_todayYear, m_todayMonth, m_todayDay);
                m_hasTodayNote = true;
            } else {
                if (!m_todayNote.text.empty() && !yearly.record.text.empty())
                    m_todayNote.text += "　　";
                m_todayNote.text += yearly.record.text;
            }
        }
    }

    if (m_hasTodayNote) {
        // The picture lets go of the bitmap before the holder replaces it.
        m_noteIcon.SetBitmap(nullptr);
        LoadNoteIconBitmap(m_todayNote, m_noteBitmap);
        m_noteIcon.SetBitmap(m_noteBitmap.GetSafeHandle());

        // About one label width of spaces pushes the text out past the left edge again.
        CImageContext measure(1, 1);
        FontHandle font = m_todayMarquee.LabelFont() ? m_todayMarquee.LabelFont() : m_todayMarquee.GetFont();
        measure.SelectFont(font);
        const int spaceWidth = measure.GetTextExtent(" ").cx;
        Rect label;
        m_todayMarquee.GetClientRect(label);
        m_marqueeText = PrepareMarqueeText(m_todayNote.text, MarqueeSpaceCount(label.Width(), spaceWidth));
        m_marqueeLength = static_cast<int>(m_marqueeText.size());
        m_marqueePos = 0;
    } else {
        m_noteIcon.SetBitmap(nullptr);
        m_noteBitmap.DeleteObject();
        m_noteBitmap.LoadBitmap(kNoNoteBitmapId);
        m_noteIcon.SetBitmap(m_noteBitmap.GetSafeHandle());
        m_todayMarquee.SetWindowText("");
    }
}

void CDlgCalendar::StepMarquee()
{
    if (!m_hasTodayNote)
        return;
    m_todayMarquee.SetWindowText(StepMarqueeText(m_marqueeText, m_marqueePos));
}

// Only a start or a new day sends: turning DISP/NOTIFY on in a running program sends nothing
// until then, so that "適用" never repeats what the day has already said.
void CDlgCalendar::NotifyDueNotes(int year, int month, int day)
{
    if (!m_settings.m_notify)
        return;
    const std::string dataDir = GetDataDir();
    int nextYear = 0, nextMonth = 0, nextDay = 0;
    DayAfter(year, month, day, &nextYear, &nextMonth, &nextDay);
    DueNotice notice;
    if (BuildDueNotice(year, month, day, ReadNotesOfDay(dataDir, year, month, day),
                       ReadNotesOfDay(dataDir, nextYear, nextMonth, nextDay), notice))
        SendDesktopNotice(notice.title, notice.body, kIconId);
}
