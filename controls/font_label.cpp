#include "controls/font_label.h"

#include "settings/font_spec.h"

// Every user binds before it applies; an unbound label keeps what it shows.

void CFontLabel::BindFont(FontSpec& fontRecord) { m_fontSpec = &fontRecord; }

void CFontLabel::ApplyFont()
{
    if (!m_fontSpec)
        return;
    m_logFont = m_fontSpec->m_logFont;
    SetForeColor(m_fontSpec->m_color);
    RecreateFont();
}

void CFontLabel::SetFontHeight(int height)
{
    if (!m_fontSpec)
        return;
    m_fontSpec->SetHeight(height);
    RecreateFont();
}

void CFontLabel::SetFontSmoothing(bool on)
{
    if (m_fontSpec)
        m_fontSpec->SetSmoothing(on);
}
