// SplitFields and the decimal reader on any bytes: the fields join back into the text, no field
// holds a separator that stands on a character boundary, a cap keeps the first fields, and
// numbers read as the C library reads them (clamped to int).

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "calendar/program_paths.h"
#include "fuzz_support.h"
#include "os/cp932.h"
#include "calendar/split_fields.h"

namespace {

int ReferenceInt(const std::string& field)
{
    const std::string text = field.c_str();  // the C library stops at a NUL
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const char separator = static_cast<char>(data[0]);
    const std::size_t cap = data[1] % 8;
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);

    std::vector<std::string> fields;
    const int count = SplitFields(text, fields, separator);
    FUZZ_CHECK(count == static_cast<int>(fields.size()));

    std::string joined;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            joined += separator;
        joined += fields[i];
        // A separator byte inside a field is always part of a double-byte character.
        for (std::size_t j = 0; j < fields[i].size(); j += CharLengthAt(fields[i], j))
            FUZZ_CHECK(fields[i][j] != separator || CharLengthAt(fields[i], j) == 2);
    }
    const bool endsWithSeparator = !text.empty() && text.back() == separator && IsCharBoundary(text, text.size() - 1);
    FUZZ_CHECK(joined == (endsWithSeparator ? text.substr(0, text.size() - 1) : text));

    // The array is appended to; a cap keeps the first fields of the full split.
    std::vector<std::string> capped = {"before"};
    SplitFields(text, capped, separator, cap + 1);
    FUZZ_CHECK(capped.size() <= cap + 1);
    for (std::size_t i = 1; i < capped.size(); ++i)
        FUZZ_CHECK(i - 1 < fields.size() && capped[i] == fields[i - 1]);
    FUZZ_CHECK(capped.size() == std::min(cap + 1, fields.size() + 1));

    for (const std::string& field : fields)
        FUZZ_CHECK(ParseLeadingInt(field) == ReferenceInt(field));
    return 0;
}
