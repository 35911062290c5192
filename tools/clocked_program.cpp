// The program itself, with its clock started at a local time given in TESSALY_CLOCK_START
// ("YYYY-MM-DD HH:MM:SS") and running on from there in real time, so that an end-to-end test can
// see a midnight pass without waiting for one. Without the variable it is the program unchanged.
// It lives beside the test programs, never in the program directory.

#include <cstdlib>
#include <ctime>

#include "app/calendar_app.h"
#include "calendar/dates.h"

namespace {

long long g_offset = 0;

long long ShiftedNow()
{
    return static_cast<long long>(std::time(nullptr)) + g_offset;
}

}  // namespace

int main(int argc, char** argv)
{
    if (const char* start = std::getenv("TESSALY_CLOCK_START")) {
        std::tm tm{};
        if (strptime(start, "%Y-%m-%d %H:%M:%S", &tm) != nullptr) {
            tm.tm_isdst = -1;
            g_offset = static_cast<long long>(std::mktime(&tm)) - static_cast<long long>(std::time(nullptr));
            SetClockSource(&ShiftedNow);
        }
    }
    CCalendarApp app;
    return app.Run(argc, argv);
}
