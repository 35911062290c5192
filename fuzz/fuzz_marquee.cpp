// The running text's steps on any note: every shown prefix ends on a character boundary, the
// position stays inside the text and comes back to the start once per cycle, and a step from any
// position (even a stale one from a longer text) is safe.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>

#include "gadget/marquee.h"
#include "fuzz_support.h"
#include "os/cp932.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const int labelWidth = in.ConsumeIntegralInRange<int>(-10, 2000);
    const int spaceWidth = in.ConsumeIntegralInRange<int>(-1, 20);
    const int strayPos = in.ConsumeIntegral<int>();
    const std::string note = in.ConsumeRemainingBytesAsString();

    const int spaces = MarqueeSpaceCount(labelWidth, spaceWidth);
    FUZZ_CHECK(spaces >= 0 && (spaceWidth <= 0 || labelWidth <= 0 || spaces == labelWidth / spaceWidth));
    const std::string text = PrepareMarqueeText(note, spaces);
    FUZZ_CHECK(text.size() <= note.size() + static_cast<std::size_t>(spaces));
    FUZZ_CHECK(FindCp932(text, "\r\n") == std::string::npos);

    const int length = static_cast<int>(text.size());
    int pos = 0;
    int restarts = 0;
    std::size_t longest = 0;
    for (int step = 0; step < 2 * length + 4; ++step) {
        const std::string_view shown = StepMarqueeText(text, pos);
        FUZZ_CHECK(shown.size() <= text.size() && text.compare(0, shown.size(), shown) == 0);
        FUZZ_CHECK(IsCharBoundary(text, shown.size()));
        FUZZ_CHECK(pos >= 0 && pos <= length);
        restarts += pos == 0;
        longest = std::max(longest, shown.size());
    }
    // Two cycles' worth of steps restart at least once (twice for a text of more than a byte).
    FUZZ_CHECK(restarts >= 1);
    FUZZ_CHECK(length == 0 || longest + 2 >= text.size());

    int stray = strayPos;
    const std::string_view shown = StepMarqueeText(text, stray);
    FUZZ_CHECK(shown.size() <= text.size() && stray >= 0 && stray <= length);
    return 0;
}
