#include "ui/tiles/app_icon_provider.h"

#include "ui/tiles/app_icon_cache.h"

namespace orvane::ui {

AppIconProvider::AppIconProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage AppIconProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const QImage icon = AppIconCache::forProcess().image(appIconPathFromId(id));
    if (size)
        *size = icon.size();
    if (!icon.isNull() && requestedSize.isValid() && !requestedSize.isEmpty())
        return icon.scaled(requestedSize, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return icon;
}

} // namespace orvane::ui
