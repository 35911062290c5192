#include "platform/cp932.h"

#include <cerrno>
#include <iconv.h>

namespace {

// One conversion handle per direction and thread, opened on first use and reset before every
// conversion so that a failed call leaves no shift state behind for the next one.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (Valid()) {
            iconv_close(m_cd);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool Valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    bool Convert(std::string_view in, std::string& out)
    {
        out.clear();
        if (!Valid()) {
            return false;
        }
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        if (in.empty()) {
            return true;
        }
        out.resize(in.size() * 2 + 16);
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        std::size_t used = 0;
        bool flushing = false;  // after the input, one call without input ends any shift state
        for (;;) {
            char* dst = out.data() + used;
            std::size_t dstLeft = out.size() - used;
            const std::size_t rc = flushing ? iconv(m_cd, nullptr, nullptr, &dst, &dstLeft)
                                            : iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            used = out.size() - dstLeft;
            if (rc == static_cast<std::size_t>(-1)) {
                if (errno != E2BIG) {
                    break;  // EILSEQ (no such character) or EINVAL (cut off inside one)
                }
                out.resize(out.size() * 2);
                continue;
            }
            if (flushing) {
                out.resize(used);
                return true;
            }
            flushing = srcLeft == 0;
        }
        out.clear();
        return false;
    }

private:
    iconv_t m_cd;
};

Converter& ToUtf8()
{
    thread_local Converter converter("UTF-8", "CP932");
    return converter;
}

Converter& FromUtf8()
{
    thread_local Converter converter("CP932", "UTF-8");
    return converter;
}

// A match of the needle at pos must begin and end on character boundaries of the haystack.
// pos is known to be a boundary; walk the matched bytes to see that the last character ends
// inside the match.
bool EndsOnBoundary(std::string_view s, std::size_t pos, std::size_t length)
{
    const std::size_t end = pos + length;
    std::size_t i = pos;
    while (i < end) {
        i += CharLengthAt(s, i);
    }
    return i == end;
}

bool MatchesAt(std::string_view s, std::size_t pos, std::string_view needle)
{
    return s.size() - pos >= needle.size() && s.compare(pos, needle.size(), needle) == 0 &&
           EndsOnBoundary(s, pos, needle.size());
}

}  // namespace

bool Cp932ToUtf8(std::string_view cp932, std::string& utf8)
{
    return ToUtf8().Convert(cp932, utf8);
}

bool Utf8ToCp932(std::string_view utf8, std::string& cp932)
{
    return FromUtf8().Convert(utf8, cp932);
}

bool CanEncodeCp932(std::string_view utf8)
{
    std::string ignored;
    return Utf8ToCp932(utf8, ignored);
}

bool CanEncodeCp932Char(char32_t c)
{
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return false;
    }
    char buf[4];
    std::size_t n = 0;
    if (c < 0x80) {
        buf[n++] = static_cast<char>(c);
    } else if (c < 0x800) {
        buf[n++] = static_cast<char>(0xC0 | (c >> 6));
        buf[n++] = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        buf[n++] = static_cast<char>(0xE0 | (c >> 12));
        buf[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        buf[n++] = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        buf[n++] = static_cast<char>(0xF0 | (c >> 18));
        buf[n++] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        buf[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        buf[n++] = static_cast<char>(0x80 | (c & 0x3F));
    }
    return CanEncodeCp932(std::string_view(buf, n));
}

bool IsLeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

bool IsTrailByte(unsigned char b)
{
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

std::size_t CharLengthAt(std::string_view s, std::size_t index)
{
    if (index + 1 < s.size() && IsLeadByte(static_cast<unsigned char>(s[index])) &&
        IsTrailByte(static_cast<unsigned char>(s[index + 1]))) {
        return 2;
    }
    return 1;
}

namespace {

// A character boundary at or before index (index <= s.size()) from which a walk forward reaches
// index. A byte that cannot begin a double-byte character always ends one (it is a character of
// its own or a second byte), so the boundary after the last such byte before index serves; the
// walk is short however long the text, and a step through a long text stays cheap.
std::size_t BoundaryBefore(std::string_view s, std::size_t index)
{
    std::size_t i = index;
    while (i > 0 && IsLeadByte(static_cast<unsigned char>(s[i - 1]))) {
        --i;
    }
    return i;
}

// Walks from a boundary before index to index or just past it.
std::size_t WalkTo(std::string_view s, std::size_t index)
{
    std::size_t i = BoundaryBefore(s, index);
    while (i < index) {
        i += CharLengthAt(s, i);
    }
    return i;
}

}  // namespace

bool IsLeadByteAt(std::string_view s, std::size_t index)
{
    return index < s.size() && WalkTo(s, index) == index && CharLengthAt(s, index) == 2;
}

bool IsCharBoundary(std::string_view s, std::size_t index)
{
    return index <= s.size() && WalkTo(s, index) == index;
}

std::size_t FindCp932(std::string_view haystack, std::string_view needle, std::size_t from)
{
    if (needle.empty() || needle.size() > haystack.size()) {
        return std::string_view::npos;
    }
    for (std::size_t i = 0; i + needle.size() <= haystack.size(); i += CharLengthAt(haystack, i)) {
        if (i >= from && haystack[i] == needle[0] && MatchesAt(haystack, i, needle)) {
            return i;
        }
    }
    return std::string_view::npos;
}

int ReplaceAllCp932(std::string& s, std::string_view from, std::string_view to)
{
    if (from.empty() || from.size() > s.size()) {
        return 0;
    }
    // One pass into a new string, so that many replacements in a long text stay linear.
    std::string out;
    int count = 0;
    std::size_t copied = 0;  // s[copied, i) is still to be copied to out
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] == from[0] && MatchesAt(s, i, from)) {
            if (count == 0) {
                out.reserve(s.size() + (to.size() > from.size() ? to.size() - from.size() : 0) * 8);
            }
            out.append(s, copied, i - copied);
            out.append(to);
            i += from.size();
            copied = i;
            ++count;
        } else {
            i += CharLengthAt(s, i);
        }
    }
    if (count > 0) {
        out.append(s, copied, std::string::npos);
        s = std::move(out);
    }
    return count;
}
