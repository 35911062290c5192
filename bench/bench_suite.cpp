// The main window's small recurring costs, each next to a baseline measured in the same run:
//   a note save (the day file replaced)      against one atomic write of a file of the same size;
//   one marquee step of today's note         against setting the same label to a text of that size;
//   one processor tick (timer 2)             against a timer message that does nothing, and
//                                             against one reading of the kernel's counters alone;
//   a redraw of the whole main window at     against filling an image of the window's size with one
//   scale 1.0 and 2.0                         rectangle.
// Month navigation and the settings save have their own programs (bench_navigation, bench_settings).
// Reports the medians of repeated runs and their ratios; scripts/bench.sh gathers them in its table.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "windows/dlg_calendar.h"
#include "calendar/dates.h"
#include "calendar/user_message.h"
#include "os/cpu_times.h"
#include "platform/dialog.h"
#include "platform/draw_context.h"
#include "os/module_file.h"
#include "os/text_file.h"
#include "schedule/day_schedule.h"

namespace {

// A two-line note with double-byte text, as a user writes one.
constexpr const char* kNoteText = "会議 14:00 第二会議室\r\n資料を持参すること";
constexpr std::uintptr_t kCpuTimerId = 2;
constexpr std::uintptr_t kUnusedTimerId = 77;

// A program directory of its own: a short holiday list, today's note and a few more notes.
class ProgramDir {
public:
    ProgramDir()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/tessaly-suite-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            return;
        m_dir = pattern + "/";
        OverrideProgramPath(m_dir + "tessaly");
        std::ofstream holidays(m_dir + "holiday.csv", std::ios::binary);
        holidays << "名前,種別,月,日/曜日,週\r\n元日,D,1,1\r\n成人の日,W,1,MO,2\r\n憲法記念日,D,5,3\r\n";
        holidays.close();
        int year = 0, month = 0, day = 0;
        GetLocalNow(&year, &month, &day);
        m_dataDir = EnsureDataDir();
        DaySchedule note;
        note.text = kNoteText;
        note.color = 0x00336699;
        for (int d = 1; d <= DaysInMonth(year, month); d += 4) {
            note.SetDate(year, month, d);
            note.Save(m_dataDir);
        }
        note.SetDate(year, month, day);
        note.Save(m_dataDir);
    }
    ~ProgramDir()
    {
        OverrideProgramPath("");
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    ProgramDir(const ProgramDir&) = delete;
    ProgramDir& operator=(const ProgramDir&) = delete;

    bool Ok() const { return !m_dir.empty() && !m_dataDir.empty(); }
    const std::string& Dir() const { return m_dir; }
    const std::string& DataDir() const { return m_dataDir; }

private:
    std::string m_dir;
    std::string m_dataDir;
};

// The main window of the program directory, opened at a scale and with today's line prepared.
class OpenWindow {
public:
    explicit OpenWindow(double scale)
    {
        m_window = std::make_unique<CDlgCalendar>();
        m_window->Settings().m_size = scale;  // read before the window opens and lays itself out
        if (!m_window->Create(nullptr)) {
            m_window.reset();
            return;
        }
        m_window->RefreshTodayInfo();
    }
    ~OpenWindow()
    {
        if (m_window) {
            m_window->SendMessage(WM_CLOSE);
            m_window->DestroyWindow();
        }
    }
    OpenWindow(const OpenWindow&) = delete;
    OpenWindow& operator=(const OpenWindow&) = delete;

    CDlgCalendar* operator->() const { return m_window.get(); }
    CDlgCalendar& operator*() const { return *m_window; }
    explicit operator bool() const { return m_window != nullptr; }

private:
    std::unique_ptr<CDlgCalendar> m_window;
};

// Two spellings of today's note of the same length, so that every save really changes the file.
DaySchedule TodaysNote(bool second)
{
    int year = 0, month = 0, day = 0;
    GetLocalNow(&year, &month, &day);
    DaySchedule note;
    note.SetDate(year, month, day);
    note.text = kNoteText;
    note.color = second ? 0x00663399 : 0x00336699;
    return note;
}

void BM_NoteSave(benchmark::State& state)
{
    ProgramDir dir;
    if (!dir.Ok()) {
        state.SkipWithError("no program directory");
        return;
    }
    const DaySchedule notes[2] = {TodaysNote(false), TodaysNote(true)};
    int i = 0;
    for (auto _ : state) {
        if (!notes[++i & 1].Save(dir.DataDir())) {
            state.SkipWithError("note save failed");
            break;
        }
    }
}

void BM_NoteSaveBaseline(benchmark::State& state)
{
    ProgramDir dir;
    if (!dir.Ok()) {
        state.SkipWithError("no program directory");
        return;
    }
    const DaySchedule note = TodaysNote(false);
    const std::string path = note.FilePath(dir.DataDir());
    std::string bytes[2] = {note.Serialize(), note.Serialize()};
    bytes[1].back() ^= 1;  // same size, different content
    int i = 0;
    for (auto _ : state) {
        if (!WriteFileAtomic(path, bytes[++i & 1])) {
            state.SkipWithError("atomic write failed");
            break;
        }
    }
}

void BM_MarqueeStep(benchmark::State& state)
{
    ProgramDir dir;
    OpenWindow window(1.0);
    if (!dir.Ok() || !window || !window->HasTodayNote()) {
        state.SkipWithError("no main window with today's note");
        return;
    }
    for (auto _ : state)
        window->StepMarquee();
}

// The label change a step makes, without the step: two fixed texts of a typical prefix's length.
void BM_MarqueeStepBaseline(benchmark::State& state)
{
    ProgramDir dir;
    OpenWindow window(1.0);
    CWindow* label = window ? window->GetDlgItem(CDlgCalendar::kIdTodayMarquee) : nullptr;
    if (!dir.Ok() || label == nullptr) {
        state.SkipWithError("no main window");
        return;
    }
    const std::string prefix = window->MarqueeText().substr(0, 16);
    const std::string texts[2] = {prefix, prefix.substr(0, 14)};
    int i = 0;
    for (auto _ : state)
        label->SetWindowText(texts[++i & 1]);
}

void BM_CpuTick(benchmark::State& state)
{
    ProgramDir dir;
    OpenWindow window(1.0);
    if (!dir.Ok() || !window) {
        state.SkipWithError("no main window");
        return;
    }
    for (auto _ : state)
        window->SendMessage(WM_TIMER, kCpuTimerId, 0);
}

void BM_CpuTickBaseline(benchmark::State& state)
{
    ProgramDir dir;
    OpenWindow window(1.0);
    if (!dir.Ok() || !window) {
        state.SkipWithError("no main window");
        return;
    }
    for (auto _ : state)
        window->SendMessage(WM_TIMER, kUnusedTimerId, 0);
}

// What a tick cannot avoid: one reading of the processor counters.
void BM_CpuCounterRead(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadCpuTimes());
}

double ScaleOf(const benchmark::State& state) { return static_cast<double>(state.range(0)) / 10.0; }

void BM_Redraw(benchmark::State& state)
{
    ProgramDir dir;
    OpenWindow window(ScaleOf(state));
    if (!dir.Ok() || !window) {
        state.SkipWithError("no main window");
        return;
    }
    int width = 0, height = 0;
    for (auto _ : state) {
        auto image = RenderWindow(*window);
        width = image->Width();
        height = image->Height();
        benchmark::DoNotOptimize(image->PixelAt(width / 2, height / 2));
    }
    state.counters["width"] = width;
    state.counters["height"] = height;
}

// An image of the main window's size filled with one rectangle.
void BM_RedrawBaseline(benchmark::State& state)
{
    ProgramDir dir;
    int width = 0, height = 0;
    {
        OpenWindow window(ScaleOf(state));
        if (!dir.Ok() || !window) {
            state.SkipWithError("no main window");
            return;
        }
        auto image = RenderWindow(*window);
        width = image->Width();
        height = image->Height();
    }
    for (auto _ : state) {
        CImageContext image(width, height, 0x00000000);
        image.FillSolidRect(Rect::FromXywh(0, 0, width, height), 0x00402010);
        benchmark::DoNotOptimize(image.PixelAt(width / 2, height / 2));
    }
    state.counters["width"] = width;
    state.counters["height"] = height;
}

// Prints each benchmark's median as it comes, and at the end the ratios of the medians.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_medians[Base(run.benchmark_name())] = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        Ratio("BM_NoteSave", "BM_NoteSaveBaseline");
        Ratio("BM_MarqueeStep", "BM_MarqueeStepBaseline");
        Ratio("BM_CpuTick", "BM_CpuTickBaseline");
        Ratio("BM_CpuTick", "BM_CpuCounterRead");
        Ratio("BM_Redraw/10", "BM_RedrawBaseline/10");
        Ratio("BM_Redraw/20", "BM_RedrawBaseline/20");
    }

private:
    // The name without the "/repeats:N" that repetitions add.
    static std::string Base(const std::string& name)
    {
        const std::size_t repeats = name.find("/repeats:");
        return repeats == std::string::npos ? name : name.substr(0, repeats);
    }
    void Ratio(const std::string& name, const std::string& baseline)
    {
        const auto n = m_medians.find(name);
        const auto b = m_medians.find(baseline);
        if (n != m_medians.end() && b != m_medians.end() && b->second > 0)
            std::printf("ratio of medians %-16s / %-24s = %8.2f\n", name.c_str(), baseline.c_str(), n->second / b->second);
    }
    std::map<std::string, double> m_medians;
};

}  // namespace

BENCHMARK(BM_NoteSaveBaseline)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NoteSave)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MarqueeStepBaseline)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MarqueeStep)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CpuTickBaseline)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CpuCounterRead)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CpuTick)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RedrawBaseline)->Arg(10)->Arg(20)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Redraw)->Arg(10)->Arg(20)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    EnsureToolkit(argc, argv);
    // A holiday list the program cannot read must not stop the run with a message box.
    SetUserMessageSink([](std::string_view) {});
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
