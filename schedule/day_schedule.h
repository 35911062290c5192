#pragma once
// One day's note in memory and its day file: one comma-separated record (text, colour, icon
// kind, icon) in code page 932, in the data directory beside the program. Whether a day has a
// note is whether its file exists; nothing is cached.

#include <string>
#include <string_view>

#include "os/win_types.h"
#include "schedule/note_icon.h"


constexpr Color kDefaultNoteColor = 0xFFFFFF;

struct DaySchedule {
    DaySchedule() { Clear(); }
    virtual ~DaySchedule() = default;

    void SetDate(int y, int m, int d)
    {
        year = y;
        month = m;
        day = d;
    }
    // Defaults for everything but the date.
    void Clear();

    // dataDir + "YYYYMMDD.dat".
    std::string FilePath(const std::string& dataDir) const;
    // True when anything exists under the day file's name.
    bool Exists(const std::string& dataDir) const;
    // Fills the record from the day file; a missing, unreadable or short file gives the defaults.
    void Load(const std::string& dataDir);
    // Replaces the day file with the record. True when written; on failure the file keeps what
    // it held before.
    bool Save(const std::string& dataDir) const;
    // Deletes the day file if there is one and clears the record. True when no file remains.
    bool Remove(const std::string& dataDir);

    // The same for a record file at path (the day file, or another file of the same form).
    void LoadFrom(const std::string& path);
    bool SaveTo(const std::string& path) const;
    bool RemoveAt(const std::string& path);

    // The record as it is written to disk (with CR LF line breaks).
    std::string Serialize() const;
    // Fills the record from a day file's bytes, as Load does.
    void Parse(std::string_view bytes);

    int year = 0;
    int month = 0;
    int day = 0;
    std::string text;      // CR LF line breaks
    std::string iconPath;  // used when !iconBuiltIn
    Color color = kDefaultNoteColor;
    int iconBitmapId = kDefaultNoteIconId;  // used when iconBuiltIn
    bool iconBuiltIn = true;
};

// The data directory (program directory + "data/"); creates nothing.
std::string GetDataDir();
// The data directory, created first (private to the user) when nothing exists under its name.
std::string EnsureDataDir();

// "," becomes the escape sequence, then CR LF becomes LF; UnescapeField undoes both in reverse.
void EscapeField(std::string& s);
void UnescapeField(std::string& s);
