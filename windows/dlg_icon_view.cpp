/*
 * Lays out the icon cells in a grid, fits the window around them and hands back the clicked cell's
 * icon. The constructor makes the cells without windows; OnInitDialog initialises the base class,
 * then FitToGrid has LayoutButtons create the windows inside m_area. A click stores a pointer to
 * the cell and ends the run, and Selection reads the icon through it, so call Selection while the
 * picker still exists.
 */
#include "windows/dlg_icon_view.h"

#include <iterator>

#include "platform/gdi.h"

const MessageEntry CDlgIconView::kEntries[] = {
    msg::Command<&CDlgIconView::OnOK>(IDOK),
};
const MessageTable CDlgIconView::kMessageTable = {&CDialog::kMessageTable, kEntries, std::size(kEntries)};

CDlgIconView::CDlgIconView(CWindow* parent) : CDialog(kTemplateId, parent)
{
    m_buttons.reserve(kIconCount);
    for (int i = 0; i < kIconCount; ++i) {
        auto cell = std::make_unique<CIconCell>();
        cell->SetIcon(NoteIcon(kFirstIconId + i));
        m_buttons.push_back(std::move(cell));
    }
}

// The cells go before the area that holds their windows (members die in reverse order).
CDlgIconView::~CDlgIconView() = default;

void CDlgIconView::DoDataExchange()
{
    BindControl(kIdArea, m_area);
}

bool CDlgIconView::OnInitDialog()
{
    CDialog::OnInitDialog();
    FitToGrid();
    return true;
}

void CDlgIconView::OnOK()
{
}

void CDlgIconView::OnIconClicked(CIconCell* cell)
{
    m_selected = cell;
    EndDialog(IDOK);
}

NoteIcon CDlgIconView::Selection() const
{
    return m_selected ? m_selected->Icon() : NoteIcon{};
}

Rect CDlgIconView::LayoutButtons()
{
    for (auto& cell : m_buttons) {
        if (cell->IsCreated())
            cell->DestroyCell();
    }
    int lastY = 0;
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        const int index = static_cast<int>(i);
        // Index 7 with 5 columns and 32-pixel cells gives x = 2 * 32 = 64 and y = 1 * 32 = 32.
        // After fifteen cells lastY is 64, so the area becomes 160 wide and 32 + 64 = 96 high.
        const int x = (index % m_columns) * m_cellWidth;
        lastY = (index / m_columns) * m_cellHeight;
        m_buttons[i]->CreateCell(x, lastY, m_cellWidth, m_cellHeight, &m_area);
    }

    Rect area;
    m_area.GetWindowRect(area);
    area.right = area.left + m_cellWidth * m_columns;
    area.bottom = area.top + m_cellHeight + lastY;
    ScreenToClient(area);
    area.MoveTo(m_margin, m_margin);
    m_area.MoveWindow(area, true);
    return area;
}

void CDlgIconView::FitToGrid()
{
    Rect area = LayoutButtons();
    ClientToScreen(area);
    Rect window;
    GetWindowRect(window);
    window.right = area.right + m_margin + GetSystemMetrics(SM_CXDLGFRAME);
    window.bottom = area.bottom + m_margin + GetSystemMetrics(SM_CYDLGFRAME);
    MoveWindow(window, true);
}
