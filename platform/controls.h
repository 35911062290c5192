#pragma once
// The child controls of templates and run-time windows: static text and pictures, buttons
// (push, check box, owner-drawn), the multi-line edit, the trackbar and the tooltip control.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/window.h"

class CStatic : public CWindow {
public:
    // Picture statics (SS_BITMAP): the bitmap shown, or none. The caller keeps ownership.
    BitmapHandle SetBitmap(BitmapHandle bitmap);  // returns the previous one
    BitmapHandle GetBitmap() const;
    // The bitmap is drawn at this scale (1.0 to begin with) and the static takes its size, now
    // and whenever it gets another bitmap. Between whole multiples the picture is smoothed, unless
    // smooth is false (a colour-keyed window: only the picture's own colours).
    void SetPictureScale(double scale, bool smooth = true);
    IconHandle SetIcon(IconHandle icon);

    static const MessageEntry kEntries[];
    static const MessageTable kMessageTable;
    const MessageTable* GetMessageTable() const override { return &kMessageTable; }
};

class CButton : public CWindow {
public:
    // The button-style message: BS_OWNERDRAW makes DrawItem draw the button from then on.
    void SetButtonStyle(std::uint32_t style, bool redraw = true);
    std::uint32_t GetButtonStyle() const;
    void SetCheck(int check);  // check boxes: 0 or 1
    int GetCheck() const;
    bool IsPressed() const;    // the selected (pressed) state of the platform button

    // Owner-drawn buttons: called for every paint with the item rectangle and ODS_* state bits.
    virtual void DrawItem(CDrawContext& dc, const Rect& item, unsigned state);

    static const MessageEntry kEntries[];
    static const MessageTable kMessageTable;
    const MessageTable* GetMessageTable() const override { return &kMessageTable; }
};

// The multi-line edit: text with CR LF line breaks in code page 932; characters that code page
// 932 cannot hold are refused as they are typed or composed, so what it shows can be saved.
class CEdit : public CWindow {
public:
    void SetSel(int start, int end);
    void ReplaceSel(std::string_view textCp932);  // as if typed at the selection
    // How many times the text has changed, by typing, pasting, ReplaceSel or SetWindowText: a
    // caller that notes the count after it set the text knows, while the count stays, that the
    // text is still what it set, without reading it back (which converts all of it).
    unsigned GetChangeCount() const;

    static const MessageEntry kEntries[];
    static const MessageTable kMessageTable;
    const MessageTable* GetMessageTable() const override { return &kMessageTable; }
};

// The trackbar sends WM_HSCROLL to its parent on every change (also while the thumb is dragged),
// with the scroll code in the low word of wParam, the position in the high word and itself as
// lParam.
class CTrackbar : public CWindow {
public:
    void SetRange(int minimum, int maximum, bool redraw = false);
    void SetPos(int position);
    int GetPos() const;
    int GetRangeMin() const;
    int GetRangeMax() const;
    void SetPageSize(int size);
    void SetLineSize(int size);

    static const MessageEntry kEntries[];
    static const MessageTable kMessageTable;
    const MessageTable* GetMessageTable() const override { return &kMessageTable; }
};

// A tooltip control: one tool per child window, each with its text.
class CToolTip {
public:
    // A tip shows at most this many bytes: longer text (a holiday name of megabytes from a
    // hand-edited file) is cut on a character boundary and ends in an ellipsis, so that the tip
    // fits on a screen and showing it costs no more than a short one.
    static constexpr std::size_t kMaxTextBytes = 128;

    CToolTip();
    ~CToolTip();
    CToolTip(const CToolTip&) = delete;
    CToolTip& operator=(const CToolTip&) = delete;
    bool Create(CWindow* parent, std::uint32_t style);  // TTS_BALLOON ...
    void DestroyWindow();                                 // removes every tool
    bool IsWindow() const;
    void Activate(bool active);
    bool AddTool(CWindow* tool, std::string_view textCp932);
    int ToolCount() const;
    std::string ToolText(const CWindow* tool) const;  // as shown, code page 932; empty when none
    void RelayEvent(const Message& msg);               // mouse messages seen by the parent

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
