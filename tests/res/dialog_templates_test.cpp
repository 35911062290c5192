// The dialog templates as the windows rely on them: control numbers in creation order, the
// rectangles and kinds of the controls the windows place or draw, visibility, window styles and
// fonts. Texts in res/ are UTF-8, so the expected texts here are UTF-8 literals.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/resources.h"

namespace {

// Holds expected values in tables and compares them with the templates that FindDialogTemplate
// returns by number. Two tables cover whole windows, their frames and their control order, while
// kControls picks single controls that FindControl looks up inside a template. Other tests walk
// all controls of the templates in kTemplateIds and check rules rather than values: bounds,
// visibility, images and overlap. The tests share only constant data, so they can run in any
// order. U8 turns a char8_t literal into a std::string, so that expected texts compare byte for
// byte with the char texts of the templates.
std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// Returns the first match in creation order, or null when no control has the number. Unnumbered
// controls share -1, so asking for -1 gives the earliest of them, which the icon row of template
// 100 in kControls relies on. The pointer leads into the template's own array, so its address
// identifies the control there.
const ControlTemplate* FindControl(const DialogTemplate& t, int id)
{
    for (std::size_t i = 0; i < t.controlCount; ++i) {
        if (t.controls[i].id == id)
            return &t.controls[i];
    }
    return nullptr;
}

// Extra bits in style are allowed, and bits of 0 hold for every style, so a table row with 0
// demands nothing. Comparing with the whole mask matters for constants of several bits, where a
// test for nonzero would pass on one of them.
bool HasAll(std::uint32_t style, std::uint32_t bits) { return (style & bits) == bits; }

// The same five numbers head the rows of kDialogs and kOrders. A new template needs an entry in
// all three to be covered by all the loops.
constexpr int kTemplateIds[] = {100, 102, 103, 104, 105};

// What one window must have. The caption flag is used twice: it says whether the style carries all
// of WS_CAPTION, and it selects the expected title, which is empty without it.
struct DialogCase {
    int id;
    int cx, cy;
    const char8_t* font;
    bool visible;
    bool caption;
    std::uint32_t frame;  // frame style bits the window must carry
    // Compared for equality, unlike frame, so an extended style bit not listed here fails the
    // test.
    std::uint32_t exStyle;
};

// Templates 103 and 105 lack WS_VISIBLE, so their windows start hidden. Templates 103 and 104 have
// WS_DLGFRAME but count as having no caption.
const DialogCase kDialogs[] = {
    {100, 235, 55, u8"MS UI Gothic", true, true, WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0},
    {102, 177, 211, u8"MS UI Gothic", true, false, WS_POPUP, WS_EX_APPWINDOW},
    {103, 107, 114, u8"ＭＳ ゴシック", false, false, WS_POPUP | WS_DLGFRAME, 0},
    {104, 173, 52, u8"ＭＳ ゴシック", true, false, WS_POPUP | WS_DLGFRAME, 0},
    {105, 222, 321, u8"ＭＳ ゴシック", false, false, WS_POPUP | DS_MODALFRAME, 0},
};

TEST(DialogTemplates, EachWindowHasItsSizeFontFrameAndVisibility)
{
    for (const DialogCase& c : kDialogs) {
        SCOPED_TRACE(c.id);
        const DialogTemplate* t = FindDialogTemplate(c.id);
        // ASSERT rather than EXPECT, because the next lines dereference t. It ends the whole test,
        // so later rows go unchecked once a template is missing.
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->id, c.id);
        EXPECT_EQ(t->cx, c.cx);
        EXPECT_EQ(t->cy, c.cy);
        EXPECT_EQ(std::string(t->fontFace), U8(c.font));
        EXPECT_EQ(t->pointSize, 9);
        EXPECT_EQ((t->style & WS_VISIBLE) != 0, c.visible);
        // WS_CAPTION is WS_BORDER and WS_DLGFRAME together. Templates 103 and 104 carry
        // WS_DLGFRAME without a caption, so a mere test for nonzero would take them for captioned
        // windows.
        EXPECT_EQ((t->style & WS_CAPTION) == WS_CAPTION, c.caption);
        EXPECT_TRUE(HasAll(t->style, c.frame));
        EXPECT_EQ(t->exStyle, c.exStyle);
        // A window without a title still needs an empty string here, since building a std::string
        // from null is undefined.
        ASSERT_NE(t->caption, nullptr);
        EXPECT_EQ(std::string(t->caption), c.caption ? U8(u8"バージョン情報 Tessaly") : "");
    }
}

TEST(DialogTemplates, UnknownNumbersHaveNoTemplate)
{
    // 101 is the number of a string and 131 that of a menu, so this also shows that dialogs are
    // looked up apart from the other kinds of resource.
    for (int id : {0, 101, 106, 131, -1})
        EXPECT_EQ(FindDialogTemplate(id), nullptr) << id;
}

// The control numbers in creation order; -1 marks the unnumbered texts, frames and group boxes.
struct OrderCase {
    int id;
    std::vector<int> controls;
};

// The order is that of creation, not of the numbers: in template 102, control 1012 stands between
// 1006 and 1007. A control added to a template must be entered at its own place, unnumbered ones
// included.
const OrderCase kOrders[] = {
    {100, {-1, -1, -1, 1}},
    {102, {1000, 1022, 1001, 1024, 1002, 1003, 1004, 1005, 1006, 1012, 1007, 1008, 1009, 1010, 1011,
           1025, 1026, 1028, 1029, 1014, 1015, 1013, 1016, 1017, 1018, 1021, 1023, 1031, 1030, 1027}},
    {103, {1022, 1034, -1, 1039, 1031, 1032, 1033, 2, 1035}},
    {104, {1037}},
    {105, {1049, 1041, 1042, 1043, 1044, 1045, 1046, 1047, 1050, 1024, 1067, 1051, 1052, 1054, 1055,
           1056, 1057, 1066, 1058, 1059, 1060, 1061, 1053, 1062, 1063, 1064, 1065, 1, 2, -1, -1, -1, -1,
           -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1068, 3, 1069, 1070, 1074, 1081, 1082, 1083}},
};

TEST(DialogTemplates, ControlsComeInTemplateOrder)
{
    for (const OrderCase& c : kOrders) {
        SCOPED_TRACE(c.id);
        const DialogTemplate* t = FindDialogTemplate(c.id);
        ASSERT_NE(t, nullptr);
        std::vector<int> ids;
        for (std::size_t i = 0; i < t->controlCount; ++i)
            ids.push_back(t->controls[i].id);
        // Comparing whole vectors checks the count too, so a missing, extra or swapped control
        // fails.
        EXPECT_EQ(ids, c.controls);
    }
}

TEST(DialogTemplates, EveryControlIsAChildInsideItsWindowWithAText)
{
    for (int id : kTemplateIds) {
        const DialogTemplate* t = FindDialogTemplate(id);
        ASSERT_NE(t, nullptr);
        for (std::size_t i = 0; i < t->controlCount; ++i) {
            const ControlTemplate& c = t->controls[i];
            // The index is part of the trace because many controls share -1 and could not be told
            // apart by number.
            SCOPED_TRACE(testing::Message() << "template " << id << ", control #" << i << " (" << c.id << ")");
            EXPECT_TRUE(c.style & WS_CHILD);
            EXPECT_GE(c.x, 0);
            EXPECT_GE(c.y, 0);
            EXPECT_GT(c.cx, 0);
            EXPECT_GT(c.cy, 0);
            // Touching the window's edge is allowed. In template 103, control 1035 starts at y 103
            // and is 10 high, so it ends at 113 of 114.
            EXPECT_LE(c.x + c.cx, t->cx);
            EXPECT_LE(c.y + c.cy, t->cy);
            EXPECT_NE(c.text, nullptr);
        }
    }
}

TEST(DialogTemplates, OnlyTheMainWindowsMarksAndAreasAreHidden)
{
    // Compared as a set, so the order of the controls plays no part here. An unnumbered hidden
    // control would add -1 and fail the comparison.
    const std::set<int> hidden102 = {1005, 1015, 1025, 1026, 1028};
    for (int id : kTemplateIds) {
        const DialogTemplate* t = FindDialogTemplate(id);
        std::set<int> hidden;
        for (std::size_t i = 0; i < t->controlCount; ++i) {
            if (!(t->controls[i].style & WS_VISIBLE))
                hidden.insert(t->controls[i].id);
        }
        EXPECT_EQ(hidden, id == 102 ? hidden102 : std::set<int>{}) << id;
    }
}

TEST(DialogTemplates, PicturesNameImagesThatExist)
{
    for (int id : kTemplateIds) {
        const DialogTemplate* t = FindDialogTemplate(id);
        for (std::size_t i = 0; i < t->controlCount; ++i) {
            const ControlTemplate& c = t->controls[i];
            // Only statics carry an SS_ type; in other classes the same low bits mean something
            // else.
            if (c.cls != ControlClass::Static)
                continue;
            // The type is a number in the low bits, not a set of flags: SS_ICON is 3, the same
            // bits as SS_CENTER and SS_RIGHT together. It must be masked out and compared whole.
            const std::uint32_t type = c.style & SS_TYPEMASK;
            SCOPED_TRACE(testing::Message() << "template " << id << ", control " << c.id);
            if (type == SS_BITMAP) {
                EXPECT_NE(FindBitmapResource(c.imageId), nullptr);
            } else if (type == SS_ICON) {
                EXPECT_NE(FindIconResource(c.imageId), nullptr);
            } else {
                // A static that shows no picture must not carry a leftover image number.
                EXPECT_EQ(c.imageId, 0);
            }
        }
    }
}

// Controls whose place, kind or text the windows depend on.
struct ControlCase {
    // The dialog number is needed beside id because numbers repeat between windows: 1022 exists in
    // both 102 and 103.
    int dialog;
    int id;
    int x, y, cx, cy;
    ControlClass cls;
    std::uint32_t type;   // under SS_TYPEMASK or BS_TYPEMASK; ignored for edits and trackbars
    std::uint32_t flags;  // further bits that must be set
    const char8_t* text;  // null: not checked
    int imageId;
    // Defaults to 0 so that most rows can end at imageId; the test still compares it exactly.
    std::uint32_t exStyle = 0;
};

// A null text leaves the text unchecked, whereas u8"" as for edit 1031 demands an empty one.
const ControlCase kControls[] = {
    {102, 1000, 2, 2, 173, 8, ControlClass::Static, SS_LEFT, 0, u8"2006/02/01(水)　22：15；50", 0},
    {102, 1022, 2, 13, 21, 24, ControlClass::Static, SS_BITMAP, 0, nullptr, 129},
    {102, 1024, 26, 21, 59, 2, ControlClass::Static, SS_BLACKRECT, 0, nullptr, 0},
    {102, 1003, 2, 38, 85, 8, ControlClass::Static, SS_RIGHT, 0, u8"←← today information ←←", 0},
    {102, 1006, 2, 57, 48, 12, ControlClass::Static, SS_CENTER, 0, u8"2006年 2月", 0},
    {102, 1028, 88, 56, 1, 130, ControlClass::Static, SS_ETCHEDVERT, 0, nullptr, 0},
    {102, 1025, 2, 86, 84, 89, ControlClass::Static, SS_BLACKFRAME, 0, nullptr, 0},
    {102, 1026, 91, 86, 84, 89, ControlClass::Static, SS_BLACKFRAME, 0, nullptr, 0},
    {102, 1012, 73, 57, 10, 12, ControlClass::Button, BS_OWNERDRAW, 0, u8"×", 0},
    {102, 1016, 11, 188, 8, 8, ControlClass::Button, BS_AUTOCHECKBOX, 0, nullptr, 0},
    {102, 1018, 31, 188, 8, 8, ControlClass::Button, BS_AUTOCHECKBOX, 0, nullptr, 0},
    {102, 1021, 61, 186, 12, 11, ControlClass::Button, BS_OWNERDRAW, 0, u8"▲", 0},
    {102, 1023, 74, 186, 12, 11, ControlClass::Button, BS_OWNERDRAW, 0, u8"▽", 0},
    {102, 1031, 2, 200, 7, 9, ControlClass::Static, SS_BITMAP, 0, nullptr, 133},
    {102, 1030, 11, 201, 65, 6, ControlClass::Trackbar, 0, TBS_BOTH | TBS_NOTICKS | TBS_ENABLESELRANGE,
     nullptr, 0},
    {102, 1027, 80, 199, 6, 10, ControlClass::Button, BS_OWNERDRAW, 0, u8"ZOOM", 0},
    {103, 1022, 1, 1, 24, 24, ControlClass::Static, SS_BITMAP, SS_NOTIFY, nullptr, 129, WS_EX_CLIENTEDGE},
    {103, 1034, 26, 1, 80, 13, ControlClass::Static, SS_CENTER, SS_CENTERIMAGE, u8"2006年10月18日", 0,
     WS_EX_CLIENTEDGE},
    {103, 1039, 97, 16, 9, 9, ControlClass::Static, SS_LEFT, SS_NOTIFY | WS_BORDER, nullptr, 0},
    {103, 1031, 1, 26, 105, 59, ControlClass::Edit, 0,
     ES_MULTILINE | ES_WANTRETURN | ES_AUTOHSCROLL | ES_AUTOVSCROLL | WS_BORDER, u8"", 0},
    {103, 1032, 1, 87, 42, 14, ControlClass::Button, BS_PUSHBUTTON, 0, u8"登録", 0, WS_EX_STATICEDGE},
    {103, 1033, 46, 87, 42, 14, ControlClass::Button, BS_PUSHBUTTON, 0, u8"削除", 0, WS_EX_STATICEDGE},
    {103, 2, 91, 87, 15, 14, ControlClass::Button, BS_PUSHBUTTON, 0, u8"×", 0, WS_EX_STATICEDGE},
    {103, 1035, 2, 103, 40, 10, ControlClass::Button, BS_AUTOCHECKBOX, WS_TABSTOP, u8"毎年", 0},
    {104, 1037, 7, 7, 159, 38, ControlClass::Static, SS_WHITERECT, 0, nullptr, 0},
    {105, 1049, 14, 52, 88, 15, ControlClass::Static, SS_CENTER, SS_NOTIFY | SS_SUNKEN, u8"スタティック", 0},
    {105, 1044, 20, 100, 32, 10, ControlClass::Button, BS_AUTOCHECKBOX, 0, u8"曜日", 0},
    {105, 1067, 86, 176, 16, 8, ControlClass::Static, SS_CENTER, SS_NOTIFY | SS_SUNKEN, nullptr, 0},
    {105, 1057, 151, 56, 56, 12, ControlClass::Static, SS_CENTER, SS_NOTIFY | SS_SUNKEN, u8"枠", 0},
    {105, 1065, 151, 245, 56, 12, ControlClass::Static, SS_CENTER, SS_NOTIFY | SS_SUNKEN, u8"休日", 0},
    {105, 1068, 14, 18, 88, 12, ControlClass::Static, SS_CENTER, SS_NOTIFY | SS_SUNKEN, u8"背景色", 0},
    {105, 1, 157, 287, 36, 16, ControlClass::Button, BS_PUSHBUTTON, 0, u8"適用", 0, WS_EX_STATICEDGE},
    {105, 3, 104, 287, 49, 16, ControlClass::Button, BS_PUSHBUTTON, 0, u8"設定を保存", 0, WS_EX_STATICEDGE},
    {105, 2, 197, 287, 18, 16, ControlClass::Button, BS_PUSHBUTTON, 0, u8"×", 0, WS_EX_STATICEDGE},
    {105, 1069, 120, 268, 88, 10, ControlClass::Button, BS_AUTOCHECKBOX, 0, u8"今日に枠を付ける", 0},
    {105, 1070, 14, 268, 88, 10, ControlClass::Button, BS_AUTOCHECKBOX, 0, u8"配置を記憶する", 0},
    {105, 1074, 7, 286, 96, 10, ControlClass::Button, BS_AUTOCHECKBOX, 0, u8"デスクトップに置く", 0},
    {105, 1081, 7, 297, 52, 10, ControlClass::Button, BS_AUTOCHECKBOX, 0, u8"月曜始まり", 0},
    {105, 1082, 63, 297, 39, 10, ControlClass::Button, BS_AUTOCHECKBOX, 0, u8"週番号", 0},
    {105, 1083, 7, 308, 96, 10, ControlClass::Button, BS_AUTOCHECKBOX, 0, u8"予定を通知する", 0},
    {100, -1, 11, 17, 20, 20, ControlClass::Static, SS_ICON, 0, nullptr, 128},  // the first unnumbered
    {100, 1, 178, 7, 50, 16, ControlClass::Button, BS_DEFPUSHBUTTON, 0, u8"OK", 0},
};

TEST(DialogTemplates, KeyControlsHaveTheirRectangleKindAndText)
{
    for (const ControlCase& k : kControls) {
        SCOPED_TRACE(testing::Message() << "template " << k.dialog << ", control " << k.id);
        const DialogTemplate* t = FindDialogTemplate(k.dialog);
        ASSERT_NE(t, nullptr);
        const ControlTemplate* c = FindControl(*t, k.id);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->x, k.x);
        EXPECT_EQ(c->y, k.y);
        EXPECT_EQ(c->cx, k.cx);
        EXPECT_EQ(c->cy, k.cy);
        EXPECT_EQ(c->cls, k.cls);
        // Edits and trackbars have no type field to mask, so their ES_ and TBS_ bits are checked
        // through flags below.
        if (k.cls == ControlClass::Static) {
            EXPECT_EQ(c->style & SS_TYPEMASK, k.type);
        } else if (k.cls == ControlClass::Button) {
            EXPECT_EQ(c->style & BS_TYPEMASK, k.type);
        }
        EXPECT_TRUE(HasAll(c->style, k.flags));
        if (k.text != nullptr) {
            EXPECT_EQ(std::string(c->text), U8(k.text));
        }
        EXPECT_EQ(c->imageId, k.imageId);
        EXPECT_EQ(c->exStyle, k.exStyle);
    }
}

// The check boxes added to a finished window (the today mark, keeping the layout, the desktop, the
// weeks' start and numbers, the desktop notification): each must fit
// in the window and cover no other control (the group boxes included), so that nothing had to
// move for them.
TEST(DialogTemplates, TheAddedCheckBoxesOverlapNothingInTheSettingsWindow)
{
    const DialogTemplate* t = FindDialogTemplate(105);
    ASSERT_NE(t, nullptr);
    for (int id : {1069, 1070, 1074, 1081, 1082, 1083}) {
        SCOPED_TRACE(id);
        const ControlTemplate* box = FindControl(*t, id);
        ASSERT_NE(box, nullptr);
        EXPECT_GE(box->x, 0);
        EXPECT_GE(box->y, 0);
        EXPECT_LE(box->x + box->cx, t->cx);
        EXPECT_LE(box->y + box->cy, t->cy);
        for (std::size_t i = 0; i < t->controlCount; ++i) {
            const ControlTemplate& c = t->controls[i];
            // Compared by address, since a box would otherwise be found to overlap itself.
            if (&c == box)
                continue;
            // Two rectangles are apart when one ends at or before the start of the other, in x or
            // in y. Box 1074 covers y 286 to 296 and box 1081 starts at 297, so they are apart
            // although both begin at x 7.
            const bool apart = c.x + c.cx <= box->x || box->x + box->cx <= c.x || c.y + c.cy <= box->y ||
                               box->y + box->cy <= c.y;
            EXPECT_TRUE(apart) << "overlaps control " << c.id << " \"" << c.text << "\" at " << c.x << "," << c.y;
        }
    }
}

}  // namespace
