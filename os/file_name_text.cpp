#include "os/file_name_text.h"

#include "os/cp932.h"

namespace {

bool IsContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

// Length of the well-formed UTF-8 sequence at i, or 0 when the byte there starts none.
// (Overlong forms and surrogates are left to the converter, which refuses them.)
std::size_t SequenceAt(std::string_view s, std::size_t i)
{
    const unsigned char lead = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    if (lead < 0x80)
        n = 1;
    else if (lead >= 0xC2 && lead <= 0xDF)
        n = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        n = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        n = 4;
    if (n == 0 || i + n > s.size())
        return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if (!IsContinuation(static_cast<unsigned char>(s[i + k])))
            return 0;
    }
    return n;
}

}  // namespace

std::string FileNameForDisplay(std::string_view nativeName)
{
    std::string shown;
    if (Utf8ToCp932(nativeName, shown))
        return shown;
    shown.clear();
    std::string piece;
    for (std::size_t i = 0; i < nativeName.size();) {
        const std::size_t n = SequenceAt(nativeName, i);
        if (n == 0) {
            shown.push_back('?');
            ++i;
            continue;
        }
        shown += Utf8ToCp932(nativeName.substr(i, n), piece) ? piece : std::string("?");
        i += n;
    }
    return shown;
}
