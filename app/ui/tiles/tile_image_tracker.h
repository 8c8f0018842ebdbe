#pragma once
// Keeps the tile image cache to the pictures the store's decks still use: after a
// "deckSync" (or an edit) replaces them, the images of tiles that are gone leave the
// cache, so its memory follows the decks rather than everything ever received.
#include "ui/tiles/tile_image_cache.h"

#include <QObject>
#include <QPointer>
#include <memory>

namespace orvane {
class AppStore;
}

namespace orvane::ui {

class TileImageTracker : public QObject {
    Q_OBJECT
public:
    TileImageTracker(AppStore *store, std::shared_ptr<TileImageCache> cache, QObject *parent = nullptr);

    // Runs on every change the store announces.
    void refresh();

private:
    QPointer<AppStore> m_store;
    std::shared_ptr<TileImageCache> m_cache;
};

} // namespace orvane::ui
