/*
 * Gives the program the names and numbers of the Win32 API as typed constants and small
 * aggregates, so that they obey scope and type checks where macros would not. Colours are packed
 * by Rgb and taken apart by RedOf, GreenOf and BlueOf, which have to agree on the byte order.
 * Several families of constants share values, so a number has to be read together with its
 * message, control class or style word. Some are single bits to be combined, others are plain
 * numbers inside a masked field.
 */
#pragma once
// Basic value types shared by every layer: colour values, rectangles, points, the logical-font
// record and the numbers of messages, styles and results. Plain data only; no toolkit types.

#include <cstddef>
#include <cstdint>

using Color = std::uint32_t;  // 0x00BBGGRR: red in the low byte, then green, then blue

// Each channel is cut to its low byte, not clamped: 256 becomes 0 and -1 becomes 255. Callers
// doing arithmetic on channels must bring them into 0..255 first.
constexpr Color Rgb(int r, int g, int b)
{
    // The masks come before the shifts, so the value stays within 0xFFFFFF, fits an int and leaves
    // the top byte zero. Rgb(255, 128, 0) gives 0x0080FF.
    return static_cast<Color>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RedOf(Color c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(Color c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(Color c) { return static_cast<int>((c >> 16) & 0xFF); }
// Each channel is mirrored around 127.5, so black becomes white, but a mid grey of 128 becomes 127
// and hardly differs. The top byte is dropped on the way.
constexpr Color InverseOf(Color c) { return Rgb(255 - RedOf(c), 255 - GreenOf(c), 255 - BlueOf(c)); }

// Signed, so that positions left of or above the origin can be expressed.
struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// A rectangle whose right and bottom edges lie one pixel outside it.
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    // Not clamped: a rectangle whose edges are swapped gives a negative width.
    constexpr std::int32_t Width() const { return right - left; }
    constexpr std::int32_t Height() const { return bottom - top; }
    constexpr Point TopLeft() const { return {left, top}; }
    // The left and top edges count as inside, the right and bottom ones do not: with left 0 and
    // right 10, x = 9 is in and x = 10 is out. An empty or inverted rectangle therefore contains
    // no point.
    constexpr bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    constexpr void Offset(std::int32_t dx, std::int32_t dy) { left += dx; right += dx; top += dy; bottom += dy; }
    // Both distances are worked out before Offset changes an edge, so the size is kept: {10, 20,
    // 30, 50} moved to (0, 0) is offset by (-10, -20) and becomes {0, 0, 20, 30}.
    constexpr void MoveTo(std::int32_t x, std::int32_t y) { Offset(x - left, y - top); }
    static constexpr Rect FromXywh(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) { return {x, y, x + w, y + h}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The 60-byte logical-font description, field for field as the settings file stores it.
struct LOGFONTA {
    // The fields have no initialisers, unlike those of Rect, so a local record needs {} to start
    // out zeroed. In the Win32 convention a negative height measures the characters and a positive
    // one the whole cell.
    std::int32_t lfHeight;
    std::int32_t lfWidth;
    std::int32_t lfEscapement;
    std::int32_t lfOrientation;
    std::int32_t lfWeight;
    std::uint8_t lfItalic;
    std::uint8_t lfUnderline;
    std::uint8_t lfStrikeOut;
    std::uint8_t lfCharSet;
    std::uint8_t lfOutPrecision;
    std::uint8_t lfClipPrecision;
    std::uint8_t lfQuality;
    std::uint8_t lfPitchAndFamily;
    // Room for 31 bytes and the terminator. Characters of this code page can take two bytes, so
    // shortening a name must not cut one in half.
    char lfFaceName[32];  // code page 932, zero-terminated
};
// Five 4-byte fields, eight single bytes and the 32-byte name add up without padding. The check
// catches a changed size, but not two fields of equal size swapped.
static_assert(sizeof(LOGFONTA) == 60, "the logical-font record is 60 bytes");

constexpr std::uint8_t kQualityNonAntialiased = 3;
constexpr std::uint8_t kQualityClearType = 5;
constexpr std::int32_t kWeightNormal = 400;
constexpr std::int32_t kWeightBold = 700;

// Opaque handles of platform drawing objects. Null is "none".
struct PlatformFont;
struct PlatformBitmap;
struct PlatformBrush;
struct PlatformIcon;
using FontHandle = PlatformFont*;
using BitmapHandle = PlatformBitmap*;
using BrushHandle = PlatformBrush*;
using IconHandle = PlatformIcon*;

using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

// Message numbers.
constexpr std::uint32_t WM_NULL = 0x0000;
constexpr std::uint32_t WM_DESTROY = 0x0002;
constexpr std::uint32_t WM_MOVE = 0x0003;
constexpr std::uint32_t WM_SIZE = 0x0005;
constexpr std::uint32_t WM_PAINT = 0x000F;
constexpr std::uint32_t WM_CLOSE = 0x0010;
constexpr std::uint32_t WM_ERASEBKGND = 0x0014;
constexpr std::uint32_t WM_SHOWWINDOW = 0x0018;
constexpr std::uint32_t WM_CTLCOLOR = 0x0019;
constexpr std::uint32_t WM_QUERYDRAGICON = 0x0037;
constexpr std::uint32_t WM_NCHITTEST = 0x0084;
constexpr std::uint32_t WM_KEYDOWN = 0x0100;
constexpr std::uint32_t WM_CHAR = 0x0102;
constexpr std::uint32_t WM_INITDIALOG = 0x0110;
constexpr std::uint32_t WM_COMMAND = 0x0111;
constexpr std::uint32_t WM_SYSCOMMAND = 0x0112;
constexpr std::uint32_t WM_TIMER = 0x0113;
constexpr std::uint32_t WM_HSCROLL = 0x0114;
constexpr std::uint32_t WM_INITMENU = 0x0116;
constexpr std::uint32_t WM_MOUSEMOVE = 0x0200;
constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
constexpr std::uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr std::uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr std::uint32_t WM_RBUTTONUP = 0x0205;
constexpr std::uint32_t WM_RBUTTONDBLCLK = 0x0206;
constexpr std::uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr std::uint32_t WM_MBUTTONUP = 0x0208;
constexpr std::uint32_t WM_EXITSIZEMOVE = 0x0232;  // a drag of the window by its caption ended
constexpr std::uint32_t WM_MOUSELEAVE = 0x02A3;
constexpr std::uint32_t WM_KICKIDLE = 0x036A;  // sent by the modal loop when its queue runs empty
constexpr std::uint32_t WM_APP = 0x8000;

// Hit-test answers.
constexpr LResult HTCLIENT = 1;
constexpr LResult HTCAPTION = 2;

// Control-colour request kinds.
constexpr unsigned CTLCOLOR_EDIT = 1;
constexpr unsigned CTLCOLOR_BTN = 3;
constexpr unsigned CTLCOLOR_DLG = 4;
constexpr unsigned CTLCOLOR_STATIC = 6;

// Notification codes of commands.
constexpr int BN_CLICKED = 0;
// Equal to BN_CLICKED, so the code alone does not tell a button from a label; the control's id has
// to.
constexpr int STN_CLICKED = 0;
constexpr int EN_CHANGE = 0x0300;

// Owner-draw item state bits.
constexpr unsigned ODS_SELECTED = 0x0001;
constexpr unsigned ODS_DISABLED = 0x0004;
constexpr unsigned ODS_FOCUS = 0x0010;

// Command ids of standard buttons and message-box results.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Message-box kinds.
constexpr unsigned MB_OK = 0x0000;
constexpr unsigned MB_YESNO = 0x0004;
constexpr unsigned MB_ICONQUESTION = 0x0020;
// Contains the bit of MB_ICONQUESTION (0x30 & 0x20 is not zero), so the icon must be compared as a
// whole field, not tested bit by bit.
constexpr unsigned MB_ICONEXCLAMATION = 0x0030;
constexpr unsigned MB_DEFBUTTON1 = 0x0000;

// Window styles used by run-time created children and templates.
constexpr std::uint32_t WS_CHILD = 0x40000000;
constexpr std::uint32_t WS_VISIBLE = 0x10000000;
constexpr std::uint32_t WS_DISABLED = 0x08000000;
constexpr std::uint32_t WS_BORDER = 0x00800000;
constexpr std::uint32_t WS_TABSTOP = 0x00010000;
constexpr std::uint32_t BS_PUSHBUTTON = 0x0000;
constexpr std::uint32_t BS_DEFPUSHBUTTON = 0x0001;
constexpr std::uint32_t BS_AUTOCHECKBOX = 0x0003;
constexpr std::uint32_t BS_GROUPBOX = 0x0007;
constexpr std::uint32_t BS_OWNERDRAW = 0x000B;
// The button kinds are numbers, not flags: BS_OWNERDRAW & BS_AUTOCHECKBOX equals BS_AUTOCHECKBOX.
// Mask the style with this first, then compare for equality.
constexpr std::uint32_t BS_TYPEMASK = 0x000F;
constexpr std::uint32_t BS_NOTIFY = 0x4000;
constexpr std::uint32_t SS_LEFT = 0x0000;
constexpr std::uint32_t SS_CENTER = 0x0001;
constexpr std::uint32_t SS_RIGHT = 0x0002;
constexpr std::uint32_t SS_BLACKRECT = 0x0004;
constexpr std::uint32_t SS_WHITERECT = 0x0006;
constexpr std::uint32_t SS_BLACKFRAME = 0x0007;
constexpr std::uint32_t SS_BITMAP = 0x000E;
constexpr std::uint32_t SS_ETCHEDHORZ = 0x0010;
constexpr std::uint32_t SS_ETCHEDVERT = 0x0011;
// Static kinds need the same masking: SS_BITMAP (0x0E) contains all bits of SS_WHITERECT (0x06).
constexpr std::uint32_t SS_TYPEMASK = 0x001F;
constexpr std::uint32_t SS_NOTIFY = 0x0100;
constexpr std::uint32_t SS_CENTERIMAGE = 0x0200;
constexpr std::uint32_t SS_SUNKEN = 0x1000;

// Extended styles.
constexpr int GWL_EXSTYLE = -20;
constexpr std::uint32_t WS_EX_STATICEDGE = 0x00020000;
constexpr std::uint32_t WS_EX_TOOLWINDOW = 0x00000080;
constexpr std::uint32_t WS_EX_APPWINDOW = 0x00040000;
constexpr std::uint32_t WS_EX_LAYERED = 0x00080000;
constexpr std::uint32_t LWA_COLORKEY = 0x1;
constexpr std::uint32_t LWA_ALPHA = 0x2;

// System colours (GetSysColor indices).
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_BTNHIGHLIGHT = 20;

// System metrics (GetSystemMetrics indices).
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;

// Trackbar scroll codes carried by WM_HSCROLL.
constexpr unsigned TB_LINEUP = 0, TB_LINEDOWN = 1, TB_PAGEUP = 2, TB_PAGEDOWN = 3;
constexpr unsigned TB_THUMBPOSITION = 4, TB_THUMBTRACK = 5, TB_TOP = 6, TB_BOTTOM = 7, TB_ENDTRACK = 8;

// Further window, dialog, edit and trackbar styles of the templates.
constexpr std::uint32_t WS_POPUP = 0x80000000;
// The union of WS_BORDER and WS_DLGFRAME. A window with just a border gives a non-zero result
// against it, so test that both bits are set.
constexpr std::uint32_t WS_CAPTION = 0x00C00000;
// The same value as WS_EX_LAYERED; the two belong to separate style words and must not be mixed.
constexpr std::uint32_t WS_SYSMENU = 0x00080000;
constexpr std::uint32_t WS_DLGFRAME = 0x00400000;
constexpr std::uint32_t DS_MODALFRAME = 0x00000080;
constexpr std::uint32_t DS_SETFONT = 0x00000040;
constexpr std::uint32_t SS_ICON = 0x0003;
constexpr std::uint32_t ES_MULTILINE = 0x0004;
constexpr std::uint32_t ES_AUTOVSCROLL = 0x0040;
constexpr std::uint32_t ES_AUTOHSCROLL = 0x0080;
// Shares its bit with SS_SUNKEN, so the control class must be known before the bit is read.
constexpr std::uint32_t ES_WANTRETURN = 0x1000;
constexpr std::uint32_t TBS_BOTH = 0x0008;
constexpr std::uint32_t TBS_NOTICKS = 0x0010;
constexpr std::uint32_t TBS_ENABLESELRANGE = 0x0020;
constexpr std::uint32_t TTS_BALLOON = 0x40;
constexpr std::uint32_t WS_EX_CLIENTEDGE = 0x00000200;
constexpr std::uint32_t WS_EX_ACCEPTFILES = 0x00000010;

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
// Like SW_SHOWNOACTIVATE it leaves the activation alone, but in Win32 it also keeps the window's
// current size and position.
constexpr int SW_SHOWNA = 8;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Mouse-message key flags.
constexpr unsigned MK_LBUTTON = 0x0001;
// Bits that can be set together: both buttons held give 3, so test with & and not with ==.
constexpr unsigned MK_RBUTTON = 0x0002;
