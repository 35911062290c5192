// The drawing context on a QPainter. Shapes are drawn aliased and pixel-exact in the program's
// convention: a rectangle covers [left, right) x [top, bottom); a polygon covers its interior and
// every pixel of its outline through the vertices, which is rasterised here rather than left to
// the painter so that the outline is the same at every scale and on every paint engine.

#include <QBitmap>
#include <QFontMetrics>
#include <QImage>
#include <QPolygon>
#include <QRegion>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "os/cp932.h"
#include "platform/draw_context_qt.h"
#include "platform/font_qt.h"
#include "platform/gdi.h"
#include "platform/gdi_qt.h"
#include "platform/layered_qt.h"
#include "platform/window_impl_qt.h"

struct CDrawContext::Impl {
    // Contexts over an image of their own keep it here; the painter then belongs to the context.
    std::unique_ptr<QImage> image;
    std::unique_ptr<QPainter> ownPainter;
    QPainter* painter = nullptr;
    bool restorePainter = false;

    Color textColor = Rgb(0, 0, 0);
    Color bkColor = Rgb(255, 255, 255);
    int bkMode = OPAQUE;
    FontHandle font = nullptr;
    int clipDepth = 0;  // painter states saved by ClipPolygon and not yet restored
    int keyed = -1;  // whether the painter draws on a window whose colour key is on; -1: not asked yet

    ~Impl()
    {
        while (clipDepth > 0 && painter && painter->isActive()) {
            painter->restore();
            --clipDepth;
        }
        if (restorePainter && painter && painter->isActive())
            painter->restore();
        ownPainter.reset();  // ends painting before the image goes
    }

    static Impl* OverPainter(QPainter& p)
    {
        auto* impl = new Impl;
        impl->painter = &p;
        if (p.isActive()) {
            p.save();
            impl->restorePainter = true;
        }
        return impl;
    }

    static Impl* OverImage(int width, int height, Color fill)
    {
        auto* impl = new Impl;
        impl->image = std::make_unique<QImage>(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
        impl->image->fill(QColorOf(fill));
        if (!impl->image->isNull()) {
            impl->ownPainter = std::make_unique<QPainter>(impl->image.get());
            impl->painter = impl->ownPainter.get();
        }
        return impl;
    }

    // The font text is drawn and measured with. On a window whose colour key is on, every glyph
    // is drawn in exactly two colours, whatever its font asks for: a smoothed edge pixel is
    // neither the key nor the text and would stay round the glyph as a fringe.
    QFont TextFont()
    {
        QFont f = QFontOf(font);
        if (keyed < 0)
            keyed = OnKeyedWindow() ? 1 : 0;
        if (keyed)
            f.setStyleStrategy(QFont::StyleStrategy((f.styleStrategy() & ~QFont::PreferAntialias) | QFont::NoAntialias));
        return f;
    }

    bool OnKeyedWindow() const
    {
        QPaintDevice* device = painter && painter->isActive() ? painter->device() : nullptr;
        if (!device || device->devType() != QInternal::Widget)
            return false;
        return (LayeredStateOf(static_cast<QWidget*>(device)).flags & LWA_COLORKEY) != 0;
    }

    // A painter that is ready for the next operation, or null when there is nothing to draw on.
    QPainter* Ready()
    {
        if (!painter || !painter->isActive())
            return nullptr;
        painter->setRenderHint(QPainter::Antialiasing, false);
        return painter;
    }
};

QString QStringFromCp932(std::string_view cp932)
{
    std::string utf8;
    if (Cp932ToUtf8(cp932, utf8))
        return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    // Character by character, so that one bad byte costs one replacement character only.
    QString out;
    for (std::size_t i = 0; i < cp932.size();) {
        const std::size_t n = CharLengthAt(cp932, i);
        if (Cp932ToUtf8(cp932.substr(i, n), utf8))
            out += QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
        else
            out += QChar(0xFFFD);
        i += n;
    }
    return out;
}

namespace {

QRect QRectOf(const Rect& r)
{
    return QRect(r.left, r.top, r.Width(), r.Height());
}

void FillPixels(QPainter& p, const QRect& r, const QColor& c)
{
    if (r.width() > 0 && r.height() > 0)
        p.fillRect(r, c);
}

// Every pixel of the straight line from a to b, both ends included.
void AppendLinePixels(Point a, Point b, std::vector<QPoint>& out)
{
    int x = a.x, y = a.y;
    const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        out.emplace_back(x, y);
        if (x == b.x && y == b.y)
            break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

// The polygon's interior and every pixel of its outline through the vertices.
void PaintPolygonPixels(QPainter& p, const Point* points, int count, const QColor& pen, const QColor& brush)
{
    if (count >= 3) {
        // The painter samples pixel centres; moving the vertices onto the centres makes a pixel
        // inside exactly when its integer position lies inside the polygon.
        QPolygonF shape;
        for (int i = 0; i < count; ++i)
            shape << QPointF(points[i].x + 0.5, points[i].y + 0.5);
        p.setPen(Qt::NoPen);
        p.setBrush(brush);
        p.drawPolygon(shape, Qt::OddEvenFill);
        p.setBrush(Qt::NoBrush);
    }
    std::vector<QPoint> outline;
    for (int i = 0; i < count; ++i)
        AppendLinePixels(points[i], points[(i + 1) % count], outline);
    for (const QPoint& q : outline)
        p.fillRect(QRect(q, QSize(1, 1)), pen);
}

}  // namespace

// --- CDrawContext ----------------------------------------------------------------------------

CDrawContext::CDrawContext(Impl* impl) : m_impl(impl ? impl : new Impl) {}

CDrawContext::~CDrawContext() = default;

void CDrawContext::FillSolidRect(const Rect& r, Color color)
{
    if (QPainter* p = m_impl->Ready())
        FillPixels(*p, QRectOf(r), QColorOf(color));
}

void CDrawContext::FillRect(const Rect& r, BrushHandle brush)
{
    if (brush)
        FillSolidRect(r, BrushColor(brush));
}

void CDrawContext::FrameRect(const Rect& r, Color color)
{
    QPainter* p = m_impl->Ready();
    if (!p || r.Width() <= 0 || r.Height() <= 0)
        return;
    const QColor c = QColorOf(color);
    FillPixels(*p, QRect(r.left, r.top, r.Width(), 1), c);
    FillPixels(*p, QRect(r.left, r.bottom - 1, r.Width(), 1), c);
    FillPixels(*p, QRect(r.left, r.top, 1, r.Height()), c);
    FillPixels(*p, QRect(r.right - 1, r.top, 1, r.Height()), c);
}

void CDrawContext::Polygon(const Point* points, int count, Color penColor, Color brushColor)
{
    QPainter* p = m_impl->Ready();
    if (p && points && count > 0)
        PaintPolygonPixels(*p, points, count, QColorOf(penColor), QColorOf(brushColor));
}

void CDrawContext::ClipPolygon(const Point* points, int count, bool inside)
{
    QPainter* p = m_impl->Ready();
    if (!p)
        return;
    // The pixels are those Polygon paints, taken from a mask drawn the same way, so that a text
    // split along a shape's edge meets the shape's own pixels exactly.
    QRegion shape;
    if (points && count > 0) {
        int left = points[0].x, top = points[0].y, right = left, bottom = top;
        for (int i = 1; i < count; ++i) {
            left = std::min(left, points[i].x);
            top = std::min(top, points[i].y);
            right = std::max(right, points[i].x);
            bottom = std::max(bottom, points[i].y);
        }
        QImage mask(right - left + 1, bottom - top + 1, QImage::Format_ARGB32_Premultiplied);
        mask.fill(Qt::transparent);
        {
            QPainter mp(&mask);
            mp.setRenderHint(QPainter::Antialiasing, false);
            mp.translate(-left, -top);
            PaintPolygonPixels(mp, points, count, Qt::black, Qt::black);
        }
        shape = QRegion(QBitmap::fromImage(mask.createAlphaMask())).translated(left, top);
    }
    if (!inside) {
        constexpr int kFar = 1 << 20;
        shape = QRegion(-kFar, -kFar, 2 * kFar, 2 * kFar).subtracted(shape);
    }
    p->save();
    p->setClipRegion(shape, Qt::IntersectClip);
    ++m_impl->clipDepth;
}

void CDrawContext::RestoreClip()
{
    if (m_impl->clipDepth <= 0)
        return;
    --m_impl->clipDepth;
    if (m_impl->painter && m_impl->painter->isActive())
        m_impl->painter->restore();
}

Color CDrawContext::SetTextColor(Color color)
{
    const Color old = m_impl->textColor;
    m_impl->textColor = color & 0xFFFFFF;
    return old;
}

int CDrawContext::SetBkMode(int mode)
{
    const int old = m_impl->bkMode;
    if (mode == TRANSPARENT || mode == OPAQUE)
        m_impl->bkMode = mode;
    return old;
}

FontHandle CDrawContext::SelectFont(FontHandle font)
{
    const FontHandle old = m_impl->font;
    m_impl->font = font;
    return old;
}

namespace {

// The widths of the texts measured last. A label measures its lines at every paint, and a tick
// repaints the same few texts again and again; shaping a text for its width costs more than the
// rest of the paint. An entry holds for its font and text at the height that font has now, so a
// font or a screen resolution that changed is measured afresh.
class TextWidthCache {
public:
    int Width(const QFontMetrics& metrics, const QFont& font, const QString& text)
    {
        const int height = metrics.height();
        for (const Entry& e : m_entries) {
            if (e.height == height && e.text == text && e.font == font)
                return e.width;
        }
        Entry& slot = m_entries[m_next];
        m_next = (m_next + 1) % kSize;
        slot = {font, text, height, metrics.horizontalAdvance(text)};
        return slot.width;
    }

private:
    struct Entry {
        QFont font;
        QString text;
        int height = -1;
        int width = 0;
    };
    static constexpr std::size_t kSize = 16;
    Entry m_entries[kSize];
    std::size_t m_next = 0;
};

int CachedTextWidth(const QFontMetrics& metrics, const QFont& font, const QString& text)
{
    // Never destroyed: its fonts must not outlive the toolkit at the program's end.
    static TextWidthCache* cache = new TextWidthCache;
    return cache->Width(metrics, font, text);
}

}  // namespace

Size CDrawContext::GetTextExtent(std::string_view textCp932) const
{
    const QFont font = m_impl->TextFont();
    const QFontMetrics metrics(font);
    return {CachedTextWidth(metrics, font, QStringFromCp932(textCp932)), metrics.height()};
}

void CDrawContext::TextOut(int x, int y, std::string_view textCp932)
{
    QPainter* p = m_impl->Ready();
    if (!p)
        return;
    const QFont font = m_impl->TextFont();
    const QFontMetrics metrics(font);
    const QString text = QStringFromCp932(textCp932);
    if (m_impl->bkMode == OPAQUE)
        FillPixels(*p, QRect(x, y, CachedTextWidth(metrics, font, text), metrics.height()), QColorOf(m_impl->bkColor));
    p->setFont(font);
    p->setPen(QColorOf(m_impl->textColor));
    p->drawText(QPoint(x, y + metrics.ascent()), text);
}

void CDrawContext::DrawStateText(int x, int y, int width, int height, std::string_view textCp932, bool disabled)
{
    QPainter* p = m_impl->Ready();
    if (!p || width <= 0 || height <= 0)
        return;
    const QString text = QStringFromCp932(textCp932);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic;
    p->setFont(m_impl->TextFont());
    p->save();
    p->setClipRect(QRect(x, y, width, height), Qt::IntersectClip);
    if (disabled) {
        // The embossed look: a highlight copy one pixel down and right, the shadow copy on top.
        p->setPen(QColorOf(GetSysColor(COLOR_BTNHIGHLIGHT)));
        p->drawText(QRect(x + 1, y + 1, width, height), flags, text);
        p->setPen(QColorOf(GetSysColor(COLOR_BTNSHADOW)));
    } else {
        p->setPen(QColorOf(m_impl->textColor));
    }
    p->drawText(QRect(x, y, width, height), flags, text);
    p->restore();
}

void CDrawContext::DrawBitmap(int x, int y, BitmapHandle bitmap)
{
    QPainter* p = m_impl->Ready();
    if (p && bitmap)
        p->drawImage(QPoint(x, y), QImageOf(bitmap));
}

void CDrawContext::DrawIcon(int x, int y, IconHandle icon)
{
    QPainter* p = m_impl->Ready();
    if (p && icon)
        p->drawPixmap(QPoint(x, y), QPixmapOfIcon(icon));
}

// --- Contexts over a painter of someone else ------------------------------------------------

CQtDrawContext::CQtDrawContext(QPainter& painter) : CDrawContext(Impl::OverPainter(painter)) {}

CQtDrawContext::~CQtDrawContext() = default;

QPainter* PainterOf(const CDrawContext& dc)
{
    return dc.GetImpl()->painter;
}


// --- Paint context -------------------------------------------------------------------------

namespace {

// Outside a paint event there is nothing to paint on; drawing then goes into a small image that
// nobody sees, so that a stray paint call is harmless.
CDrawContext::Impl* PaintImplFor(CWindow& window)
{
    if (QPainter* p = ActivePainter(&window))
        return CDrawContext::Impl::OverPainter(*p);
    return CDrawContext::Impl::OverImage(1, 1, 0);
}

}  // namespace

CPaintContext::CPaintContext(CWindow& window) : CDrawContext(PaintImplFor(window)) {}

CPaintContext::~CPaintContext() = default;

// --- Image context -------------------------------------------------------------------------

CImageContext::CImageContext(int width, int height, Color fill)
    : CDrawContext(Impl::OverImage(width, height, fill))
{
}

CImageContext::~CImageContext() = default;

int CImageContext::Width() const
{
    return GetImpl()->image->width();
}

int CImageContext::Height() const
{
    return GetImpl()->image->height();
}

Color CImageContext::PixelAt(int x, int y) const
{
    const QImage& image = *GetImpl()->image;
    if (!image.valid(x, y))
        return 0xFFFFFFFF;  // outside the image: no colour value can be this
    return ColorOfQColor(QColor::fromRgb(image.pixel(x, y)));
}

bool CImageContext::SavePng(const std::string& path) const
{
    return GetImpl()->image->save(QString::fromLocal8Bit(path.data(), static_cast<qsizetype>(path.size())), "PNG");
}

std::unique_ptr<CImageContext> RenderWindow(CWindow& window)
{
    QWidget* widget = NativeWidget(&window);
    if (!widget)
        return std::make_unique<CImageContext>(0, 0);
    auto image = std::make_unique<CImageContext>(widget->width(), widget->height(), GetSysColor(COLOR_BTNFACE));
    if (QPainter* p = PainterOf(*image)) {
        // The mask is ignored: a shaped window renders shifted otherwise, and tests want the
        // pixels the window draws, keyed ones included.
        widget->render(p, QPoint(), QRegion(),
                       QWidget::DrawWindowBackground | QWidget::DrawChildren | QWidget::IgnoreMask);
    }
    return image;
}
