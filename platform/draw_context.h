#pragma once
// The drawing context handed to paint handlers, owner-draw callbacks and colour requests: solid
// fills, one-pixel outlines, filled polygons with a pen and a brush, text in a colour on a
// transparent background, prefixed and disabled-style text, text extent, the selected font, and
// limits to the pixels of a polygon (or to those outside it).
// Coordinates follow the convention that a rectangle's right and bottom lie one pixel outside it.

#include <memory>
#include <string>
#include <string_view>

#include "os/win_types.h"

class CWindow;

class CDrawContext {
public:
    struct Impl;
    explicit CDrawContext(Impl* impl);  // platform internal
    CDrawContext(const CDrawContext&) = delete;
    CDrawContext& operator=(const CDrawContext&) = delete;
    virtual ~CDrawContext();

    void FillSolidRect(const Rect& r, Color color);
    void FillRect(const Rect& r, BrushHandle brush);
    void FrameRect(const Rect& r, Color color);  // one-pixel outline inside r
    // Filled polygon: interior in brushColor, outline through the vertices with a one-pixel pen.
    void Polygon(const Point* points, int count, Color penColor, Color brushColor);
    // Limits what is drawn next to the pixels Polygon(points, count, ...) paints (inside) or to
    // every other pixel (outside), within the limits already set, until the matching
    // RestoreClip. Limits nest: each RestoreClip lifts the latest one.
    void ClipPolygon(const Point* points, int count, bool inside);
    void RestoreClip();

    Color SetTextColor(Color color);  // returns the previous one
    int SetBkMode(int mode);          // TRANSPARENT or OPAQUE; returns the previous one
    FontHandle SelectFont(FontHandle font);  // returns the previous one; null selects the default

    Size GetTextExtent(std::string_view textCp932) const;
    void TextOut(int x, int y, std::string_view textCp932);
    // Prefixed text ("&" underlines the next character, "&&" is one "&") at (x, y) clipped to
    // width x height; disabled draws the embossed look of a disabled control.
    void DrawStateText(int x, int y, int width, int height, std::string_view textCp932, bool disabled);
    void DrawBitmap(int x, int y, BitmapHandle bitmap);
    void DrawIcon(int x, int y, IconHandle icon);

    Impl* GetImpl() const { return m_impl.get(); }

private:
    std::unique_ptr<Impl> m_impl;
};

// A drawing context that paints a window's client area (inside a WM_PAINT handler).
class CPaintContext : public CDrawContext {
public:
    explicit CPaintContext(CWindow& window);
    ~CPaintContext() override;
};

// A drawing context over an image of its own, for measuring and for tests that read pixels.
class CImageContext : public CDrawContext {
public:
    CImageContext(int width, int height, Color fill = 0xFFFFFF);
    ~CImageContext() override;
    int Width() const;
    int Height() const;
    Color PixelAt(int x, int y) const;
    bool SavePng(const std::string& path) const;
};

// Renders a window (and its children) as it would appear on the screen into a new image.
std::unique_ptr<CImageContext> RenderWindow(CWindow& window);
