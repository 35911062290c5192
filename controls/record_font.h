#pragma once
// The font object drawn with a font record: built from the record's description when first asked
// for, built again whenever the description has changed since, and released with this object.
// The record itself (settings/font_spec.h) keeps only the description and its colour.

#include "os/win_types.h"

class FontSpec;

class CRecordFont {
public:
    CRecordFont() = default;
    ~CRecordFont();
    CRecordFont(const CRecordFont&) = delete;
    CRecordFont& operator=(const CRecordFont&) = delete;

    // The font object for record's description as it is now; null when no font can be built.
    // The previous object is released when the description has changed.
    FontHandle For(const FontSpec& record);

private:
    void Release();

    LOGFONTA m_builtFrom{};
    FontHandle m_font = nullptr;
};
