#include "ui/bridge/deck_list_model.h"

#include "store/app_store.h"
#include "ui/common/theme.h"

#include <utility>

namespace orvane::ui {

namespace {
constexpr int kSlots = 8;

QVariantList previewSlots(const Deck &deck)
{
    QVariantList cells;
    for (int slot = 0; slot < kSlots; ++slot) {
        QVariantMap entry{{QStringLiteral("filled"), false}};
        // The first tile in deck order at this position, as sortedTiles() (a stable
        // sort) would put it first, without copying the tiles and their images.
        for (const Tile &t : deck.tiles) {
            if (t.position != slot)
                continue;
            entry[QStringLiteral("filled")] = true;
            entry[QStringLiteral("background")] = ovTile(t.color).background;
            entry[QStringLiteral("icon")] = t.icon.startsWith(QLatin1String("http")) ? QString() : t.icon;
            QString appPath;
            if (t.actionType == ActionType::openApp && t.actionConfig.is_object() && t.actionConfig.contains("appPath")
                && t.actionConfig["appPath"].is_string())
                appPath = toQString(t.actionConfig["appPath"].get<std::string>());
            entry[QStringLiteral("appPath")] = appPath;
            break;
        }
        cells.append(entry);
    }
    return cells;
}
} // namespace

DeckListModel::DeckListModel(AppStore *store, QObject *parent)
    : KeyedListModel({{DeckIdRole, "deckId"},
                      {NameRole, "name"},
                      {IconRole, "icon"},
                      {ThemeRole, "theme"},
                      {TargetAppRole, "targetApp"},
                      {TileCountRole, "tileCount"},
                      {IsActiveRole, "isActive"},
                      {PreviewRole, "preview"}},
                     DeckIdRole, parent),
      m_store(store)
{
    if (m_store)
        connect(m_store, &AppStore::changed, this, &DeckListModel::refresh);
    refresh();
}

KeyedListModel::Row DeckListModel::rowFor(const Deck &deck, const QString &activeId) const
{
    return {{DeckIdRole, deck.id},
            {NameRole, deck.name},
            {IconRole, deck.icon},
            {ThemeRole, deck.theme},
            {TargetAppRole, deck.targetApp.value_or(QString())},
            {TileCountRole, int(deck.tiles.size())},
            {IsActiveRole, deck.id == activeId},
            {PreviewRole, previewSlots(deck)}};
}

void DeckListModel::refresh()
{
    QList<Row> rows;
    if (m_store) {
        // The active deck is the one whose id is activeDeckId, else the first.
        const Deck *active = m_store->findActiveDeck();
        const QString activeId = active ? active->id : QString();
        for (const Deck &deck : std::as_const(m_store->decks))
            rows.append(rowFor(deck, activeId));
    }
    sync(rows);
}

} // namespace orvane::ui
