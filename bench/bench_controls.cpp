// Drawing cost of the main window's owner-drawn controls at display scale 2.0: a window with
// about forty of them (a month of day cells, navigation, zoom, size and bevel buttons and the bar
// gauge) rendered once per iteration, against two baselines of the same run: the same window
// without the controls, and plain rectangles filled at the controls' places. Prints the medians
// and their ratios.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls/bevel_button.h"
#include "controls/day_button.h"
#include "controls/dlg_base.h"
#include "controls/hover_button.h"
#include "controls/navi_button.h"
#include "controls/panel_static.h"
#include "controls/zoom_button.h"
#include "controls/zoom_side_button.h"
#include "platform/draw_context.h"
#include "platform/gdi.h"

namespace {

constexpr double kScale = 2.0;
// Client area in pixels at kScale, that is 266 x 316 unscaled units.
constexpr int kClientWidth = 532, kClientHeight = 632;
constexpr std::uint32_t kOwnerDraw = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;

// Turns unscaled units into pixels, truncating each value by itself. A weekday cell (10, 80, 18,
// 12) becomes 20, 160 with size 36 x 24.
Rect Scaled(int x, int y, int w, int h)
{
    return Rect::FromXywh(static_cast<int>(x * kScale), static_cast<int>(y * kScale), static_cast<int>(w * kScale),
                          static_cast<int>(h * kScale));
}

class CBenchHost : public CDlgBase {
public:
    CBenchHost() : CDlgBase(104, nullptr) {}
    // Creates and shows the window with a client area of exactly kClientWidth x kClientHeight.
    // When Create fails it returns false before touching size or colour.
    bool Open()
    {
        if (!Create())
            return false;
        if (CWindow* area = GetDlgItem(1037))
            area->ShowWindow(SW_HIDE);
        SetBackColor(0x00402010);
        Rect outer, client;
        GetWindowRect(outer);
        GetClientRect(client);
        // MoveWindow takes the outer size, so whatever the frame adds (outer minus client) goes on
        // top of the wanted client size. Without a frame the difference is 0.
        MoveWindow(outer.left, outer.top, kClientWidth + outer.Width() - client.Width(),
                   kClientHeight + outer.Height() - client.Height());
        ShowWindow(SW_SHOWNA);
        return true;
    }
};

// The host is declared first and so destroyed last, after the controls that have it as their
// parent. controls and rects grow together in Add, so the same index means the same control.
struct ControlSet {
    CBenchHost host;
    std::vector<std::unique_ptr<CWindow>> controls;
    std::vector<Rect> rects;

    template <typename T>
    T& Add(const char* className, const char* text, std::uint32_t style, const Rect& r, int id)
    {
        // The reference stays valid after the move and when the vector grows, because only the
        // owning pointer moves, not the control. Callers use it to set colours once the control
        // exists.
        auto control = std::make_unique<T>();
        T& ref = *control;
        ref.CreateControl(className, text, style, r, &host, id);
        controls.push_back(std::move(control));
        rects.push_back(r);
        return ref;
    }

    // Makes 42 controls: 7 weekday headings, 21 days, 6 navigation, 2 zoom, 1 side zoom, 2 hover
    // and 2 bevel buttons, and 1 gauge. The host must be open first, as it is the parent of each.
    void Build()
    {
        host.Open();
        static const char* const kWeekdays[] = {"日", "月", "火", "水", "木", "金", "土"};
        for (int i = 0; i < 7; ++i) {
            auto& cell = Add<CDayButton>("BUTTON", kWeekdays[i], kOwnerDraw | BS_NOTIFY, Scaled(10 + i * 18, 80, 18, 12), 2);
            cell.m_colorDay = 0x00FFFFFF;
            cell.m_colorBack = 0x00402010;
        }
        for (int day = 1; day <= 21; ++day) {
            // Offset 2 puts day 1 in column 3 of row 0, under 水, which is right for 1 May 2024.
            // Day 5 gives 7, so it starts row 1 in column 0.
            const int col = (day + 2) % 7, row = (day + 2) / 7;
            // Room for two digits and the terminator; the highest day is 21.
            char caption[4];
            std::snprintf(caption, sizeof caption, "%d", day);
            auto& cell = Add<CDayButton>("BUTTON", caption, kOwnerDraw | BS_NOTIFY,
                                         Scaled(10 + col * 18, 92 + row * 12, 18, 12), 1);
            cell.SetDate(2024, 5, day);
            // Columns 0 and 6, Sunday and Saturday, have text colours of their own.
            cell.m_colorDay = col == 0 ? 0x004040FF : col == 6 ? 0x00FF8040 : 0x00FFFFFF;
            cell.m_colorBack = 0x00402010;
            // Days 5, 10, 15 and 20 carry a note, so the measured drawing includes noted cells.
            if (day % 5 == 0)
                cell.SetNote(true, 0x0000C0C0);
        }
        static const char* const kNavi[] = {"today", "<<", "<", ">", ">>", "×"};
        for (int i = 0; i < 6; ++i) {
            auto& b = Add<CNaviButton>("BUTTON", kNavi[i], kOwnerDraw, Scaled(10 + i * 22, 64, 20, 12), 1007 + i);
            b.m_colorLeave = 0x00804000;
            b.m_colorOn = 0x00FF8000;
            b.m_colorClick = 0x00FFC080;
            b.m_colorFrame = 0x00FFFFFF;
            b.m_colorBack = 0x00402010;
            b.m_colorText = 0x00FFFFFF;
        }
        const int zoomIds[] = {1004, 1014};
        for (int i = 0; i < 2; ++i) {
            auto& z = Add<CZoomButton>("BUTTON", "ZOOM", kOwnerDraw, Scaled(150, 40 + i * 120, 22, 9), zoomIds[i]);
            z.m_colorLeave = 0x00808080;
            z.m_colorFrame = 0x00FFFFFF;
            z.m_colorBack = 0x00402010;
        }
        auto& side = Add<CZoomSideButton>("BUTTON", "ZOOM", kOwnerDraw, Scaled(160, 90, 9, 15), 1027);
        side.m_colorLeave = 0x00808080;
        side.m_colorFrame = 0x00FFFFFF;
        side.m_colorBack = 0x00402010;
        Add<CHoverButton>("BUTTON", "▲", kOwnerDraw, Scaled(100, 180, 12, 12), 1021);
        Add<CHoverButton>("BUTTON", "▽", kOwnerDraw, Scaled(114, 180, 12, 12), 1023);
        Add<CBevelButton>("BUTTON", "", kOwnerDraw, Scaled(10, 182, 8, 8), 1016).m_isOn = true;
        Add<CBevelButton>("BUTTON", "", kOwnerDraw, Scaled(40, 182, 8, 8), 1018);
        Add<CPanelStatic>("STATIC", "", WS_CHILD | WS_VISIBLE, Scaled(10, 30, 150, 6), 1024).SetValue(37);
    }
};

// Builds the set on the first call, which must come after EnsureToolkit in main, and hands out the
// same one afterwards. It is never deleted, so no window destructor runs during static destruction
// at exit.
ControlSet& Controls()
{
    static ControlSet* set = [] {
        auto* s = new ControlSet;
        s->Build();
        return s;
    }();
    return *set;
}

// A second host without the added controls, opened once and kept like the set in Controls.
CBenchHost& EmptyHost()
{
    static CBenchHost* host = [] {
        auto* h = new CBenchHost;
        h->Open();
        return h;
    }();
    return *host;
}

// The set is fetched before the loop, so building it is not timed; an iteration is one full
// rendering of host and controls.
void BM_RenderControls(benchmark::State& state)
{
    ControlSet& set = Controls();
    for (auto _ : state)
        benchmark::DoNotOptimize(RenderWindow(set.host));
    state.counters["controls"] = static_cast<double>(set.controls.size());
}

// Same window size, back colour and rendering call as BM_RenderControls, so the difference between
// the two is what the added controls cost.
void BM_RenderEmptyWindow(benchmark::State& state)
{
    CBenchHost& host = EmptyHost();
    for (auto _ : state)
        benchmark::DoNotOptimize(RenderWindow(host));
}

// Needs only the places of the controls, but still builds the whole set if no earlier benchmark
// did. Creating the image with its background is inside the timed loop, so it counts towards this
// baseline.
void BM_FillPlainRectangles(benchmark::State& state)
{
    const std::vector<Rect>& rects = Controls().rects;
    for (auto _ : state) {
        CImageContext image(kClientWidth, kClientHeight, 0x00402010);
        for (const Rect& r : rects)
            image.FillSolidRect(r, 0x00804000);
        benchmark::DoNotOptimize(image.PixelAt(0, 0));
    }
}

// With aggregates only, the reporter gets mean, median and the like instead of the 15 single runs;
// RatioReporter depends on the median being among them.
BENCHMARK(BM_RenderControls)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(BM_RenderEmptyWindow)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(BM_FillPlainRectangles)->Repetitions(15)->ReportAggregatesOnly(true);

// Keeps the medians and prints the ratios of the controls against both baselines.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Tabular without the colour option: counters get columns and the output has no colour codes.
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    // Keyed by the bare function name, without the repetition suffix of the full name, so Finalize
    // can look it up as written in the source. The three benchmarks set no time unit of their own,
    // so their medians can be divided directly.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        // operator[] yields 0 for a benchmark that did not run, for instance when a filter left it
        // out. The check below then drops all three ratios, which also rules out division by zero.
        const double controls = medians["BM_RenderControls"];
        const double empty = medians["BM_RenderEmptyWindow"];
        const double plain = medians["BM_FillPlainRectangles"];
        if (controls > 0 && empty > 0 && plain > 0) {
            std::printf("ratio (median) controls / empty window:      %.2f\n", controls / empty);
            std::printf("ratio (median) controls / plain rectangles:  %.2f\n", controls / plain);
            // Takes the window's own cost off first. With medians 1000, 400 and 200 the three
            // lines show 2.50, 5.00 and (1000 - 400) / 200 = 3.00.
            std::printf("ratio (median) controls' own share / plain:  %.2f\n", (controls - empty) / plain);
        }
    }
    std::map<std::string, double> medians;
};

}  // namespace

int main(int argc, char** argv)
{
    // Comes before the benchmarks run, since they create windows on first use.
    EnsureToolkit(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
