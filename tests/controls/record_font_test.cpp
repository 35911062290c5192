// The font object the windows build from a font record.
#include <gtest/gtest.h>

#include "controls/record_font.h"
#include "platform/gdi.h"
#include "settings/font_spec.h"

namespace {

TEST(RecordFont, OneFontObjectFollowsTheRecordsDescription)
{
    const int before = LiveFontCount();
    {
        FontSpec fontRecord;
        CRecordFont font;
        EXPECT_EQ(LiveFontCount(), before);  // nothing is built before it is asked for

        const FontHandle first = font.For(fontRecord);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(FontLogFont(first)->lfHeight, 12);
        EXPECT_EQ(font.For(fontRecord), first);  // an unchanged description keeps its object
        fontRecord.m_color = 0x123456;           // the colour is drawn with, not built in
        EXPECT_EQ(font.For(fontRecord), first);

        struct Change {
            const char* name;
            void (*apply)(FontSpec&);
            bool (*holds)(const LOGFONTA&);
        };
        const Change changes[] = {
            {"height", [](FontSpec& r) { r.SetHeight(14); }, [](const LOGFONTA& f) { return f.lfHeight == 14; }},
            {"two-colour text", [](FontSpec& r) { r.SetSmoothing(false); },
             [](const LOGFONTA& f) { return f.lfQuality == kQualityNonAntialiased; }},
            {"weight", [](FontSpec& r) { LOGFONTA f = r.m_logFont; f.lfWeight = kWeightBold; r.SetLogFont(f); },
             [](const LOGFONTA& f) { return f.lfWeight == kWeightBold; }},
            {"copied record", [](FontSpec& r) { FontSpec other; other.SetHeight(20); r.CopyFrom(other); },
             [](const LOGFONTA& f) { return f.lfHeight == 20 && f.lfWeight == kWeightNormal; }},
        };
        for (const Change& c : changes) {
            c.apply(fontRecord);
            const FontHandle rebuilt = font.For(fontRecord);
            ASSERT_NE(rebuilt, nullptr) << c.name;
            EXPECT_TRUE(c.holds(*FontLogFont(rebuilt))) << c.name;
            EXPECT_EQ(LiveFontCount(), before + 1) << c.name;  // the earlier object is released
        }
    }
    EXPECT_EQ(LiveFontCount(), before);
}

}  // namespace
