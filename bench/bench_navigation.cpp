// Cost of one month navigation of the main window (both pages rebuilt: holiday.csv read twice,
// every shown day's file tested and the noted ones read, 74 to 76 cells created, the tooltips
// made again) at scale 1.0 and 2.0, against two baselines measured in the same run: the same
// file work without any window, and creating and destroying the same number of plain day cells.
// The program directory holds a holiday list of 20 rules and a note on every third day.
// Reports the medians of repeated runs and their ratios.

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
#include "calendar/holiday_table.h"
#include "calendar/program_paths.h"
#include "calendar/user_message.h"
#include "controls/day_button.h"
#include "platform/dialog.h"
#include "os/module_file.h"
#include "schedule/day_schedule.h"

namespace {

constexpr int kFirstYear = 2006;

class ProgramDir {
public:
    ProgramDir()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/tessaly-nav-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            return;
        m_dir = pattern + "/";
        OverrideProgramPath(m_dir + "tessaly");
        WriteHolidays();
        WriteNotes();
    }
    ~ProgramDir()
    {
        OverrideProgramPath("");
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    bool Ok() const { return !m_dir.empty(); }

private:
    void WriteHolidays() const
    {
        std::ofstream out(m_dir + "holiday.csv", std::ios::binary);
        out << "名前,種別,月,日/曜日,週\r\n";
        for (int i = 0; i < 14; ++i)
            out << "休日" << i << ",D," << (i % 12) + 1 << "," << (i * 2) % 28 + 1 << "\r\n";
        const char* days[] = {"MO", "TU", "WE", "TH", "FR", "SA"};
        for (int i = 0; i < 6; ++i)
            out << "週休" << i << ",W," << (i * 2) % 12 + 1 << "," << days[i] << "," << i % 4 + 1 << "\r\n";
    }
    // A note on every third day of the three years the benchmark shows.
    void WriteNotes() const
    {
        const std::string dataDir = EnsureDataDir();
        DaySchedule note;
        int count = 0;
        for (int year = kFirstYear; year < kFirstYear + 3; ++year) {
            for (int month = 1; month <= 12; ++month) {
                for (int day = 1; day <= DaysInMonth(year, month); ++day) {
                    if (++count % 3 != 0)
                        continue;
                    note.SetDate(year, month, day);
                    note.text = "予定";
                    note.color = 0x00336699;
                    note.Save(dataDir);
                }
            }
        }
    }

    std::string m_dir;
};

// Turns back and forth between two months of 2007, so that every step shows noted days.
void Navigate(CDlgCalendar& window, bool& forward)
{
    window.SendMessage(WM_COMMAND, forward ? CDlgCalendar::kIdMonthOn : CDlgCalendar::kIdMonthBack, 0);
    forward = !forward;
}

std::unique_ptr<CDlgCalendar> OpenAtScale(double scale)
{
    auto window = std::make_unique<CDlgCalendar>();
    window->Settings().m_size = scale;  // read before the window opens and lays itself out
    if (!window->Create(nullptr))
        return nullptr;
    while (window->ShownYear() > kFirstYear + 1)
        window->SendMessage(WM_COMMAND, CDlgCalendar::kIdYearBack, 0);
    while (window->ShownYear() < kFirstYear + 1)
        window->SendMessage(WM_COMMAND, CDlgCalendar::kIdYearOn, 0);
    while (window->ShownMonth() != 6)
        window->SendMessage(WM_COMMAND, window->ShownMonth() > 6 ? CDlgCalendar::kIdMonthBack : CDlgCalendar::kIdMonthOn, 0);
    return window;
}

void BM_Navigation(benchmark::State& state)
{
    ProgramDir dir;
    if (!dir.Ok()) {
        state.SkipWithError("no program directory");
        return;
    }
    auto window = OpenAtScale(static_cast<double>(state.range(0)) / 10.0);
    if (!window) {
        state.SkipWithError("the main window did not open");
        return;
    }
    bool forward = true;
    for (auto _ : state)
        Navigate(*window, forward);
    window->SendMessage(WM_CLOSE);
    window->DestroyWindow();
}

// What one navigation reads and tests, without any window.
void BM_FileWorkBaseline(benchmark::State& state)
{
    ProgramDir dir;
    std::string moduleDir;
    GetModuleDir(moduleDir);
    bool forward = true;
    for (auto _ : state) {
        const int month = forward ? 7 : 6;
        forward = !forward;
        for (int page = 0; page < 2; ++page) {
            CHolidayTable holidays;
            holidays.Load(moduleDir + "holiday.csv");
            DaySchedule note;
            const std::string dataDir = GetDataDir();
            for (int day = 1; day <= DaysInMonth(kFirstYear + 1, month + page); ++day) {
                note.SetDate(kFirstYear + 1, month + page, day);
                if (note.Exists(dataDir))
                    note.Load(dataDir);
                benchmark::DoNotOptimize(holidays.Lookup(kFirstYear + 1, month + page, day));
            }
        }
    }
}

// Creating and destroying the cells of two pages, with nothing read.
void BM_CellsBaseline(benchmark::State& state)
{
    ProgramDir dir;
    auto window = OpenAtScale(1.0);
    if (!window) {
        state.SkipWithError("the main window did not open");
        return;
    }
    std::vector<CDayButton*> cells;
    for (auto _ : state) {
        for (int i = 0; i < 75; ++i) {
            auto* cell = new CDayButton;
            cell->CreateControl("BUTTON", "1", WS_CHILD | WS_VISIBLE | BS_NOTIFY | BS_OWNERDRAW,
                                Rect::FromXywh((i % 7) * 17, (i / 7) * 19, 17, 19), window.get(), 1);
            cells.push_back(cell);
        }
        for (CDayButton* cell : cells) {
            cell->DestroyWindow();
            delete cell;
        }
        cells.clear();
    }
    window->SendMessage(WM_CLOSE);
    window->DestroyWindow();
}

// Prints each benchmark's median as it comes, and at the end the ratios of the medians.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_medians[run.benchmark_name()] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const char* nav : {"BM_Navigation/10", "BM_Navigation/20"}) {
            Ratio(nav, "BM_FileWorkBaseline");
            Ratio(nav, "BM_CellsBaseline");
        }
        Ratio("BM_Navigation/20", "BM_Navigation/10");
    }

private:
    static std::string Base(std::string name)
    {
        const std::size_t repeats = name.find("/repeats:");
        return repeats == std::string::npos ? name : name.substr(0, repeats);
    }
    void Ratio(const std::string& name, const std::string& baseline)
    {
        double n = -1, b = -1;
        for (const auto& [key, value] : m_medians) {
            if (Base(key) == name)
                n = value;
            if (Base(key) == baseline)
                b = value;
        }
        if (n >= 0 && b > 0)
            std::printf("ratio of medians %-18s / %-20s = %8.2f\n", name.c_str(), baseline.c_str(), n / b);
    }
    std::map<std::string, double> m_medians;
};

}  // namespace

BENCHMARK(BM_FileWorkBaseline)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CellsBaseline)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Navigation)->Arg(10)->Arg(20)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    EnsureToolkit(argc, argv);
    // A missing holiday list must not stop the run with a message box.
    SetUserMessageSink([](std::string_view) {});
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
