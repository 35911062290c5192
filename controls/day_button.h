#pragma once
// One cell of a month page: a weekday label of the header row (control id 2) or a day (id 1).
// It draws its caption in the day colour on the page background, a mark in the note colour when
// the day has a note, and a tab while the mouse is over it or it is pressed. A click on a day
// cell posts UM_DAYCLICK to the parent; header cells report nothing. The cell of today may
// carry a frame in its day colour (the today mark), drawn over everything but the caption.
//
// The click carries the cell's date, not the cell: a month-page rebuild deletes every cell, and
// a queued reference to a deleted cell must never be followed. Receivers look the cell up again
// by date in the pages shown when the message arrives.
//
// The caption keeps its colour where it reads on what lies behind it (the background, the note
// mark, the tab) and is drawn in black or white where it does not, part by part: the tab covers
// only the lower part of the cell, so the upper and lower parts of a digit may differ.

#include <array>
#include <cstdint>
#include <optional>

#include "controls/hover_button.h"

constexpr std::uint32_t UM_DAYCLICK = 0x800A;  // wParam: EncodeDayRef of the day, lParam: 0

// YYYYMMDD; 0 for a date outside years 1-9999, months 1-12, days 1-31.
WParam EncodeDayRef(int year, int month, int day);
// False (and the outputs untouched) when ref is not a date EncodeDayRef can produce.
bool DecodeDayRef(WParam ref, int& year, int& month, int& day);

class CDayButton : public CHoverButton {
public:
    // The mark covers the upper half and a wedge from the middle down to the lower right
    // corner: (l, t), (l, mid), (r - w3, mid), (r, b), (r, t) with w3 = (r - l) / 3 and
    // mid = t + (b - t) / 2. Its right and bottom vertices lie on the edges outside the cell.
    static std::array<Point, 5> NoteMarkPolygon(const Rect& r);
    // The tab is the lower half with its right end cut off diagonally to meet the mark's wedge:
    // (l, mid), (l, b - 1), (r - 1, b - 1), (r - 1 - w3, mid) with mid = b - (b - t) / 2.
    static std::array<Point, 4> DayTabPolygon(const Rect& r);

    void SetDate(int year, int month, int day);
    void GetDate(int& year, int& month, int& day) const;
    void SetNote(bool hasNote);  // keeps the previous note colour
    void SetNote(bool hasNote, Color noteColor);
    bool HasNote() const { return m_hasNote; }
    // Marks or unmarks the cell as today's; a change repaints it.
    void SetToday(bool isToday);
    bool IsToday() const { return m_isToday; }
    // Width of the today frame: one pixel for every 16 pixels of cell height, at least one.
    static int TodayFrameWidth(const Rect& r);
    Color NoteColor() const { return m_colorNote; }

    void DrawHover(CDrawContext& dc, const Rect& r) override;
    void DrawPressed(CDrawContext& dc, const Rect& r) override;
    void DrawNormal(CDrawContext& dc, const Rect& r) override;

    virtual void DrawDayTab(CDrawContext& dc, const Rect& r, Color color);
    virtual void DrawDayText(CDrawContext& dc, const Rect& r, bool enabled, Color color);
    virtual void DrawNoteMark(CDrawContext& dc, const Rect& r);
    virtual void DrawBackground(CDrawContext& dc, const Rect& r);
    virtual void DrawTodayMark(CDrawContext& dc, const Rect& r);

    static const MessageEntry kEntries[];
    static const MessageTable kMessageTable;
    const MessageTable* GetMessageTable() const override { return &kMessageTable; }

    Color m_colorDay = 0;   // text and tab; written by the month page
    Color m_colorBack = 0;  // cell background; written by the month page

protected:
    void OnClicked();

    Color m_colorNote = 0;
    int m_year = 0;
    int m_month = 0;
    int m_day = 0;
    bool m_hasNote = false;
    bool m_isToday = false;

private:
    // What the drawing in progress has put behind the caption: set by DrawBackground (which
    // starts a drawing), DrawNoteMark and DrawDayTab; read by DrawDayText.
    struct Backdrop {
        Color back = 0;
        std::optional<Color> mark;
        std::optional<Color> tab;
    };

    void DrawMarks(CDrawContext& dc, const Rect& r);

    Backdrop m_backdrop;
};
