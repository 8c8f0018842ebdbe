// Deck, tile and settings operations. Each ends in the change flow.
#include "store/app_store.h"

#include "catalog/catalog.h"
#include "ids.h"

namespace orvane {

// Edits the decks and settings in memory, then calls _changed(), which announces the edit,
// schedules a save and, on the desktop, requests a deck sync. Edits of a given deck fetch it
// through deckOrThrow, so an unknown id throws before anything is altered. An early return skips
// the change flow altogether.
Deck AppStore::addDeck(const QString &name)
{
    const qint64 now = _now();
    Deck deck{.id = uid(QStringLiteral("deck")),
              .name = name,
              .icon = QStringLiteral("layers"),
              .tiles = {},
              .createdAt = now,
              .updatedAt = now,
              .targetApp = std::nullopt,
              .theme = QStringLiteral("default")};
    decks.append(deck);
    activeDeckId = deck.id;
    _changed();
    return deck;
}

void AppStore::deleteDeck(const QString &deckId)
{
    if (decks.size() <= 1)
        return; // the last deck is never deleted
    // Called for its throw alone: an unknown id stops here, before the list is touched.
    deckOrThrow(deckId);
    const bool wasActive = activeDeckId == deckId;
    decks.removeIf([&](const Deck &d) { return d.id == deckId; });
    if (wasActive)
        activeDeckId = decks.first().id;
    _changed();
}

void AppStore::renameDeck(const QString &deckId, const QString &name)
{
    Deck &deck = deckOrThrow(deckId);
    deck.name = name.isEmpty() ? QStringLiteral("Untitled") : name;
    deck.updatedAt = _now();
    _changed();
}

void AppStore::setActiveDeck(const QString &deckId)
{
    activeDeckId = deckId;
    _changed();
}

void AppStore::updateDeckTheme(const QString &deckId, const QString &theme)
{
    Deck &deck = deckOrThrow(deckId);
    deck.theme = theme;
    deck.updatedAt = _now();
    _changed();
}

void AppStore::updateDeckTargetApp(const QString &deckId, const std::optional<QString> &app)
{
    Deck &deck = deckOrThrow(deckId);
    deck.targetApp = app;
    deck.updatedAt = _now();
    _changed();
}

void AppStore::addTile(const QString &deckId, Tile tile)
{
    Deck &deck = deckOrThrow(deckId);
    // Overrides whatever position the tile came with. Positions count from 0, so a deck of three
    // tiles gives the new one 3.
    tile.position = deck.tiles.size();
    deck.tiles.append(std::move(tile));
    deck.updatedAt = _now();
    _changed();
}

void AppStore::updateTile(const QString &deckId, const Tile &tile)
{
    Deck &deck = deckOrThrow(deckId);
    // The tile with the same id is replaced whole, its position included.
    for (Tile &t : deck.tiles) {
        if (t.id == tile.id) {
            t = tile;
            break;
        }
    }
    deck.updatedAt = _now();
    _changed();
}

void AppStore::deleteTile(const QString &deckId, const QString &tileId)
{
    Deck &deck = deckOrThrow(deckId);
    // The slot goes empty and every other tile stays where it is: renumbering by list
    // order would undo the moves and swaps made since the tiles were added.
    deck.tiles.removeIf([&](const Tile &t) { return t.id == tileId; });
    _changed();
}

void AppStore::restoreDecks(const QList<Deck> &kept, const QString &keptActiveDeckId)
{
    if (kept.isEmpty())
        return; // a store always has a deck
    decks = kept;
    // findDeck searches the list assigned just above, so the decks must be set first. A kept id
    // that names none of them gives way to the first deck.
    activeDeckId = findDeck(keptActiveDeckId) ? keptActiveDeckId : decks.first().id;
    _changed();
}

void AppStore::updateSettings(std::optional<bool> hasSeenOnboarding)
{
    // nullopt means "leave this setting as it is", which differs from setting it to false.
    if (hasSeenOnboarding)
        settings.hasSeenOnboarding = *hasSeenOnboarding;
    _changed();
}

} // namespace orvane
