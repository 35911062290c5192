#include "calendar/split_fields.h"

#include <climits>

#include "os/cp932.h"

namespace {

// Calls onField for each field of text, at most maxFields times.
template <typename OnField>
std::size_t ForEachField(std::string_view text, char separator, std::size_t maxFields, OnField onField)
{
    std::size_t count = 0;
    std::size_t start = 0;  // start of the current field
    if (!IsTrailByte(static_cast<unsigned char>(separator))) {
        // A byte that cannot be the second byte of a character always begins one, so every
        // occurrence of the separator separates, and the search can run at memchr's speed.
        while (count < maxFields) {
            const std::size_t at = text.find(separator, start);
            if (at == std::string_view::npos) {
                break;
            }
            onField(text.substr(start, at - start));
            ++count;
            start = at + 1;
        }
    } else {
        std::size_t i = 0;
        while (i < text.size() && count < maxFields) {
            const std::size_t length = CharLengthAt(text, i);
            if (length == 1 && text[i] == separator) {
                onField(text.substr(start, i - start));
                ++count;
                start = i + 1;
            }
            i += length;
        }
    }
    if (count < maxFields && start < text.size()) {
        onField(text.substr(start));
        ++count;
    }
    return count;
}

}  // namespace

int SplitFields(std::string_view text, std::vector<std::string>& fields, char separator, std::size_t maxFields)
{
    const std::size_t room = maxFields > fields.size() ? maxFields - fields.size() : 0;
    ForEachField(text, separator, room, [&fields](std::string_view field) { fields.emplace_back(field); });
    return static_cast<int>(fields.size());
}

int SplitFields(std::string_view text, std::vector<std::string>& fields, char separator)
{
    return SplitFields(text, fields, separator, static_cast<std::size_t>(INT_MAX));
}

std::size_t SplitFieldViews(std::string_view text, char separator, std::string_view* fields, std::size_t maxFields)
{
    std::size_t n = 0;
    return ForEachField(text, separator, maxFields, [&](std::string_view field) { fields[n++] = field; });
}
