// The control classes of controls.h: statics with pictures, buttons, the edit and the trackbar,
// over the widgets of window_widgets_qt.

#include <QTextCursor>

#include <algorithm>
#include <iterator>

#include "os/cp932.h"
#include "platform/controls.h"
#include "platform/gdi_qt.h"
#include "platform/pixel_picture_qt.h"
#include "platform/window_internal_qt.h"
#include "platform/window_widgets_qt.h"

namespace {

// A picture static without SS_CENTERIMAGE takes the size of its picture, keeping its corner.
void FitToPicture(CWindow::Impl* impl, QSize picture)
{
    // An empty picture leaves the static at its present size, so a picture that could not be read
    // does not shrink it to nothing.
    if (picture.isEmpty() || (impl->style & SS_CENTERIMAGE))
        return;
    const int inset = impl->ClientInset();
    // The inset counts on both sides, so that the client area comes out exactly as large as the
    // picture: 32 x 20 pixels with an inset of 1 need an outer size of 34 x 22.
    const QSize outer(picture.width() + 2 * inset, picture.height() + 2 * inset);
    if (impl->widget->size() != outer)
        MoveChild(impl, QRect(impl->widget->pos(), outer));
}

// The kind is checked before the cast because the widget pointer has only the base type. Null
// comes back for a window without an Impl or of another kind, and the CEdit methods then do
// nothing or return 0.
EditWidget* EditOf(const CWindow* window)
{
    CWindow::Impl* impl = ImplOfWindow(window);
    return impl && impl->kind == WindowKind::Edit ? static_cast<EditWidget*>(impl->widget) : nullptr;
}

TrackbarWidget* TrackbarOf(const CWindow* window)
{
    CWindow::Impl* impl = ImplOfWindow(window);
    return impl && impl->kind == WindowKind::Trackbar ? static_cast<TrackbarWidget*>(impl->widget) : nullptr;
}

ButtonWidget* ButtonOf(const CWindow* window)
{
    CWindow::Impl* impl = ImplOfWindow(window);
    return impl && impl->kind == WindowKind::Button ? static_cast<ButtonWidget*>(impl->widget) : nullptr;
}

// The character position in the edit of a byte offset of its code page 932 text (CR LF is one
// line break there).
int EditPositionOfByte(const std::string& text, int offset)
{
    if (offset < 0)
        return -1;
    int position = 0;
    std::size_t i = 0;
    // An offset past the end counts the whole text.
    const auto end = std::min(text.size(), static_cast<std::size_t>(offset));
    while (i < end) {
        // Each turn is one cursor position, whether it takes one byte or two: in "a\r\nb" offset 3
        // gives position 2, after the line break. An offset inside a pair gives the position after
        // it, so offset 1 in a double-byte character gives 1.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            i += 2;
        else
            i += CharLengthAt(text, i);
        ++position;
    }
    return position;
}

}  // namespace

// ---- CStatic ------------------------------------------------------------------------------

// Plain controls have no handlers of their own: the one entry is a placeholder that the table's
// count leaves out.
const MessageEntry CStatic::kEntries[] = {{WM_NULL, 0, 0, 0, nullptr}};
const MessageTable CStatic::kMessageTable = {&CWindow::kMessageTable, kEntries, 0};

BitmapHandle CStatic::SetBitmap(BitmapHandle bitmap)
{
    CWindow::Impl* impl = GetImpl();
    if (!impl)
        return nullptr;
    BitmapHandle previous = impl->bitmap;
    impl->bitmap = bitmap;
    // Taking the bitmap away (null) leaves the static at the size of the last one. In a static of
    // another type the handle is stored but the size stays.
    if (bitmap && (impl->style & SS_TYPEMASK) == SS_BITMAP)
        FitToPicture(impl, PixelPictureSize(QImageOf(bitmap).size(), impl->pictureScale));
    if (impl->widget)
        impl->widget->update();
    return previous;
}

BitmapHandle CStatic::GetBitmap() const
{
    CWindow::Impl* impl = GetImpl();
    return impl ? impl->bitmap : nullptr;
}

void CStatic::SetPictureScale(double scale, bool smooth)
{
    CWindow::Impl* impl = GetImpl();
    if (!impl)
        return;
    // Kept even while there is no bitmap, since SetBitmap sizes the static by it later.
    impl->pictureScale = scale;
    impl->pictureSmooth = smooth;
    if (impl->bitmap && (impl->style & SS_TYPEMASK) == SS_BITMAP)
        FitToPicture(impl, PixelPictureSize(QImageOf(impl->bitmap).size(), scale));
    if (impl->widget)
        impl->widget->update();
}

IconHandle CStatic::SetIcon(IconHandle icon)
{
    CWindow::Impl* impl = GetImpl();
    if (!impl)
        return nullptr;
    IconHandle previous = impl->icon;
    impl->icon = icon;
    if (icon && (impl->style & SS_TYPEMASK) == SS_ICON)
        FitToPicture(impl, QPixmapOfIcon(icon).size());
    if (impl->widget)
        impl->widget->update();
    return previous;
}

// ---- CButton ------------------------------------------------------------------------------

const MessageEntry CButton::kEntries[] = {{WM_NULL, 0, 0, 0, nullptr}};
const MessageTable CButton::kMessageTable = {&CWindow::kMessageTable, kEntries, 0};

void CButton::SetButtonStyle(std::uint32_t style, bool redraw)
{
    CWindow::Impl* impl = GetImpl();
    ButtonWidget* button = ButtonOf(this);
    if (!impl || !button)
        return;
    // Only the low 16 bits are the button's own style; the high half holds the general window bits
    // and must survive: 0x50010000 with style 0x000B becomes 0x5001000B. ApplyStyle gets no
    // argument, so the new bits are stored before it is called.
    impl->style = (impl->style & 0xFFFF0000u) | (style & 0xFFFFu);
    button->ApplyStyle();
    if (redraw)
        button->update();
}

std::uint32_t CButton::GetButtonStyle() const
{
    CWindow::Impl* impl = GetImpl();
    return impl ? (impl->style & 0xFFFFu) : 0;
}

void CButton::SetCheck(int check)
{
    CWindow::Impl* impl = GetImpl();
    ButtonWidget* button = ButtonOf(this);
    if (!impl || !button)
        return;
    // The number is stored as given, for buttons that Qt does not treat as checkable; GetCheck
    // reads it back for those.
    impl->check = check;
    if (button->isCheckable())
        button->setChecked(check != 0);
    button->update();
}

int CButton::GetCheck() const
{
    CWindow::Impl* impl = GetImpl();
    ButtonWidget* button = ButtonOf(this);
    if (!impl || !button)
        return 0;
    // A checkable button is asked itself, because a click changes its state without passing
    // through SetCheck. After SetCheck(2) it answers 1, while a button that is not checkable
    // answers 2.
    return button->isCheckable() ? (button->isChecked() ? 1 : 0) : impl->check;
}

bool CButton::IsPressed() const
{
    ButtonWidget* button = ButtonOf(this);
    return button && button->isDown();
}

// Draws nothing by default; an owner-drawn button gets its looks from an override.
void CButton::DrawItem(CDrawContext& /*dc*/, const Rect& /*item*/, unsigned /*state*/) {}

// ---- CEdit --------------------------------------------------------------------------------

const MessageEntry CEdit::kEntries[] = {{WM_NULL, 0, 0, 0, nullptr}};
const MessageTable CEdit::kMessageTable = {&CWindow::kMessageTable, kEntries, 0};

void CEdit::SetSel(int start, int end)
{
    EditWidget* edit = EditOf(this);
    if (!edit)
        return;
    QTextCursor cursor = edit->textCursor();
    // Qt counts the closing paragraph separator too, so an empty document has 1 character and the
    // last valid position is 0.
    const int length = edit->document()->characterCount() - 1;
    if (start < 0) {
        cursor.clearSelection();  // -1 takes the selection away
        // textCursor() returned a copy, so changes show only once it is set back. The caret stays
        // where it was and end is ignored.
        edit->setTextCursor(cursor);
        return;
    }
    // Offsets are in bytes of this text, not in Qt positions, so the whole text is converted on
    // each call that gets this far.
    const std::string text = GetWindowText();
    const int from = std::min(EditPositionOfByte(text, start), length);
    // A negative end means the end of the text: SetSel(0, -1) selects everything.
    const int to = end < 0 ? length : std::min(EditPositionOfByte(text, end), length);
    cursor.setPosition(from);
    // The first call moved the anchor and the caret together; this one moves only the caret. An
    // end before the start gives an empty selection at the start: SetSel(5, 2) in plain text puts
    // the caret at 5.
    cursor.setPosition(std::max(from, to), QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
}

unsigned CEdit::GetChangeCount() const
{
    const EditWidget* edit = EditOf(this);
    return edit ? edit->ChangeCount() : 0;
}

void CEdit::ReplaceSel(std::string_view textCp932)
{
    if (EditWidget* edit = EditOf(this))
        edit->InsertFiltered(QtTextOf(textCp932));
}

// ---- CTrackbar ----------------------------------------------------------------------------

const MessageEntry CTrackbar::kEntries[] = {{WM_NULL, 0, 0, 0, nullptr}};
const MessageTable CTrackbar::kMessageTable = {&CWindow::kMessageTable, kEntries, 0};

void CTrackbar::SetRange(int minimum, int maximum, bool redraw)
{
    if (TrackbarWidget* slider = TrackbarOf(this)) {
        slider->SetRangeQuietly(minimum, maximum);
        if (redraw)
            slider->update();
    }
}

void CTrackbar::SetPos(int position)
{
    if (TrackbarWidget* slider = TrackbarOf(this))
        slider->SetPositionQuietly(position);
}

int CTrackbar::GetPos() const
{
    TrackbarWidget* slider = TrackbarOf(this);
    // The slider position, unlike value(), follows the thumb during a drag even when Qt's tracking
    // is off.
    return slider ? slider->sliderPosition() : 0;
}

int CTrackbar::GetRangeMin() const
{
    TrackbarWidget* slider = TrackbarOf(this);
    return slider ? slider->minimum() : 0;
}

int CTrackbar::GetRangeMax() const
{
    TrackbarWidget* slider = TrackbarOf(this);
    return slider ? slider->maximum() : 0;
}

void CTrackbar::SetPageSize(int size)
{
    if (TrackbarWidget* slider = TrackbarOf(this))
        slider->setPageStep(size);
}

void CTrackbar::SetLineSize(int size)
{
    if (TrackbarWidget* slider = TrackbarOf(this))
        slider->setSingleStep(size);
}

