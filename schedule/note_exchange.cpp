/*
 * Lists the notes of a data directory for an export, and merges one imported note into the file of
 * its day. Listing scans the dated folder and then the yearly one, takes each note's date from its
 * file name, and parses the file behind it. Adding works in memory first: it reads what the day
 * holds, appends the new text and checks that the record form gives the result back. Only then
 * does it save, so each refusal returns before anything is written.
 */
#include "schedule/note_exchange.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "calendar/dates.h"
#include "os/text_file.h"
#include "schedule/yearly_schedule.h"

namespace {

bool AllDigits(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Has no overflow check: the callers here pass at most four digits, already tested by AllDigits.
int Number(std::string_view digits)
{
    int n = 0;
    for (char c : digits)
        n = n * 10 + (c - '0');
    return n;
}

// The names of the regular files of dir whose name is digits + ".dat", sorted.
std::vector<std::string> NoteFileNames(const std::string& dir, std::size_t digits)
{
    std::vector<std::string> names;
    std::error_code ec;
    // A folder that is missing or cannot be opened sets ec and gives an empty list, so a data
    // directory without yearly notes needs no case of its own.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The length is tested first because compare throws when its start lies past the end of
        // the name. With eight digits, 20240229.dat passes at twelve characters.
        if (name.size() == digits + 4 && name.compare(digits, 4, ".dat") == 0 && AllDigits(std::string_view(name).substr(0, digits)))
            names.push_back(name);
    }
    // The digits are zero-padded and of one width, so the order of the names is the order of the
    // dates.
    std::sort(names.begin(), names.end());
    return names;
}

bool ReadNote(const std::string& path, IcsNote& note)
{
    std::string bytes;
    struct stat st {};
    // A directory or other non-regular file under a note's name counts as unreadable.
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !ReadWholeFile(path, bytes))
        return false;
    note.modified = static_cast<std::int64_t>(st.st_mtime);
    note.record.Parse(bytes);
    return true;
}

// The same record, field for field, with the date aside.
bool SameNote(const DaySchedule& a, const DaySchedule& b)
{
    return a.text == b.text && a.color == b.color && a.iconBuiltIn == b.iconBuiltIn &&
           (a.iconBuiltIn ? a.iconBitmapId == b.iconBitmapId : a.iconPath == b.iconPath);
}

// True when text is the whole note or one of the parts that imports put after line breaks.
bool HoldsText(const std::string& note, const std::string& text)
{
    if (text.empty() || note == text)
        return true;
    // Whole lines must match: in a note of Dentist, Shop and Call on three lines, "Shop" is found
    // between two line breaks, while "Sho" is not found.
    const std::string part = "\r\n" + text;
    return note.starts_with(text + "\r\n") || note.ends_with(part) || note.find(part + "\r\n") != std::string::npos;
}

}  // namespace

StoredNotes ListStoredNotes(const std::string& dataDir)
{
    StoredNotes stored;
    for (const std::string& name : NoteFileNames(dataDir, 8)) {
        const int y = Number(std::string_view(name).substr(0, 4));
        const int m = Number(std::string_view(name).substr(4, 2));
        const int d = Number(std::string_view(name).substr(6, 2));
        // A name such as 20230229.dat is no real day; it is passed over and not reported as
        // unreadable.
        if (y < 1 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m))
            continue;
        IcsNote note;
        note.origin = name;
        if (!ReadNote(dataDir + name, note)) {
            stored.unreadable.push_back(name);
            continue;
        }
        note.record.SetDate(y, m, d);
        stored.notes.push_back(std::move(note));
    }
    for (const std::string& name : NoteFileNames(YearlyDir(dataDir), 4)) {
        const int m = Number(std::string_view(name).substr(0, 2));
        const int d = Number(std::string_view(name).substr(2, 2));
        // A leap year has every month and day a yearly note can have.
        if (m < 1 || m > 12 || d < 1 || d > DaysInMonth(2000, m))
            continue;
        IcsNote note;
        note.yearly = true;
        note.origin = "yearly/" + name;
        if (!ReadNote(YearlyDir(dataDir) + name, note)) {
            stored.unreadable.push_back(note.origin);
            continue;
        }
        // A yearly note has no year of its own, so 0 stands here.
        note.record.SetDate(0, m, d);
        stored.notes.push_back(std::move(note));
    }
    return stored;
}

NoteAdded AddImportedNote(const std::string& dataDir, const IcsNote& note)
{
    const DaySchedule& incoming = note.record;
    YearlySchedule yearly(incoming.month, incoming.day);
    DaySchedule dated;
    dated.SetDate(incoming.year, incoming.month, incoming.day);
    const std::string path = note.yearly ? yearly.FilePath(dataDir) : dated.FilePath(dataDir);

    DaySchedule result = incoming;
    if (FileExists(path)) {
        std::string bytes;
        if (!ReadWholeFile(path, bytes))
            return NoteAdded::LeftAlone;
        DaySchedule existing;
        existing.Parse(bytes);
        // Only a file that reads back to its own bytes may be rewritten: anything else would
        // lose what the record does not hold.
        if (existing.Serialize() != bytes)
            return NoteAdded::LeftAlone;
        if (HoldsText(existing.text, incoming.text))
            return NoteAdded::AlreadyThere;
        // Starting from the existing record keeps the day's colour and icon; those of the import
        // are dropped.
        result = existing;
        result.text += "\r\n";
        result.text += incoming.text;
    }
    DaySchedule readBack;
    readBack.Parse(result.Serialize());
    if (!SameNote(readBack, result))
        return NoteAdded::WouldChange;
    // Asked before the save, which creates the file and would make every note look appended.
    const bool existed = FileExists(path);
    bool written = false;
    if (note.yearly) {
        yearly.record = result;
        written = yearly.Save(dataDir);
    } else {
        // After an append, result is a copy of the parsed file, which was given no date.
        result.SetDate(incoming.year, incoming.month, incoming.day);
        written = result.Save(dataDir);
    }
    if (!written)
        return NoteAdded::NotWritten;
    return existed ? NoteAdded::Appended : NoteAdded::New;
}
