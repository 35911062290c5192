// The day-file reader on any bytes. What it reads must write back and read again unchanged, byte
// for byte on the second write, and reading through the file gives what reading the bytes gives.

#include <cstddef>
#include <cstdint>
#include <string>

#include <sys/stat.h>

#include "fuzz_support.h"
#include "schedule/day_schedule.h"

namespace {

bool Same(const DaySchedule& a, const DaySchedule& b)
{
    return a.text == b.text && a.color == b.color && a.iconBuiltIn == b.iconBuiltIn &&
           (a.iconBuiltIn ? a.iconBitmapId == b.iconBitmapId : a.iconPath == b.iconPath);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    DaySchedule parsed;
    parsed.SetDate(2006, 2, 18);
    parsed.Parse(bytes);

    const std::string written = parsed.Serialize();
    DaySchedule again;
    again.SetDate(2006, 2, 18);
    again.Parse(written);
    FUZZ_CHECK(Same(parsed, again));
    FUZZ_CHECK(again.Serialize() == written);

    // The same bytes as a file in the data directory.
    const std::string dataDir = fuzz::ScratchDir() + "data/";
    static const bool made = (mkdir(dataDir.c_str(), 0700), true);
    (void)made;
    DaySchedule loaded;
    loaded.SetDate(2006, 2, 18);
    fuzz::PutFile(loaded.FilePath(dataDir), bytes);
    FUZZ_CHECK(loaded.Exists(dataDir));
    loaded.Load(dataDir);
    FUZZ_CHECK(Same(loaded, parsed));
    return 0;
}
