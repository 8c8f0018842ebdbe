#pragma once
// Animated tile pictures for AnimatedImage, which plays files and network replies
// but not image providers: a tile's animated GIF is written once, under its cache
// key, to a private temporary folder, and the view plays that file. Files of
// pictures the cache has let go are removed on the next request.
#include "ui/tiles/tile_image_cache.h"

#include <QHash>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>

namespace orvane::ui {

class TileAnimationFiles {
public:
    // An animation plays every frame at full size: larger ones show still.
    static constexpr int kMaxSide = 1024;

    explicit TileAnimationFiles(std::shared_ptr<TileImageCache> cache);

    // The files of the process's tile image cache.
    static TileAnimationFiles &forProcess();

    // The file URL of the picture under this key when it is a GIF of more than one
    // frame; an empty URL for anything else (the view then shows it still).
    QUrl animationFor(const QString &key);

private:
    void prune();

    std::shared_ptr<TileImageCache> m_cache;
    std::unique_ptr<QTemporaryDir> m_dir; // made on the first animation
    QHash<QString, QUrl> m_files;         // key → file; an empty URL: not an animation
};

} // namespace orvane::ui
