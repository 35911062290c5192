// Cost of a full load and a full save of the settings record (122 keys) against the plain file
// operations they are built on, measured in the same run: reading the file whole, and one atomic
// replacement of a file of the same size. Reports the medians of repeated runs and their ratios.
//
// BM_SaveKeyByKey shows the design a save avoids: every key as its own atomic replacement.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "os/module_file.h"
#include "os/text_file.h"
#include "settings/app_settings.h"
#include "settings/profile.h"

namespace {

class ProgramDir {
public:
    ProgramDir()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/tessaly-bench-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) {
            m_dir = pattern + "/";
            OverrideProgramPath(m_dir + "tessaly");
        }
    }
    ~ProgramDir()
    {
        OverrideProgramPath("");
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    bool Ok() const { return !m_dir.empty(); }
    std::string Ini() const { return m_dir + "tessaly.ini"; }

private:
    std::string m_dir;
};

// A settings file as the program writes it, with every key present.
std::string SavedFile(const ProgramDir& dir)
{
    AppSettings settings;
    settings.Save();
    std::string bytes;
    ReadWholeFile(dir.Ini(), bytes);
    return bytes;
}

void BM_ReadWholeFileBaseline(benchmark::State& state)
{
    ProgramDir dir;
    const std::string bytes = SavedFile(dir);
    std::string read;
    for (auto _ : state) {
        ReadWholeFile(dir.Ini(), read);
        benchmark::DoNotOptimize(read.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_Load(benchmark::State& state)
{
    ProgramDir dir;
    SavedFile(dir);
    AppSettings settings;
    for (auto _ : state) {
        settings.Load();
        benchmark::DoNotOptimize(settings.m_colorBack);
    }
}

void BM_AtomicWriteBaseline(benchmark::State& state)
{
    ProgramDir dir;
    const std::string bytes = SavedFile(dir);
    for (auto _ : state) {
        if (!WriteFileAtomic(dir.Ini(), bytes)) {
            state.SkipWithError("atomic write failed");
            break;
        }
    }
}

void BM_Save(benchmark::State& state)
{
    ProgramDir dir;
    SavedFile(dir);
    AppSettings settings;
    int x = 0;
    for (auto _ : state) {
        settings.m_x = ++x;  // the file really changes, so every save writes it
        if (!settings.Save()) {
            state.SkipWithError("save failed");
            break;
        }
    }
}

void BM_SaveKeyByKey(benchmark::State& state)
{
    ProgramDir dir;
    SavedFile(dir);
    std::vector<std::string> lines;
    ReadTextLines(dir.Ini(), lines);
    bool spaced = false;
    for (auto _ : state) {
        CProfile profile;  // no batch: each write replaces the file on its own
        // Alternate between two spellings of each value (a trailing blank is not part of the value
        // once read) so that every write changes the file and really replaces it.
        spaced = !spaced;
        const std::string suffix = spaced ? " " : "";
        std::string section;
        for (const std::string& line : lines) {
            const std::size_t equals = line.find('=');
            if (!line.empty() && line.front() == '[') {
                section = line.substr(1, line.size() - 2);
            } else if (equals != std::string::npos) {
                profile.WriteString(section.c_str(), line.substr(0, equals).c_str(), (line.substr(equals + 1) + suffix).c_str());
            }
        }
    }
}

// Prints each benchmark's median as it comes, and at the end the ratios of the medians.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                m_medians[run.run_name.function_name] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        Ratio("BM_Load", "BM_ReadWholeFileBaseline");
        Ratio("BM_Save", "BM_AtomicWriteBaseline");
        Ratio("BM_SaveKeyByKey", "BM_Save");
    }

private:
    void Ratio(const std::string& name, const std::string& baseline)
    {
        const auto n = m_medians.find(name);
        const auto b = m_medians.find(baseline);
        if (n != m_medians.end() && b != m_medians.end() && b->second > 0) {
            std::printf("ratio of medians %-18s / %-26s = %8.2f\n", name.c_str(), baseline.c_str(), n->second / b->second);
        }
    }
    std::map<std::string, double> m_medians;
};

}  // namespace

BENCHMARK(BM_ReadWholeFileBaseline)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Load)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AtomicWriteBaseline)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Save)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveKeyByKey)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
