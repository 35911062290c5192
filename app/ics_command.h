#pragma once
// The iCalendar export and import of the command line: they run without a window or a display,
// print what they did on standard output and a fault on standard error, and give the program's
// exit status (0 done, 1 a fault). The export only reads the notes, so it runs beside a running
// gadget; the import holds the single-instance lock for its run and refuses while the gadget
// runs, whose note editor would save over a note the import added to.

#include <string>

int RunIcsExport(const std::string& file);
int RunIcsImport(const std::string& file);
