#pragma once
// The settings window: clock-line fields, the today mark, keeping the window's layout, keeping it on the desktop, the six fonts with their text colours and the fifteen
// colours, all edited in a working copy of the settings record. Nothing reaches the main window
// before "適用" and nothing reaches the settings file before "設定を保存", which saves the main
// window's own record. The main window creates it hidden, copies its record in and shows it.

#include "controls/dlg_base.h"
#include "controls/font_label.h"
#include "platform/controls.h"
#include "settings/app_settings.h"

class CMainWindowLink;
class FontSpec;

class CDlgStatus : public CDlgBase {
public:
    static constexpr int kTemplateId = 105;

    // Control numbers of template 105.
    enum : int {
        kIdApply = 1, kIdClose = 2, kIdSave = 3,
        kIdCpuSwatch = 1024,
        kIdFirstTimeCheck = 1041, kIdLastTimeCheck = 1047,  // 年 月 日 曜日 時 分 秒
        kIdSampleTodayTime = 1049, kIdSampleCpu = 1050, kIdSampleTodayInfo = 1051,
        kIdSampleTodayInfoDisp = 1052, kIdSampleMonth = 1053,
        kIdFirstSwatch = 1054, kIdLastSwatch = 1065,  // zoom and navigation colours, then the calendar's
        kIdSampleMonthOperator = 1066,
        kIdCpuBackSwatch = 1067, kIdBackSwatch = 1068,
        kIdTodayMarkCheck = 1069,  // DISP/TODAYMARK
        kIdKeepLayoutCheck = 1070,  // DISP/KEEPLAYOUT
        kIdBelowCheck = 1074,       // DISP/BELOW
        kIdMondayFirstCheck = 1081,  // DISP/WEEKSTART: 1 checked, 0 clear
        kIdWeekNumbersCheck = 1082,  // DISP/WEEKNUMBERS
        kIdNotifyCheck = 1083,       // DISP/NOTIFY
    };
    static constexpr int kFontSampleCount = 6;
    static constexpr int kSwatchCount = 12;
    static constexpr int kTimeCheckCount = 7;

    explicit CDlgStatus(CWindow* parent);
    ~CDlgStatus() override;

    // Shows the working copy: face names on the fonts' colours, the colour swatches and the
    // check marks; then repaints the whole window.
    void RefreshControls();
    // Binds the sample to the record and shows the record's face name on the record's colour;
    // the sample keeps its own font, so an unreadable face still shows as text.
    void ShowFontSample(CFontLabel& sample, FontSpec& fontRecord);
    // Runs the font chooser on the record (face, weight, italic, underline, strike-out, colour;
    // no size). On confirmation the record takes the choice and the window is refreshed.
    bool ChooseFontFor(FontSpec& fontRecord);
    // Runs the colour chooser on a copy of color; true and color changed when confirmed.
    bool ChooseColorFor(Color& color);

    // Enter applies as "適用" does; Esc hides as "×" does.
    void OnOK() override;
    void OnCancel() override;

    // The working copy; the main window copies its record in before it shows the window.
    AppSettings m_workSettings;

    static const MessageEntry kEntries[];
    static const MessageTable kMessageTable;
    const MessageTable* GetMessageTable() const override { return &kMessageTable; }

protected:
    void DoDataExchange() override;

    void OnTimeCheck(int id);
    void OnTodayMarkCheck();
    void OnKeepLayoutCheck();
    void OnBelowCheck();
    void OnMondayFirstCheck();
    void OnWeekNumbersCheck();
    void OnNotifyCheck();
    void OnFontSample(int id);
    void OnColorSwatch(int id);
    void OnApply();
    void OnSave();
    void OnClose();
    void OnShowWindow(bool show, unsigned status);

private:
    CMainWindowLink* MainWindow() const;
    FontSpec* FontFor(int sampleId);
    Color* ColorFor(int swatchId);
    bool* TimeFlagFor(int checkId);

    CFontLabel m_fontSamples[kFontSampleCount];  // 1049, 1050, 1051, 1052, 1053, 1066
    CFontLabel m_swatches[kSwatchCount];         // 1054 to 1065
    CFontLabel m_cpuSwatch;                      // 1024
    CFontLabel m_cpuBackSwatch;                  // 1067
    CFontLabel m_backSwatch;                     // 1068
    CButton m_timeChecks[kTimeCheckCount];       // 1041 to 1047
    CButton m_todayMarkCheck;                    // 1069
    CButton m_keepLayoutCheck;                   // 1070
    CButton m_belowCheck;                        // 1074
    CButton m_mondayFirstCheck;                  // 1081
    CButton m_weekNumbersCheck;                  // 1082
    CButton m_notifyCheck;                       // 1083
};
