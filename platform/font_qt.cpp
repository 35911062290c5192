/*
 * Keeps logical-font records as font objects and converts between them and QFont. Creating a
 * handle only copies the record; QFontOf() builds the QFont on demand through QFontFromLogFont(),
 * which first makes sure the face substitutions are registered. A font built before the GUI
 * application exists is provisional and is built again on the first request after it has started.
 * A process-wide count follows creation and deletion, so every handle from CreateFontIndirect()
 * needs one DeleteFontObject().
 */
#include "platform/font_qt.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <cassert>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "os/cp932.h"
#include "platform/gdi.h"

// A font object is its logical-font record; the QFont is made the first time something draws or
// measures with it, because resolving a font needs the toolkit, and logic code creates fonts
// without one.
struct PlatformFont {
    LOGFONTA logFont;
    std::unique_ptr<QFont> font;
    // Whether a QGuiApplication existed when font was built; while false, QFontOf() does not treat
    // the cached font as final.
    bool builtWithToolkit = false;
};

namespace {

int g_liveFonts = 0;

constexpr std::uint8_t kCharSetShiftJis = 128;
constexpr std::uint8_t kFixedPitch = 1;
constexpr std::uint8_t kVariablePitch = 2;

// The high four bits hold the family and the low two the pitch, so 0x31 is a modern face with
// fixed pitch. FamilyBitsOf() is the way back.
QFont::StyleHint StyleHintOf(std::uint8_t pitchAndFamily)
{
    switch (pitchAndFamily & 0xF0) {
    case 0x10: return QFont::Serif;       // roman
    case 0x20: return QFont::SansSerif;   // swiss
    case 0x30: return QFont::Monospace;   // modern
    case 0x40: return QFont::Cursive;     // script
    case 0x50: return QFont::Decorative;  // decorative
    default: return QFont::AnyStyle;
    }
}

std::uint8_t FamilyBitsOf(QFont::StyleHint hint)
{
    switch (hint) {
    case QFont::Serif: return 0x10;
    case QFont::SansSerif: return 0x20;
    case QFont::Monospace:
    case QFont::TypeWriter: return 0x30;
    case QFont::Cursive: return 0x40;
    case QFont::Decorative: return 0x50;
    default: return 0x00;
    }
}

std::string FaceOf(const LOGFONTA& logFont)
{
    return std::string(logFont.lfFaceName, strnlen(logFont.lfFaceName, sizeof logFont.lfFaceName));
}

// Called by each conversion, so substitutions are in place even if nobody registered them at
// start-up.
void EnsureSubstitutions()
{
    static bool registered = false;
    if (!registered) {
        registered = true;
        RegisterFontSubstitutions();
    }
}

}  // namespace

void RegisterFontSubstitutions()
{
    // The names differ in full-width and ASCII letters and in the kind of space. Matching is by
    // name, so each spelling needs its own entry.
    static const char* const kProportional[] = {"MS UI Gothic", "MS Shell Dlg", "MS Shell Dlg 2", "MS PGothic",
                                                "ＭＳ Ｐゴシック", "ＭＳ　Ｐゴシック"};
    static const char* const kFixed[] = {"MS Gothic", "ＭＳ ゴシック", "ＭＳ　ゴシック"};
    // insertSubstitution keeps a name only once, so a second call leaves the table as it was.
    for (const char* face : kProportional) {
        QFont::insertSubstitution(QString::fromUtf8(face), QStringLiteral("IPAPGothic"));
    }
    for (const char* face : kFixed) {
        QFont::insertSubstitution(QString::fromUtf8(face), QStringLiteral("IPAGothic"));
    }
}

QFont QFontFromLogFont(const LOGFONTA& logFont)
{
    EnsureSubstitutions();
    QFont font;
    std::string face;
    // A name that is empty or does not convert leaves Qt's default family in place.
    if (Cp932ToUtf8(FaceOf(logFont), face) && !face.empty()) {
        font.setFamily(QString::fromStdString(face));
    }
    const std::uint8_t pitch = logFont.lfPitchAndFamily & 0x03;
    font.setStyleHint(StyleHintOf(logFont.lfPitchAndFamily));
    // With neither pitch value set, the choice is left to Qt.
    if (pitch == kFixedPitch || pitch == kVariablePitch) {
        font.setFixedPitch(pitch == kFixedPitch);
    }
    // Zero or less means no preference and becomes normal; the upper limit of 1000 is the largest
    // weight Qt accepts.
    const int weight = logFont.lfWeight <= 0 ? kWeightNormal : std::min(logFont.lfWeight, 1000);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(logFont.lfItalic != 0);
    font.setUnderline(logFont.lfUnderline != 0);
    font.setStrikeOut(logFont.lfStrikeOut != 0);
    switch (logFont.lfQuality) {
    case kQualityNonAntialiased: font.setStyleStrategy(QFont::NoAntialias); break;
    case 4:  // antialiased
    case kQualityClearType: font.setStyleStrategy(QFont::PreferAntialias); break;
    default: break;
    }

    // A negative height is the em height; a positive one the cell (ascent + descent), which needs
    // the face's metrics to turn into an em height. Zero asks for the default size.
    const int height = logFont.lfHeight;
    if (height < 0) {
        font.setPixelSize(-height);
    } else if (height > 0) {
        // The requested cell height first serves as a trial em height, and the metrics then give
        // the scale. For 16 with a measured cell of 20, 16 * 16 / 20 is 12.8, so the em height
        // becomes 13. Without the toolkit the trial size stays.
        font.setPixelSize(height);
        if (QGuiApplication::instance() != nullptr) {
            const QFontMetricsF metrics(font);
            const double cell = metrics.ascent() + metrics.descent();
            if (cell > 0) {
                font.setPixelSize(std::max(1, static_cast<int>(std::lround(height * height / cell))));
            }
        }
    } else {
        font.setPixelSize(12);
    }
    return font;
}

void LogFontFromQFont(const QFont& font, LOGFONTA& logFont)
{
    std::memset(&logFont, 0, sizeof logFont);
    // pixelSize() is -1 for a font set in points, which is then converted at 96 dpi: 9 points give
    // -12.
    if (font.pixelSize() > 0) {
        logFont.lfHeight = -font.pixelSize();
    } else {
        logFont.lfHeight = -static_cast<int>(std::lround(font.pointSizeF() * 96.0 / 72.0));
    }
    logFont.lfWeight = font.weight();
    logFont.lfItalic = font.italic() ? 1 : 0;
    logFont.lfUnderline = font.underline() ? 1 : 0;
    logFont.lfStrikeOut = font.strikeOut() ? 1 : 0;
    logFont.lfCharSet = kCharSetShiftJis;
    if (font.styleStrategy() & QFont::NoAntialias) {
        logFont.lfQuality = kQualityNonAntialiased;
    } else if (font.styleStrategy() & QFont::PreferAntialias) {
        logFont.lfQuality = kQualityClearType;
    }
    logFont.lfPitchAndFamily = static_cast<std::uint8_t>(FamilyBitsOf(font.styleHint()) |
                                                         (font.fixedPitch() ? kFixedPitch : kVariablePitch));
    std::string face;
    // If the family name cannot be converted, the face stays empty from the memset above.
    if (Utf8ToCp932(font.family().toStdString(), face)) {
        std::size_t length = std::min<std::size_t>(face.size(), sizeof logFont.lfFaceName - 1);
        // Only a shortened name can end in half a character. If the last byte kept is a lead byte,
        // it is dropped, leaving 30 bytes instead of 31.
        if (length < face.size() && length > 0 && IsLeadByteAt(face, length - 1)) {
            --length;
        }
        std::memcpy(logFont.lfFaceName, face.data(), length);
    }
}

FontHandle CreateFontIndirect(const LOGFONTA& logFont)
{
    auto* font = new PlatformFont{logFont, nullptr, false};
    // The copy gets a terminator whatever the caller passed, so readers of FontLogFont() can treat
    // the name as a C string.
    font->logFont.lfFaceName[sizeof font->logFont.lfFaceName - 1] = '\0';
    ++g_liveFonts;
    return font;
}

void DeleteFontObject(FontHandle font)
{
    if (font == nullptr) {
        return;
    }
    assert(g_liveFonts > 0);
    --g_liveFonts;
    delete font;
}

int LiveFontCount()
{
    return g_liveFonts;
}

const LOGFONTA* FontLogFont(FontHandle font)
{
    return font != nullptr ? &font->logFont : nullptr;
}

void GetDefaultGuiFont(LOGFONTA& logFont)
{
    std::memset(&logFont, 0, sizeof logFont);
    logFont.lfHeight = -12;
    logFont.lfWeight = kWeightNormal;
    logFont.lfCharSet = kCharSetShiftJis;
    // sizeof the literal includes its terminating zero.
    std::memcpy(logFont.lfFaceName, "MS UI Gothic", sizeof "MS UI Gothic");
}

// The reference belongs to the font object and ends with it. For a handle, one taken before the
// toolkit ran also ends when the font is rebuilt, so fetch it again rather than store it. The
// default font is assigned in place, so its reference stays valid.
const QFont& QFontOf(FontHandle font)
{
    if (font == nullptr) {
        // Kept for the life of the process: a QFont must not outlive the toolkit's font cache in a
        // static destructor.
        static QFont* defaultFont = nullptr;
        static bool builtWithToolkit = false;
        if (defaultFont == nullptr || !builtWithToolkit) {
            LOGFONTA logFont;
            GetDefaultGuiFont(logFont);
            builtWithToolkit = QGuiApplication::instance() != nullptr;
            if (defaultFont == nullptr) {
                defaultFont = new QFont(QFontFromLogFont(logFont));
            } else {
                *defaultFont = QFontFromLogFont(logFont);
            }
        }
        return *defaultFont;
    }
    // Without the toolkit the metrics of a positive height are not known yet: build again once it runs.
    if (!font->font || !font->builtWithToolkit) {
        font->builtWithToolkit = QGuiApplication::instance() != nullptr;
        font->font = std::make_unique<QFont>(QFontFromLogFont(font->logFont));
    }
    return *font->font;
}
