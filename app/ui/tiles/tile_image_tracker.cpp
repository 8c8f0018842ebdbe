#include "ui/tiles/tile_image_tracker.h"

#include "store/app_store.h"
#include "ui/tiles/tile_image_key.h"

#include <utility>

namespace orvane::ui {

TileImageTracker::TileImageTracker(AppStore *store, std::shared_ptr<TileImageCache> cache, QObject *parent)
    : QObject(parent), m_store(store), m_cache(std::move(cache))
{
    if (m_store)
        connect(m_store, &AppStore::changed, this, &TileImageTracker::refresh);
    refresh();
}

void TileImageTracker::refresh()
{
    if (!m_store)
        return;
    // Only the keys: texts enter the cache when a view shows their tile.
    QSet<QString> used;
    for (const Deck &deck : std::as_const(m_store->decks)) {
        for (const Tile &tile : deck.tiles) {
            const std::string_view text = customImageText(tile);
            if (!text.empty())
                used.insert(tileImageKey(text));
        }
    }
    m_cache->keepOnly(used);
}

} // namespace orvane::ui
