/*
 * Checks how a LOGFONTA record becomes a Qt font: its smoothing, family, size and style, and the
 * way back to a record. The tests build a record with LogFont, turn it into a handle with
 * CreateFontIndirect, inspect the QFont that QFontOf gives for it and delete the handle. Family
 * results rest on the substitutions registered before the tests run.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <cstring>
#include <set>
#include <string>

#include "os/cp932.h"
#include "platform/font_qt.h"
#include "platform/gdi.h"

// This file's literals are UTF-8; face names reach the font record as code page 932, as they do
// from the settings file.
namespace {

LOGFONTA LogFont(const char* faceUtf8, int height, std::uint8_t quality, std::uint8_t pitchAndFamily = 0x31)
{
    std::string faceCp932;
    // EXPECT rather than ASSERT, because gtest's fatal assertions return without a value and
    // cannot stand in a function that returns one.
    EXPECT_TRUE(Utf8ToCp932(faceUtf8, faceCp932));
    LOGFONTA logFont{};
    logFont.lfHeight = height;
    logFont.lfWeight = kWeightNormal;
    logFont.lfCharSet = 128;
    logFont.lfQuality = quality;
    logFont.lfPitchAndFamily = pitchAndFamily;
    // Copies at most one byte less than the field holds; the record was zeroed above, so even a
    // cut name stays terminated.
    std::strncpy(logFont.lfFaceName, faceCp932.c_str(), sizeof logFont.lfFaceName - 1);
    return logFont;
}

// Draws black text on white and counts the colours of the result.
int ColoursOfText(std::uint8_t quality)
{
    const FontHandle font = CreateFontIndirect(LogFont("ＭＳ　ゴシック", 24, quality));
    QImage image(240, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the font is deleted and the pixels are read.
        QPainter painter(&image);
        painter.setFont(QFontOf(font));
        painter.setPen(Qt::black);
        painter.drawText(4, 30, QStringLiteral(u"日付 Calendar 2025"));
    }
    DeleteFontObject(font);
    // Unsmoothed text leaves just black and white, so the set holds 2; a single blended edge pixel
    // makes it 3.
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(image.pixel(x, y));
        }
    }
    return static_cast<int>(colours.size());
}

TEST(FontRendering, QualityThreeDrawsInExactlyTwoColours)
{
    EXPECT_EQ(ColoursOfText(kQualityNonAntialiased), 2);
    EXPECT_GT(ColoursOfText(kQualityClearType), 2);  // the smoothed face really is smoothed
}

TEST(FontResolution, TheProgramsFaceNamesResolveToTheIpaFonts)
{
    // The two spellings of the Gothic face differ only in the space, ASCII in one and full-width
    // in the other; both must resolve.
    struct Case {
        const char* face;
        std::uint8_t pitchAndFamily;
        const char* family;
    } cases[] = {
        {"MS UI Gothic", 0x00, "IPAPGothic"},
        {"MS Shell Dlg", 0x00, "IPAPGothic"},
        {"ＭＳ Ｐゴシック", 0x32, "IPAPGothic"},
        {"ＭＳ ゴシック", 0x31, "IPAGothic"},
        {"ＭＳ　ゴシック", 0x31, "IPAGothic"},
        {"IPAGothic", 0x31, "IPAGothic"},  // the face the shipped settings name
    };
    for (const Case& c : cases) {
        const FontHandle font = CreateFontIndirect(LogFont(c.face, 12, kQualityClearType, c.pitchAndFamily));
        // QFontInfo reports the family really matched, while QFont::family() would only repeat the
        // name asked for.
        EXPECT_EQ(QFontInfo(QFontOf(font)).family().toStdString(), c.family) << c.family;
        DeleteFontObject(font);
    }
    RegisterFontSubstitutions();  // again: the table stays as it was
    const QStringList substitutes = QFont::substitutes(QStringLiteral(u"MS UI Gothic"));
    ASSERT_EQ(substitutes.size(), 1);
    EXPECT_EQ(substitutes.front().compare(QStringLiteral(u"IPAPGothic"), Qt::CaseInsensitive), 0);
}

TEST(FontSize, PositiveHeightIsTheCellAndNegativeTheEm)
{
    for (const int height : {12, 16, 24}) {
        const FontHandle cell = CreateFontIndirect(LogFont("ＭＳ　ゴシック", height, kQualityClearType));
        const FontHandle em = CreateFontIndirect(LogFont("ＭＳ　ゴシック", -height, kQualityClearType));
        const QFontMetrics cellMetrics(QFontOf(cell));
        // Font metrics are whole pixels, so a cell of 16 may measure 15 to 17; the em size of -16
        // must be exactly 16.
        EXPECT_NEAR(cellMetrics.ascent() + cellMetrics.descent(), height, 1) << height;
        EXPECT_EQ(QFontOf(em).pixelSize(), height);
        DeleteFontObject(cell);
        DeleteFontObject(em);
    }
}

TEST(FontObjects, NullGivesTheDefaultGuiFontAndRecordsComeBack)
{
    LOGFONTA guiFont;
    GetDefaultGuiFont(guiFont);
    EXPECT_EQ(QFontInfo(QFontOf(nullptr)).family().toStdString(), "IPAPGothic");
    EXPECT_EQ(FontLogFont(nullptr), nullptr);

    const int before = LiveFontCount();
    LOGFONTA styled = LogFont("ＭＳ　ゴシック", -14, kQualityNonAntialiased);
    styled.lfWeight = kWeightBold;
    styled.lfItalic = 1;
    styled.lfUnderline = 1;
    styled.lfStrikeOut = 1;
    const FontHandle font = CreateFontIndirect(styled);
    EXPECT_EQ(LiveFontCount(), before + 1);
    // Compares whole records, including the bytes after the face name, which LogFont leaves zero.
    EXPECT_EQ(std::memcmp(FontLogFont(font), &styled, sizeof styled), 0);
    // This may refer into the handle's own object, so its uses come before DeleteFontObject.
    const QFont& qfont = QFontOf(font);
    EXPECT_EQ(qfont.weight(), QFont::Bold);
    EXPECT_TRUE(qfont.italic() && qfont.underline() && qfont.strikeOut());
    EXPECT_TRUE(qfont.styleStrategy() & QFont::NoAntialias);

    LOGFONTA back;
    LogFontFromQFont(qfont, back);
    EXPECT_EQ(back.lfHeight, -14);
    EXPECT_EQ(back.lfWeight, kWeightBold);
    EXPECT_EQ(back.lfQuality, kQualityNonAntialiased);
    // The face name asked for comes back, not the IPA family that draws it.
    EXPECT_EQ(std::string(back.lfFaceName), "\x82\x6C\x82\x72\x81\x40\x83\x53\x83\x56\x83\x62\x83\x4E");  // ＭＳ　ゴシック
    DeleteFontObject(font);
    EXPECT_EQ(LiveFontCount(), before);
}

}  // namespace
