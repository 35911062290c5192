"""Reads an exported iCalendar file with python3-icalendar, a reader apart from libical, and
prints one line per event: UID, start, rule, title, description, colour and icon, so that the
test compares what another program sees with what it expects."""
import sys

try:
    from icalendar import Calendar
except ImportError:
    sys.exit(3)
if sys.argv[1] == "--probe":
    sys.exit(0)

with open(sys.argv[1], "rb") as f:
    calendar = Calendar.from_ical(f.read())
assert calendar.name == "VCALENDAR", calendar.name
assert str(calendar.get("VERSION")) == "2.0"
for event in calendar.walk("VEVENT"):
    start = event.get("DTSTART").dt
    rule = event.get("RRULE")
    fields = [
        str(event.get("UID")),
        type(start).__name__ + " " + start.isoformat(),
        rule.to_ical().decode() if rule is not None else "-",
        str(event.get("SUMMARY", "-")),
        str(event.get("DESCRIPTION", "-")).replace("\n", "\\n"),
        str(event.get("X-TESSALY-COLOR")),
        str(event.get("X-TESSALY-ICON", "-")),
        str(event.get("X-TESSALY-ICON-FILE", "-")),
    ]
    print(" | ".join(fields))
