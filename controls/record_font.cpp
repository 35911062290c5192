/*
 * Caches one font object and rebuilds it only when a byte comparison shows a changed description.
 */
#include "controls/record_font.h"

#include <cstring>

#include "platform/gdi.h"
#include "settings/font_spec.h"

CRecordFont::~CRecordFont()
{
    Release();
}

FontHandle CRecordFont::For(const FontSpec& record)
{
    if (m_font != nullptr && std::memcmp(&m_builtFrom, &record.m_logFont, sizeof m_builtFrom) == 0)
        return m_font;
    // This ends the handle returned earlier, so callers must not keep it across a change. If
    // creation then fails, the null makes the next call try again.
    Release();
    m_builtFrom = record.m_logFont;
    m_font = CreateFontIndirect(m_builtFrom);
    return m_font;
}

void CRecordFont::Release()
{
    if (m_font != nullptr) {
        DeleteFontObject(m_font);
        m_font = nullptr;
    }
}
