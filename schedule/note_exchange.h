#pragma once
// The notes of a data directory as an exchange with other calendars needs them: every dated and
// yearly note listed for an export, and an imported note added to its day without losing what
// the day already holds. Writes go through the stores, so every file is replaced atomically.

#include <string>
#include <vector>

#include "schedule/ics_note.h"

struct StoredNotes {
    std::vector<IcsNote> notes;  // dated notes by date, then yearly notes by month and day
    // Note files that could not be read (names inside the data directory).
    std::vector<std::string> unreadable;
};

// Every "YYYYMMDD.dat" of a real date in dataDir and every "MMDD.dat" in its yearly folder, as
// the gadget loads them. Other names are not notes and are left out.
StoredNotes ListStoredNotes(const std::string& dataDir);

enum class NoteAdded {
    New,           // the day had no note; the note is written as it came
    Appended,      // the day had a note; the text is added after a line break (CR LF)
    AlreadyThere,  // the day's note already holds the text (empty text included); nothing written
    LeftAlone,     // the day's file is not a record the program writes back unchanged; not touched
    WouldChange,   // the record format would not give the note back as it is; nothing written
    NotWritten,    // the write failed; the file holds what it held before
};

// Adds one imported note to the dated or yearly store of dataDir. The colour and icon of a note
// the day already has stay; its bytes change only by the added text.
NoteAdded AddImportedNote(const std::string& dataDir, const IcsNote& note);
