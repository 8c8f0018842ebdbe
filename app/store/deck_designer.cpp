/*
 * Turns drops and keyboard steps on the designer's grid into tile updates in the store. A slot is
 * simply a tile's position, 0 to 7, so filling, moving and swapping all come down to writing
 * positions. Both drop functions look up the deck and check the slot first, because the store's
 * operations throw for an unknown deck id while a stray drop should do nothing.
 */
#include "store/deck_designer.h"

#include "ids.h"
#include "store/app_store.h"

namespace orvane {

namespace {

bool isSlot(int slot) { return slot >= 0 && slot < kDeckSlots; }

} // namespace

std::optional<Tile> tileInSlot(const Deck &deck, int slot)
{
    for (const Tile &tile : AppStore::sortedTiles(deck))
        if (tile.position == slot)
            return tile;
    return std::nullopt;
}

void placeCatalogEntry(AppStore &store, const QString &deckId, int slot, const ActionDef &def)
{
    const Deck *deck = store.findDeck(deckId);
    if (!deck || !isSlot(slot))
        return;
    // A copy, so it stays usable once addTile() has changed the deck's list; the deck pointer is
    // not read after that call.
    const std::optional<Tile> current = tileInSlot(*deck, slot);
    // Reusing the id makes the later update replace the tile in place. A configuration that is not
    // an object, such as null, becomes an empty object.
    const Tile tile{.id = current ? current->id : uid(QStringLiteral("t")),
                    .label = def.label,
                    .icon = def.icon,
                    .color = def.color,
                    .actionType = def.type,
                    .actionConfig = def.config.is_object() ? def.config : Json::object(),
                    .requiresConfirmation = false,
                    .position = slot,
                    .sound = std::nullopt};
    if (!current)
        store.addTile(deckId, tile); // appended at the end: the update below puts it in its slot
    store.updateTile(deckId, tile);
}

void dropTileOnSlot(AppStore &store, const QString &deckId, const QString &tileId, int slot)
{
    const Deck *deck = store.findDeck(deckId);
    if (!deck || !isSlot(slot))
        return;
    std::optional<Tile> dragged;
    for (const Tile &tile : deck->tiles)
        if (tile.id == tileId)
            dragged = tile;
    if (!dragged || dragged->position == slot)
        return;
    // The old position is noted before either write. Dragging from slot 2 onto a filled slot 5
    // first sends the other tile to 2, then the dragged one to 5; both are copies, so the first
    // update cannot disturb the second.
    const qint64 from = dragged->position;
    if (const std::optional<Tile> other = tileInSlot(*deck, slot))
        store.updateTile(deckId, other->copyWith({.position = from}));
    store.updateTile(deckId, dragged->copyWith({.position = slot}));
}

int neighbourSlot(int slot, int dx, int dy)
{
    constexpr int columns = 4;
    if (!isSlot(slot))
        return -1;
    // Column and row are checked apart so that a step never wraps: right from slot 3 gives column
    // 4 and -1, not slot 4. Up from slot 6 (column 2, row 1) gives slot 2.
    const int column = slot % columns + dx, row = slot / columns + dy;
    if (column < 0 || column >= columns || row < 0 || row >= kDeckSlots / columns)
        return -1;
    return row * columns + column;
}

} // namespace orvane
