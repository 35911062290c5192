// Work that grows with the user's data, each beside a baseline measured in the same run:
//   the main window opened with a holiday list of 1,000,000 lines (about 21 MB; both pages read it)
//                                            against a plain line scan of the same file, and
//                                            against the same window opened with a short list;
//   one month step with that list (both pages rebuilt, the list read twice)
//                                            against the same line scan;
//   a 10 MB note opened in the note editor   against reading the same day file whole;
//   that note registered again unchanged     against one atomic write of the same bytes;
//   that note registered after an edit       against the same write.
// Reports the medians of repeated runs and their ratios; scripts/bench.sh gathers them in its
// table beside their targets.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "calendar/user_message.h"
#include "os/module_file.h"
#include "os/text_file.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "schedule/day_schedule.h"
#include "windows/dlg_calendar.h"
#include "windows/dlg_input.h"

namespace {

constexpr int kListLines = 1'000'000;
constexpr std::size_t kNoteBytes = 10 * 1024 * 1024;
constexpr int kNoteYear = 2007, kNoteMonth = 6, kNoteDay = 18;

// A program directory of its own with a holiday list of the given number of lines (rules of
// every kind for every month, remarks between them) and one note of about 10 MB.
class ProgramDir {
public:
    explicit ProgramDir(int lines)
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/tessaly-big-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            return;
        m_dir = pattern + "/";
        OverrideProgramPath(m_dir + "tessaly");
        WriteHolidays(lines);
        WriteNote();
    }
    ~ProgramDir()
    {
        OverrideProgramPath("");
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    bool Ok() const { return !m_dir.empty(); }
    std::string HolidayPath() const { return m_dir + "holiday.csv"; }
    std::string NotePath() const
    {
        DaySchedule note;
        note.SetDate(kNoteYear, kNoteMonth, kNoteDay);
        return note.FilePath(GetDataDir());
    }

private:
    void WriteHolidays(int lines) const
    {
        std::string bytes = "名前,種別,月,日/曜日,週\r\n";
        static const char* const kCodes[] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
        char line[96];
        for (int i = 1; i < lines; ++i) {
            const int month = i % 12 + 1;
            switch (i % 4) {
            case 0: std::snprintf(line, sizeof line, "休日%07d,D,%d,%d\r\n", i, month, i % 28 + 1); break;
            case 1: std::snprintf(line, sizeof line, "週休%06d,W,%d,%s,%d\r\n", i, month, kCodes[i % 7], i % 5 + 1); break;
            case 2: std::snprintf(line, sizeof line, "振替%05d,Y,%d,%d,%d\r\n", i, 2000 + i % 40, month, i % 28 + 1); break;
            default: std::snprintf(line, sizeof line, "# remark %07d,-\r\n", i); break;
            }
            bytes += line;
        }
        std::ofstream(HolidayPath(), std::ios::binary) << bytes;
    }
    // Many lines of double-byte text with commas, as a long pasted note.
    void WriteNote() const
    {
        DaySchedule note;
        note.SetDate(kNoteYear, kNoteMonth, kNoteDay);
        const std::string unit = "会議の記録、第二会議室にて, 資料 No.12 を参照\r\n";
        while (note.text.size() < kNoteBytes)
            note.text += unit;
        note.color = 0x00336699;
        note.iconBitmapId = 140;
        note.Save(EnsureDataDir());
    }

    std::string m_dir;
};

// Reads the file in large blocks and counts its line ends: what any reader of it must at least do.
void BM_LineScan(benchmark::State& state)
{
    ProgramDir dir(kListLines);
    std::vector<char> buf(1 << 16);
    for (auto _ : state) {
        const int fd = open(dir.HolidayPath().c_str(), O_RDONLY | O_CLOEXEC);
        long lines = 0;
        for (ssize_t n; (n = read(fd, buf.data(), buf.size())) > 0;) {
            for (const char* p = buf.data(); (p = static_cast<const char*>(std::memchr(p, '\n', buf.data() + n - p)));
                 ++p)
                ++lines;
        }
        close(fd);
        benchmark::DoNotOptimize(lines);
    }
}

std::unique_ptr<CDlgCalendar> OpenMainWindow()
{
    auto window = std::make_unique<CDlgCalendar>();
    if (!window->Create(nullptr))
        return nullptr;
    return window;
}

void Close(std::unique_ptr<CDlgCalendar>& window)
{
    window->SendMessage(WM_CLOSE);
    window->DestroyWindow();
    window.reset();
}

// The window's start: created, laid out, both pages built. range(0) is the list's length.
void BM_Start(benchmark::State& state)
{
    ProgramDir dir(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto window = OpenMainWindow();
        if (!window) {
            state.SkipWithError("the main window did not open");
            return;
        }
        state.PauseTiming();
        Close(window);
        state.ResumeTiming();
    }
}

void BM_MonthStep(benchmark::State& state)
{
    ProgramDir dir(kListLines);
    auto window = OpenMainWindow();
    if (!window) {
        state.SkipWithError("the main window did not open");
        return;
    }
    bool forward = true;
    for (auto _ : state) {
        window->SendMessage(WM_COMMAND, forward ? CDlgCalendar::kIdMonthOn : CDlgCalendar::kIdMonthBack, 0);
        forward = !forward;
    }
    Close(window);
}

void BM_NoteFileRead(benchmark::State& state)
{
    ProgramDir dir(10);
    std::string bytes;
    for (auto _ : state) {
        ReadWholeFile(dir.NotePath(), bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

void BM_NoteFileWrite(benchmark::State& state)
{
    ProgramDir dir(10);
    std::string bytes;
    ReadWholeFile(dir.NotePath(), bytes);
    for (auto _ : state)
        WriteFileAtomic(dir.NotePath(), bytes);
}

// The click on the noted day as the main window hands it to the editor: the file read and its
// text put into the edit field.
void BM_NoteOpen(benchmark::State& state)
{
    ProgramDir dir(10);
    auto window = OpenMainWindow();
    CDlgInput* input = window ? window->InputDialog() : nullptr;
    if (!input) {
        state.SkipWithError("the note editor did not open");
        return;
    }
    for (auto _ : state)
        input->SetDayButton(kNoteYear, kNoteMonth, kNoteDay);
    Close(window);
}

// "登録" with the note as it was opened: the text read back from the field and the file
// replaced. The file must come out byte for byte as it was.
void BM_NoteSave(benchmark::State& state)
{
    ProgramDir dir(10);
    std::string before;
    ReadWholeFile(dir.NotePath(), before);
    auto window = OpenMainWindow();
    CDlgInput* input = window ? window->InputDialog() : nullptr;
    if (!input) {
        state.SkipWithError("the note editor did not open");
        return;
    }
    input->SetDayButton(kNoteYear, kNoteMonth, kNoteDay);
    for (auto _ : state)
        input->SendMessage(WM_COMMAND, CDlgInput::kIdRegister, 0);
    std::string after;
    ReadWholeFile(dir.NotePath(), after);
    if (after != before)
        state.SkipWithError("the saved note differs from the file it was opened from");
    Close(window);
}

// "登録" after one character was typed at the start of the note: the whole field is read back,
// compared and written.
void BM_NoteSaveEdited(benchmark::State& state)
{
    ProgramDir dir(10);
    auto window = OpenMainWindow();
    CDlgInput* input = window ? window->InputDialog() : nullptr;
    auto* edit = input ? dynamic_cast<CEdit*>(input->GetDlgItem(CDlgInput::kIdEdit)) : nullptr;
    if (!edit) {
        state.SkipWithError("the note editor did not open");
        return;
    }
    input->SetDayButton(kNoteYear, kNoteMonth, kNoteDay);
    edit->SetSel(0, 0);
    edit->ReplaceSel("a");
    for (auto _ : state)
        input->SendMessage(WM_COMMAND, CDlgInput::kIdRegister, 0);
    DaySchedule saved;
    saved.SetDate(kNoteYear, kNoteMonth, kNoteDay);
    saved.Load(GetDataDir());
    if (saved.text.size() < kNoteBytes || saved.text[0] != 'a')
        state.SkipWithError("the edited note was not saved");
    Close(window);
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
        Ratio("BM_Start/1000000", "BM_LineScan");
        Ratio("BM_Start/1000000", "BM_Start/20");
        Ratio("BM_MonthStep", "BM_LineScan");
        Ratio("BM_NoteOpen", "BM_NoteFileRead");
        Ratio("BM_NoteSave", "BM_NoteFileWrite");
        Ratio("BM_NoteSaveEdited", "BM_NoteFileWrite");
    }

private:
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
            std::printf("ratio of medians %-18s / %-18s = %8.2f\n", name.c_str(), baseline.c_str(), n->second / b->second);
    }
    std::map<std::string, double> m_medians;
};

}  // namespace

BENCHMARK(BM_LineScan)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Start)->Arg(20)->Arg(kListLines)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonthStep)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NoteFileRead)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NoteOpen)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NoteFileWrite)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NoteSaveEdited)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NoteSave)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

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
