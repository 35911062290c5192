// Brushes, bitmaps and icons of gdi.h on Qt, and the system colours and metrics of the light-grey
// desktop look the program's windows are drawn in. Pictures of the resources are decoded from
// their XPM text once and shared by every handle that shows them.

#include <QIconEngine>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <utility>

#include "platform/gdi.h"
#include "platform/gdi_qt.h"
#include "platform/pixel_icon_qt.h"
#include "platform/resources.h"
#include "res/icon_sizes.h"

struct PlatformBrush {
    Color color;
};

struct PlatformBitmap {
    int resourceId;
    QImage image;
};

struct PlatformIcon {
    int resourceId;
    QImage image;
};

namespace {

std::atomic<int> g_liveBrushes{0};

// QImage reads the XPM rows from the header line, which says how many follow.
QImage DecodeXpm(const ImageResource* resource)
{
    if (!resource || !resource->xpm || !resource->xpm[0])
        return {};
    QImage image(resource->xpm);
    return image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32);
}

const QImage& CachedImage(std::map<int, QImage>& cache, int id, const ImageResource* (*find)(int))
{
    auto it = cache.find(id);
    if (it == cache.end())
        it = cache.emplace(id, DecodeXpm(find(id))).first;
    return it->second;
}

// The icon drawn at the size nearest below the asked one (0: the standard size).
const QImage& ResourceIconImage(int id, int size)
{
    static std::map<std::pair<int, int>, QImage> cache;
    const auto key = std::make_pair(id, size);
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.emplace(key, DecodeXpm(size > 0 ? FindIconResourceSized(id, size) : FindIconResource(id))).first;
    return it->second;
}

const QImage& NullImage()
{
    static const QImage null;
    return null;
}

}  // namespace

// --- Brushes -------------------------------------------------------------------------------

bool CBrush::CreateSolidBrush(Color color)
{
    if (m_brush)
        return false;
    m_brush = new PlatformBrush{color & 0xFFFFFF};
    ++g_liveBrushes;
    return true;
}

void CBrush::DeleteObject()
{
    if (!m_brush)
        return;
    delete m_brush;
    m_brush = nullptr;
    --g_liveBrushes;
}

int CBrush::LiveCount()
{
    return g_liveBrushes.load();
}

Color BrushColor(BrushHandle brush)
{
    return brush ? brush->color : 0;
}

QColor QBrushColorOf(BrushHandle brush)
{
    return QColorOf(BrushColor(brush));
}

// --- Bitmaps -------------------------------------------------------------------------------

const QImage& ResourceBitmapImage(int resourceId)
{
    static std::map<int, QImage> cache;
    return CachedImage(cache, resourceId, &FindBitmapResource);
}

bool CBitmap::LoadBitmap(int resourceId)
{
    DeleteObject();
    const QImage& image = ResourceBitmapImage(resourceId);
    if (image.isNull())
        return false;
    m_bitmap = new PlatformBitmap{resourceId, image};
    return true;
}

void CBitmap::DeleteObject()
{
    delete m_bitmap;
    m_bitmap = nullptr;
}

int CBitmap::ResourceId() const
{
    return BitmapResourceId(m_bitmap);
}

Size BitmapSize(BitmapHandle bitmap)
{
    if (!bitmap)
        return {};
    return {bitmap->image.width(), bitmap->image.height()};
}

int BitmapResourceId(BitmapHandle bitmap)
{
    return bitmap ? bitmap->resourceId : 0;
}

const QImage& QImageOf(BitmapHandle bitmap)
{
    return bitmap ? bitmap->image : NullImage();
}

QPixmap QPixmapOf(BitmapHandle bitmap)
{
    return bitmap ? QPixmap::fromImage(bitmap->image) : QPixmap();
}

// --- Icons ---------------------------------------------------------------------------------

IconHandle LoadIconResource(int resourceId, int width, int height)
{
    const QImage& source = ResourceIconImage(resourceId, std::max(width, height));
    if (source.isNull())
        return nullptr;
    QImage image = source;
    if (width > 0 && height > 0 && (width != source.width() || height != source.height())) {
        // Sizes the icon is not drawn at: nearest-neighbour keeps the pixel art crisp, where
        // smoothing would blur its one-pixel lines.
        image = source.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    return new PlatformIcon{resourceId, image};
}

void DestroyIconHandle(IconHandle icon)
{
    delete icon;
}

QPixmap QPixmapOfIcon(IconHandle icon)
{
    return icon ? QPixmap::fromImage(icon->image) : QPixmap();
}

namespace {

// An icon of the resources drawn at whatever size Qt asks for (the slot of the notification
// area, the window manager's icon sizes, a scale factor above 1) as crisp pixel art, where a QIcon
// of one picture would be blurred by a scale that is not a whole number.
class PixelIconEngine : public QIconEngine {
public:
    explicit PixelIconEngine(int id) : m_id(id) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const int side = qFloor(std::min(rect.width(), rect.height()) * ratio);
        if (side <= 0)
            return;
        QPixmap square = Square(side);
        square.setDevicePixelRatio(ratio);
        // Centred in the rectangle, on whole screen pixels.
        const qreal x = std::round(rect.x() * ratio + (rect.width() * ratio - side) / 2) / ratio;
        const qreal y = std::round(rect.y() * ratio + (rect.height() * ratio - side) / 2) / ratio;
        painter->drawPixmap(QPointF(x, y), square);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // Qt asks with the size in screen pixels already (the logical size times the scale).
    QPixmap scaledPixmap(const QSize& device, QIcon::Mode, QIcon::State, qreal scale) override
    {
        const int side = std::min(device.width(), device.height());
        if (side <= 0)
            return {};
        QPixmap out = Square(side);
        if (device != QSize(side, side)) {
            QPixmap framed(device);
            framed.fill(Qt::transparent);
            QPainter painter(&framed);
            painter.drawPixmap((device.width() - side) / 2, (device.height() - side) / 2, out);
            painter.end();
            out = framed;
        }
        out.setDevicePixelRatio(scale);
        return out;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        // The sizes a picture was drawn at: those the lookup by size returns exactly.
        QList<QSize> sizes;
        for (int size = 1; size <= 256; ++size) {
            if (XpmWidth(FindIconResourceSized(m_id, size)) == size)
                sizes.append(QSize(size, size));
        }
        return sizes;
    }

    QIconEngine* clone() const override { return new PixelIconEngine(m_id); }
    QString key() const override { return QStringLiteral("tessalyPixelIcon"); }

private:
    QPixmap Square(int side)
    {
        auto it = m_drawn.find(side);
        if (it == m_drawn.end())
            it = m_drawn.emplace(side, QPixmap::fromImage(RenderPixelIcon(m_id, side))).first;
        return it->second;
    }

    int m_id;
    std::map<int, QPixmap> m_drawn;  // by side in screen pixels
};

}  // namespace

QIcon QIconOf(IconHandle icon)
{
    if (!icon)
        return QIcon();
    if (icon->resourceId != 0 && PlanPixelIcon(icon->resourceId, 16).picture)
        return QIcon(new PixelIconEngine(icon->resourceId));
    return QIcon(QPixmapOfIcon(icon));
}

// --- System colours and metrics ----------------------------------------------------------

Color GetSysColor(int index)
{
    switch (index) {
    case COLOR_WINDOW:
        return Rgb(255, 255, 255);
    case COLOR_WINDOWTEXT:
    case COLOR_BTNTEXT:
        return Rgb(0, 0, 0);
    case COLOR_BTNFACE:
        return Rgb(240, 240, 240);
    case COLOR_BTNSHADOW:
        return Rgb(160, 160, 160);
    case COLOR_BTNHIGHLIGHT:
        return Rgb(255, 255, 255);
    default:
        return Rgb(0, 0, 0);
    }
}

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXICON:
    case SM_CYICON:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;  // the dialog frame the window layer draws around framed templates
    default:
        return 0;
    }
}
