#include "schedule/ics_reader.h"

#include <libical/ical.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <memory>

#include "calendar/dates.h"
#include "calendar/program_paths.h"
#include "os/cp932.h"

namespace {

// One content line as libical is given it: the physical lines of a folded line joined, and the
// number of the first of them.
struct ContentLine {
    std::string text;
    int line = 0;
};

bool StartsWithNoCase(std::string_view text, std::string_view head)
{
    if (text.size() < head.size())
        return false;
    for (std::size_t i = 0; i < head.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(text[i])) != head[i])
            return false;
    }
    return true;
}

std::string Upper(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// True for well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsUtf8(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char b = s[i];
        std::size_t extra = 0;
        char32_t min = 0;
        char32_t cp = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1, min = 0x80, cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, min = 0x800, cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, min = 0x10000, cp = b & 0x07;
        } else {
            return false;
        }
        if (i + extra >= s.size())
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const unsigned char c = s[i + k];
            if ((c & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

// The file's content lines: lines end at LF (a CR before it belongs to the line end), a line that
// begins with a blank or a tab continues the one before it without that character, and empty
// lines are left out. Everything else is libical's to read.
std::vector<ContentLine> ContentLines(std::string_view bytes)
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    std::vector<ContentLine> lines;
    int number = 0;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        std::string_view line = bytes.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        start = end == std::string_view::npos ? bytes.size() : end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty() && (line[0] == ' ' || line[0] == '\t') && !lines.empty()) {
            lines.back().text.append(line.substr(1));
            continue;
        }
        if (line.empty())
            continue;
        lines.push_back({std::string(line), number});
    }
    return lines;
}

struct ComponentDeleter {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

struct ParserDeleter {
    void operator()(icalparser* p) const { icalparser_free(p); }
};

// What libical says of one line it could not read, from a calendar of that line alone.
std::string LibicalComplaint(const std::string& line)
{
    const std::string probe = "BEGIN:VCALENDAR\r\n" + line + "\r\nEND:VCALENDAR\r\n";
    Component c(icalparser_parse_string(probe.c_str()));
    if (c) {
        icalproperty* error = icalcomponent_get_first_property(c.get(), ICAL_XLICERROR_PROPERTY);
        if (error && icalproperty_get_xlicerror(error))
            return icalproperty_get_xlicerror(error);
    }
    return "libical cannot read this line";
}

// A property with an empty value ("DESCRIPTION:", as several calendars write an empty field):
// libical leaves it out and says so, and left out it is, as the file means nothing else by it.
bool IsEmptyValue(const std::string& complaint)
{
    return complaint.starts_with("No value for ");
}

void DropEmptyValueErrors(icalcomponent* c)
{
    std::vector<icalproperty*> drop;
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_XLICERROR_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_XLICERROR_PROPERTY)) {
        const char* text = icalproperty_get_xlicerror(p);
        if (text && IsEmptyValue(text))
            drop.push_back(p);
    }
    for (icalproperty* p : drop) {
        icalcomponent_remove_property(c, p);
        icalproperty_free(p);
    }
    for (icalcomponent* sub = icalcomponent_get_first_component(c, ICAL_ANY_COMPONENT); sub;
         sub = icalcomponent_get_next_component(c, ICAL_ANY_COMPONENT))
        DropEmptyValueErrors(sub);
}

std::string Shortened(const std::string& text)
{
    constexpr std::size_t kMax = 60;
    if (text.size() <= kMax)
        return text;
    std::size_t cut = kMax;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut) + "...";
}

// libical's complaint about a line with the line, without its word on what it does next (the
// import stops there).
std::string Described(std::string complaint, const std::string& line)
{
    const std::size_t next = complaint.find(". Removing");
    if (next != std::string::npos)
        complaint.erase(next);
    if (complaint.find(line) == std::string::npos)
        complaint += ": " + Shortened(line);
    return complaint;
}

// Where the events, to-dos and journal entries of the file begin, in file order.
struct EventLines {
    int line = 0;
    // The blanks that end the event's own SUMMARY and DESCRIPTION lines: libical drops blanks at
    // the end of a line, which are the end of the text.
    std::string summaryTail;
    std::string descriptionTail;
};

struct ComponentLines {
    std::vector<EventLines> events;
    std::vector<int> todos;
    std::vector<int> journals;
};

// The file's calendars, parsed line by line so that a fault has its line; false with the fault
// in reading when libical cannot read a line, the components do not nest, or the file ends
// inside one.
bool ParseCalendars(const std::vector<ContentLine>& lines, std::vector<Component>& calendars, ComponentLines& where,
                    IcsReading& reading)
{
    auto fail = [&reading](int line, std::string why) {
        reading.faultLine = line;
        reading.fault = std::move(why);
        return false;
    };
    std::unique_ptr<icalparser, ParserDeleter> parser(icalparser_new());
    struct Open {
        std::string name;
        int line;
    };
    std::vector<Open> open;
    for (const ContentLine& cl : lines) {
        if (!IsUtf8(cl.text))
            return fail(cl.line, "not UTF-8 text");
        if (StartsWithNoCase(cl.text, "BEGIN:")) {
            open.push_back({Upper(std::string_view(cl.text).substr(6)), cl.line});
            if (open.size() == 1 && open.back().name != "VCALENDAR")
                return fail(cl.line, "BEGIN:" + open.back().name + " outside a calendar (BEGIN:VCALENDAR)");
            if (open.size() == 2) {
                if (open.back().name == "VEVENT")
                    where.events.push_back({cl.line, "", ""});
                else if (open.back().name == "VTODO")
                    where.todos.push_back(cl.line);
                else if (open.back().name == "VJOURNAL")
                    where.journals.push_back(cl.line);
            }
        } else if (StartsWithNoCase(cl.text, "END:")) {
            const std::string name = Upper(std::string_view(cl.text).substr(4));
            if (open.empty())
                return fail(cl.line, "END:" + name + " without its BEGIN");
            if (open.back().name != name)
                return fail(cl.line, "END:" + name + " where BEGIN:" + open.back().name + " of line " +
                                         std::to_string(open.back().line) + " is still open");
            open.pop_back();
        } else if (open.empty()) {
            return fail(cl.line, "text outside a calendar (BEGIN:VCALENDAR): " + Shortened(cl.text));
        } else if (open.size() == 2 && open.back().name == "VEVENT" && !where.events.empty()) {
            const std::size_t kept = cl.text.find_last_not_of(" \t");
            const std::string tail = kept == std::string::npos ? "" : cl.text.substr(kept + 1);
            if (StartsWithNoCase(cl.text, "SUMMARY:") || StartsWithNoCase(cl.text, "SUMMARY;"))
                where.events.back().summaryTail = tail;
            else if (StartsWithNoCase(cl.text, "DESCRIPTION:") || StartsWithNoCase(cl.text, "DESCRIPTION;"))
                where.events.back().descriptionTail = tail;
        }
        std::string buffer = cl.text;
        Component done(icalparser_add_line(parser.get(), buffer.data()));
        if (icalparser_get_state(parser.get()) == ICALPARSER_ERROR) {
            const std::string complaint = LibicalComplaint(cl.text);
            if (!IsEmptyValue(complaint))
                return fail(cl.line, Described(complaint, cl.text));
        }
        if (done) {
            DropEmptyValueErrors(done.get());
            if (icalcomponent_count_errors(done.get()) > 0) {
                icalproperty* error = icalcomponent_get_first_property(done.get(), ICAL_XLICERROR_PROPERTY);
                return fail(cl.line, error && icalproperty_get_xlicerror(error) ? icalproperty_get_xlicerror(error)
                                                                                : "libical found a fault in this calendar");
            }
            calendars.push_back(std::move(done));
        }
    }
    if (!open.empty()) {
        const int last = lines.back().line;
        return fail(last, "the file ends inside BEGIN:" + open.back().name + " of line " + std::to_string(open.back().line));
    }
    if (calendars.empty())
        return fail(1, "no calendar (BEGIN:VCALENDAR) in the file");
    return true;
}

// The local day (of the process's time zone) on which a start falls. False when it is no day of
// the years 1 to 9999, the years a note file can be named for.
bool StartDay(const icaltimetype& start, int& year, int& month, int& day)
{
    if (start.is_date || start.zone == nullptr) {
        year = start.year, month = start.month, day = start.day;
    } else {
        const std::time_t when = icaltime_as_timet_with_zone(start, start.zone);
        std::tm local{};
        if (!localtime_r(&when, &local))
            return false;
        year = local.tm_year + 1900, month = local.tm_mon + 1, day = local.tm_mday;
    }
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

bool ArrayEmpty(const short* values)
{
    return values[0] == ICAL_RECURRENCE_ARRAY_MAX;
}

bool ArrayIsOnly(const short* values, int value)
{
    return ArrayEmpty(values) || (values[0] == value && values[1] == ICAL_RECURRENCE_ARRAY_MAX);
}

// True when the event's repetition is none or every year on its start day; yearly says which.
bool RepetitionFits(icalcomponent* event, int month, int day, bool& yearly)
{
    yearly = false;
    if (icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY))
        return false;
    icalproperty* rule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
    if (!rule)
        return true;
    if (icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY))
        return false;
    const icalrecurrencetype r = icalproperty_get_rrule(rule);
    const bool plainYearly = r.freq == ICAL_YEARLY_RECURRENCE && r.interval <= 1 && r.count == 0 &&
                             icaltime_is_null_time(r.until) && ArrayEmpty(r.by_second) && ArrayEmpty(r.by_minute) &&
                             ArrayEmpty(r.by_hour) && ArrayEmpty(r.by_day) && ArrayEmpty(r.by_year_day) &&
                             ArrayEmpty(r.by_week_no) && ArrayEmpty(r.by_set_pos) && ArrayIsOnly(r.by_month, month) &&
                             ArrayIsOnly(r.by_month_day, day);
    yearly = plainYearly;
    return plainYearly;
}

// Line breaks as the notes have them: CR LF for LF, CR LF and a lone CR (which iCalendar text
// cannot hold, and a note would keep as a stray byte); other control characters left out.
std::string WithCrLf(std::string text)
{
    // iCalendar text has no place for them (libical writes none).
    std::erase_if(text, [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return (b < 0x20 && b != '\t' && b != '\r' && b != '\n') || b == 0x7F;
    });
    ReplaceAllCp932(text, "\r\n", "\n");
    ReplaceAllCp932(text, "\r", "\n");
    ReplaceAllCp932(text, "\n", "\r\n");
    return text;
}

// The note's text from the event's title and description: the description alone when it begins
// with the title as its first line (as an exported note does), else the title, a line break and
// the description.
std::string EventText(const std::string& title, const std::string& body)
{
    if (body.empty())
        return title;
    if (title.empty())
        return body;
    if (body.compare(0, title.size(), title) == 0 && (body.size() == title.size() || body[title.size()] == '\n'))
        return body;
    return title + "\n" + body;
}

bool ParseColor(std::string_view value, Color& color)
{
    if (value.size() == 7 && value[0] == '#') {
        unsigned rgb = 0;
        for (char c : value.substr(1)) {
            if (!std::isxdigit(static_cast<unsigned char>(c)))
                return false;
            rgb = rgb * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::toupper(c) - 'A' + 10));
        }
        color = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
        return true;
    }
    if (value.empty())
        return false;
    std::size_t digits = value[0] == '-' ? 1 : 0;
    if (digits == value.size())
        return false;
    for (std::size_t i = digits; i < value.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(value[i])))
            return false;
    }
    color = static_cast<Color>(ParseLeadingInt(value));
    return true;
}

// The colour and icon an exported note carried. False when an icon file name cannot be held.
bool ReadLook(icalcomponent* event, DaySchedule& record)
{
    for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_X_PROPERTY)) {
        const char* name = icalproperty_get_x_name(p);
        const char* value = icalproperty_get_x(p);
        if (!name || !value)
            continue;
        const std::string key = Upper(name);
        if (key == kIcsColorProperty) {
            ParseColor(value, record.color);
        } else if (key == kIcsIconProperty) {
            const std::string_view v = value;
            if (!v.empty() && v.find_first_not_of("0123456789") == std::string_view::npos) {
                record.iconBuiltIn = true;
                record.iconBitmapId = ParseLeadingInt(v);
            }
        } else if (key == kIcsIconFileProperty) {
            std::string path;
            if (!Utf8ToCp932(value, path))
                return false;
            record.iconBuiltIn = false;
            record.iconPath = path;
        }
    }
    return true;
}

void ReadEvent(icalcomponent* event, const EventLines& lines, IcsReading& reading)
{
    const int line = lines.line;
    const char* summary = icalcomponent_get_summary(event);
    const char* description = icalcomponent_get_description(event);
    const std::string title = summary ? summary + lines.summaryTail : "";
    const std::string body = description ? description + lines.descriptionTail : "";
    auto skip = [&](IcsSkipReason reason) { reading.skipped.push_back({line, reason, title}); };
    if (icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY)) {
        skip(IcsSkipReason::ChangedOccurrence);
        return;
    }
    const icaltimetype start = icalcomponent_get_dtstart(event);
    if (icaltime_is_null_time(start) || !icaltime_is_valid_time(start)) {
        skip(IcsSkipReason::NoStart);
        return;
    }
    IcsNote note;
    note.line = line;
    note.origin = title;
    int year = 0, month = 0, day = 0;
    if (!StartDay(start, year, month, day)) {
        skip(IcsSkipReason::OutOfRange);
        return;
    }
    if (!RepetitionFits(event, month, day, note.yearly)) {
        skip(IcsSkipReason::OtherRule);
        return;
    }
    note.record.SetDate(note.yearly ? 0 : year, month, day);
    std::string text;
    if (!Utf8ToCp932(WithCrLf(EventText(title, body)), text) ||
        !ReadLook(event, note.record)) {
        skip(IcsSkipReason::NotCp932);
        return;
    }
    note.record.text = std::move(text);
    reading.notes.push_back(std::move(note));
}

}  // namespace

IcsReading ReadIcsNotes(std::string_view bytes)
{
    IcsReading reading;
    const std::vector<ContentLine> lines = ContentLines(bytes);
    if (lines.empty()) {
        reading.faultLine = 1;
        reading.fault = "no calendar (BEGIN:VCALENDAR) in the file";
        return reading;
    }
    std::vector<Component> calendars;
    ComponentLines where;
    if (!ParseCalendars(lines, calendars, where, reading))
        return reading;
    std::size_t events = 0, todos = 0, journals = 0;
    auto lineOf = [](const std::vector<int>& lines, std::size_t& index) {
        return index < lines.size() ? lines[index++] : 0;
    };
    const EventLines none;
    for (const Component& calendar : calendars) {
        for (icalcomponent* c = icalcomponent_get_first_component(calendar.get(), ICAL_ANY_COMPONENT); c;
             c = icalcomponent_get_next_component(calendar.get(), ICAL_ANY_COMPONENT)) {
            switch (icalcomponent_isa(c)) {
            case ICAL_VEVENT_COMPONENT:
                ReadEvent(c, events < where.events.size() ? where.events[events++] : none, reading);
                break;
            case ICAL_VTODO_COMPONENT:
                reading.skipped.push_back({lineOf(where.todos, todos), IcsSkipReason::NotAnEvent, "VTODO"});
                break;
            case ICAL_VJOURNAL_COMPONENT:
                reading.skipped.push_back({lineOf(where.journals, journals), IcsSkipReason::NotAnEvent, "VJOURNAL"});
                break;
            default:
                break;
            }
        }
    }
    reading.ok = true;
    return reading;
}

std::string DescribeSkip(IcsSkipReason reason)
{
    switch (reason) {
    case IcsSkipReason::OtherRule:
        return "repeats other than every year on its day";
    case IcsSkipReason::ChangedOccurrence:
        return "a changed occurrence of a repeating event";
    case IcsSkipReason::NoStart:
        return "an event without a start";
    case IcsSkipReason::NotCp932:
        return "text that code page 932 cannot hold";
    case IcsSkipReason::NotAnEvent:
        return "not an event";
    case IcsSkipReason::OutOfRange:
        return "a day outside the years 1 to 9999";
    }
    return "skipped";
}
