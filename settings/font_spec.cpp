/*
 * Holds one font description with its text colour and moves both to and from a section of the
 * settings file. Load and Save have to agree on the key names, and Load supplies its own default
 * for each key, so a partial section gives a complete record whatever it held before, except for
 * lfWidth, which is left as it was. Face names from the defaults and from the file pass through
 * SetFaceName, which keeps them within the fixed array.
 */
#include "settings/font_spec.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "os/cp932.h"
#include "settings/profile.h"

namespace {

constexpr const char* kDefaultFace = "ＭＳ　ゴシック";  // the space is the full-width one

}  // namespace

FontSpec::FontSpec() : m_logFont(DefaultLogFont()) {}

FontSpec::~FontSpec() = default;

// Fields not set here stay zero. Load repeats 12, 128 and 0x31 as literals, so a changed default
// must be changed there too.
LOGFONTA FontSpec::DefaultLogFont()
{
    LOGFONTA logFont{};
    logFont.lfHeight = 12;
    logFont.lfWeight = kWeightNormal;
    logFont.lfCharSet = 128;  // Shift-JIS
    logFont.lfQuality = kQualityClearType;
    logFont.lfPitchAndFamily = 0x31;  // modern family, fixed pitch
    SetFaceName(logFont, kDefaultFace);
    return logFont;
}

void FontSpec::SetFaceName(LOGFONTA& logFont, const char* faceCp932)
{
    // A null name is treated as an empty one.
    const std::string_view face = faceCp932 != nullptr ? faceCp932 : "";
    // At most 31 of the 32 bytes are used, which leaves room for the terminating zero.
    std::size_t length = std::min<std::size_t>(face.size(), kFaceNameBytes);
    // Sixteen double-byte characters take 32 bytes; cut at 31, the last byte would be a lone lead
    // byte, so the length drops to 30. The whole text is passed because in code page 932 a trail
    // byte can have the value of a lead byte.
    if (length < face.size() && length > 0 && IsLeadByteAt(face, length - 1)) {
        --length;  // its trail byte does not fit
    }
    // Clearing the whole array supplies the terminator and removes the tail of a longer earlier
    // name.
    std::memset(logFont.lfFaceName, 0, sizeof logFont.lfFaceName);
    std::memcpy(logFont.lfFaceName, face.data(), length);
}

void FontSpec::SetSmoothing(bool smooth)
{
    m_logFont.lfQuality = smooth ? kQualityClearType : kQualityNonAntialiased;
}

void FontSpec::SetLogFont(const LOGFONTA& logFont)
{
    m_logFont = logFont;
    m_logFont.lfFaceName[sizeof m_logFont.lfFaceName - 1] = '\0';  // a record from outside may lack its zero
}

void FontSpec::SetHeight(int height)
{
    m_logFont.lfHeight = height;
}

void FontSpec::CopyFrom(const FontSpec& other)
{
    if (&other == this) {
        return;
    }
    m_logFont = other.m_logFont;
    m_color = other.m_color;
}

void FontSpec::Load(CProfile& profile, const char* section)
{
    // WIDTH holds the weight too; WEIGHT is read after it and wins. lfWidth is not stored.
    profile.ReadIntText(section, "HEIGHT", m_logFont.lfHeight, 12);
    profile.ReadIntText(section, "WIDTH", m_logFont.lfWeight, 0);
    profile.ReadIntText(section, "ESCAPEMENT", m_logFont.lfEscapement, 0);
    profile.ReadIntText(section, "ORIENTATION", m_logFont.lfOrientation, 0);
    // This overwrites what WIDTH gave even when WEIGHT is missing; the weight is then normal.
    profile.ReadIntText(section, "WEIGHT", m_logFont.lfWeight, kWeightNormal);
    // The key is spelled the same way in Save; changing it would orphan the values already stored.
    // The byte readers keep the low 8 bits, so 256 reads as 0.
    profile.ReadByteText(section, "ITARIC", m_logFont.lfItalic, 0);
    profile.ReadByteText(section, "UNDERLINE", m_logFont.lfUnderline, 0);
    profile.ReadByteText(section, "STRIKEOUT", m_logFont.lfStrikeOut, 0);
    profile.ReadByteText(section, "CHARSET", m_logFont.lfCharSet, 128);
    profile.ReadByteText(section, "OUTPRECISION", m_logFont.lfOutPrecision, 0);
    profile.ReadByteText(section, "CLIPPRECISION", m_logFont.lfClipPrecision, 0);
    profile.ReadByteText(section, "QUALITY", m_logFont.lfQuality, kQualityClearType);
    profile.ReadByteText(section, "PITCHANDFAMILY", m_logFont.lfPitchAndFamily, 0x31);
    std::string face;
    profile.ReadString(section, "FACENAME", face, kDefaultFace);
    // The file may hold a name of up to 511 bytes, so it is cut here like any other.
    SetFaceName(m_logFont, face.c_str());
    profile.ReadInt(section, "COLOR", m_color, kLoadDefaultColor);
}

void FontSpec::Save(CProfile& profile, const char* section) const
{
    // Heights can be negative in a logical font. Load reads them back through the text, which
    // preserves even -1.
    profile.WriteInt(section, "HEIGHT", m_logFont.lfHeight);
    profile.WriteInt(section, "WIDTH", m_logFont.lfWeight);
    profile.WriteInt(section, "ESCAPEMENT", m_logFont.lfEscapement);
    profile.WriteInt(section, "ORIENTATION", m_logFont.lfOrientation);
    profile.WriteInt(section, "WEIGHT", m_logFont.lfWeight);
    profile.WriteByte(section, "ITARIC", m_logFont.lfItalic);
    profile.WriteByte(section, "UNDERLINE", m_logFont.lfUnderline);
    profile.WriteByte(section, "STRIKEOUT", m_logFont.lfStrikeOut);
    profile.WriteByte(section, "CHARSET", m_logFont.lfCharSet);
    profile.WriteByte(section, "OUTPRECISION", m_logFont.lfOutPrecision);
    profile.WriteByte(section, "CLIPPRECISION", m_logFont.lfClipPrecision);
    profile.WriteByte(section, "QUALITY", m_logFont.lfQuality);
    profile.WriteByte(section, "PITCHANDFAMILY", m_logFont.lfPitchAndFamily);
    // lfFaceName is always zero-terminated within its 32 bytes.
    profile.WriteString(section, "FACENAME", std::string(m_logFont.lfFaceName, strnlen(m_logFont.lfFaceName, sizeof m_logFont.lfFaceName)).c_str());
    profile.WriteColor(section, "COLOR", m_color);
}
