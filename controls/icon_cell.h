#pragma once
// One icon of the icon picker: a picture static created at run time inside the picker's area
// control, showing a built-in note icon, that tells the picker when it is clicked. The picker is
// found as the parent of the cell's parent and is reached through CIconPickerLink.

#include "controls/color_label.h"
#include "schedule/note_icon.h"

class CIconCell;

// What a cell asks of the window that offers it (the icon picker derives from this).
class CIconPickerLink {
public:
    virtual ~CIconPickerLink() = default;
    virtual void OnIconClicked(CIconCell* cell) = 0;
};

class CIconCell : public CColorLabel {
public:
    static constexpr std::uint32_t kCellStyle = 0x5000010E;  // child, visible, notify, bitmap
    static constexpr int kCellId = 0xFFFF;

    void SetIcon(const NoteIcon& icon);
    const NoteIcon& Icon() const { return m_icon; }

    // Creates the cell's window at (x, y, x + width, y + height) in parent's client area, once:
    // a second call while it exists does nothing. False when the window cannot be created.
    bool CreateCell(int x, int y, int width, int height, CWindow* parent);
    void DestroyCell();  // the cell may be created again afterwards
    bool IsCreated() const { return m_created; }

    static const MessageEntry kEntries[];
    static const MessageTable kMessageTable;
    const MessageTable* GetMessageTable() const override { return &kMessageTable; }

protected:
    void OnClicked();

    NoteIcon m_icon{0};  // built-in, no bitmap, until SetIcon
    CBitmap m_bitmap;
    bool m_created = false;
};
