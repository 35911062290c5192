#include "os/cp932.h"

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

namespace {

// The first match of needle at or after from that begins and ends on character boundaries.
// walk is a character boundary at or before from; it moves on with the search, so that however
// many bytes match the needle off the boundaries, no byte is walked over twice.
std::size_t NextMatch(std::string_view s, std::string_view needle, std::size_t from, std::size_t& walk)
{
    for (std::size_t at = s.find(needle, from); at != std::string_view::npos; at = s.find(needle, at + 1)) {
        // A byte that cannot begin a double-byte character ends one, so the walk may start
        // after the last such byte before the match (or where it already stands).
        std::size_t i = at;
        while (i > walk && IsLeadByte(static_cast<unsigned char>(s[i - 1]))) {
            --i;
        }
        while (i < at) {
            i += CharLengthAt(s, i);
        }
        walk = i;
        if (i == at && EndsOnBoundary(s, at, needle.size())) {
            return at;
        }
    }
    return std::string_view::npos;
}

}  // namespace

std::size_t FindCp932(std::string_view haystack, std::string_view needle, std::size_t from)
{
    if (needle.empty() || needle.size() > haystack.size() || from >= haystack.size()) {
        return std::string_view::npos;
    }
    std::size_t walk = BoundaryBefore(haystack, from);
    return NextMatch(haystack, needle, from, walk);
}

int ReplaceAllCp932(std::string& s, std::string_view from, std::string_view to)
{
    if (from.empty() || from.size() > s.size()) {
        return 0;
    }
    // One pass into a new string, so that many replacements in a long text stay linear.
    std::string out;
    int count = 0;
    std::size_t copied = 0;  // s[copied, at) is still to be copied to out
    std::size_t walk = 0;
    for (std::size_t at = NextMatch(s, from, 0, walk); at != std::string_view::npos;
         at = NextMatch(s, from, copied, walk)) {
        if (count == 0) {
            out.reserve(s.size() + (to.size() > from.size() ? to.size() - from.size() : 0) * 8);
        }
        out.append(s, copied, at - copied);
        out.append(to);
        copied = at + from.size();
        walk = copied;  // the match ends on a boundary
        ++count;
    }
    if (count > 0) {
        out.append(s, copied, std::string::npos);
        s = std::move(out);
    }
    return count;
}

namespace {

// The carried code points lie in U+F700-U+F7FF: three UTF-8 bytes each.
void AppendCarried(std::string& utf8, unsigned char byte)
{
    const char32_t c = kCarriedByteBase + byte;
    utf8.push_back(static_cast<char>(0xE0 | (c >> 12)));
    utf8.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
}

// Length of the UTF-8 sequence that starts with lead, or 0 for a byte no sequence starts with.
std::size_t Utf8SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// The byte a carried code point stands for, or -1 for any other sequence. The three bytes of
// U+F700-U+F7FF are EF 9C 80 - EF 9F BF.
int CarriedByteAt(std::string_view utf8, std::size_t i)
{
    if (i + 3 > utf8.size() || static_cast<unsigned char>(utf8[i]) != 0xEF)
        return -1;
    const unsigned char b1 = static_cast<unsigned char>(utf8[i + 1]);
    const unsigned char b2 = static_cast<unsigned char>(utf8[i + 2]);
    if (b1 < 0x9C || b1 > 0x9F || (b2 & 0xC0) != 0x80)
        return -1;
    return static_cast<int>(((b1 & 0x03) << 6) | (b2 & 0x3F));
}

bool HasLoneCr(std::string_view s)
{
    for (std::size_t i = s.find('\r'); i != std::string_view::npos; i = s.find('\r', i + 2)) {
        if (i + 1 == s.size() || s[i + 1] != '\n')
            return true;
    }
    return false;
}

// Every CR LF of UTF-8 text as LF.
std::string CrLfToLf(std::string text)
{
    std::size_t out = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        text[out++] = text[i];
    }
    text.resize(out);
    return text;
}

}  // namespace

std::string Cp932ToEditText(std::string_view cp932)
{
    std::string utf8;
    // Most notes hold nothing to carry: one conversion of the whole text serves them.
    if (!HasLoneCr(cp932) && Cp932ToUtf8(cp932, utf8))
        return CrLfToLf(std::move(utf8));
    utf8.clear();
    utf8.reserve(cp932.size() + cp932.size() / 2);
    std::string piece;
    for (std::size_t i = 0; i < cp932.size();) {
        const unsigned char b = static_cast<unsigned char>(cp932[i]);
        if (b == '\r') {
            if (i + 1 < cp932.size() && cp932[i + 1] == '\n') {
                utf8.push_back('\n');
                i += 2;
            } else {
                AppendCarried(utf8, b);
                ++i;
            }
            continue;
        }
        if (b < 0x80) {
            utf8.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        const std::size_t n = CharLengthAt(cp932, i);
        if (Cp932ToUtf8(cp932.substr(i, n), piece)) {
            utf8 += piece;
        } else {
            for (std::size_t k = 0; k < n; ++k)
                AppendCarried(utf8, static_cast<unsigned char>(cp932[i + k]));
        }
        i += n;
    }
    return utf8;
}

std::string EditTextToCp932(std::string_view utf8)
{
    std::string cp932;
    if (Utf8ToCp932(utf8, cp932)) {
        // Nothing carried (code page 932 has no form for the carried code points) and nothing
        // left out: only the line breaks change.
        ReplaceAllCp932(cp932, "\n", "\r\n");
        return cp932;
    }
    cp932.clear();
    cp932.reserve(utf8.size());
    std::string piece;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        if (b == '\n') {
            cp932 += "\r\n";
            ++i;
            continue;
        }
        if (b < 0x80) {
            cp932.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        const int carried = CarriedByteAt(utf8, i);
        if (carried >= 0) {
            cp932.push_back(static_cast<char>(carried));
            i += 3;
            continue;
        }
        const std::size_t n = Utf8SequenceLength(b);
        if (n == 0 || i + n > utf8.size()) {
            ++i;  // not UTF-8: there is no character to keep
            continue;
        }
        if (Utf8ToCp932(utf8.substr(i, n), piece))
            cp932 += piece;
        i += n;
    }
    return cp932;
}

std::string EditedFormOf(std::string_view cp932)
{
    return EditTextToCp932(Cp932ToEditText(cp932));
}

std::string EllipsizeCp932(std::string_view text, std::size_t maxBytes)
{
    constexpr std::string_view kEllipsis = "\x81\x63";
    if (text.size() <= maxBytes)
        return std::string(text);
    const std::size_t room = maxBytes > kEllipsis.size() ? maxBytes - kEllipsis.size() : 0;
    std::size_t end = 0;
    std::size_t last = 0;  // start of the last character kept
    while (end < text.size()) {
        const std::size_t next = end + CharLengthAt(text, end);
        if (next > room)
            break;
        last = end;
        end = next;
    }
    // A lead byte that stood alone would pair with the ellipsis's first byte.
    if (end > 0 && end - last == 1 && IsLeadByte(static_cast<unsigned char>(text[last])))
        end = last;
    std::string out(text.substr(0, end));
    out += kEllipsis;
    return out;
}
