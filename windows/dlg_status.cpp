/*
 * Edits a working copy of the settings, m_workSettings, through font samples, colour swatches and
 * check boxes. A click is routed by control number to a handler, which finds the matching field
 * through FontFor, ColorFor or TimeFlagFor, or names it directly, and changes only that copy.
 * RefreshControls goes the other way and fills the controls from the copy, each time the window is
 * shown and after a font or colour is chosen. Applying and saving are left to the main window,
 * reached through CMainWindowLink.
 */
#include "windows/dlg_status.h"

#include <cstring>
#include <iterator>
#include <string_view>

#include "calendar/month_page_grid.h"
#include "platform/std_dialogs.h"
#include "settings/font_spec.h"
#include "windows/main_window_link.h"

namespace {

// Screen fonts only, effects (underline, strike-out, colour), existing fonts only, no size and
// no vertical fonts, starting from the record's description.
constexpr unsigned kFontChooserFlags =
    CF_SCREENFONTS | CF_EFFECTS | CF_FORCEFONTEXIST | CF_NOSIZESEL | CF_NOVERTFONTS | CF_INITTOLOGFONTSTRUCT;

// Control numbers of the font samples, in the order of m_fontSamples.
constexpr int kSampleIds[CDlgStatus::kFontSampleCount] = {
    CDlgStatus::kIdSampleTodayTime, CDlgStatus::kIdSampleCpu,  CDlgStatus::kIdSampleTodayInfo,
    CDlgStatus::kIdSampleTodayInfoDisp, CDlgStatus::kIdSampleMonth, CDlgStatus::kIdSampleMonthOperator,
};

}  // namespace

// The range entries pass the control number on, so one handler serves many controls. A control
// numbered apart from its group gets a range of one, since OnFontSample and OnColorSwatch need
// that number to find their field.
const MessageEntry CDlgStatus::kEntries[] = {
    msg::CommandRange<&CDlgStatus::OnTimeCheck>(kIdFirstTimeCheck, kIdLastTimeCheck),
    msg::Command<&CDlgStatus::OnTodayMarkCheck>(kIdTodayMarkCheck),
    msg::Command<&CDlgStatus::OnKeepLayoutCheck>(kIdKeepLayoutCheck),
    msg::Command<&CDlgStatus::OnBelowCheck>(kIdBelowCheck),
    msg::Command<&CDlgStatus::OnMondayFirstCheck>(kIdMondayFirstCheck),
    msg::Command<&CDlgStatus::OnWeekNumbersCheck>(kIdWeekNumbersCheck),
    msg::Command<&CDlgStatus::OnNotifyCheck>(kIdNotifyCheck),
    msg::CommandRange<&CDlgStatus::OnFontSample>(kIdSampleTodayTime, kIdSampleMonth, STN_CLICKED),
    msg::CommandRange<&CDlgStatus::OnFontSample>(kIdSampleMonthOperator, kIdSampleMonthOperator, STN_CLICKED),
    msg::CommandRange<&CDlgStatus::OnColorSwatch>(kIdFirstSwatch, kIdLastSwatch, STN_CLICKED),
    msg::CommandRange<&CDlgStatus::OnColorSwatch>(kIdCpuSwatch, kIdCpuSwatch, STN_CLICKED),
    msg::CommandRange<&CDlgStatus::OnColorSwatch>(kIdCpuBackSwatch, kIdBackSwatch, STN_CLICKED),
    msg::Command<&CDlgStatus::OnApply>(kIdApply),
    msg::Command<&CDlgStatus::OnSave>(kIdSave),
    msg::Command<&CDlgStatus::OnClose>(kIdClose),
    msg::ShowWindow<&CDlgStatus::OnShowWindow>(),
    msg::HitTest<&CDlgBase::HitTestAsCaption>(),
};
const MessageTable CDlgStatus::kMessageTable = {&CDlgBase::kMessageTable, kEntries, std::size(kEntries)};

CDlgStatus::CDlgStatus(CWindow* parent) : CDlgBase(kTemplateId, parent) {}

CDlgStatus::~CDlgStatus() = default;

// The array positions bound here are the ones RefreshControls uses, so both must pair index and
// control number the same way.
void CDlgStatus::DoDataExchange()
{
    for (int i = 0; i < kFontSampleCount; ++i)
        BindControl(kSampleIds[i], m_fontSamples[i]);
    // Swatches are numbered without gaps: m_swatches[2] is control kIdFirstSwatch + 2. The time
    // check boxes below follow the same rule.
    for (int i = 0; i < kSwatchCount; ++i)
        BindControl(kIdFirstSwatch + i, m_swatches[i]);
    BindControl(kIdCpuSwatch, m_cpuSwatch);
    BindControl(kIdCpuBackSwatch, m_cpuBackSwatch);
    BindControl(kIdBackSwatch, m_backSwatch);
    for (int i = 0; i < kTimeCheckCount; ++i)
        BindControl(kIdFirstTimeCheck + i, m_timeChecks[i]);
    BindControl(kIdTodayMarkCheck, m_todayMarkCheck);
    BindControl(kIdKeepLayoutCheck, m_keepLayoutCheck);
    BindControl(kIdBelowCheck, m_belowCheck);
    BindControl(kIdMondayFirstCheck, m_mondayFirstCheck);
    BindControl(kIdWeekNumbersCheck, m_weekNumbersCheck);
    BindControl(kIdNotifyCheck, m_notifyCheck);
}

// Overwrites what the controls show with the working copy. It may be called before the window
// exists and then does nothing.
void CDlgStatus::RefreshControls()
{
    if (!IsWindow())
        return;
    // The lookups in these loops are dereferenced unchecked. A sample, swatch or time box added to
    // a loop therefore needs its case in FontFor, ColorFor or TimeFlagFor first, or a null pointer
    // is followed.
    for (int i = 0; i < kFontSampleCount; ++i)
        ShowFontSample(m_fontSamples[i], *FontFor(kSampleIds[i]));
    for (int i = 0; i < kSwatchCount; ++i)
        m_swatches[i].SetBackColor(*ColorFor(kIdFirstSwatch + i));
    m_cpuSwatch.SetBackColor(m_workSettings.m_colorCpu);
    m_cpuBackSwatch.SetBackColor(m_workSettings.m_colorCpuBack);
    m_backSwatch.SetBackColor(m_workSettings.m_colorBack);
    for (int i = 0; i < kTimeCheckCount; ++i)
        m_timeChecks[i].SetCheck(*TimeFlagFor(kIdFirstTimeCheck + i) ? 1 : 0);
    m_todayMarkCheck.SetCheck(m_workSettings.m_todayMark ? 1 : 0);
    m_keepLayoutCheck.SetCheck(m_workSettings.m_keepLayout ? 1 : 0);
    m_belowCheck.SetCheck(m_workSettings.m_below ? 1 : 0);
    m_mondayFirstCheck.SetCheck(UsableWeekStart(m_workSettings.m_weekStart) == kWeekStartMonday ? 1 : 0);
    m_weekNumbersCheck.SetCheck(m_workSettings.m_weekNumbers ? 1 : 0);
    m_notifyCheck.SetCheck(m_workSettings.m_notify ? 1 : 0);
    Invalidate(true);
}

void CDlgStatus::ShowFontSample(CFontLabel& sample, FontSpec& fontRecord)
{
    sample.BindFont(fontRecord);
    const char* face = fontRecord.m_logFont.lfFaceName;
    // The face name is a fixed array that may be filled to its last byte with no terminator;
    // strnlen stops at the array's size in that case.
    sample.SetWindowText(std::string_view(face, strnlen(face, sizeof fontRecord.m_logFont.lfFaceName)));
    sample.SetBackColor(fontRecord.m_color);
}

// Returns false and leaves the record as it was when the chooser is cancelled, because the chooser
// works on local copies of font and colour.
bool CDlgStatus::ChooseFontFor(FontSpec& fontRecord)
{
    LOGFONTA chosen = fontRecord.m_logFont;
    Color color = fontRecord.m_color;
    // The sample is shown on the background the main window will draw this font on.
    if (!ChooseFont(this, chosen, color, kFontChooserFlags, m_workSettings.m_colorBack))
        return false;
    fontRecord.SetLogFont(chosen);
    fontRecord.m_color = color;
    RefreshControls();
    return true;
}

// Changes the colour only when one is chosen. Unlike ChooseFontFor it leaves the redrawing to its
// caller.
bool CDlgStatus::ChooseColorFor(Color& color)
{
    Color chosen = color;
    if (!ChooseColor(this, chosen))
        return false;
    color = chosen;
    return true;
}

// Flips the stored flag instead of reading the box, so the two must agree before the click;
// RefreshControls brings them into line when the window is shown. The other check handlers rely on
// this too.
void CDlgStatus::OnTimeCheck(int id)
{
    // The automatic check box has already toggled its mark.
    bool* flag = TimeFlagFor(id);
    *flag = !*flag;
}

void CDlgStatus::OnTodayMarkCheck()
{
    // The automatic check box has already toggled its mark.
    m_workSettings.m_todayMark = !m_workSettings.m_todayMark;
}

void CDlgStatus::OnKeepLayoutCheck()
{
    m_workSettings.m_keepLayout = !m_workSettings.m_keepLayout;
}

// On the desktop the window cannot stay on top as well: the working copy gives that up, and
// "適用" brings both to the main window.
void CDlgStatus::OnBelowCheck()
{
    m_workSettings.SetBelow(!m_workSettings.m_below);
}

void CDlgStatus::OnMondayFirstCheck()
{
    // A stored start other than 0 and 1 shows as Sunday (clear) and becomes Monday when checked.
    const bool monday = UsableWeekStart(m_workSettings.m_weekStart) == kWeekStartMonday;
    // With 5 stored the box is clear, so the first click stores Monday and the second Sunday; the
    // 5 does not come back.
    m_workSettings.m_weekStart = monday ? kWeekStartSunday : kWeekStartMonday;
}

void CDlgStatus::OnWeekNumbersCheck()
{
    m_workSettings.m_weekNumbers = !m_workSettings.m_weekNumbers;
}

void CDlgStatus::OnNotifyCheck()
{
    m_workSettings.m_notify = !m_workSettings.m_notify;
}

// The result is not needed, as ChooseFontFor has already refreshed the controls after a choice.
void CDlgStatus::OnFontSample(int id)
{
    ChooseFontFor(*FontFor(id));
}

void CDlgStatus::OnColorSwatch(int id)
{
    if (ChooseColorFor(*ColorFor(id)))
        RefreshControls();
}

// The window stays open afterwards. Without a parent that implements the link, nothing happens.
void CDlgStatus::OnApply()
{
    if (CMainWindowLink* link = MainWindow())
        link->ApplyFromStatusDialog();
}

void CDlgStatus::OnSave()
{
    if (CMainWindowLink* link = MainWindow())
        link->SaveSettingsWithPosition();
}

// Only hides the window, so the object and its working copy live on; changes not yet applied are
// not undone here.
void CDlgStatus::OnClose()
{
    ShowWindow(SW_HIDE);
}

// Enter applies the settings and keeps the window open.
void CDlgStatus::OnOK() { OnApply(); }

void CDlgStatus::OnCancel() { OnClose(); }

void CDlgStatus::OnShowWindow(bool show, unsigned)
{
    // The default handling runs first, then the controls are filled, so changes made to the
    // working copy while the window was hidden become visible.
    Default();
    if (show)
        RefreshControls();
}

CMainWindowLink* CDlgStatus::MainWindow() const
{
    return dynamic_cast<CMainWindowLink*>(GetParent());
}

// The pointer leads into m_workSettings, so writing through it edits the working copy directly. An
// unknown number gives null.
FontSpec* CDlgStatus::FontFor(int sampleId)
{
    AppSettings& s = m_workSettings;
    switch (sampleId) {
    case kIdSampleTodayTime: return &s.m_fontTodayTime;
    case kIdSampleCpu: return &s.m_fontCpu;
    case kIdSampleTodayInfo: return &s.m_fontTodayInfo;
    case kIdSampleTodayInfoDisp: return &s.m_fontTodayInfoDisp;
    case kIdSampleMonth: return &s.m_fontMonth;
    case kIdSampleMonthOperator: return &s.m_fontMonthOperator;
    default: return nullptr;
    }
}

// For 1059 this gives the address of m_colorCtrlOn, and the colour picked in OnColorSwatch is
// stored there. The bare numbers must stay in step with the dialog's control numbers.
Color* CDlgStatus::ColorFor(int swatchId)
{
    AppSettings& s = m_workSettings;
    switch (swatchId) {
    case 1054: return &s.m_colorZoomLeave;
    case 1055: return &s.m_colorZoomOn;
    case 1056: return &s.m_colorZoomClick;
    case 1057: return &s.m_colorZoomAround;
    case 1058: return &s.m_colorCtrlLeave;
    case 1059: return &s.m_colorCtrlOn;
    case 1060: return &s.m_colorCtrlClick;
    case 1061: return &s.m_colorCtrlAround;
    case 1062: return &s.m_colorWeekday;
    case 1063: return &s.m_colorSaturday;
    case 1064: return &s.m_colorSunday;
    case 1065: return &s.m_colorHoliday;
    case kIdCpuSwatch: return &s.m_colorCpu;
    case kIdCpuBackSwatch: return &s.m_colorCpuBack;
    case kIdBackSwatch: return &s.m_colorBack;
    default: return nullptr;
    }
}

// Control 1045, for instance, leads to m_showHour, which OnTimeCheck then flips in place.
bool* CDlgStatus::TimeFlagFor(int checkId)
{
    AppSettings& s = m_workSettings;
    switch (checkId) {
    case 1041: return &s.m_showYear;
    case 1042: return &s.m_showMonth;
    case 1043: return &s.m_showDay;
    case 1044: return &s.m_showWeekday;
    case 1045: return &s.m_showHour;
    case 1046: return &s.m_showMinute;
    case 1047: return &s.m_showSecond;
    default: return nullptr;
    }
}
