// Huge files stay within bounds: a 50 MB holiday list, a 10 MB day file and a 1 MB settings file
// are read in one linear pass, with memory in proportion to the file (each key of the settings
// is looked up through the whole file, so that file is kept smaller). Each read runs in a child
// whose peak memory is measured from the moment the file is read; the times are printed, never
// asserted.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>

#include "gadget/marquee.h"
#include "calendar/holiday_table.h"
#include "calendar/user_message.h"
#include "os/module_file.h"
#include "schedule/day_schedule.h"
#include "settings/app_settings.h"
#include "support.h"

namespace reliability {
namespace {

// The sanitizers keep freed memory in quarantine and pad every allocation; their builds get a
// looser bound.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kMemoryFactor = 60.0;
#else
constexpr double kMemoryFactor = 10.0;
#endif

long StatusKb(const char* field)
{
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    long kb = -1;
    const std::size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0)
            kb = std::atol(line + n + 1);
    std::fclose(f);
    return kb;
}

double NowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Measured {
    bool ok = false;
    double ms = 0;
    long peakGrowthKb = 0;
};

// Runs work in a child: the growth of its peak resident memory over what it had before, and the
// time it took. work returns false when its result is wrong.
Measured Measure(const std::function<bool()>& work)
{
    int out[2];
    if (pipe(out) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(out[0]);
        Measured m;
        const long before = StatusKb("VmRSS:");
        // Resets the peak to the current use, so that the peak measures this work alone.
        if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
            std::fputs("5", f);
            std::fclose(f);
        }
        const double start = NowMs();
        m.ok = work();
        m.ms = NowMs() - start;
        m.peakGrowthKb = StatusKb("VmHWM:") - before;
        _exit(write(out[1], &m, sizeof m) == sizeof m ? 0 : 1);
    }
    close(out[1]);
    Measured m;
    if (pid < 0 || read(out[0], &m, sizeof m) != sizeof m)
        m = {};
    close(out[0]);
    waitpid(pid, nullptr, 0);
    return m;
}

std::string Repeat(std::string_view unit, std::size_t bytes)
{
    std::string s;
    s.reserve(bytes + unit.size());
    while (s.size() < bytes)
        s += unit;
    return s;
}

class HugeInput : public testing::Test {
protected:
    void SetUp() override
    {
        OverrideProgramPath(m_dir / "tessaly");
        SetUserMessageSink([this](std::string_view) { ++m_messages; });
    }
    void TearDown() override
    {
        SetUserMessageSink({});
        OverrideProgramPath("");
    }
    void Check(const char* what, std::size_t fileBytes, const std::function<bool()>& work)
    {
        const Measured m = Measure(work);
        std::cout << what << ": " << fileBytes / 1024 << " KB in " << static_cast<long>(m.ms) << " ms, peak "
                  << m.peakGrowthKb / 1024 << " MB more\n";
        EXPECT_TRUE(m.ok) << what;
        EXPECT_LT(static_cast<double>(m.peakGrowthKb) * 1024, kMemoryFactor * static_cast<double>(fileBytes)) << what;
    }

    TempDir m_dir;
    int m_messages = 0;
};

TEST_F(HugeInput, AFiftyMegabyteHolidayListIsReadInOnePass)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t fixed, weekly;  // rules expected per unit
    };
    // Rules, remarks and a long name mixed, and one line of 50 MB without a line end.
    const std::string unit = "元日,D,1,1\r\n成人の日,W,1,MO,2\r\n# remark,not a rule\r\n" + std::string(200, 'n') +
                             ",D,12,31,extra,fields\r\n";
    const std::size_t size = 50 * 1024 * 1024;
    const std::string mixed = Repeat(unit, size);
    const std::size_t units = mixed.size() / unit.size();
    const std::string oneLine = "name,D,1,1," + std::string(size, ',');

    const std::string path = m_dir / "holiday.csv";
    WriteBytes(path, mixed);
    Check("holiday list of rules", mixed.size(), [&] {
        CHolidayTable table;
        table.Load(path);
        std::string name;
        return table.FixedRules().size() == 2 * units && table.WeekdayRules().size() == units &&
               table.Lookup(2006, 1, 9, &name) && table.Lookup(2006, 12, 31) && m_messages == 0;
    });
    WriteBytes(path, oneLine);
    Check("holiday list of one line", oneLine.size(), [&] {
        CHolidayTable table;
        table.Load(path);
        return table.FixedRules().size() == 1 && table.Lookup(2006, 1, 1) && m_messages == 0;
    });
}

TEST_F(HugeInput, ATenMegabyteDayFileIsReadWrittenAndRunAsTheTodayLine)
{
    const std::size_t size = 10 * 1024 * 1024;
    // A note of many lines with commas, and a file of nothing but commas and line breaks.
    const std::string lines = Repeat("予定の一行@@@<<[COMMA CHAR]>>@@@続き\r\n", size) + ",255,1,134";
    const std::string commas = Repeat(",\r\n", size);
    DaySchedule note;
    note.SetDate(2006, 2, 18);
    const std::string dataDir = EnsureDataDir();

    WriteBytes(note.FilePath(dataDir), lines);
    Check("day file of many lines", lines.size(), [&] {
        DaySchedule day;
        day.SetDate(2006, 2, 18);
        day.Load(dataDir);
        if (day.color != 255 || day.iconBitmapId != 134 || day.text.size() < size / 4)
            return false;
        // Written back unchanged, and run as the today line for a while.
        if (!day.Save(dataDir) || ReadBytes(day.FilePath(dataDir)) != lines)
            return false;
        const std::string text = PrepareMarqueeText(day.text, 40);
        int pos = 0;
        std::size_t shown = 0;
        for (int step = 0; step < 100000; ++step)
            shown = StepMarqueeText(text, pos).size();
        return shown > 0;
    });
    WriteBytes(note.FilePath(dataDir), commas);
    Check("day file of commas", commas.size(), [&] {
        DaySchedule day;
        day.SetDate(2006, 2, 18);
        day.Load(dataDir);
        return day.text.empty() && day.color == 0;
    });
}

TEST_F(HugeInput, AOneMegabyteSettingsFileIsReadAndSavedWithoutLosingALine)
{
    const std::size_t size = 1024 * 1024;
    const std::string ini = "[COLOR]\r\nBACK=255\r\n" + Repeat("[OTHER]\r\nkey=value of another program\r\n", size);
    const std::string path = m_dir / "tessaly.ini";
    WriteBytes(path, ini);
    Check("settings file", ini.size(), [&] {
        AppSettings settings;
        settings.Load();
        if (settings.m_colorBack != 255)
            return false;
        settings.m_x = 77;
        return settings.Save() && ReadBytes(path).find("[OTHER]\r\nkey=value of another program\r\n") != std::string::npos;
    });
}

}  // namespace
}  // namespace reliability
