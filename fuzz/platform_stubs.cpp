// The windowing layer as far as the fuzzed logic reaches it: a message box that answers OK,
// font objects that are plain copies of their record, and bitmaps that only remember their
// number. Everything else of the layer is never called by these sources.

#include "platform/gdi.h"
#include "platform/std_dialogs.h"

int MessageBox(CWindow*, std::string_view, unsigned)
{
    return IDOK;
}

FontHandle CreateFontIndirect(const LOGFONTA& logFont)
{
    return reinterpret_cast<FontHandle>(new LOGFONTA(logFont));
}

void DeleteFontObject(FontHandle font)
{
    delete reinterpret_cast<LOGFONTA*>(font);
}

bool CBitmap::LoadBitmap(int resourceId)
{
    DeleteObject();
    if (resourceId < 129 || resourceId > 148)
        return false;
    m_bitmap = reinterpret_cast<BitmapHandle>(new int(resourceId));
    return true;
}

void CBitmap::DeleteObject()
{
    delete reinterpret_cast<int*>(m_bitmap);
    m_bitmap = nullptr;
}
