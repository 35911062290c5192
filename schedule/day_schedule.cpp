#include "schedule/day_schedule.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "calendar/program_paths.h"
#include "calendar/split_fields.h"
#include "os/cp932.h"
#include "os/text_file.h"

namespace {

// Stands for a comma inside a field, since the record's fields are separated by commas.
constexpr std::string_view kCommaEscape = "@@@<<[COMMA CHAR]>>@@@";

constexpr std::size_t kRecordFields = 4;

// The file's lines joined by single LFs: a CR directly before an LF belongs to the line end,
// and the line end of the last line adds nothing.
std::string JoinLines(std::string_view bytes)
{
    std::string joined;
    joined.reserve(bytes.size());
    std::size_t copied = 0;
    for (std::size_t cr = bytes.find("\r\n"); cr != std::string_view::npos; cr = bytes.find("\r\n", cr + 2)) {
        joined.append(bytes.substr(copied, cr - copied));
        copied = cr + 1;  // the LF stays
    }
    joined.append(bytes.substr(copied));
    if (!joined.empty() && joined.back() == '\n') {
        joined.pop_back();
    }
    return joined;
}

}  // namespace

void EscapeField(std::string& s)
{
    ReplaceAllCp932(s, ",", kCommaEscape);
    ReplaceAllCp932(s, "\r\n", "\n");
}

void UnescapeField(std::string& s)
{
    ReplaceAllCp932(s, kCommaEscape, ",");
    ReplaceAllCp932(s, "\n", "\r\n");
}

void DaySchedule::Clear()
{
    text.clear();
    iconPath.clear();
    color = kDefaultNoteColor;
    iconBitmapId = kDefaultNoteIconId;
    iconBuiltIn = true;
}

std::string DaySchedule::FilePath(const std::string& dataDir) const
{
    char name[64];
    std::snprintf(name, sizeof name, "%04d%02d%02d.dat", year, month, day);
    return dataDir + name;
}

bool DaySchedule::Exists(const std::string& dataDir) const
{
    return FileExists(FilePath(dataDir));
}

std::string DaySchedule::Serialize() const
{
    std::string note = text;
    EscapeField(note);
    std::string record = std::move(note);
    record += ',';
    record += std::to_string(static_cast<std::int32_t>(color));
    if (iconBuiltIn) {
        record += ",1,";
        record += std::to_string(iconBitmapId);
    } else {
        std::string path = iconPath;
        EscapeField(path);
        record += ",0,";
        record += path;
        if (path.empty() || path.back() == '\n') {
            // The reader drops the line end of the last line and an empty last field, so
            // "text,colour,0," would read back as three fields and lose the whole note, and a
            // path ending in a line break would lose it. An empty fifth field, which readers
            // ignore, keeps the fourth intact.
            record += ',';
        }
    }
    // Written as text: every LF goes to disk as CR LF.
    ReplaceAllCp932(record, "\n", "\r\n");
    return record;
}

void DaySchedule::Parse(std::string_view bytes)
{
    Clear();
    std::vector<std::string> fields;
    if (SplitFields(JoinLines(bytes), fields, ',', kRecordFields) < static_cast<int>(kRecordFields)) {
        return;
    }
    text = std::move(fields[0]);
    UnescapeField(text);
    color = static_cast<Color>(ParseLeadingInt(fields[1]));
    iconBuiltIn = fields[2] == "1";
    if (iconBuiltIn) {
        iconBitmapId = ParseLeadingInt(fields[3]);
    } else {
        iconPath = std::move(fields[3]);
        UnescapeField(iconPath);
    }
}

void DaySchedule::Load(const std::string& dataDir)
{
    LoadFrom(FilePath(dataDir));
}

bool DaySchedule::Save(const std::string& dataDir) const
{
    return SaveTo(FilePath(dataDir));
}

bool DaySchedule::Remove(const std::string& dataDir)
{
    return RemoveAt(FilePath(dataDir));
}

void DaySchedule::LoadFrom(const std::string& path)
{
    Clear();
    if (!FileExists(path)) {
        return;
    }
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) {
        return;
    }
    Parse(bytes);
}

bool DaySchedule::SaveTo(const std::string& path) const
{
    // Replaced as a whole: a failed write leaves the previous note in place.
    return WriteFileAtomic(path, Serialize());
}

bool DaySchedule::RemoveAt(const std::string& path)
{
    if (FileExists(path)) {
        RemoveFile(path);
    }
    Clear();
    return !FileExists(path);
}

std::string GetDataDir()
{
    std::string dir;
    GetModuleDir(dir);
    return dir + "data/";
}

std::string EnsureDataDir()
{
    const std::string dir = GetDataDir();
    if (!FileExists(dir)) {
        // The notes are the user's own: nobody else may read them or put links among them.
        MakePrivateDirectory(dir);
    }
    return dir;
}
