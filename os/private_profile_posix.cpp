/*
 * Holds a settings file in memory as a list of lines, each with its own line end, so that an edit
 * can change one line and give back the other bytes as they came. ReadFrom loads the bytes and
 * Assign cuts them into lines; lookups and edits go through FindSection and then FindKey, which
 * parse the lines afresh on each call; Bytes joins them again for WriteTo. There is no index to
 * keep in step, and the first match wins for sections and keys alike. The functions that take a
 * path build a new image per call, so nothing is cached between them.
 */
#include "os/private_profile.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include <sys/stat.h>

#include "os/cp932.h"
#include "os/text_file.h"

namespace {

// Line::end is a view of one of these literals or empty. Their static storage is what lets lines
// be copied and moved freely without a dangling end.
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kLfOnly = "\n";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Blanks are single-byte and never trail bytes, so trimming byte-wise cannot cut a character.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Names compare without regard to ASCII case; the trail byte of a double-byte character is compared
// as it is, since it may look like a letter.
bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // A pair is compared exactly: 0x83 0x41 and 0x83 0x61 differ, although their second bytes
        // alone would fold to the same letter. The sizes are equal, so the bound on a also covers
        // b. A lead byte at the very end has no partner and is compared alone.
        if (IsLeadByte(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1]) {
                return false;
            }
            ++i;
        } else if (FoldAscii(a[i]) != FoldAscii(b[i])) {
            return false;
        }
    }
    return true;
}

// Position of the first c that is not the trail byte of a double-byte character, or npos. A lead
// byte followed by a byte that cannot be a second byte (such as '=' or ']') stands alone, so it
// never hides the character after it.
std::size_t FindSingleByte(std::string_view s, char c)
{
    for (std::size_t i = 0; i < s.size(); i += CharLengthAt(s, i)) {
        if (s[i] == c) {
            return i;
        }
    }
    return std::string_view::npos;
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// A line opens a section when its first non-blank character is "[". The name runs to the "]" (or
// the end of the line, for a header someone forgot to close).
bool SectionName(std::string_view line, std::string_view& name)
{
    line = Trim(line);
    if (line.empty() || line.front() != '[') {
        return false;
    }
    line.remove_prefix(1);
    const std::size_t close = FindSingleByte(line, ']');
    // Without a "]" close is npos and substr takes the rest of the line. Text after the "]" is
    // ignored, so "[ Main ] x" names the section "Main".
    name = Trim(line.substr(0, close));
    return true;
}

// "KEY=value" lines; comments (";") and lines without "=" hold no key.
bool KeyOf(std::string_view line, std::string_view& key, std::size_t& equals)
{
    // The trimmed copy only decides what kind of line this is; equals is an offset into the
    // untrimmed line. A line that opens a section is never a key, even when it contains "=".
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '[') {
        return false;
    }
    equals = FindSingleByte(line, '=');
    if (equals == std::string_view::npos) {
        return false;
    }
    key = Trim(line.substr(0, equals));
    return !key.empty();
}

// A name that ends in a lone lead byte would take the closing "]" as its second byte and could
// never be found again.
bool EndsInLoneLeadByte(std::string_view s)
{
    // A trail byte can have a value from the lead byte range, so the boundary test is needed to
    // tell a complete last character from a lone lead byte.
    return !s.empty() && IsLeadByte(static_cast<unsigned char>(s.back())) && IsCharBoundary(s, s.size() - 1);
}

bool ValidSection(std::string_view section)
{
    return !Trim(section).empty() && !HasLineBreak(section) && FindSingleByte(section, ']') == std::string_view::npos &&
           !EndsInLoneLeadByte(Trim(section));
}

bool ValidKey(std::string_view key)
{
    // A key starting with ";" or "[" would be written as a line that KeyOf skips, so it could not
    // be found again; one with "=" would be cut at that sign when read back.
    const std::string_view trimmed = Trim(key);
    return !trimmed.empty() && !HasLineBreak(key) && trimmed.front() != ';' && trimmed.front() != '[' &&
           FindSingleByte(key, '=') == std::string_view::npos;
}

// Missing leads to an empty image that may be written out as a new file; Failed blocks writing,
// because the old content is unknown.
enum class ReadResult { Read, Missing, Failed };

ReadResult ReadFileBytes(const std::string& path, std::string& bytes)
{
    bytes.clear();
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        return (errno == ENOENT || errno == ENOTDIR) ? ReadResult::Missing : ReadResult::Failed;
    }
    // Only a regular file is read: a pipe would stall the start and a device may never end. What
    // cannot be read is not replaced either.
    if (!S_ISREG(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return ReadResult::Failed;
    }
    return ReadWholeFile(path, bytes) ? ReadResult::Read : ReadResult::Failed;
}

}  // namespace

int ParseProfileInt(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (IsBlank(text[i]) || text[i] == '\r' || text[i] == '\n' || text[i] == '\v' || text[i] == '\f')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Unsigned arithmetic makes overflow wrap modulo 2^32 instead of being undefined: "4294967297"
    // gives 1. The sign is applied in the same way, so "-12" becomes 0 - 12 and converts to -12.
    std::uint32_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10U + static_cast<std::uint32_t>(text[i] - '0');
    }
    if (negative) {
        value = 0U - value;
    }
    return static_cast<int>(value);
}

std::size_t Cp932PrefixLength(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes) {
        return text.size();
    }
    // The scan starts at the front because a byte's role depends on those before it. With one
    // single-byte and two double-byte characters (5 bytes) and maxBytes 4, i goes 0, 1, 3 and
    // stops, since 3 + 2 exceeds 4; the result is 3.
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t width = (IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ? 2 : 1;
        if (i + width > maxBytes) {
            break;
        }
        i += width;
    }
    return i;
}

bool ProfileText::ReadFrom(const std::string& path)
{
    std::string bytes;
    const ReadResult result = path.empty() ? ReadResult::Missing : ReadFileBytes(path, bytes);
    // errno is saved before Assign runs, as later calls may overwrite it; WriteTo reports it
    // again.
    m_readError = result == ReadResult::Failed ? errno : 0;
    Assign(bytes);
    // Must follow Assign, which sets m_readable to true. After a failure the image is empty but
    // marked, so lookups find nothing and WriteTo refuses.
    m_readable = result != ReadResult::Failed;
    return m_readable;
}

bool ProfileText::WriteTo(const std::string& path) const
{
    if (!m_readable || path.empty()) {
        errno = path.empty() ? ENOENT : m_readError;
        return false;  // writing would drop the lines we could not read
    }
    // The image is const here, so Changed() stays true after a successful write until the next
    // Assign or ReadFrom.
    return WriteFileAtomic(path, Bytes());
}

void ProfileText::Assign(std::string_view bytes)
{
    m_lines.clear();
    m_changed = false;
    m_readable = true;
    std::size_t start = 0;
    // "A=1\r\nB=2" becomes "A=1" with CR LF and "B=2" with an empty end. Input that ends in LF
    // yields no extra empty line, and empty input yields no lines.
    while (start < bytes.size()) {
        const std::size_t lf = bytes.find('\n', start);
        if (lf == std::string_view::npos) {
            m_lines.push_back({std::string(bytes.substr(start)), std::string_view()});
            break;
        }
        std::size_t textEnd = lf;
        // The test against start keeps an empty line from looking at the byte before it. A CR that
        // no LF follows stays in the text, so Bytes gives it back.
        if (textEnd > start && bytes[textEnd - 1] == '\r') {
            --textEnd;
        }
        m_lines.push_back({std::string(bytes.substr(start, textEnd - start)), textEnd < lf ? kLineEnd : kLfOnly});
        start = lf + 1;
    }
}

std::string ProfileText::Bytes() const
{
    std::size_t size = 0;
    for (const Line& line : m_lines) {
        size += line.text.size() + line.end.size();
    }
    std::string bytes;
    bytes.reserve(size);
    for (const Line& line : m_lines) {
        bytes += line.text;
        bytes += line.end;
    }
    return bytes;
}

bool ProfileText::FindSection(std::string_view section, SectionSpan& span) const
{
    const std::string_view wanted = Trim(section);
    std::size_t i = 0;
    std::string_view name;
    for (; i < m_lines.size(); ++i) {
        if (SectionName(m_lines[i].text, name) && SameName(name, wanted)) {
            break;
        }
    }
    if (i == m_lines.size()) {
        return false;
    }
    span.header = i;
    // The section runs to the next header of whatever name, or to the end of the file, so end is
    // at least header + 1.
    for (span.end = i + 1; span.end < m_lines.size(); ++span.end) {
        if (SectionName(m_lines[span.end].text, name)) {
            break;
        }
    }
    return true;
}

bool ProfileText::FindKey(const SectionSpan& span, std::string_view key, std::size_t& line) const
{
    const std::string_view wanted = Trim(key);
    std::string_view name;
    std::size_t equals = 0;
    for (line = span.header + 1; line < span.end; ++line) {
        if (KeyOf(m_lines[line].text, name, equals) && SameName(name, wanted)) {
            return true;
        }
    }
    return false;
}

bool ProfileText::Find(std::string_view section, std::string_view key, std::string& value) const
{
    SectionSpan span{};
    std::size_t line = 0;
    if (!FindSection(section, span) || !FindKey(span, key, line)) {
        return false;
    }
    const std::string& text = m_lines[line].text;
    // FindKey accepted this line, so it has a "=" and the search cannot return npos here.
    std::string_view v = Trim(std::string_view(text).substr(FindSingleByte(text, '=') + 1));
    // Quotes go after trimming, so blanks inside them survive: KEY=" a " yields " a ". The size
    // test leaves a value that is one lone quote as it is.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        v = v.substr(1, v.size() - 2);
    }
    value.assign(v);
    return true;
}

int ProfileText::GetInt(const char* section, const char* key, int defaultValue) const
{
    std::string value;
    // The null tests come first because a string_view must not be built from a null pointer. A key
    // that is present without digits gives 0, not the default.
    if (section == nullptr || key == nullptr || !Find(section, key, value)) {
        return defaultValue;
    }
    return ParseProfileInt(value);
}

std::size_t ProfileText::GetString(const char* section, const char* key, const char* defaultText, std::string& out,
                                   std::size_t bufferSize) const
{
    std::string value;
    if (section == nullptr || key == nullptr || !Find(section, key, value)) {
        value = defaultText != nullptr ? defaultText : "";
    }
    // A bufferSize of 0 must not wrap around to a huge limit; 0 and 1 both give an empty result.
    // The default text is cut by the same limit.
    const std::size_t room = bufferSize > 0 ? bufferSize - 1 : 0;
    value.resize(Cp932PrefixLength(value, room));
    out = std::move(value);
    return out.size();
}

bool ProfileText::Set(std::string_view section, std::string_view key, std::string_view value)
{
    // All checks come before the first edit, so a refused call leaves the image untouched.
    if (!ValidSection(section) || !ValidKey(key) || HasLineBreak(value)) {
        return false;
    }
    SectionSpan span{};
    if (!FindSection(section, span)) {
        // A last line without a line end needs one first, or the new header would be glued to it
        // and not be seen as a header.
        if (!m_lines.empty() && m_lines.back().end.empty()) {
            m_lines.back().end = kLineEnd;
        }
        m_lines.push_back({"[" + std::string(Trim(section)) + "]", kLineEnd});
        m_lines.push_back({std::string(Trim(key)) + "=" + std::string(value), kLineEnd});
        m_changed = true;
        return true;
    }
    std::size_t line = 0;
    if (FindKey(span, key, line)) {
        // Keep the key as the file spells it and the spacing around "=".
        std::string& text = m_lines[line].text;
        // For "Name = old" the "=" is at 5 and valueStart moves from 6 to 7, so only "old" and
        // whatever follows it is replaced.
        std::size_t valueStart = FindSingleByte(text, '=') + 1;
        while (valueStart < text.size() && IsBlank(text[valueStart])) {
            ++valueStart;
        }
        // Compared with the raw rest of the line, quotes and trailing blanks included. Equal text
        // leaves m_changed alone, which spares the file a rewrite.
        if (std::string_view(text).substr(valueStart) != value) {
            text.replace(valueStart, std::string::npos, value);
            m_changed = true;
        }
        return true;
    }
    // A new key goes after the last key of its section, so blank lines and comments that lead
    // into the next section stay where they are.
    std::size_t after = span.header;
    std::string_view name;
    std::size_t equals = 0;
    // With "[A]", "X=1", an empty line and "[B]" at indexes 0 to 3, after becomes 1 and the new
    // key goes in at 2. In a section without keys it stays at the header.
    for (std::size_t i = span.header + 1; i < span.end; ++i) {
        if (KeyOf(m_lines[i].text, name, equals)) {
            after = i;
        }
    }
    if (m_lines[after].end.empty()) {
        m_lines[after].end = kLineEnd;
    }
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(after + 1),
                   Line{std::string(Trim(key)) + "=" + std::string(value), kLineEnd});
    m_changed = true;
    return true;
}

bool ProfileText::RemoveKey(std::string_view section, std::string_view key)
{
    SectionSpan span{};
    std::size_t line = 0;
    // Nothing to remove still counts as success but leaves m_changed false, so
    // WritePrivateProfileString does not write the file.
    if (FindSection(section, span) && FindKey(span, key, line)) {
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(line));
        m_changed = true;
    }
    return true;
}

bool ProfileText::RemoveSection(std::string_view section)
{
    SectionSpan span{};
    if (FindSection(section, span)) {
        // Takes everything up to the next header, including comments and blank lines that stand
        // just above it.
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(span.header),
                      m_lines.begin() + static_cast<std::ptrdiff_t>(span.end));
        m_changed = true;
    }
    return true;
}

int GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const std::string& path)
{
    if (path.empty()) {
        return defaultValue;
    }
    ProfileText text;
    // The result can be ignored: a missing or unreadable file leaves an empty image, and GetInt
    // then returns the default.
    text.ReadFrom(path);
    return text.GetInt(section, key, defaultValue);
}

std::size_t GetPrivateProfileString(const char* section, const char* key, const char* defaultText, std::string& out,
                                    std::size_t bufferSize, const std::string& path)
{
    ProfileText text;
    if (!path.empty()) {
        text.ReadFrom(path);
    }
    return text.GetString(section, key, defaultText, out, bufferSize);
}

bool WritePrivateProfileString(const char* section, const char* key, const char* value, const std::string& path)
{
    if (path.empty() || section == nullptr) {
        return false;
    }
    ProfileText text;
    if (!text.ReadFrom(path)) {
        return false;
    }
    bool edited = false;
    // The key is tested before the value, so a null key removes the section whatever value holds.
    if (key == nullptr) {
        edited = text.RemoveSection(section);
    } else if (value == nullptr) {
        edited = text.RemoveKey(section, key);
    } else {
        edited = text.Set(section, key, value);
    }
    if (!edited) {
        return false;
    }
    // An edit that changed nothing succeeds without writing, so removing a key from a missing file
    // does not create that file.
    return !text.Changed() || text.WriteTo(path);
}
