#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>

#include "platform/dialog.h"
#include "controls/day_button.h"
#include "controls/font_label.h"
#include "platform/controls.h"
#include "platform/work_area.h"
#include "platform/gdi.h"
#include "platform/resources.h"
#include "settings_fixture.h"

namespace {

// Every swatch of the settings window with the key of section COLOR it edits.
struct SwatchCase {
    int id;
    const char* key;
    // A pointer to member picks the field out of whichever AppSettings it is applied to.
    Color AppSettings::*field;
};
// The order counts: case i is given CaseColor(i), and BACK at index 14 is the one the main
// window's background is compared with.
constexpr SwatchCase kSwatches[] = {
    {1054, "ZOOMLEAVE", &AppSettings::m_colorZoomLeave},  {1055, "ZOOMON", &AppSettings::m_colorZoomOn},
    {1056, "ZOOMCLICK", &AppSettings::m_colorZoomClick},  {1057, "ZOOMAROUND", &AppSettings::m_colorZoomAround},
    {1058, "CTRLLEAVE", &AppSettings::m_colorCtrlLeave},  {1059, "CTRLON", &AppSettings::m_colorCtrlOn},
    {1060, "CTRLCLICK", &AppSettings::m_colorCtrlClick},  {1061, "CTRLAROUND", &AppSettings::m_colorCtrlAround},
    {1062, "DAY", &AppSettings::m_colorWeekday},          {1063, "SATURDAY", &AppSettings::m_colorSaturday},
    {1064, "SUNDAY", &AppSettings::m_colorSunday},        {1065, "HOLIDAY", &AppSettings::m_colorHoliday},
    {1024, "CPU", &AppSettings::m_colorCpu},              {1067, "CPUBACK", &AppSettings::m_colorCpuBack},
    {1068, "BACK", &AppSettings::m_colorBack},
};

// Every font sample with the section of its font record.
struct SampleCase {
    int id;
    const char* section;
    FontSpec AppSettings::*field;
};
constexpr SampleCase kSamples[] = {
    {1049, "FONT_TODAYTIME", &AppSettings::m_fontTodayTime},
    {1050, "FONT_CPU", &AppSettings::m_fontCpu},
    {1051, "FONT_TODAYINFO", &AppSettings::m_fontTodayInfo},
    {1052, "FONT_TODAYINFODISP", &AppSettings::m_fontTodayInfoDisp},
    {1053, "FONT_MONTH", &AppSettings::m_fontMonth},
    {1066, "FONT_MONTHOPERATOR", &AppSettings::m_fontMonthOperator},
};

// Every clock-field check box with its key of section DISP_TIME.
struct CheckCase {
    int id;
    const char* key;
    // Applied to the working copy and to the main window's record, so one case follows a box
    // through both.
    bool AppSettings::*field;
};
// The opening test's list of expected marks goes by position in this table.
constexpr CheckCase kChecks[] = {
    {1041, "YEAR", &AppSettings::m_showYear},   {1042, "MONTH", &AppSettings::m_showMonth},
    {1043, "DAY", &AppSettings::m_showDay},     {1044, "YOUBI", &AppSettings::m_showWeekday},
    {1045, "HH", &AppSettings::m_showHour},     {1046, "MM", &AppSettings::m_showMinute},
    {1047, "SS", &AppSettings::m_showSecond},
};

// A colour per case, distinct from every default and from each other.
Color CaseColor(int i)
{
    return Rgb(10 + i * 13, 250 - i * 11, 3 + i * 7);
}

// Reads the colour from the brush the label paints its background with. A null label gives a value
// outside the 24-bit colours, so the caller's comparison fails instead of following a null
// pointer.
Color SwatchColor(CFontLabel* label)
{
    return label ? BrushColor(label->BackBrush()) : 0xFFFFFFFF;
}

// The null check is an EXPECT because ASSERT macros work only in functions that return void;
// callers have to assert the result before using it.
CButton* Check(CDlgStatus& status, int id)
{
    auto* check = dynamic_cast<CButton*>(status.GetDlgItem(id));
    EXPECT_NE(check, nullptr) << "check box " << id;
    return check;
}

using OpeningTest = SettingsWindowTest;

TEST_F(OpeningTest, ShowsTheMainWindowsFacesColoursAndClockFields)
{
    std::string ini = "[DISP_TIME]\r\nYEAR=0\r\nMONTH=1\r\nDAY=0\r\nYOUBI=1\r\nHH=0\r\nMM=1\r\nSS=0\r\n[COLOR]\r\n";
    // These keys belong to the [COLOR] section opened at the end of the text above, so they must
    // be added before the font sections follow.
    for (int i = 0; i < static_cast<int>(std::size(kSwatches)); ++i)
        ini += std::string(kSwatches[i].key) + "=" + std::to_string(CaseColor(i)) + "\r\n";
    // Font colours take the indices 20 to 25, clear of the swatches' 0 to 14, so a sample that
    // shows a swatch's colour is noticed.
    for (int i = 0; i < static_cast<int>(std::size(kSamples)); ++i)
        ini += std::string("[") + kSamples[i].section + "]\r\nFACENAME=Face" + std::to_string(i) +
               "\r\nCOLOR=" + std::to_string(CaseColor(20 + i)) + "\r\n";
    WriteSettings(ini);
    Open();
    // The window exists as soon as the main window does, but stays hidden until the tray command
    // shows it.
    EXPECT_FALSE(Status().IsWindowVisible());
    OpenSettingsFromTray();
    ASSERT_TRUE(Status().IsWindowVisible());

    for (int i = 0; i < static_cast<int>(std::size(kSwatches)); ++i)
        EXPECT_EQ(SwatchColor(Label(kSwatches[i].id)), CaseColor(i)) << kSwatches[i].key;
    for (int i = 0; i < static_cast<int>(std::size(kSamples)); ++i) {
        CFontLabel* sample = Label(kSamples[i].id);
        ASSERT_NE(sample, nullptr);
        // The face name replaces the template text, on the font's colour.
        EXPECT_EQ(sample->GetWindowText(), "Face" + std::to_string(i)) << kSamples[i].section;
        EXPECT_EQ(SwatchColor(sample), CaseColor(20 + i)) << kSamples[i].section;
        // Compares addresses: the sample is bound to the field inside the working copy, not to a
        // copy of the font.
        EXPECT_EQ(sample->BoundFont(), &(Status().m_workSettings.*kSamples[i].field));
    }
    // In the order of kChecks, matching the values written to DISP_TIME above: YEAR=0, MONTH=1 and
    // so on.
    const bool shown[] = {false, true, false, true, false, true, false};
    for (int i = 0; i < static_cast<int>(std::size(kChecks)); ++i) {
        CButton* check = Check(Status(), kChecks[i].id);
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(check->GetCheck(), shown[i] ? 1 : 0) << kChecks[i].key;
    }
    // Swatches keep their template texts.
    EXPECT_EQ(Label(1068)->GetWindowText(), "背景色");
    EXPECT_EQ(Label(1062)->GetWindowText(), "平日");
}

TEST_F(OpeningTest, ASecondOpenWhileVisibleKeepsTheEditsAndThePosition)
{
    Open();
    OpenSettingsFromTray();
    ChooseSwatchColor(1068, Rgb(1, 2, 3));
    // Keeps the size and changes the place only, so the comparison after the second opening is
    // about the position.
    const Rect moved = Rect::FromXywh(30, 40, WindowRect(Status()).Width(), WindowRect(Status()).Height());
    Status().MoveWindow(moved);
    MainCommand(CDlgCalendar::kIdZoomRight);  // the main window's record changes meanwhile

    OpenSettingsFromTray();
    EXPECT_EQ(WindowRect(Status()), moved);
    EXPECT_EQ(Status().m_workSettings.m_colorBack, Rgb(1, 2, 3));
    // Still the value from the first opening. The main window has turned its own flag off by now,
    // so true here shows that the working copy was not loaded again.
    EXPECT_TRUE(Status().m_workSettings.m_zoomRight);
    EXPECT_EQ(SwatchColor(Label(1068)), Rgb(1, 2, 3));
}

// Each opening from hidden places the window anew: right edge on the main window's left edge,
// level with its top, pulled into the work area on every side.
TEST_F(OpeningTest, OpensLeftOfTheMainWindowAndInsideTheWorkArea)
{
    Open();
    // Width and height serve as the right and bottom edges below, which holds for a work area that
    // starts at 0, 0.
    const Size work{GetWorkArea().Width(), GetWorkArea().Height()};
    const Rect mainRect = WindowRect(Main());
    // The order matters. The window is closed first, because a window that is already visible
    // keeps its position, and the main window is moved before the opening, because the place is
    // worked out from where it stands then.
    auto placeMainAndOpen = [&](int x, int y) {
        StatusCommand(CDlgStatus::kIdClose);
        Main().MoveWindow(x, y, mainRect.Width(), mainRect.Height());
        OpenSettingsFromTray();
        return WindowRect(Status());
    };

    // With the main window's left edge at 0, a window to the left of it would start at minus its
    // own width; it is pulled back to 0 while its top stays level at 100.
    const Rect atLeftEdge = placeMainAndOpen(0, 100);
    EXPECT_EQ(atLeftEdge.left, 0);  // overlapping the main window: it cannot lie left of it
    EXPECT_EQ(atLeftEdge.top, 100);

    const Rect atRightEdge = placeMainAndOpen(work.cx - mainRect.Width(), 60);
    EXPECT_EQ(atRightEdge.right, WindowRect(Main()).left);
    EXPECT_EQ(atRightEdge.top, 60);

    // Level with the main window's top, the settings window would reach below the work area, so it
    // is moved up until its bottom is at work.cy. This expects it to be at least as tall as the
    // main window. The size checks show that it is moved and not shrunk.
    const Rect atBottom = placeMainAndOpen(work.cx - mainRect.Width(), work.cy - mainRect.Height());
    EXPECT_EQ(atBottom.right, WindowRect(Main()).left);
    EXPECT_EQ(atBottom.bottom, work.cy);
    EXPECT_EQ(atBottom.Width(), atLeftEdge.Width());
    EXPECT_EQ(atBottom.Height(), atLeftEdge.Height());
}

TEST_F(OpeningTest, TheBackgroundDragsTheWindow)
{
    Open();
    OpenSettingsFromTray();
    Point screen{3, 3};  // above the group box "背景"
    // WM_NCHITTEST carries screen coordinates, so the client point has to be converted first. The
    // answer HTCAPTION makes the window system treat a press there as one on a title bar, which is
    // what drags the window.
    Status().ClientToScreen(screen);
    EXPECT_EQ(Status().SendMessage(WM_NCHITTEST, 0, msg::LParamFromPoint(screen)), HTCAPTION);
}

// Every control of the template that a click works (check boxes, swatches and samples, the
// buttons) is what the window's hit test finds at its centre: the group boxes and captions made
// after the controls they frame lie above them in Qt and would take their clicks.
TEST_F(OpeningTest, EveryClickableControlIsWhatAClickAtItsCentreHits)
{
    Open();
    OpenSettingsFromTray();
    const DialogTemplate* t = FindDialogTemplate(CDlgStatus::kTemplateId);
    ASSERT_NE(t, nullptr);
    int clickable = 0;
    for (std::size_t i = 0; i < t->controlCount; ++i) {
        const ControlTemplate& c = t->controls[i];
        const bool notifyingStatic = c.cls == ControlClass::Static && (c.style & SS_NOTIFY);
        const bool button = c.cls == ControlClass::Button && (c.style & BS_TYPEMASK) != BS_GROUPBOX;
        if (c.id < 0 || !(notifyingStatic || button))
            continue;
        ++clickable;
        CWindow* control = Status().GetDlgItem(c.id);
        ASSERT_NE(control, nullptr) << c.id;
        EXPECT_TRUE(HitAtCentre(*control)) << "control " << c.id << " is covered at its centre";
    }
    EXPECT_EQ(clickable, 37);  // 13 check boxes, 6 samples, 15 swatches, 3 buttons
}

// A click routed by the window reaches each swatch and sample (its chooser runs) and each check
// box (it toggles), and never drags the window.
TEST_F(OpeningTest, ClicksRoutedByTheWindowReachEveryCheckBoxSwatchAndSample)
{
    Open();
    OpenSettingsFromTray();
    Rect before = WindowRect(Status());
    for (const SwatchCase& c : kSwatches) {
        // Taken before the click, so that the check is on one more run and not on a total that
        // depends on earlier clicks.
        const int runs = modal_test::RunsSeen(modal_test::Kind::ColorChooser);
        // An answer of 0 cancels the chooser, so the click is seen without changing a colour.
        modal_answers::Answer(0);
        ClickControl(*Status().GetDlgItem(c.id));
        EXPECT_EQ(modal_test::RunsSeen(modal_test::Kind::ColorChooser), runs + 1) << c.key;
        // Had the click missed its swatch, the answer would still be waiting and the next chooser
        // would take it; clearing keeps one failure from spreading to later cases.
        modal_test::ClearAnswers();
    }
    for (const SampleCase& c : kSamples) {
        const int runs = modal_test::RunsSeen(modal_test::Kind::FontChooser);
        modal_answers::Answer(0);
        ClickControl(*Status().GetDlgItem(c.id));
        EXPECT_EQ(modal_test::RunsSeen(modal_test::Kind::FontChooser), runs + 1) << c.section;
        modal_test::ClearAnswers();
    }
    for (const CheckCase& c : kChecks) {
        CButton* check = Check(Status(), c.id);
        ASSERT_NE(check, nullptr);
        // Only the change of the mark is checked, so the test does not depend on which fields are
        // shown by default.
        const int mark = check->GetCheck();
        ClickControl(*check);
        EXPECT_NE(check->GetCheck(), mark) << c.key;
    }
    EXPECT_EQ(WindowRect(Status()), before) << "a click on a control moved the window";
}

using EditingTest = SettingsWindowTest;

TEST_F(EditingTest, EverySwatchEditsItsColourAndReachesTheFileAfterApplyAndSave)
{
    Open();
    OpenSettingsFromTray();
    for (int i = 0; i < static_cast<int>(std::size(kSwatches)); ++i) {
        ChooseSwatchColor(kSwatches[i].id, CaseColor(i));
        EXPECT_EQ(SwatchColor(Label(kSwatches[i].id)), CaseColor(i)) << kSwatches[i].key;
        EXPECT_EQ(Status().m_workSettings.*kSwatches[i].field, CaseColor(i)) << kSwatches[i].key;
        // The chooser has ended by the time the command returns, so the next swatch starts with no
        // modal run open.
        EXPECT_EQ(OpenModalRuns(), 0);
    }
    EXPECT_EQ(Main().Settings().m_colorBack, AppSettings::kDefaultColorBack);  // not before "適用"

    StatusCommand(CDlgStatus::kIdApply);
    EXPECT_TRUE(Status().IsWindowVisible());
    // Index 14 is BACK, so this is Rgb(192, 96, 101): 10 + 14 * 13, 250 - 14 * 11 and 3 + 14 * 7.
    EXPECT_EQ(Main().BackColor(), CaseColor(14));  // the background follows at once
    StatusCommand(CDlgStatus::kIdSave);
    for (int i = 0; i < static_cast<int>(std::size(kSwatches)); ++i)
        EXPECT_EQ(StoredInt("COLOR", kSwatches[i].key), static_cast<int>(CaseColor(i))) << kSwatches[i].key;
}

TEST_F(EditingTest, EveryFontChoiceWithUnderlineAndColourReachesItsSectionAfterApplyAndSave)
{
    Open();
    OpenSettingsFromTray();
    for (int i = 0; i < static_cast<int>(std::size(kSamples)); ++i) {
        const FontSpec& record = Status().m_workSettings.*kSamples[i].field;
        // Colour and face are copied here because record refers into the working copy and changes
        // with the choice; the answer below needs the values from before.
        const Color initialColor = record.m_color;
        const std::string initialFace = record.m_logFont.lfFaceName;
        // The answer plays the user inside the chooser: it checks what the chooser was given,
        // changes it in place and returns 1 to confirm. It may capture locals by reference, as it
        // runs before ClickAnswered returns.
        ClickAnswered(kSamples[i].id, [&, i](modal_test::Request& r) {
            EXPECT_EQ(r.kind, modal_test::Kind::FontChooser);
            EXPECT_EQ(OpenModalRuns(), 1);
            // The chooser starts from the record.
            EXPECT_EQ(*r.color, initialColor);
            EXPECT_STREQ(r.logFont->lfFaceName, initialFace.c_str());
            std::strcpy(r.logFont->lfFaceName, "IPAPGothic");
            r.logFont->lfUnderline = 1;
            // Alternates by index, 0 for the first sample and 1 for the second, so both values
            // make the way to the file.
            r.logFont->lfStrikeOut = i % 2;
            r.logFont->lfHeight = 40;  // a size the layout does not keep
            *r.color = CaseColor(i);
            return 1;
        });
        EXPECT_EQ(OpenModalRuns(), 0);
        CFontLabel* sample = Label(kSamples[i].id);
        ASSERT_NE(sample, nullptr);
        EXPECT_EQ(sample->GetWindowText(), "IPAPGothic") << kSamples[i].section;
        EXPECT_EQ(SwatchColor(sample), CaseColor(i)) << kSamples[i].section;
        // The sample names the face; it is not drawn in it.
        EXPECT_EQ(sample->LogFont().lfUnderline, 0);
        EXPECT_EQ(record.m_logFont.lfUnderline, 1);
    }
    EXPECT_EQ(Main().Settings().m_fontMonth.m_logFont.lfUnderline, 0);  // not before "適用"

    StatusCommand(CDlgStatus::kIdApply);
    StatusCommand(CDlgStatus::kIdSave);
    for (int i = 0; i < static_cast<int>(std::size(kSamples)); ++i) {
        const char* section = kSamples[i].section;
        EXPECT_EQ(StoredInt(section, "UNDERLINE"), 1) << section;
        EXPECT_EQ(StoredInt(section, "STRIKEOUT"), i % 2) << section;
        EXPECT_EQ(StoredInt(section, "COLOR"), static_cast<int>(CaseColor(i))) << section;
        EXPECT_EQ(StoredString(section, "FACENAME"), "IPAPGothic") << section;
        // Still 12, although each chooser answered with 40.
        EXPECT_EQ(StoredInt(section, "HEIGHT"), 12) << section;
    }
}

TEST_F(EditingTest, CancelledChoosersChangeNothing)
{
    Open();
    OpenSettingsFromTray();
    // The colour is changed before the chooser is cancelled, so the test shows that what is
    // written into the request counts only with an answer of 1. The font answer below does the
    // same with underline and colour.
    ClickAnswered(1068, [](modal_test::Request& r) {
        *r.color = Rgb(9, 9, 9);
        return 0;
    });
    ClickAnswered(1053, [](modal_test::Request& r) {
        r.logFont->lfUnderline = 1;
        *r.color = Rgb(9, 9, 9);
        return 0;
    });
    const AppSettings& work = Status().m_workSettings;
    EXPECT_EQ(work.m_colorBack, Main().Settings().m_colorBack);
    // The label is checked besides the record, since a cancelled colour could stay visible on it
    // while the working copy is right.
    EXPECT_EQ(SwatchColor(Label(1068)), Main().Settings().m_colorBack);
    EXPECT_EQ(work.m_fontMonth.m_logFont.lfUnderline, 0);
    EXPECT_EQ(work.m_fontMonth.m_color, Main().Settings().m_fontMonth.m_color);
    EXPECT_EQ(SwatchColor(Label(1053)), Main().Settings().m_fontMonth.m_color);
    EXPECT_EQ(OpenModalRuns(), 0);
    EXPECT_EQ(modal_test::RunsSeen(modal_test::Kind::MessageBox), 0);
}

TEST_F(EditingTest, CheckBoxesInvertTheirClockFieldsAndReachTheFileAfterApplyAndSave)
{
    Open();
    OpenSettingsFromTray();
    AppSettings& work = Status().m_workSettings;
    for (const CheckCase& c : kChecks) {
        CButton* check = Check(Status(), c.id);
        ASSERT_NE(check, nullptr);
        const bool before = work.*c.field;
        // A real click and not StatusCommand: the button turns its own mark before it reports, and
        // the point here is that mark and field change together.
        ClickControl(*check);
        EXPECT_EQ(work.*c.field, !before) << c.key;
        EXPECT_EQ(check->GetCheck(), before ? 0 : 1) << c.key;
    }
    StatusCommand(CDlgStatus::kIdApply);
    // By default each of these fields except 1044, YOUBI, is shown, so after one inversion each,
    // YOUBI alone is on.
    for (const CheckCase& c : kChecks)
        EXPECT_EQ(Main().Settings().*c.field, c.id == 1044) << c.key;
    StatusCommand(CDlgStatus::kIdSave);
    for (const CheckCase& c : kChecks)
        EXPECT_EQ(StoredInt("DISP_TIME", c.key), c.id == 1044 ? 1 : 0) << c.key;
}

// The boxes of the DISP flags added to the window (the today mark, keeping the layout) show the
// main window's value and turn it over in the working copy only; "適用" brings it to the main
// window, "設定を保存" to the file.
TEST_F(EditingTest, TheAddedFlagBoxesShowAndTurnOverTheirSettingUntilApplyAndSave)
{
    const struct {
        int id;
        const char* key;
        bool AppSettings::*field;
    } flags[] = {{CDlgStatus::kIdTodayMarkCheck, "TODAYMARK", &AppSettings::m_todayMark},
                 {CDlgStatus::kIdKeepLayoutCheck, "KEEPLAYOUT", &AppSettings::m_keepLayout},
                 {CDlgStatus::kIdBelowCheck, "BELOW", &AppSettings::m_below},
                 {CDlgStatus::kIdWeekNumbersCheck, "WEEKNUMBERS", &AppSettings::m_weekNumbers},
                 {CDlgStatus::kIdNotifyCheck, "NOTIFY", &AppSettings::m_notify}};
    for (const auto& flag : flags) {
        for (const bool stored : {true, false}) {
            SCOPED_TRACE(testing::Message() << flag.key << " " << stored);
            WriteSettings(stored ? std::string("[DISP]\r\n") + flag.key + "=1\r\n" : std::string());
            Open();
            OpenSettingsFromTray();
            CButton* box = Check(Status(), flag.id);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->GetCheck(), stored ? 1 : 0);
            ClickControl(*box);
            EXPECT_EQ(box->GetCheck(), stored ? 0 : 1);
            EXPECT_EQ(Status().m_workSettings.*flag.field, !stored);
            EXPECT_EQ(Main().Settings().*flag.field, stored);
            StatusCommand(CDlgStatus::kIdApply);
            EXPECT_EQ(Main().Settings().*flag.field, !stored);
            StatusCommand(CDlgStatus::kIdSave);
            EXPECT_EQ(StoredInt("DISP", flag.key), stored ? 0 : 1);
        }
    }
}

// The desktop box gives up stay-on-top in the working copy; "適用" brings both to the main window,
// which leaves the top-most band for the desktop. A main window put on top meanwhile goes back
// to the desktop at the next "適用", as every field it changes itself does.
TEST_F(EditingTest, TheDesktopBoxGivesUpStayOnTopInTheWorkingCopy)
{
    WriteSettings("[DISP]\r\nFOREGROUND=1\r\n");
    Open();
    OpenSettingsFromTray();
    CButton* box = Check(Status(), CDlgStatus::kIdBelowCheck);
    ASSERT_NE(box, nullptr);
    ClickControl(*box);
    EXPECT_TRUE(Status().m_workSettings.m_below);
    EXPECT_FALSE(Status().m_workSettings.m_foreground);
    EXPECT_TRUE(Main().Settings().m_foreground);
    EXPECT_TRUE(Main().IsTopMost());
    StatusCommand(CDlgStatus::kIdApply);
    EXPECT_TRUE(Main().Settings().m_below);
    EXPECT_FALSE(Main().Settings().m_foreground);
    EXPECT_FALSE(Main().IsTopMost());
    EXPECT_TRUE(Main().IsOnDesktop());

    MainCommand(CDlgCalendar::kIdTopmost);
    EXPECT_TRUE(Main().IsTopMost());
    EXPECT_FALSE(Main().IsOnDesktop());
    StatusCommand(CDlgStatus::kIdApply);
    EXPECT_TRUE(Main().IsOnDesktop());
    EXPECT_FALSE(Main().IsTopMost());
    StatusCommand(CDlgStatus::kIdSave);
    EXPECT_EQ(StoredInt("DISP", "BELOW"), 1);
    EXPECT_EQ(StoredInt("DISP", "FOREGROUND"), 0);
}

// "月曜始まり" shows WEEKSTART 1 as checked and anything else (a missing key, 0, a value the
// window does not offer) as clear; clicking it writes 1 or 0 into the working copy, and "適用"
// and "設定を保存" take it on as for the other boxes. The main window's pages follow on "適用".
TEST_F(EditingTest, TheMondayBoxShowsAndSetsTheWeekStart)
{
    const struct {
        const char* stored;
        int checked;
        int afterClick;
    } cases[] = {{"", 0, 1}, {"WEEKSTART=0\r\n", 0, 1}, {"WEEKSTART=1\r\n", 1, 0}, {"WEEKSTART=6\r\n", 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        WriteSettings(std::string("[DISP]\r\n") + c.stored);
        Open();
        OpenSettingsFromTray();
        CButton* box = Check(Status(), CDlgStatus::kIdMondayFirstCheck);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetCheck(), c.checked);
        const int before = Main().Settings().m_weekStart;
        ClickControl(*box);
        EXPECT_EQ(box->GetCheck(), c.afterClick);
        EXPECT_EQ(Status().m_workSettings.m_weekStart, c.afterClick);
        EXPECT_EQ(Main().Settings().m_weekStart, before);
        StatusCommand(CDlgStatus::kIdApply);
        EXPECT_EQ(Main().Settings().m_weekStart, c.afterClick);
        // The first page's header now starts with the weekday the box names.
        EXPECT_EQ(Main().LeftPage().Cells().at(0)->GetWindowText(), c.afterClick ? "月" : "日");
        StatusCommand(CDlgStatus::kIdSave);
        EXPECT_EQ(StoredInt("DISP", "WEEKSTART"), c.afterClick);
    }
}

using ApplyAndSaveTest = SettingsWindowTest;

TEST_F(ApplyAndSaveTest, CloseWithoutApplyLeavesTheMainWindowAndReopeningShowsItsValues)
{
    Open();
    OpenSettingsFromTray();
    ChooseSwatchColor(1068, Rgb(255, 0, 0));
    StatusCommand(CDlgStatus::kIdClose);
    EXPECT_FALSE(Status().IsWindowVisible());
    EXPECT_EQ(Main().Settings().m_colorBack, AppSettings::kDefaultColorBack);
    EXPECT_EQ(Main().BackColor(), AppSettings::kDefaultColorBack);

    OpenSettingsFromTray();
    // An opening from hidden loads the working copy from the main window's record again, so the
    // red that was never applied is gone from the record and from the swatch.
    EXPECT_EQ(Status().m_workSettings.m_colorBack, AppSettings::kDefaultColorBack);
    EXPECT_EQ(SwatchColor(Label(1068)), AppSettings::kDefaultColorBack);
    // Esc hides it as "×" does.
    Status().SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_FALSE(Status().IsWindowVisible());
    // The test writes no settings file itself and sends no kIdSave, so one found here would come
    // from opening or closing the window.
    EXPECT_FALSE(std::filesystem::exists(Path("tessaly.ini")));
}

TEST_F(ApplyAndSaveTest, ApplyRestoresWhatTheMainWindowChangedItselfSinceTheOpening)
{
    Open();
    OpenSettingsFromTray();
    // These four commands change the main window's record after the working copy was taken, so the
    // two now differ in topmost, zoom side, size and fixing.
    MainCommand(CDlgCalendar::kIdTopmost);
    MainCommand(CDlgCalendar::kIdZoomRight);
    MainCommand(CDlgCalendar::kIdSizeUp);
    MainCommand(CDlgCalendar::kCmdFix);
    // A reference to the main window's own record, so the checks after each apply see its current
    // values without fetching it again.
    const AppSettings& live = Main().Settings();
    ASSERT_TRUE(live.m_foreground);
    ASSERT_TRUE(live.m_fixed);

    // Apply hands over the whole working copy and not just the fields edited in this window, so
    // the four changes fall back to their values at the opening: the size to 1.0, the zoom side to
    // right. The window's real topmost state has to follow the record.
    StatusCommand(CDlgStatus::kIdApply);
    EXPECT_FALSE(live.m_foreground);
    EXPECT_FALSE(Main().IsTopMost());
    EXPECT_TRUE(live.m_zoomRight);
    EXPECT_DOUBLE_EQ(live.m_size, 1.0);
    EXPECT_FALSE(live.m_fixed);

    // Any number of times, each with the whole working copy.
    MainCommand(CDlgCalendar::kIdTopmost);
    // Makes sure the command has set the flag again; otherwise the second apply would have nothing
    // to undo and the check after it would prove nothing.
    ASSERT_TRUE(live.m_foreground);
    StatusCommand(CDlgStatus::kIdApply);
    EXPECT_FALSE(live.m_foreground);
    EXPECT_TRUE(Status().IsWindowVisible());
}

TEST_F(ApplyAndSaveTest, SaveWithoutApplyWritesTheMainWindowsRecordWithItsCurrentPosition)
{
    Open();
    OpenSettingsFromTray();
    // Two edits that stay in the working copy, the red background and the YEAR box, set against
    // two changes the main window makes itself, its position and the zoom side.
    ChooseSwatchColor(1068, Rgb(255, 0, 0));
    ClickControl(*Check(Status(), 1041));
    const Rect r = WindowRect(Main());
    Main().MoveWindow(150, 90, r.Width(), r.Height());
    MainCommand(CDlgCalendar::kIdZoomRight);  // the main window's own change is saved

    StatusCommand(CDlgStatus::kIdSave);
    EXPECT_TRUE(Status().IsWindowVisible());
    EXPECT_EQ(StoredInt("DISP", "X"), WindowRect(Main()).left);
    EXPECT_EQ(StoredInt("DISP", "Y"), WindowRect(Main()).top);
    // Shows that the move took effect; without it the stored X would also match a window that had
    // stayed where it was.
    EXPECT_EQ(WindowRect(Main()).left, 150);
    // Turned off by the main window's own command, so it is saved, while the unapplied edits are
    // not: BACK keeps its default and YEAR stays 1.
    EXPECT_EQ(StoredInt("DISP", "ZOOMRIGHT"), 0);
    EXPECT_EQ(StoredInt("COLOR", "BACK"), static_cast<int>(AppSettings::kDefaultColorBack));
    EXPECT_EQ(StoredInt("DISP_TIME", "YEAR"), 1);
}

}  // namespace

namespace {

// A directory where the settings file should be stops every write of it, for root as for an
// ordinary user (who would meet a read-only file the same way).
TEST_F(ApplyAndSaveTest, AFailedSaveIsToldAsAFailedNoteSaveIsAndTheNextSaveWritesTheWholeRecord)
{
    Open();
    OpenSettingsFromTray();
    ChooseSwatchColor(1068, Rgb(255, 0, 0));
    StatusCommand(CDlgStatus::kIdApply);
    ASSERT_TRUE(std::filesystem::create_directory(Path("tessaly.ini")));
    const std::string expected = "設定を保存できません。設定ファイル[" + Path("tessaly.ini") + "]に書き込めません。";
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        modal_test::ResetRunsSeen();
        modal_answers::AnswerKind(modal_test::Kind::MessageBox, [&](modal_test::Request& r) {
            EXPECT_EQ(r.textCp932, expected);
            EXPECT_EQ(r.type, MB_OK | MB_ICONEXCLAMATION);
            EXPECT_TRUE(Status().IsWindowVisible());
            return IDOK;
        });
        testing::internal::CaptureStderr();
        StatusCommand(CDlgStatus::kIdSave);
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(modal_test::RunsSeen(modal_test::Kind::MessageBox), 1);
        // The toolkit may add lines of its own; ours is there once.
        const std::string line =
            "tessaly: " + Path("tessaly.ini") + " cannot be written (Is a directory): the settings were not saved\n";
        const std::size_t at = errors.find(line);
        EXPECT_NE(at, std::string::npos) << errors;
        EXPECT_EQ(errors.find("tessaly: ", at + 1), std::string::npos) << errors;
        EXPECT_EQ(Main().Settings().m_colorBack, Rgb(255, 0, 0)) << "the record stays in memory";
        EXPECT_TRUE(Status().IsWindowVisible());
        EXPECT_TRUE(m_messages.empty());
    }
    // The way free again, the next save writes the record it kept, and says nothing.
    ASSERT_TRUE(std::filesystem::remove(Path("tessaly.ini")));
    modal_test::ResetRunsSeen();
    modal_test::AnswerNext([](modal_test::Request& r) {
        ADD_FAILURE() << "a box after a save that worked: " << r.textCp932;
        return IDOK;
    });
    StatusCommand(CDlgStatus::kIdSave);
    modal_test::ClearAnswers();
    EXPECT_EQ(modal_test::RunsSeen(modal_test::Kind::MessageBox), 0);
    EXPECT_EQ(StoredInt("COLOR", "BACK"), static_cast<int>(Rgb(255, 0, 0)));
    EXPECT_EQ(StoredInt("DISP", "X"), WindowRect(Main()).left);
}

}  // namespace
