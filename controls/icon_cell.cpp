/*
 * Creates the picture window from the stored icon and passes clicks two levels up to the picker.
 * m_created guards creation, and DestroyCell clears it.
 */
#include "controls/icon_cell.h"

#include <iterator>

const MessageEntry CIconCell::kEntries[] = {
    msg::ReflectCommand<&CIconCell::OnClicked>(STN_CLICKED),
};
const MessageTable CIconCell::kMessageTable = {&CColorLabel::kMessageTable, kEntries, std::size(kEntries)};

// Does not touch an existing window: a new icon shows only after DestroyCell and another
// CreateCell.
void CIconCell::SetIcon(const NoteIcon& icon)
{
    m_icon.builtIn = icon.builtIn;
    m_icon.bitmapId = icon.bitmapId;
    m_icon.path = icon.path;
}

bool CIconCell::CreateCell(int x, int y, int width, int height, CWindow* parent)
{
    if (m_created)
        return true;
    if (!CreateControl("STATIC", "", kCellStyle, {x, y, x + width, y + height}, parent, kCellId))
        return false;  // stays uncreated, so a later call can try again
    // DestroyCell keeps the bitmap, so the one from an earlier creation is dropped here before
    // loading.
    m_bitmap.DeleteObject();
    if (m_icon.builtIn)
        m_bitmap.LoadBitmap(m_icon.bitmapId);
    SetBitmap(m_bitmap.GetSafeHandle());  // a path icon shows no picture here
    m_created = true;
    return true;
}

void CIconCell::DestroyCell()
{
    DestroyWindow();
    m_created = false;
}

void CIconCell::OnClicked()
{
    CWindow* area = GetParent();
    // A missing grandparent, or one that is not a picker, yields null and the click is ignored.
    if (auto* picker = dynamic_cast<CIconPickerLink*>(area ? area->GetParent() : nullptr))
        picker->OnIconClicked(this);
}
