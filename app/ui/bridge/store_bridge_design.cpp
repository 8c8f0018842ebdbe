// The designer's operations on the bridge: drops on the mock-up's slots, keyboard
// moves, the inspector's tile edits, "New Page", the page menu, and undo/redo.
#include "ui/bridge/store_bridge.h"

#include "catalog/action_def_json.h"
#include "store/app_store.h"
#include "store/deck_designer.h"
#include "ui/bridge/page_menu.h"

namespace orvane::ui {

void StoreBridge::addNextPage()
{
    designChange("addDeck", QString(), [&](AppStore &s) { s.addDeck(nextPageName(s.decks.size())); });
}

bool StoreBridge::placeCatalogEntry(const QString &deckId, int slot, const QString &actionJson)
{
    const std::optional<ActionDef> def = actionDefFromJsonText(actionJson);
    if (!def) {
        qCWarning(lcUi).noquote() << "placeCatalogEntry refused: not a catalogue entry";
        return false;
    }
    designChange("placeCatalogEntry", QString(),
                 [&](AppStore &s) { orvane::placeCatalogEntry(s, deckId, slot, *def); });
    return true;
}

void StoreBridge::dropTileOnSlot(const QString &deckId, const QString &tileId, int slot)
{
    designChange("dropTileOnSlot", QString(), [&](AppStore &s) { orvane::dropTileOnSlot(s, deckId, tileId, slot); });
}

int StoreBridge::moveTileBy(const QString &deckId, const QString &tileId, int dx, int dy)
{
    int landed = -1;
    designChange("moveTileBy", QString(), [&](AppStore &s) {
        const Deck *deck = s.findDeck(deckId);
        if (!deck)
            return;
        for (const Tile &tile : deck->tiles) {
            if (tile.id != tileId)
                continue;
            landed = neighbourSlot(int(tile.position), dx, dy);
            if (landed >= 0)
                orvane::dropTileOnSlot(s, deckId, tileId, landed);
            return;
        }
    });
    return landed;
}

AppStore *StoreBridge::appStore() const { return m_store; }

void StoreBridge::editTile(const QString &deckId, const Tile &edited, const QString &coalesceKey)
{
    designChange("updateTile", coalesceKey, [&](AppStore &s) { s.updateTile(deckId, edited); });
}

QVariantList StoreBridge::pageMenuEntries() const { return ui::pageMenuEntries(m_store ? m_store->decks.size() : 0); }

QString StoreBridge::pageSubtitle(int index, int tileCount) const { return ui::pageSubtitle(index, tileCount); }

void StoreBridge::undo()
{
    guarded("undo", [&](AppStore &s) { m_history.undo(s); });
    Q_EMIT historyChanged();
}

void StoreBridge::redo()
{
    guarded("redo", [&](AppStore &s) { m_history.redo(s); });
    Q_EMIT historyChanged();
}

} // namespace orvane::ui
