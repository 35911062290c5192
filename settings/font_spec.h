#pragma once
// One configurable font of the main window with the text colour that goes with it: the
// logical-font description and its section of the settings file. It builds no font object: the
// windows that draw with it do (controls/record_font.h).

#include "os/win_types.h"

class CProfile;

class FontSpec {
public:
    static constexpr Color kDefaultColor = 0x00FF8040;  // colour of a new record
    static constexpr Color kLoadDefaultColor = 0;       // a section without COLOR gives black text
    static constexpr int kFaceNameBytes = 31;           // longest face name the record holds

    FontSpec();  // default description and colour
    virtual ~FontSpec();
    FontSpec(const FontSpec&) = delete;
    FontSpec& operator=(const FontSpec&) = delete;

    static LOGFONTA DefaultLogFont();  // 12, normal weight, Shift-JIS, smoothed, "ＭＳ　ゴシック"

    void SetSmoothing(bool smooth);  // quality 5 when set, 3 (two-colour text) when clear
    void SetLogFont(const LOGFONTA& logFont);  // m_color is left alone
    void SetHeight(int height);

    // Reads the fifteen keys of a section.
    void Load(CProfile& profile, const char* section);
    void Save(CProfile& profile, const char* section) const;

    // Takes another record's description and colour.
    void CopyFrom(const FontSpec& other);

    // Puts text into lfFaceName, cut to 31 bytes without splitting a double-byte character.
    static void SetFaceName(LOGFONTA& logFont, const char* faceCp932);

    LOGFONTA m_logFont;
    Color m_color = kDefaultColor;
};
