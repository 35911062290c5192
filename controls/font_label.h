#pragma once
// A colour label that takes its font and text colour from a font record. The record stays the
// owner's; the label copies its description only when told to (ApplyFont), so changes made to
// the record through the label show at the next ApplyFont.

#include "controls/color_label.h"

class FontSpec;

class CFontLabel : public CColorLabel {
public:
    void BindFont(FontSpec& fontRecord);  // nothing is redrawn
    bool IsBound() const { return m_fontSpec != nullptr; }
    FontSpec* BoundFont() const { return m_fontSpec; }

    // Copies the record's font description and colour into the label and rebuilds its font.
    void ApplyFont();
    // Changes the record's height (the record rebuilds its own font); the label's font is
    // rebuilt from its unchanged description, so the new height shows after the next ApplyFont.
    void SetFontHeight(int height);
    // Smoothed or non-antialiased quality in the record; the label follows at the next ApplyFont.
    void SetFontSmoothing(bool on);

private:
    FontSpec* m_fontSpec = nullptr;
};
