// What the fuzz targets found, kept as cases of their own.

#include <gtest/gtest.h>

#include <string>

#include "os/private_profile.h"
#include "support.h"

namespace reliability {
namespace {

TEST(FuzzFindings, NamesEndingInALoneLeadByteReadBackOrAreRefused)
{
    // A lead byte before a byte that cannot follow it in a double-byte character stands alone: it
    // must not hide the "=" of its key line. Before "]", which can be a second byte, it would make
    // one character of both, so such a section name is refused and the file keeps its bytes.
    struct Case {
        const char* section;
        const char* key;
        bool written;
    };
    const Case cases[] = {{"DISP", "\x85", true}, {"DISP", "KEY\x81", true}, {"\x95", "X", false},
                          {"A\x9F ", "\xE0", false}, {"\x95\x5C", "\xE0", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        TempDir dir;
        const std::string ini = dir / "tessaly.ini";
        const std::string before = "[DISP]\r\nX=1\r\n";
        WriteBytes(ini, before);
        ASSERT_EQ(WritePrivateProfileString(c.section, c.key, "-20", ini), c.written);
        if (!c.written) {
            EXPECT_EQ(ReadBytes(ini), before);
            continue;
        }
        std::string value;
        GetPrivateProfileString(c.section, c.key, "missing", value, 512, ini);
        EXPECT_EQ(value, "-20");
        EXPECT_EQ(GetPrivateProfileInt("DISP", "X", 0, ini), 1) << "the other key is untouched";
        // Written once more, the key is found again rather than added a second time.
        const std::string once = ReadBytes(ini);
        ASSERT_TRUE(WritePrivateProfileString(c.section, c.key, "-20", ini));
        EXPECT_EQ(ReadBytes(ini), once);
    }
}

}  // namespace
}  // namespace reliability
