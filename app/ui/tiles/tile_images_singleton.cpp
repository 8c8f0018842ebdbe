#include "ui/tiles/tile_images_singleton.h"

#include "ui/tiles/tile_animation_files.h"
#include "ui/tiles/tile_image_key.h"

namespace orvane::ui {

QString TileImagesSingleton::animatedSource(const QString &customImageSource) const
{
    const QString prefix = QStringLiteral("image://") + kTileImageProviderId + QLatin1Char('/');
    if (!customImageSource.startsWith(prefix))
        return {};
    const QUrl file = TileAnimationFiles::forProcess().animationFor(customImageSource.mid(prefix.size()));
    return file.isEmpty() ? QString() : file.toString();
}

} // namespace orvane::ui
