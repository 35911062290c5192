/*
 * Moves notes between the data directory and an iCalendar file. The export gathers the stored
 * notes, turns them into one text and replaces the target file with it. The import takes the
 * instance lock, reads and parses the whole file, and only then adds its notes one by one. Notes
 * that are skipped are printed and counted but leave the exit status at 0, while a fault ends the
 * run with 1.
 */
#include "app/ics_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/calendar_app.h"
#include "os/instance_lock.h"
#include "os/private_file.h"
#include "os/text_file.h"
#include "schedule/ics_reader.h"
#include "schedule/ics_writer.h"
#include "schedule/note_exchange.h"

namespace {

// Returns the exit status 1 itself, so that a caller can report and leave in one return statement.
int Fault(const std::string& message)
{
    std::fprintf(stderr, "%s: %s\n", CCalendarApp::AppTitle().c_str(), message.c_str());
    return 1;
}

// Only exactly 1 takes the singular: 0 gives "0 notes".
std::string Plural(int n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The import asks this only for LeftAlone and WouldChange; the default covers the remaining values
// so that every path returns a text.
const char* WhyNotAdded(NoteAdded added)
{
    switch (added) {
    case NoteAdded::LeftAlone:
        return "the day's note file is not one the program writes; it is left as it is";
    case NoteAdded::WouldChange:
        return "the note file's form would not give this text back unchanged";
    default:
        return "not imported";
    }
}

}  // namespace

int RunIcsExport(const std::string& file)
{
    const StoredNotes stored = ListStoredNotes(GetDataDir());
    const IcsWriting writing = WriteIcsNotes(stored.notes);
    for (const std::string& name : stored.unreadable)
        std::printf("data/%s: skipped: the file cannot be read\n", name.c_str());
    for (const IcsNote* note : writing.skipped)
        std::printf("data/%s: skipped: not code page 932 text\n", note->origin.c_str());
    // The file holds every note: a new one is the user's alone, as the data directory is. An
    // existing one keeps its permissions, as every replaced file does.
    const bool created = CreatePrivateFile(file);
    if (!WriteFileAtomic(file, writing.ics)) {
        // Copied at once, because RemoveFile may change errno before the message is built. Only a
        // file created by this run is removed; one that was there before is not deleted.
        const int error = errno;
        if (created)
            RemoveFile(file);
        return Fault("cannot write " + file + ": " + std::strerror(error));
    }
    // Both kinds of skipped note count: 2 unreadable files and 1 note that is not code page 932
    // text end the line with "; 3 notes skipped".
    const int skipped = static_cast<int>(stored.unreadable.size() + writing.skipped.size());
    std::printf("Exported %s and %s to %s", Plural(writing.dated, "dated note", "dated notes").c_str(),
                Plural(writing.yearly, "yearly note", "yearly notes").c_str(), file.c_str());
    if (skipped > 0)
        std::printf("; %s skipped", Plural(skipped, "note", "notes").c_str());
    std::printf(".\n");
    return 0;
}

int RunIcsImport(const std::string& file)
{
    std::string why;
    switch (AcquireInstanceLock(CCalendarApp::kInstanceLockName, &why)) {
    case InstanceLock::Failed:
        return Fault("the single-instance lock cannot be taken: " + why);
    case InstanceLock::AlreadyRunning:
        return Fault("cannot import while the gadget runs: end it (its tray menu) and import again, so that a "
                     "note open in its editor cannot be saved over what the import adds");
    case InstanceLock::Acquired:
        break;  // held until the program ends, which is when the import is done
    }
    std::string bytes;
    if (!ReadWholeFile(file, bytes))
        return Fault("cannot read " + file + ": " + std::strerror(errno));
    const IcsReading reading = ReadIcsNotes(bytes);
    if (!reading.ok)
        return Fault(file + ":" + std::to_string(reading.faultLine) + ": " + reading.fault);

    for (const IcsSkipped& s : reading.skipped)
        std::printf("%s:%d: skipped (%s): %s\n", file.c_str(), s.line, DescribeSkip(s.reason).c_str(), s.title.c_str());
    // Reached only after the whole file was read and parsed, so a file that fails either step adds
    // no note.
    const std::string dataDir = EnsureDataDir();
    int created = 0, createdYearly = 0, appended = 0, already = 0;
    // Starts with what the reader skipped and grows with each note refused below: 2 skipped events
    // and 1 refused note are reported as 3.
    int skipped = static_cast<int>(reading.skipped.size());
    for (const IcsNote& note : reading.notes) {
        const NoteAdded added = AddImportedNote(dataDir, note);
        switch (added) {
        case NoteAdded::New:
            ++created;
            // Yearly notes are a part of the new ones, not a separate sum: 3 new notes with 1
            // yearly print as "3 (1 yearly)".
            createdYearly += note.yearly ? 1 : 0;
            break;
        case NoteAdded::Appended:
            ++appended;
            break;
        case NoteAdded::AlreadyThere:
            ++already;
            break;
        // A refused note does not stop the import; the loop goes on to the next one.
        case NoteAdded::LeftAlone:
        case NoteAdded::WouldChange:
            ++skipped;
            std::printf("%s:%d: skipped (%s): %s\n", file.c_str(), note.line, WhyNotAdded(added), note.origin.c_str());
            break;
        case NoteAdded::NotWritten: {
            // Taken before printf, which may change errno. The notes added earlier in the loop are
            // not taken back, so the counts up to here are printed before the fault.
            const int error = errno;
            std::printf("Imported from %s before the fault: %d new, %d added to a note\n", file.c_str(), created, appended);
            return Fault(file + ":" + std::to_string(note.line) + ": the note cannot be written into " + dataDir + ": " +
                         std::strerror(error));
        }
        }
    }
    std::printf("Imported from %s:\n", file.c_str());
    std::printf("  new notes        %d (%d yearly)\n", created, createdYearly);
    std::printf("  added to a note  %d\n", appended);
    std::printf("  already there    %d\n", already);
    std::printf("  skipped          %d\n", skipped);
    return 0;
}
