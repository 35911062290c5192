// Writes the program icon into an icon-theme tree at build time:
//   tessaly_icon_tool <theme dir>   ->   <theme dir>/<n>x<n>/apps/tessaly.png for every theme size
// Runs without a display; Qt decodes the XPM pictures and writes the PNG files.

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>

#include "packaging/theme_icon.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s THEME_DIR\n", argc > 0 ? argv[0] : "tessaly_icon_tool");
        return 2;
    }
    const QString theme = QString::fromLocal8Bit(argv[1]);
    constexpr int kProgramIcon = 128;
    for (int size : kThemeIconSizes) {
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(theme).arg(size);
        const QImage icon = RenderPixelIcon(kProgramIcon, size);
        if (icon.isNull() || !QDir().mkpath(dir)) {
            std::fprintf(stderr, "tessaly_icon_tool: cannot make the %d-pixel icon\n", size);
            return 1;
        }
        const QString file = dir + QStringLiteral("/tessaly.png");
        if (!icon.save(file, "PNG")) {
            std::fprintf(stderr, "tessaly_icon_tool: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
