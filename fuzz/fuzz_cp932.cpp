// The code page 932 helpers on any bytes: conversions that succeed read back the same, the
// character walk agrees with itself, and search and replace find exactly the matches that begin
// and end on character boundaries (against a plain walk over the boundaries).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz_support.h"
#include "os/cp932.h"

namespace {

std::vector<bool> Boundaries(std::string_view s)
{
    std::vector<bool> at(s.size() + 1, false);
    for (std::size_t i = 0; i < s.size(); i += CharLengthAt(s, i))
        at[i] = true;
    at[s.size()] = true;
    return at;
}

std::size_t ReferenceFind(std::string_view h, std::string_view n, std::size_t from, const std::vector<bool>& at)
{
    if (n.empty())
        return std::string_view::npos;
    for (std::size_t i = from; i + n.size() <= h.size(); ++i)
        if (at[i] && at[i + n.size()] && h.substr(i, n.size()) == n)
            return i;
    return std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const std::string needle = in.ConsumeRandomLengthString(8);
    const std::string replacement = in.ConsumeRandomLengthString(8);
    const std::size_t from = in.ConsumeIntegralInRange<std::size_t>(0, 64);
    const std::string text = in.ConsumeRemainingBytesAsString();

    // Conversions: what converts to UTF-8 converts back, and that reads as the same UTF-8
    // (a few characters have two code page 932 forms; the second reading settles on one).
    std::string utf8, back, again;
    if (Cp932ToUtf8(text, utf8)) {
        FUZZ_CHECK(Utf8ToCp932(utf8, back));
        FUZZ_CHECK(CanEncodeCp932(utf8));
        FUZZ_CHECK(Cp932ToUtf8(back, again) && again == utf8);
    } else {
        FUZZ_CHECK(utf8.empty());
    }
    std::string cp932;
    if (Utf8ToCp932(text, cp932)) {
        FUZZ_CHECK(Cp932ToUtf8(cp932, again));
    } else {
        FUZZ_CHECK(cp932.empty() && !CanEncodeCp932(text));
    }

    // The character walk.
    const std::vector<bool> at = Boundaries(text);
    for (std::size_t i = 0; i <= text.size(); ++i) {
        FUZZ_CHECK(IsCharBoundary(text, i) == at[i]);
        FUZZ_CHECK(IsLeadByteAt(text, i) == (i < text.size() && at[i] && CharLengthAt(text, i) == 2));
    }

    // Search.
    FUZZ_CHECK(FindCp932(text, needle, from) == ReferenceFind(text, needle, from, at));

    // Replace: left to right, without overlap, on boundaries of the original text.
    std::string expected;
    int expectedCount = 0;
    if (!needle.empty()) {
        std::size_t copied = 0;
        for (std::size_t pos = ReferenceFind(text, needle, 0, at); pos != std::string::npos;
             pos = ReferenceFind(text, needle, pos + needle.size(), at)) {
            expected.append(text, copied, pos - copied);
            expected += replacement;
            copied = pos + needle.size();
            ++expectedCount;
        }
        expected.append(text, copied, std::string::npos);
    } else {
        expected = text;
    }
    std::string replaced = text;
    FUZZ_CHECK(ReplaceAllCp932(replaced, needle, replacement) == expectedCount);
    FUZZ_CHECK(replaced == expected);
    return 0;
}
