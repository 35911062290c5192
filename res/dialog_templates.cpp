// The dialog templates: the main window (102), the note input window (103), the icon picker
// (104), the settings window (105) and the about box (100). Rectangles are dialog units; the
// platform layer turns them into pixels from the template font. Controls appear in tab order,
// which is also the order in which they are created.

#include <iterator>

#include "res/resources.h"

namespace {

// Describes five dialogs as constant data and hands one out by its number. The style constants
// below are combined into the rows of one control array per dialog, and kTemplates ties each array
// to its window's size, style and font, taking the count from std::size so that an added row is
// counted by itself. A control number identifies a control only within its own dialog: 1031 is a
// picture in 102 and the edit field in 103, and -1 is shared by many rows. The tables are
// constexpr and keep no state, so lookups need no set-up and may come in any order.
constexpr std::uint32_t kChild = WS_CHILD | WS_VISIBLE;
// Lacks WS_VISIBLE, which kChild has, so a control made with it exists and has a rectangle but
// starts hidden. Only the main window uses it, for two horizontal lines (1005, 1015), one vertical
// line (1028) and two frames (1025, 1026). Switching one of these to kChild would make it appear
// in the window.
constexpr std::uint32_t kHidden = WS_CHILD;  // measuring marks and placeholders, never shown

// The SS_ kinds of a static control are numbers in the low bits, not independent flags, so a row
// may carry only one of them. In Win32 SS_CENTER is 1 and SS_RIGHT is 2, and joined they give 3,
// which is SS_ICON. SS_LEFT is 0, so a row that needs another kind starts from kChild, as the
// right-aligned 1003 does.
constexpr std::uint32_t kText = kChild | SS_LEFT;
// Centres across the width only. The date field 1034 adds SS_CENTERIMAGE to be centred in its
// height as well.
constexpr std::uint32_t kCentredText = kChild | SS_CENTER;
// The picture comes from the last field of the row, a bitmap number such as 129, and the text
// stays empty. The about box's picture 128 is an icon, so its row uses SS_ICON instead. A picture
// that has to report clicks adds SS_NOTIFY, as 1022 in the input window does.
constexpr std::uint32_t kPicture = kChild | SS_BITMAP;
// With BS_OWNERDRAW a Win32 button paints nothing itself and asks its parent to draw it, so a
// button given this style needs drawing code in the window that holds it. Only rows of the main
// window use it.
constexpr std::uint32_t kOwnerDrawn = kChild | WS_TABSTOP | BS_OWNERDRAW;
// The AUTO kind flips its own check mark on a click, so a click handler reads the new state;
// toggling it again there would undo the click. The text may be empty where a picture stands
// beside the box, as with 1016 and 1018.
constexpr std::uint32_t kCheckBox = kChild | WS_TABSTOP | BS_AUTOCHECKBOX;
// Each row with this style also sets WS_EX_STATICEDGE in the separate extended style field,
// because extended styles cannot be joined into this value. The about box's OK button is built
// from kChild instead, since it is the default button.
constexpr std::uint32_t kPushButton = kChild | WS_TABSTOP | BS_PUSHBUTTON;
// A frame with a caption and no WS_TABSTOP, so the keyboard passes over it. The rows that use it
// have the number -1 and therefore cannot be told apart by number.
constexpr std::uint32_t kGroupBox = kChild | BS_GROUPBOX;
// The settings window's font samples and colour swatches: clickable boxes with a thin sunken edge.
constexpr std::uint32_t kSwatch = kChild | SS_NOTIFY | SS_CENTER | SS_SUNKEN;

// Used by 100 and 102. The font also sets the scale of the layout: in Win32 a dialog unit is a
// quarter of the average character width and an eighth of the character height. With characters 6
// by 12 pixels, the 50 by 16 OK button becomes 75 by 24 pixels, so another font or point size
// resizes the whole dialog.
constexpr const char* kMainFont = "MS UI Gothic";
// Used by 103, 104 and 105. The letters ＭＳ are full-width characters, so this is a different
// string from one typed with plain ASCII letters, and any comparison by name has to use this exact
// spelling.
constexpr const char* kFixedFont = "ＭＳ ゴシック";

using CC = ControlClass;

// ---- 102: the main window -------------------------------------------------------------------

constexpr ControlTemplate kMainControls[] = {
    {CC::Static, 1000, 2, 2, 173, 8, "2006/02/01(水)　22：15；50", kText, 0, 0},
    {CC::Static, 1022, 2, 13, 21, 24, "", kPicture, 0, 129},
    {CC::Static, 1001, 26, 13, 59, 8, "CPU 100%", kText, 0, 0},
    {CC::Static, 1024, 26, 21, 59, 2, "", kChild | SS_BLACKRECT, 0, 0},
    {CC::Static, 1002, 26, 27, 149, 8, "today information", kText, 0, 0},
    {CC::Static, 1003, 2, 38, 85, 8, "←← today information ←←", kChild | SS_RIGHT, 0, 0},
    {CC::Button, 1004, 2, 47, 15, 6, "ZOOM", kOwnerDrawn, 0, 0},
    {CC::Static, 1005, 2, 55, 84, 1, "", kHidden | SS_ETCHEDHORZ, 0, 0},
    {CC::Static, 1006, 2, 57, 48, 12, "2006年 2月", kCentredText, 0, 0},
    {CC::Button, 1012, 73, 57, 10, 12, "×", kOwnerDrawn, 0, 0},
    {CC::Button, 1007, 10, 72, 25, 12, "today", kOwnerDrawn, 0, 0},
    {CC::Button, 1008, 37, 72, 10, 12, "<<", kOwnerDrawn, 0, 0},
    {CC::Button, 1009, 49, 72, 10, 12, "<", kOwnerDrawn, 0, 0},
    {CC::Button, 1010, 61, 72, 10, 12, ">", kOwnerDrawn, 0, 0},
    {CC::Button, 1011, 73, 72, 10, 12, ">>", kOwnerDrawn, 0, 0},
    {CC::Static, 1025, 2, 86, 84, 89, "", kHidden | SS_BLACKFRAME, 0, 0},
    {CC::Static, 1026, 91, 86, 84, 89, "", kHidden | SS_BLACKFRAME, 0, 0},
    {CC::Static, 1028, 88, 56, 1, 130, "", kHidden | SS_ETCHEDVERT, 0, 0},
    {CC::Static, 1029, 91, 57, 48, 12, "2006年 2月", kCentredText, 0, 0},
    {CC::Button, 1014, 2, 176, 15, 6, "ZOOM", kOwnerDrawn, 0, 0},
    {CC::Static, 1015, 2, 184, 85, 1, "", kHidden | SS_ETCHEDHORZ, 0, 0},
    {CC::Static, 1013, 2, 188, 7, 9, "", kPicture, 0, 130},
    {CC::Button, 1016, 11, 188, 8, 8, "", kCheckBox, 0, 0},
    {CC::Static, 1017, 22, 188, 7, 9, "", kPicture, 0, 131},
    {CC::Button, 1018, 31, 188, 8, 8, "", kCheckBox, 0, 0},
    {CC::Button, 1021, 61, 186, 12, 11, "▲", kOwnerDrawn, 0, 0},
    {CC::Button, 1023, 74, 186, 12, 11, "▽", kOwnerDrawn, 0, 0},
    {CC::Static, 1031, 2, 200, 7, 9, "", kPicture, 0, 133},
    {CC::Trackbar, 1030, 11, 201, 65, 6, "",
     kChild | WS_TABSTOP | TBS_BOTH | TBS_NOTICKS | TBS_ENABLESELRANGE, 0, 0},
    {CC::Button, 1027, 80, 199, 6, 10, "ZOOM", kOwnerDrawn, 0, 0},
};

// ---- 103: the note input window -------------------------------------------------------------

constexpr ControlTemplate kInputControls[] = {
    {CC::Static, 1022, 1, 1, 24, 24, "", kPicture | SS_NOTIFY, WS_EX_CLIENTEDGE, 129},
    {CC::Static, 1034, 26, 1, 80, 13, "2006年10月18日", kCentredText | SS_CENTERIMAGE,
     WS_EX_CLIENTEDGE, 0},
    {CC::Static, -1, 28, 16, 65, 8, "Display color →", kText, 0, 0},
    {CC::Static, 1039, 97, 16, 9, 9, "", kText | SS_NOTIFY | WS_BORDER, 0, 0},
    {CC::Edit, 1031, 1, 26, 105, 59, "",
     kChild | WS_TABSTOP | WS_BORDER | ES_MULTILINE | ES_WANTRETURN | ES_AUTOHSCROLL | ES_AUTOVSCROLL,
     0, 0},
    {CC::Button, 1032, 1, 87, 42, 14, "登録", kPushButton, WS_EX_STATICEDGE, 0},
    {CC::Button, 1033, 46, 87, 42, 14, "削除", kPushButton, WS_EX_STATICEDGE, 0},
    {CC::Button, IDCANCEL, 91, 87, 15, 14, "×", kPushButton, WS_EX_STATICEDGE, 0},
    // Below the buttons, in room the window grew by: no other control moves.
    {CC::Button, 1035, 2, 103, 40, 10, "毎年", kCheckBox, 0, 0},
};

// ---- 104: the icon picker -------------------------------------------------------------------

constexpr ControlTemplate kIconViewControls[] = {
    {CC::Static, 1037, 7, 7, 159, 38, "", kChild | SS_WHITERECT, 0, 0},
};

// ---- 105: the settings window ---------------------------------------------------------------

constexpr ControlTemplate kStatusControls[] = {
    {CC::Static, 1049, 14, 52, 88, 15, "スタティック", kSwatch, 0, 0},
    {CC::Button, 1041, 20, 84, 24, 10, "年", kCheckBox, 0, 0},
    {CC::Button, 1042, 47, 84, 24, 10, "月", kCheckBox, 0, 0},
    {CC::Button, 1043, 74, 84, 24, 10, "日", kCheckBox, 0, 0},
    {CC::Button, 1044, 20, 100, 32, 10, "曜日", kCheckBox, 0, 0},
    {CC::Button, 1045, 20, 115, 24, 10, "時", kCheckBox, 0, 0},
    {CC::Button, 1046, 47, 115, 24, 10, "分", kCheckBox, 0, 0},
    {CC::Button, 1047, 74, 115, 24, 10, "秒", kCheckBox, 0, 0},
    {CC::Static, 1050, 14, 155, 88, 15, "スタティック", kSwatch, 0, 0},
    {CC::Static, 1024, 70, 176, 16, 8, "", kSwatch, 0, 0},
    {CC::Static, 1067, 86, 176, 16, 8, "", kSwatch, 0, 0},
    {CC::Static, 1051, 14, 215, 88, 15, "スタティック", kSwatch, 0, 0},
    {CC::Static, 1052, 14, 242, 88, 15, "スタティック", kSwatch, 0, 0},
    {CC::Static, 1054, 151, 20, 56, 12, "Mouse Leave", kSwatch, 0, 0},
    {CC::Static, 1055, 151, 32, 56, 12, "Mouse On", kSwatch, 0, 0},
    {CC::Static, 1056, 151, 44, 56, 12, "Mouse Click", kSwatch, 0, 0},
    {CC::Static, 1057, 151, 56, 56, 12, "枠", kSwatch, 0, 0},
    {CC::Static, 1066, 120, 93, 88, 15, "スタティック", kSwatch, 0, 0},
    {CC::Static, 1058, 151, 113, 56, 12, "Mouse Leave", kSwatch, 0, 0},
    {CC::Static, 1059, 151, 125, 56, 12, "Mouse On", kSwatch, 0, 0},
    {CC::Static, 1060, 151, 137, 56, 12, "Mouse Click", kSwatch, 0, 0},
    {CC::Static, 1061, 151, 149, 56, 12, "枠", kSwatch, 0, 0},
    {CC::Static, 1053, 120, 189, 88, 15, "スタティック", kSwatch, 0, 0},
    {CC::Static, 1062, 151, 209, 56, 12, "平日", kSwatch, 0, 0},
    {CC::Static, 1063, 151, 221, 56, 12, "土曜", kSwatch, 0, 0},
    {CC::Static, 1064, 151, 233, 56, 12, "日曜", kSwatch, 0, 0},
    {CC::Static, 1065, 151, 245, 56, 12, "休日", kSwatch, 0, 0},
    {CC::Button, IDOK, 157, 287, 36, 16, "適用", kPushButton, WS_EX_STATICEDGE, 0},
    {CC::Button, IDCANCEL, 197, 287, 18, 16, "×", kPushButton, WS_EX_STATICEDGE, 0},
    {CC::Button, -1, 14, 72, 88, 62, "表示", kGroupBox, 0, 0},
    {CC::Button, -1, 7, 40, 101, 99, "時刻表示", kGroupBox, 0, 0},
    {CC::Button, -1, 7, 142, 101, 49, "CPU使用率", kGroupBox, 0, 0},
    {CC::Static, -1, 14, 176, 49, 8, "グラフカラー", kText, 0, 0},
    {CC::Button, -1, 7, 193, 101, 72, "予定表示", kGroupBox, 0, 0},
    {CC::Static, -1, 16, 206, 69, 8, "today information", kText, 0, 0},
    {CC::Static, -1, 16, 233, 69, 8, "予定内容", kText, 0, 0},
    {CC::Button, -1, 114, 7, 101, 66, "領域コントロール", kGroupBox, 0, 0},
    {CC::Button, -1, 114, 79, 101, 90, "日付コントロール", kGroupBox, 0, 0},
    {CC::Button, -1, 114, 176, 101, 89, "カレンダー", kGroupBox, 0, 0},
    {CC::Static, -1, 120, 209, 31, 48, "色", kCentredText | SS_SUNKEN, 0, 0},
    {CC::Static, -1, 120, 113, 31, 48, "色", kCentredText | SS_SUNKEN, 0, 0},
    {CC::Static, -1, 120, 20, 31, 48, "色", kCentredText | SS_SUNKEN, 0, 0},
    {CC::Static, -1, 7, 283, 208, 1, "", kChild | SS_ETCHEDHORZ, 0, 0},
    {CC::Button, -1, 7, 7, 101, 29, "背景", kGroupBox, 0, 0},
    {CC::Static, 1068, 14, 18, 88, 12, "背景色", kSwatch, 0, 0},
    {CC::Button, 3, 104, 287, 49, 16, "設定を保存", kPushButton, WS_EX_STATICEDGE, 0},
    // Added after the rest so that no other control moves: the free strip under "カレンダー".
    {CC::Button, 1069, 120, 268, 88, 10, "今日に枠を付ける", kCheckBox, 0, 0},
    // Beside it, under "予定表示".
    {CC::Button, 1070, 14, 268, 88, 10, "配置を記憶する", kCheckBox, 0, 0},
    // In the strip left of the buttons, in two rows: the desktop, then the month pages' weeks.
    {CC::Button, 1074, 7, 286, 96, 10, "デスクトップに置く", kCheckBox, 0, 0},
    {CC::Button, 1081, 7, 297, 52, 10, "月曜始まり", kCheckBox, 0, 0},
    {CC::Button, 1082, 63, 297, 39, 10, "週番号", kCheckBox, 0, 0},
    // A third row under them, for which the window grew by one row.
    {CC::Button, 1083, 7, 308, 96, 10, "予定を通知する", kCheckBox, 0, 0},
};

// ---- 100: the about box ---------------------------------------------------------------------

constexpr ControlTemplate kAboutControls[] = {
    {CC::Static, -1, 11, 17, 20, 20, "", kChild | SS_ICON, 0, 128},
    {CC::Static, -1, 40, 10, 119, 8, "Tessaly Version 1.0", kText, 0, 0},
    {CC::Static, -1, 40, 25, 119, 8, "(C) 2026 Tessaly developers", kText, 0, 0},
    {CC::Button, IDOK, 178, 7, 50, 16, "OK", kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 0},
};

// The main window is visible from the start; the input and settings windows are created hidden
// and shown on demand; the picker and the about box only ever run modally.
constexpr DialogTemplate kTemplates[] = {
    {100, 0, 0, 235, 55, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
     0, "バージョン情報 Tessaly", kMainFont, 9, kAboutControls, std::size(kAboutControls)},
    {102, 0, 0, 177, 211, WS_POPUP | WS_VISIBLE | DS_SETFONT, WS_EX_APPWINDOW, "", kMainFont, 9,
     kMainControls, std::size(kMainControls)},
    {103, 0, 0, 107, 114, WS_POPUP | WS_DLGFRAME | DS_SETFONT, 0, "", kFixedFont, 9, kInputControls,
     std::size(kInputControls)},
    {104, 0, 0, 173, 52, WS_POPUP | WS_VISIBLE | WS_DLGFRAME | DS_SETFONT, 0, "", kFixedFont, 9,
     kIconViewControls, std::size(kIconViewControls)},
    {105, 0, 0, 222, 321, WS_POPUP | DS_MODALFRAME | DS_SETFONT, 0, "", kFixedFont, 9, kStatusControls,
     std::size(kStatusControls)},
};

}  // namespace

// Returns a pointer into the constant table, or null when no dialog has the number: 103 gives the
// input window's template, 101 gives null. The caller does not own the result and must not free
// it. The template and the control array it points to last as long as the program, so the pointer
// may be kept.
const DialogTemplate* FindDialogTemplate(int id)
{
    // Bound by reference because the address of t is returned. A copy would end with the loop step
    // and leave the caller with a dangling pointer.
    for (const DialogTemplate& t : kTemplates) {
        // The first match wins, so each number may stand only once in kTemplates; a second entry
        // with the same number would never be found. The order of the entries does not matter
        // otherwise.
        if (t.id == id)
            return &t;
    }
    // Reached only after every entry has been compared, so null means an unknown number and
    // callers have to test for it before reading the template.
    return nullptr;
}
