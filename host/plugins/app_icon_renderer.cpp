/*
 * Finds an icon for an application and turns it into a square PNG. appIconSource does the theme
 * lookups and leaves a named file unread, appIconImage then picks the first image that is not
 * null, and renderIconPng scales and encodes it. The split lets the last two run away from the GUI
 * thread.
 */
#include "host/plugins/app_icon_renderer.h"

#include "catalog/desktop_entry.h"
#include "host/plugins/icon_theme_lookup.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace orvane::host {

namespace {

QImage readIcon(const QString &file)
{
    if (file.isEmpty())
        return {};
    QImageReader reader(file);
    // Vector icons are rendered at the size they are shown at, not at their nominal size.
    if (reader.format() == "svg" || reader.format() == "svgz")
        reader.setScaledSize(reader.size().scaled(kAppIconSize, kAppIconSize, Qt::KeepAspectRatio));
    // An unreadable file gives a null image, which sends appIconImage on to the generic icon.
    return reader.read();
}

// Drawn when not even the theme has a generic icon: a plain window on a tile.
QImage builtInGenericIcon()
{
    QImage image(kAppIconSize, kAppIconSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient tile(0, 0, 0, kAppIconSize);
    tile.setColorAt(0, QColor(0x8e, 0x95, 0xa3));
    tile.setColorAt(1, QColor(0x5b, 0x62, 0x70));
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(8, 8, 112, 112), 24, 24);
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawRoundedRect(QRectF(30, 36, 68, 56), 6, 6);
    p.setBrush(QColor(0x5b, 0x62, 0x70));
    p.drawRect(QRectF(34, 50, 60, 38));
    return image;
}

QImage genericIcon()
{
    // The names are tried in order and the first one that gives an image wins.
    for (const char *name : {"application-x-executable", "application-default-icon", "applications-other"})
        if (QImage image = themeIconImage(QString::fromLatin1(name), kAppIconSize); !image.isNull())
            return image;
    return builtInGenericIcon();
}

} // namespace

AppIconSource appIconSource(const QString &appPath)
{
    AppIconSource source;
    if (appPath.endsWith(QLatin1String(".desktop"))) {
        if (const auto entry = orvane::readDesktopEntry(appPath)) {
            const QString icon = entry->icon.trimmed();
            // An absolute path is only noted here; reading it is left to appIconImage.
            if (QFileInfo(icon).isAbsolute())
                source.file = icon;
            else
                source.themed = themeIconImage(icon, kAppIconSize);
        }
    }
    // Prepared even when a file is named, since that file may fail to read later, on a thread
    // where the theme can no longer be asked.
    if (source.themed.isNull())
        source.generic = genericIcon();
    return source;
}

QImage appIconImage(const AppIconSource &source)
{
    if (!source.themed.isNull())
        return source.themed;
    if (QImage image = readIcon(source.file); !image.isNull())
        return image;
    return source.generic;
}

QByteArray renderIconPng(const QImage &icon)
{
    QImage canvas(kAppIconSize, kAppIconSize, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    if (!icon.isNull()) {
        QPainter p(&canvas);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // A 64 × 32 icon grows to 128 × 64 and is drawn at x 0, y 32, with transparent bands above
        // and below.
        QSizeF size = QSizeF(icon.size()).scaled(kAppIconSize, kAppIconSize, Qt::KeepAspectRatio);
        const QRectF target((kAppIconSize - size.width()) / 2, (kAppIconSize - size.height()) / 2, size.width(),
                            size.height());
        p.drawImage(target, icon);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // Returns a fresh empty array, so no partly written bytes get out.
    if (!writer.write(canvas))
        return {};
    return png;
}

} // namespace orvane::host
