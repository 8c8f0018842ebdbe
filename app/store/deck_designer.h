#pragma once
// What a drop on a slot of the designer's mock-up does to the deck: a catalogue
// entry makes (or replaces) a tile, a tile dragged from another slot moves or
// swaps. Every change goes through the store's tile operations.
#include "catalog/catalog.h"
#include "models/deck.h"

#include <QString>
#include <optional>

namespace orvane {

class AppStore;

// The tile slot `slot` shows: the first by position whose position is `slot`.
std::optional<Tile> tileInSlot(const Deck &deck, int slot);

// An entry dropped on `slot`: a new tile (id prefix "t") on an empty slot; on a
// filled one the tile keeps its id and slot and takes the entry's action, look and
// configuration, losing its confirmation and sound. Unknown deck or slot: nothing.
void placeCatalogEntry(AppStore &store, const QString &deckId, int slot, const ActionDef &def);

// The tile `tileId` dropped on `slot`: nothing on its own slot, a move onto an empty
// one, a swap with the tile there otherwise. Unknown deck, tile or slot: nothing.
void dropTileOnSlot(AppStore &store, const QString &deckId, const QString &tileId, int slot);

// The slot one step away in the four-by-two grid, or -1 past its edge (keyboard moves).
int neighbourSlot(int slot, int dx, int dy);

} // namespace orvane
