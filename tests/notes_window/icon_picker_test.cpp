// The icon picker on its own: its size around the grid, which icon a click at each grid place
// chooses, and the keys that must not choose anything.

#include "notes_fixture.h"
#include "platform/std_dialogs.h"
#include "support/modal_answers.h"
#include "windows/dlg_icon_view.h"

namespace {

// The result a test answer gives a picker that should have ended already: a missed click then
// fails the test instead of leaving the run open for good.
constexpr int kNotEnded = 99;

// Runs a fresh picker whose modal run is handed to act once it is up; returns the run's result.
template <typename Act>
int RunPicker(CDlgIconView& picker, Act act)
{
    modal_answers::AnswerKind(modal_answers::Kind::Dialog, [act](modal_test::Request& r) {
        if (r.dialog)
            act(*r.dialog);
        return kNotEnded;  // ends the run only if act left it open
    });
    return picker.DoModal();
}

}  // namespace

class IconPickerTest : public testing::Test {
protected:
    void SetUp() override
    {
        modal_test::ClearAnswers();
    }
    void TearDown() override { modal_test::ClearAnswers(); }
};

TEST_F(IconPickerTest, FitsItsWindowAroundThreeRowsOfFiveIcons)
{
    CDlgIconView picker;
    Rect client, area;
    const int result = RunPicker(picker, [&](CDialog& dialog) {
        dialog.GetClientRect(client);
        if (CWindow* areaWindow = dialog.GetDlgItem(CDlgIconView::kIdArea)) {
            areaWindow->GetWindowRect(area);
            dialog.ScreenToClient(area);
        }
        PressKey(&dialog, Key::Escape);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(client.Width(), 170);
    EXPECT_EQ(client.Height(), 106);
    EXPECT_EQ(area, (Rect{5, 5, 165, 101}));
}

TEST_F(IconPickerTest, AClickChoosesTheIconAtThatPlaceOfTheGrid)
{
    struct Case {
        int column, row, bitmapId;
    };
    const Case cases[] = {{0, 0, 134}, {4, 0, 138}, {0, 1, 139}, {2, 1, 141}, {4, 2, 148}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bitmapId);
        CDlgIconView picker;
        const int result = RunPicker(picker, [&](CDialog& dialog) {
            EXPECT_TRUE(ClickAt(&dialog, {5 + c.column * 32 + 16, 5 + c.row * 32 + 16}));
        });
        ASSERT_EQ(result, IDOK);
        const NoteIcon chosen = picker.Selection();
        EXPECT_TRUE(chosen.builtIn);
        EXPECT_EQ(chosen.bitmapId, c.bitmapId);
    }
}

TEST_F(IconPickerTest, EnterChoosesNothingAndEscapeCancels)
{
    CDlgIconView picker;
    bool runningAfterEnter = false;
    const int result = RunPicker(picker, [&](CDialog& dialog) {
        PressKey(&dialog, Key::Return);
        dialog.SendMessage(WM_COMMAND, IDOK, 0);
        runningAfterEnter = dialog.InModalRun() && dialog.IsWindowVisible();
        PressKey(&dialog, Key::Escape);
    });
    EXPECT_TRUE(runningAfterEnter);
    EXPECT_EQ(result, IDCANCEL);
}
