#include "schedule/ics_writer.h"

#include <libical/ical.h>

#include <cstdio>

#include "os/cp932.h"

namespace {

std::string ColorText(Color color)
{
    char text[16];
    if ((color & 0xFF000000u) == 0) {
        std::snprintf(text, sizeof text, "#%02X%02X%02X", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    } else {
        // Not a colour the program makes, but what the file holds comes back as it was.
        std::snprintf(text, sizeof text, "%d", static_cast<int>(color));
    }
    return text;
}

icalproperty* XProperty(const char* name, const std::string& value)
{
    icalproperty* p = icalproperty_new_x(value.c_str());
    icalproperty_set_x_name(p, name);
    return p;
}

// The event of one note, or none when its text or icon file name is not code page 932 text.
icalcomponent* NoteEvent(const IcsNote& note)
{
    const DaySchedule& r = note.record;
    std::string text;
    std::string iconFile;
    if (!Cp932ToUtf8(r.text, text) || (!r.iconBuiltIn && !Cp932ToUtf8(r.iconPath, iconFile)))
        return nullptr;
    // iCalendar text has LF line breaks and no other control character: a CR that ends no line
    // (a hand-edited note may hold one) goes out as a line break too.
    ReplaceAllCp932(text, "\r\n", "\n");
    ReplaceAllCp932(text, "\r", "\n");

    icalcomponent* event = icalcomponent_new_vevent();
    icalcomponent_add_property(event, icalproperty_new_uid(IcsUid(note).c_str()));
    icalcomponent_add_property(
        event, icalproperty_new_dtstamp(icaltime_from_timet_with_zone(static_cast<time_t>(note.modified), 0,
                                                                      icaltimezone_get_utc_timezone())));
    icaltimetype start = icaltime_null_date();
    start.year = note.yearly ? kYearlyStartYear : r.year;
    start.month = r.month;
    start.day = r.day;
    icalcomponent_add_property(event, icalproperty_new_dtstart(start));
    if (note.yearly) {
        icalrecurrencetype rule;
        icalrecurrencetype_clear(&rule);
        rule.freq = ICAL_YEARLY_RECURRENCE;
        icalcomponent_add_property(event, icalproperty_new_rrule(rule));
    }
    // An empty value is a fault to some readers (libical among them); an empty title or text is
    // written as none.
    const std::string title = text.substr(0, text.find('\n'));
    if (!title.empty())
        icalcomponent_add_property(event, icalproperty_new_summary(title.c_str()));
    if (!text.empty())
        icalcomponent_add_property(event, icalproperty_new_description(text.c_str()));
    icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    icalcomponent_add_property(event, XProperty(kIcsColorProperty, ColorText(r.color)));
    if (r.iconBuiltIn)
        icalcomponent_add_property(event, XProperty(kIcsIconProperty, std::to_string(r.iconBitmapId)));
    else
        icalcomponent_add_property(event, XProperty(kIcsIconFileProperty, iconFile));
    return event;
}

}  // namespace

std::string IcsUid(const IcsNote& note)
{
    char uid[64];
    if (note.yearly)
        std::snprintf(uid, sizeof uid, "yearly-%02d%02d@tessaly", note.record.month, note.record.day);
    else
        std::snprintf(uid, sizeof uid, "day-%04d%02d%02d@tessaly", note.record.year, note.record.month, note.record.day);
    return uid;
}

IcsWriting WriteIcsNotes(const std::vector<IcsNote>& notes)
{
    IcsWriting writing;
    icalcomponent* calendar = icalcomponent_new_vcalendar();
    icalcomponent_add_property(calendar, icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar, icalproperty_new_prodid("-//Tessaly//Tessaly notes//JA"));
    icalcomponent_add_property(calendar, icalproperty_new_calscale("GREGORIAN"));
    for (const IcsNote& note : notes) {
        icalcomponent* event = NoteEvent(note);
        if (!event) {
            writing.skipped.push_back(&note);
            continue;
        }
        icalcomponent_add_component(calendar, event);
        ++(note.yearly ? writing.yearly : writing.dated);
    }
    char* text = icalcomponent_as_ical_string_r(calendar);
    writing.ics = text ? text : "";
    icalmemory_free_buffer(text);
    icalcomponent_free(calendar);
    return writing;
}
