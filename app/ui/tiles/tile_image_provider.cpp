#include "ui/tiles/tile_image_provider.h"

namespace orvane::ui {

TileImageProvider::TileImageProvider(std::shared_ptr<TileImageCache> cache)
    : QQuickImageProvider(QQuickImageProvider::Image), m_cache(std::move(cache))
{}

QImage TileImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    QImage image = m_cache->image(id);
    if (size)
        *size = image.size();
    const QSize bound(requestedSize.width() > 0 ? requestedSize.width() : image.width(),
                      requestedSize.height() > 0 ? requestedSize.height() : image.height());
    if (!image.isNull() && (image.width() > bound.width() || image.height() > bound.height()))
        return image.scaled(bound, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace orvane::ui
