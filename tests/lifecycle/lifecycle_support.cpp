/*
 * Counts and prints the live objects that tests compare between runs, and builds day file names
 * relative to the program directory.
 */
#include "lifecycle_support.h"

#include <cstdio>

#include "os/module_file.h"
#include "platform/gdi.h"
#include "platform/std_dialogs.h"

LiveObjects LiveObjects::Now()
{
    return {LiveFontCount(), CBrush::LiveCount(), TopLevelWindowCount()};
}

std::ostream& operator<<(std::ostream& out, const LiveObjects& live)
{
    return out << live.fonts << " fonts, " << live.brushes << " brushes, " << live.topLevels << " top-level windows";
}

std::string ProgramDirTest::DayFile(int year, int month, int day) const
{
    char name[32];
    // Zero padding gives fixed places: 2024, 3, 5 becomes data/20240305.dat.
    std::snprintf(name, sizeof name, "data/%04d%02d%02d.dat", year, month, day);
    return name;
}
