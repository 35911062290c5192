// The iCalendar reader on any bytes: it reads a calendar or names a line, never more. What it
// reads is code page 932 text that the writer writes and the reader gives back unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "os/cp932.h"
#include "schedule/ics_reader.h"
#include "schedule/ics_writer.h"

namespace {

bool Same(const IcsNote& a, const IcsNote& b)
{
    const DaySchedule& x = a.record;
    const DaySchedule& y = b.record;
    return a.yearly == b.yearly && x.year == y.year && x.month == y.month && x.day == y.day && x.text == y.text &&
           x.color == y.color && x.iconBuiltIn == y.iconBuiltIn &&
           (x.iconBuiltIn ? x.iconBitmapId == y.iconBitmapId : x.iconPath == y.iconPath);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const IcsReading reading = ReadIcsNotes(std::string(reinterpret_cast<const char*>(data), size));
    if (!reading.ok) {
        if (reading.faultLine < 1 || reading.fault.empty() || !reading.notes.empty())
            std::abort();
        return 0;
    }
    for (const IcsNote& note : reading.notes) {
        std::string utf8;
        if (!Cp932ToUtf8(note.record.text, utf8))
            std::abort();
    }
    const IcsWriting writing = WriteIcsNotes(reading.notes);
    if (!writing.skipped.empty())
        std::abort();
    const IcsReading again = ReadIcsNotes(writing.ics);
    if (!again.ok || again.notes.size() != reading.notes.size() || !again.skipped.empty())
        std::abort();
    for (std::size_t i = 0; i < again.notes.size(); ++i) {
        if (!Same(again.notes[i], reading.notes[i]))
            std::abort();
    }
    return 0;
}
