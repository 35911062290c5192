#pragma once
// The settings-file functions: a private-profile text file of "[SECTION]" lines and "KEY=value"
// lines, bytes in code page 932, CR LF line ends. Sections and keys match without regard to ASCII
// case (a trail byte is never folded); values come back with their surrounding blanks removed.
// A write changes only the line of its key (or adds the key at the end of its section, or the
// section at the end of the file) and leaves every other byte as it was. Every change of a file
// replaces it atomically: an interrupted or failed write leaves the old file intact.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Missing key (or file, or empty path): the default. Otherwise the leading optional sign and
// decimal digits of the value, 0 when there are none.
int GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const std::string& path);

// Copies the value (or the default text) into out, at most bufferSize - 1 bytes, never ending inside
// a double-byte character; returns the number of bytes copied.
std::size_t GetPrivateProfileString(const char* section, const char* key, const char* defaultText,
                                    std::string& out, std::size_t bufferSize, const std::string& path);

// Sets KEY=value in the section, creating key, section and file as needed. A null value removes the
// key, a null key the whole section. False when the file could not be written (it keeps its old
// content), the path is empty, or a name or value would break the line structure (line breaks, a
// "=" in a key, a "]" in a section name or a section name ending in a lone lead byte).
bool WritePrivateProfileString(const char* section, const char* key, const char* value, const std::string& path);

// The integer rule of GetPrivateProfileInt on a text: leading blanks, an optional sign, decimal
// digits up to the first other character; 0 when there are none; wraps like a 32-bit value.
int ParseProfileInt(std::string_view text);

// The longest prefix of a code page 932 text of at most maxBytes that does not end inside a
// double-byte character.
std::size_t Cp932PrefixLength(std::string_view text, std::size_t maxBytes);

// An in-memory image of a settings file, line by line, byte for byte. The functions above are one
// read (and for writes one atomic replacement) around it; a caller that reads or writes many keys
// uses it directly to touch the file once.
class ProfileText {
public:
    // Reads the file. A missing file gives an empty image (true); false when it exists but cannot
    // be read, and the image then refuses to be written over it.
    bool ReadFrom(const std::string& path);
    // Replaces the file atomically with the image; false (file unchanged, errno telling why) on
    // failure.
    bool WriteTo(const std::string& path) const;

    void Assign(std::string_view bytes);
    std::string Bytes() const;

    // The value of a key, blanks trimmed (and one pair of enclosing quotes removed); false when missing.
    bool Find(std::string_view section, std::string_view key, std::string& value) const;
    // GetPrivateProfileInt and GetPrivateProfileString on the image.
    int GetInt(const char* section, const char* key, int defaultValue) const;
    std::size_t GetString(const char* section, const char* key, const char* defaultText, std::string& out,
                          std::size_t bufferSize) const;

    // The edits of WritePrivateProfileString (same refusals); they mark the image as changed.
    bool Set(std::string_view section, std::string_view key, std::string_view value);
    bool RemoveKey(std::string_view section, std::string_view key);
    bool RemoveSection(std::string_view section);

    bool Changed() const { return m_changed; }
    bool Readable() const { return m_readable; }

private:
    struct Line {
        std::string text;       // without its line end
        std::string_view end;   // "\r\n", "\n" or "" (last line without one), static text
    };
    struct SectionSpan {
        std::size_t header;  // index of the "[...]" line
        std::size_t end;     // one past its last line
    };
    bool FindSection(std::string_view section, SectionSpan& span) const;
    bool FindKey(const SectionSpan& span, std::string_view key, std::size_t& line) const;

    std::vector<Line> m_lines;
    bool m_changed = false;
    bool m_readable = true;
    int m_readError = 0;  // why the file could not be read
};
