#pragma once
// Drawing objects: solid brushes, fonts built from the logical-font record, bitmaps and icons
// of the program's resources, system colours and metrics. Each holder deletes the object it has
// before it takes a new one.

#include "os/win_types.h"

class CBrush {
public:
    CBrush() = default;
    explicit CBrush(Color color) { CreateSolidBrush(color); }
    ~CBrush() { DeleteObject(); }
    CBrush(const CBrush&) = delete;
    CBrush& operator=(const CBrush&) = delete;
    bool CreateSolidBrush(Color color);  // false when the holder already has a brush
    void DeleteObject();
    BrushHandle GetSafeHandle() const { return m_brush; }
    static int LiveCount();  // brushes that exist now, over the whole program (tests)

private:
    BrushHandle m_brush = nullptr;
};
Color BrushColor(BrushHandle brush);

class CBitmap {
public:
    CBitmap() = default;
    ~CBitmap() { DeleteObject(); }
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;
    bool LoadBitmap(int resourceId);  // false (and empty) when there is no such bitmap
    void DeleteObject();
    BitmapHandle GetSafeHandle() const { return m_bitmap; }
    int ResourceId() const;  // 0 when empty

private:
    BitmapHandle m_bitmap = nullptr;
};
Size BitmapSize(BitmapHandle bitmap);
int BitmapResourceId(BitmapHandle bitmap);

// Fonts. Face names are code page 932; quality 3 renders without antialiasing.
FontHandle CreateFontIndirect(const LOGFONTA& logFont);  // null on failure
void DeleteFontObject(FontHandle font);
int LiveFontCount();                        // fonts that exist now (tests)
const LOGFONTA* FontLogFont(FontHandle font);  // the record it was built from
void GetDefaultGuiFont(LOGFONTA& logFont);  // the platform's default GUI font

// Icons of the program's resources at a size (0: the resource's own size).
IconHandle LoadIconResource(int resourceId, int width = 0, int height = 0);
void DestroyIconHandle(IconHandle icon);

Color GetSysColor(int index);
int GetSystemMetrics(int index);
