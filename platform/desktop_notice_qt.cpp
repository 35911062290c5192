// The notification goes out over D-Bus in two asynchronous steps: the service's capabilities
// first, so that the body is escaped exactly when the service reads it as markup, then the
// notification itself. Neither step blocks the window: each reply arrives as an event.

#include "platform/desktop_notice.h"

#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusMetaType>
#include <QtDBus/QDBusPendingCallWatcher>
#include <QtDBus/QDBusPendingReply>
#include <QtWidgets/QApplication>

#include <cstdio>

#include "os/cp932.h"
#include "platform/gdi.h"
#include "platform/gdi_qt.h"

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// The name the desktop entry gives the program's icon and the entry itself.
const QString kIconName = QStringLiteral("tessaly");
constexpr int kImageSide = 48;

DesktopNoticeHook g_hook = nullptr;

// The icon as the "image-data" hint carries it: (iiibiiay), rows of RGBA bytes.
struct NoticeImage {
    int width = 0;
    int height = 0;
    int rowBytes = 0;
    bool hasAlpha = true;
    int bitsPerSample = 8;
    int channels = 4;
    QByteArray data;
};

}  // namespace

Q_DECLARE_METATYPE(NoticeImage)

namespace {

QDBusArgument& operator<<(QDBusArgument& argument, const NoticeImage& image)
{
    argument.beginStructure();
    argument << image.width << image.height << image.rowBytes << image.hasAlpha << image.bitsPerSample
             << image.channels << image.data;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, NoticeImage& image)
{
    argument.beginStructure();
    argument >> image.width >> image.height >> image.rowBytes >> image.hasAlpha >> image.bitsPerSample >>
        image.channels >> image.data;
    argument.endStructure();
    return argument;
}

QString FromCp932(const std::string& text)
{
    std::string utf8;
    Cp932ToUtf8(text, utf8);
    return QString::fromStdString(utf8);
}

// Said once per run: a desktop without the service stays without it, and a line a day would
// only fill the log.
void TellNoService(const QString& why)
{
    static bool told = false;
    if (told)
        return;
    told = true;
    std::fprintf(stderr, "tessaly: no desktop notification sent: %s\n", why.toLocal8Bit().constData());
    std::fflush(stderr);
}

bool IconImage(int iconId, NoticeImage& out)
{
    IconHandle icon = LoadIconResource(iconId, kImageSide, kImageSide);
    if (!icon)
        return false;
    const QImage image = QPixmapOfIcon(icon).toImage().convertToFormat(QImage::Format_RGBA8888);
    DestroyIconHandle(icon);
    if (image.isNull())
        return false;
    out.width = image.width();
    out.height = image.height();
    out.rowBytes = static_cast<int>(image.bytesPerLine());
    out.data = QByteArray(reinterpret_cast<const char*>(image.constBits()), static_cast<int>(image.sizeInBytes()));
    return true;
}

void Notify(const QDBusConnection& bus, const QString& title, const QString& body, int iconId)
{
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), kIconName);
    NoticeImage image;
    if (IconImage(iconId, image))
        hints.insert(QStringLiteral("image-data"), QVariant::fromValue(image));
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    call << QStringLiteral("Tessaly") << 0u << kIconName << title << body << QStringList() << hints << -1;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), qApp);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [](QDBusPendingCallWatcher* w) {
        if (w->isError())
            TellNoService(w->error().message());
        w->deleteLater();
    });
}

}  // namespace

void SetDesktopNoticeHook(DesktopNoticeHook hook)
{
    g_hook = hook;
}

void SendDesktopNotice(const std::string& title, const std::string& body, int iconId)
{
    if (g_hook) {
        g_hook(title, body);
        return;
    }
    static const QMetaType registered = qDBusRegisterMetaType<NoticeImage>();
    (void)registered;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        TellNoService(bus.lastError().message().isEmpty() ? QStringLiteral("no session bus") : bus.lastError().message());
        return;
    }
    const QString titleText = FromCp932(title);
    const QString bodyText = FromCp932(body);
    QDBusMessage ask = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetCapabilities"));
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(ask), qApp);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished,
                     [bus, titleText, bodyText, iconId](QDBusPendingCallWatcher* w) {
                         const QDBusPendingReply<QStringList> reply = *w;
                         w->deleteLater();
                         if (reply.isError()) {
                             TellNoService(reply.error().message());
                             return;
                         }
                         // A service that reads markup would take "<" and "&" of a note as tags.
                         const bool markup = reply.value().contains(QStringLiteral("body-markup"));
                         Notify(bus, titleText, markup ? bodyText.toHtmlEscaped() : bodyText, iconId);
                     });
}
