// The command-state updates enable and check controls through the update entries of a table;
// an owner-drawn button (also one made so after creation) draws with its pressed and disabled
// states; a tooltip control has one tool per window and takes them all away when it goes.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QWidget>

#include <iterator>
#include <vector>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/draw_context.h"
#include "platform/gdi.h"
#include "support.h"

namespace {

class CStateButton : public CButton {
public:
    void DrawItem(CDrawContext&, const Rect& item, unsigned state) override
    {
        states.push_back(state);
        lastItem = item;
    }
    std::vector<unsigned> states;
    Rect lastItem;
};

class CUpdating : public CDialog {
public:
    CUpdating() : CDialog(105) {}
    void DoDataExchange() override
    {
        BindControl(1041, m_year);
        BindControl(1042, m_month);
    }
    void OnUpdateYear(CCommandState& state) { state.SetCheck(yearOn ? 1 : 0); }
    void OnUpdateMonth(CCommandState& state) { state.Enable(monthEnabled); }
    bool yearOn = true;
    bool monthEnabled = false;
    CButton m_year, m_month;
    static const MessageEntry kEntries[];
    static const MessageTable kMessageTable;
    const MessageTable* GetMessageTable() const override { return &kMessageTable; }
};
const MessageEntry CUpdating::kEntries[] = {
    msg::Update<&CUpdating::OnUpdateYear>(1041),
    msg::Update<&CUpdating::OnUpdateMonth>(1042),
};
const MessageTable CUpdating::kMessageTable = {&CDialog::kMessageTable, kEntries, std::size(kEntries)};

TEST(CommandStates, UpdateEntriesEnableAndCheckTheirControls)
{
    CUpdating dialog;
    ASSERT_TRUE(dialog.Create());
    CWindow* day = dialog.GetDlgItem(1043);  // has no update entry
    ASSERT_TRUE(day);

    dialog.UpdateDialogControls(&dialog, false);
    EXPECT_EQ(dialog.m_year.GetCheck(), 1);
    EXPECT_FALSE(dialog.m_month.IsWindowEnabled());
    EXPECT_TRUE(day->IsWindowEnabled()) << "without a handler a control keeps its state";

    dialog.yearOn = false;
    dialog.monthEnabled = true;
    dialog.UpdateDialogControls(&dialog, true);
    EXPECT_EQ(dialog.m_year.GetCheck(), 0);
    EXPECT_TRUE(dialog.m_month.IsWindowEnabled());
    EXPECT_FALSE(day->IsWindowEnabled()) << "unless controls without a handler are to be disabled";
}

class COwnerDrawn : public CDialog {
public:
    COwnerDrawn() : CDialog(102) {}
    void DoDataExchange() override { BindControl(1016, m_check); }
    CStateButton m_check;
};

TEST(OwnerDrawnButtons, ACheckBoxMadeOwnerDrawnDrawsWithItsStates)
{
    COwnerDrawn dialog;
    ASSERT_TRUE(dialog.Create());
    dialog.ShowWindow(SW_SHOW);
    CStateButton& button = dialog.m_check;
    EXPECT_EQ(button.GetButtonStyle() & BS_TYPEMASK, BS_AUTOCHECKBOX);
    RenderWindow(dialog);
    EXPECT_TRUE(button.states.empty()) << "a check box draws itself";

    button.SetButtonStyle((button.GetStyle() & 0xF4) | BS_OWNERDRAW, true);
    auto* widget = static_cast<QAbstractButton*>(NativeWidget(&button));
    struct Case {
        const char* name;
        bool down, enabled;
        unsigned state;  // without the focus bit
    } const cases[] = {
        {"at rest", false, true, 0},
        {"pressed", true, true, ODS_SELECTED},
        {"disabled", false, false, ODS_DISABLED},
    };
    for (const Case& c : cases) {
        widget->setDown(c.down);
        button.EnableWindow(c.enabled);
        button.states.clear();
        RenderWindow(dialog);
        ASSERT_FALSE(button.states.empty()) << c.name;
        EXPECT_EQ(button.states.back() & ~ODS_FOCUS, c.state) << c.name;
        EXPECT_EQ(button.IsPressed(), c.down) << c.name;
    }
    Rect client;
    button.GetClientRect(client);
    EXPECT_EQ(button.lastItem, client);
    widget->setDown(false);
    widget->click();
    EXPECT_EQ(button.GetCheck(), 0) << "an owner-drawn button does not check itself";
}

// An owner that rebuilds its font deletes the object it gave the control before it hands over
// the new one; a paint in between must still draw with a font.
TEST(OwnerDrawnButtons, KeepDrawingAfterTheFontTheyWereGivenIsDeleted)
{
    COwnerDrawn dialog;
    ASSERT_TRUE(dialog.Create());
    dialog.ShowWindow(SW_SHOW);
    dialog.m_check.SetButtonStyle(BS_OWNERDRAW, true);
    LOGFONTA big{};
    big.lfHeight = -20;
    FontHandle font = CreateFontIndirect(big);
    dialog.m_check.SetFont(font, true);
    DeleteFontObject(font);
    dialog.m_check.states.clear();
    RenderWindow(dialog);
    EXPECT_FALSE(dialog.m_check.states.empty());
}

TEST(ToolTips, OneToolPerWindowAndNoneAfterTheControlGoes)
{
    CDialog dialog(102);
    ASSERT_TRUE(dialog.Create());
    CWindow* up = dialog.GetDlgItem(1021);
    CWindow* down = dialog.GetDlgItem(1023);
    CToolTip tips;
    EXPECT_FALSE(tips.AddTool(up, "x")) << "not created yet";
    ASSERT_TRUE(tips.Create(&dialog, TTS_BALLOON));
    EXPECT_TRUE(tips.AddTool(up, "larger"));
    EXPECT_TRUE(tips.AddTool(down, "smaller"));
    EXPECT_TRUE(tips.AddTool(up, "bigger"));
    EXPECT_EQ(tips.ToolCount(), 2);
    EXPECT_EQ(tips.ToolText(up), "bigger");
    EXPECT_EQ(NativeWidget(up)->toolTip(), QStringLiteral("bigger"));

    tips.Activate(false);
    EXPECT_TRUE(NativeWidget(up)->toolTip().isEmpty());
    tips.Activate(true);
    tips.DestroyWindow();
    EXPECT_FALSE(tips.IsWindow());
    EXPECT_EQ(tips.ToolCount(), 0);
    EXPECT_TRUE(NativeWidget(down)->toolTip().isEmpty());
}

TEST(ToolTips, AHugeTextIsCutOnACharacterBoundaryWithAnEllipsis)
{
    CDialog dialog(102);
    ASSERT_TRUE(dialog.Create());
    CWindow* up = dialog.GetDlgItem(1021);
    CToolTip tips;
    ASSERT_TRUE(tips.Create(&dialog, TTS_BALLOON));
    // Ten megabytes of double-byte characters (0x95 0x5C, whose second byte is '\\') after one
    // single byte, so that no cut at an even offset is a boundary.
    std::string huge = "a";
    for (int i = 0; i < 5 * 1024 * 1024; ++i)
        huge += "\x95\x5C";
    ASSERT_TRUE(tips.AddTool(up, huge));
    const std::string shown = tips.ToolText(up);
    ASSERT_LE(shown.size(), CToolTip::kMaxTextBytes);
    EXPECT_GE(shown.size(), CToolTip::kMaxTextBytes - 3);
    EXPECT_EQ(shown, huge.substr(0, shown.size() - 2) + "\x81\x63");
    EXPECT_EQ(NativeWidget(up)->toolTip(), QString::fromUtf8("a") + QString(62, QChar(0x8868)) + QChar(0x2026));
    // A text that fits is shown whole.
    ASSERT_TRUE(tips.AddTool(up, std::string(CToolTip::kMaxTextBytes, 'x')));
    EXPECT_EQ(tips.ToolText(up), std::string(CToolTip::kMaxTextBytes, 'x'));
}

}  // namespace
