// Names that are not regular files where the program expects its files: a pipe, which would
// block a reader until someone writes, and a link to a device that never ends. Every reader
// refuses them at once as unreadable, and no save replaces them.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "calendar/holiday_table.h"
#include "calendar/user_message.h"
#include "os/module_file.h"
#include "schedule/day_schedule.h"
#include "settings/app_settings.h"
#include "support.h"

namespace reliability {
namespace {

enum Result { kOk = 0, kWrongRead, kReplaced, kTold };

TEST(SpecialFiles, PipesAndDevicesInPlaceOfTheProgramsFilesAreRefusedAtOnce)
{
    struct Kind {
        const char* name;
        void (*make)(const std::string& path);
    };
    const Kind kinds[] = {
        {"a pipe", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
        {"a link to an endless device", [](const std::string& path) { ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0); }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        TempDir dir;
        ASSERT_EQ(mkdir((dir / "data").c_str(), 0755), 0);
        for (const char* file : {"tessaly.ini", "holiday.csv", "data/20060218.dat"})
            kind.make(dir / file);
        // In a child, so that a reader that blocks or reads without end cannot stall the suite.
        const int result = InChild([&] {
            alarm(60);
            OverrideProgramPath(dir / "tessaly");
            std::vector<std::string> messages;
            SetUserMessageSink([&messages](std::string_view text) { messages.emplace_back(text); });
            AppSettings settings;
            settings.Load();
            if (settings.m_x != 0 || settings.m_alpha != AppSettings::kDefaultAlpha)
                return kWrongRead;
            CHolidayTable holidays;
            holidays.Load(dir / "holiday.csv");
            if (!holidays.FixedRules().empty() || messages.size() != 1)  // "cannot be opened"
                return kTold;
            DaySchedule note;
            note.SetDate(2006, 2, 18);
            note.Load(GetDataDir());
            if (!note.text.empty() || !note.Exists(GetDataDir()))
                return kWrongRead;
            note.text = "new";
            settings.m_x = 5;
            if (note.Save(GetDataDir()) || settings.Save())
                return kReplaced;
            return kOk;
        });
        EXPECT_EQ(result, kOk);
        struct stat st {};
        for (const char* file : {"tessaly.ini", "data/20060218.dat"}) {
            ASSERT_EQ(lstat((dir / file).c_str(), &st), 0);
            EXPECT_FALSE(S_ISREG(st.st_mode)) << file << " was replaced";
        }
    }
}

}  // namespace
}  // namespace reliability
