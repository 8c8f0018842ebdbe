#pragma once
// Serves "image://tile/<key>" to QML Image items from the tile image cache.
#include "ui/tiles/tile_image_cache.h"

#include <QQuickImageProvider>
#include <memory>

namespace orvane::ui {

class TileImageProvider : public QQuickImageProvider {
public:
    explicit TileImageProvider(std::shared_ptr<TileImageCache> cache);

    // An unknown key or a picture that did not decode gives a null image (the Image
    // shows nothing); a requested size scales the picture down to fit it.
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

private:
    std::shared_ptr<TileImageCache> m_cache;
};

} // namespace orvane::ui
