#pragma once
// The icon picker: a small modal window with the fifteen built-in note icons in a grid of five
// per row. One click on an icon chooses it and ends the run with OK; Esc ends it with nothing
// chosen; Enter does nothing. A new picker is made for every choice and remembers nothing.

#include <memory>
#include <vector>

#include "controls/icon_cell.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "schedule/note_icon.h"

class CDlgIconView : public CDialog, public CIconPickerLink {
public:
    static constexpr int kTemplateId = 104;
    static constexpr int kIdArea = 1037;
    static constexpr int kFirstIconId = 134;
    static constexpr int kIconCount = 15;

    explicit CDlgIconView(CWindow* parent = nullptr);
    ~CDlgIconView() override;

    bool OnInitDialog() override;
    void OnOK() override;  // Enter chooses nothing and keeps the picker open

    void OnIconClicked(CIconCell* cell) override;
    // The chosen icon; meaningful after the run ended with OK.
    NoteIcon Selection() const;

    static const MessageEntry kEntries[];
    static const MessageTable kMessageTable;
    const MessageTable* GetMessageTable() const override { return &kMessageTable; }

protected:
    void DoDataExchange() override;

    // Creates the cells' windows in the grid and fits the area around them at (m_margin,
    // m_margin); returns the area's rectangle in client coordinates.
    Rect LayoutButtons();
    // Lays out the grid and sizes the window so that m_margin of free space lies right of and
    // below it.
    void FitToGrid();

private:
    CStatic m_area;
    std::vector<std::unique_ptr<CIconCell>> m_buttons;
    int m_columns = 5;
    int m_cellWidth = 32;
    int m_cellHeight = 32;
    int m_margin = 5;
    CIconCell* m_selected = nullptr;
};
