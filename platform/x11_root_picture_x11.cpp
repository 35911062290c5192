// The desktop's background picture: the pixmap that the program which set the root window's
// background publishes in the root window's _XROOTPMAP_ID property (or the older
// ESETROOT_PMAP_ID), read back at the place of one window, and a watch on those properties.
//
// Every request here waits for its reply on Qt's xcb connection, so an X error (a pixmap freed
// between the property read and its use, a property that names no pixmap) comes back with the
// reply it belongs to and is handled where it is asked for; nothing is left to Qt's error log.
// Only a picture of the root window's depth 24 in 32-bit pixels of the server's byte order
// LSB first is read (the pixels then are QImage::Format_RGB32 as they come).

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/x11_display_x11.h"
#include "platform/x11_window.h"

#include <xcb/xcb.h>

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> Owned(T* reply)
{
    return Reply<T>(reply, &std::free);
}

constexpr const char* kPictureProperties[] = {"_XROOTPMAP_ID", "ESETROOT_PMAP_ID"};

xcb_atom_t AtomOf(xcb_connection_t* connection, const char* name, bool onlyIfExists)
{
    auto reply = Owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, onlyIfExists, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

xcb_screen_t* ScreenOf(xcb_connection_t* connection, xcb_window_t root)
{
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem; xcb_screen_next(&it)) {
        if (it.data->root == root)
            return it.data;
    }
    return nullptr;
}

// The pixmap the root window publishes, or none.
xcb_pixmap_t PublishedPicture(xcb_connection_t* connection, xcb_window_t root)
{
    for (const char* name : kPictureProperties) {
        const xcb_atom_t atom = AtomOf(connection, name, true);
        if (atom == XCB_ATOM_NONE)
            continue;
        auto reply = Owned(xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, root, atom, XCB_ATOM_PIXMAP, 0, 1), nullptr));
        if (reply && reply->type == XCB_ATOM_PIXMAP && reply->format == 32 && xcb_get_property_value_length(reply.get()) == 4) {
            xcb_pixmap_t pixmap = 0;
            std::memcpy(&pixmap, xcb_get_property_value(reply.get()), sizeof pixmap);
            if (pixmap != XCB_NONE)
                return pixmap;
        }
    }
    return XCB_NONE;
}

// True when depth 24 travels as 32-bit pixels, low byte first, and the screen's visual of that
// depth is 8 bits of red, green and blue in that order from the top.
bool PixelsAreRgb32(xcb_connection_t* connection, const xcb_screen_t* screen)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return false;
    bool format = false;
    const xcb_format_t* formats = xcb_setup_pixmap_formats(setup);
    for (int i = 0; i < xcb_setup_pixmap_formats_length(setup); ++i) {
        if (formats[i].depth == 24 && formats[i].bits_per_pixel == 32)
            format = true;
    }
    if (!format || screen->root_depth != 24)
        return false;
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem; xcb_depth_next(&depths)) {
        if (depths.data->depth != 24)
            continue;
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals)) {
            if (visuals.data->visual_id == screen->root_visual)
                return visuals.data->red_mask == 0xFF0000 && visuals.data->green_mask == 0xFF00 &&
                       visuals.data->blue_mask == 0xFF;
        }
    }
    return false;
}

// The pixels of a part of the pixmap; a null image on an X error.
QImage ReadPixels(xcb_connection_t* connection, xcb_pixmap_t pixmap, int x, int y, int width, int height)
{
    xcb_generic_error_t* error = nullptr;
    auto reply = Owned(xcb_get_image_reply(
        connection,
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, static_cast<std::int16_t>(x),
                      static_cast<std::int16_t>(y), static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height),
                      0xFFFFFFFFu),
        &error));
    std::free(error);
    if (!reply || reply->depth != 24 ||
        xcb_get_image_data_length(reply.get()) < static_cast<int>(static_cast<std::size_t>(width) * height * 4))
        return QImage();
    QImage image(width, height, QImage::Format_RGB32);
    const std::uint8_t* data = xcb_get_image_data(reply.get());
    for (int row = 0; row < height; ++row) {
        auto* line = reinterpret_cast<std::uint32_t*>(image.scanLine(row));
        const auto* source = data + static_cast<std::size_t>(row) * width * 4;
        std::memcpy(line, source, static_cast<std::size_t>(width) * 4);
        for (int i = 0; i < width; ++i)
            line[i] |= 0xFF000000u;  // the pad byte may hold anything
    }
    return image;
}

}  // namespace

bool X11ReadRootPicture(QWidget* window, QImage& pixels)
{
    xcb_connection_t* connection = XcbConnection();
    window = window ? window->window() : nullptr;
    if (!connection || !window || !window->windowHandle() || !window->windowHandle()->handle())
        return false;
    const auto id = static_cast<xcb_window_t>(window->winId());
    auto geometry = Owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr));
    if (!geometry)
        return false;
    const xcb_window_t root = geometry->root;
    const xcb_screen_t* screen = ScreenOf(connection, root);
    if (!screen || !PixelsAreRgb32(connection, screen))
        return false;
    // A window on the screen is where the server has it; one about to be mapped is not placed
    // yet (its X window may still stand at the origin), so there it is where Qt puts it.
    auto state = Owned(xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id), nullptr));
    auto place = Owned(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, id, root, 0, 0), nullptr));
    if (!state || !place)
        return false;
    int x = place->dst_x, y = place->dst_y;
    if (state->map_state != XCB_MAP_STATE_VIEWABLE) {
        // The widget's geometry: its platform window takes it over only as it is shown.
        const qreal ratio = window->windowHandle()->devicePixelRatio();
        x = qRound(window->geometry().x() * ratio);
        y = qRound(window->geometry().y() * ratio);
    }
    const xcb_pixmap_t pixmap = PublishedPicture(connection, root);
    if (pixmap == XCB_NONE)
        return false;
    // The pixmap may be gone already, or be no pixmap at all: the error ends the read.
    xcb_generic_error_t* error = nullptr;
    auto size = Owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, pixmap), &error));
    std::free(error);
    if (!size || size->depth != 24 || size->width == 0 || size->height == 0)
        return false;
    const int w = geometry->width, h = geometry->height;
    const int pw = size->width, ph = size->height;
    if (x >= 0 && y >= 0 && x + w <= pw && y + h <= ph) {
        pixels = ReadPixels(connection, pixmap, x, y, w, h);
        return !pixels.isNull();
    }
    // Partly off the picture (a window over the screen's edge, a picture smaller than the screen):
    // the picture is tiled from the root's origin, as the server paints a background pixmap.
    // A tile too large to hold is refused rather than read.
    if (static_cast<long long>(pw) * ph > 64LL * 1024 * 1024)
        return false;
    const QImage whole = ReadPixels(connection, pixmap, 0, 0, pw, ph);
    if (whole.isNull())
        return false;
    pixels = QImage(w, h, QImage::Format_RGB32);
    for (int row = 0; row < h; ++row) {
        const auto* source = reinterpret_cast<const std::uint32_t*>(whole.constScanLine(((y + row) % ph + ph) % ph));
        auto* line = reinterpret_cast<std::uint32_t*>(pixels.scanLine(row));
        for (int col = 0; col < w; ++col)
            line[col] = source[((x + col) % pw + pw) % pw];
    }
    return true;
}

namespace {

// Property changes of the root window arrive on the application's connection; this filter
// picks out those of the picture's two properties before Qt handles them.
class RootPictureWatch : public QAbstractNativeEventFilter {
public:
    RootPictureWatch(xcb_window_t root, std::vector<xcb_atom_t> atoms) : m_root(root), m_atoms(std::move(atoms)) {}

    void Add(QObject* receiver, std::function<void()> changed)
    {
        Prune();
        m_listeners.emplace_back(QPointer<QObject>(receiver), std::move(changed));
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t" || !message)
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
        if (notify->window != m_root || std::find(m_atoms.begin(), m_atoms.end(), notify->atom) == m_atoms.end())
            return false;
        Prune();
        for (const auto& [receiver, changed] : m_listeners)
            QMetaObject::invokeMethod(receiver.data(), changed, Qt::QueuedConnection);
        return false;
    }

private:
    void Prune()
    {
        std::erase_if(m_listeners, [](const auto& listener) { return listener.first.isNull(); });
    }

    xcb_window_t m_root;
    std::vector<xcb_atom_t> m_atoms;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> m_listeners;
};

RootPictureWatch* g_pictureWatch = nullptr;  // for the application that runs now

RootPictureWatch* StartPictureWatch()
{
    xcb_connection_t* connection = XcbConnection();
    if (!connection || !QCoreApplication::instance())
        return nullptr;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return nullptr;
    std::vector<xcb_atom_t> atoms;
    for (const char* name : kPictureProperties) {
        // Interned even when no picture was ever set: the property may come later.
        const xcb_atom_t atom = AtomOf(connection, name, false);
        if (atom != XCB_ATOM_NONE)
            atoms.push_back(atom);
    }
    // The root's event mask is this connection's own, shared with what Qt selected there: the
    // property changes are added to it, never put in its place.
    auto attributes = Owned(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, screen->root), nullptr));
    if (!attributes)
        return nullptr;
    if (!(attributes->your_event_mask & XCB_EVENT_MASK_PROPERTY_CHANGE)) {
        const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection);
    }
    auto* watch = new RootPictureWatch(screen->root, std::move(atoms));
    QCoreApplication::instance()->installNativeEventFilter(watch);
    QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [watch]() {
        if (g_pictureWatch == watch)
            g_pictureWatch = nullptr;
        delete watch;
    });
    return watch;
}

}  // namespace

bool X11WatchRootPicture(QObject* receiver, std::function<void()> changed)
{
    if (!receiver || !XcbConnection())
        return false;
    if (!g_pictureWatch)
        g_pictureWatch = StartPictureWatch();
    if (!g_pictureWatch)
        return false;
    g_pictureWatch->Add(receiver, std::move(changed));
    return true;
}
