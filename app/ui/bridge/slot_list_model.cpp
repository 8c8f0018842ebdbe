#include "ui/bridge/slot_list_model.h"

#include "store/app_store.h"
#include "ui/bridge/process_store.h"
#include "ui/common/theme.h"
#include "ui/tiles/tile_face.h"
#include "ui/tiles/tile_image_cache.h"
#include "ui/tiles/tile_image_key.h"

#include <utility>

namespace orvane::ui {

namespace {
QString configText(const Tile &tile, const char *key)
{
    if (!tile.actionConfig.is_object() || !tile.actionConfig.contains(key) || !tile.actionConfig[key].is_string())
        return {};
    return toQString(tile.actionConfig[key].get<std::string>());
}
} // namespace

SlotListModel::SlotListModel(QObject *parent) : SlotListModel(processStore(), parent) {}

SlotListModel::SlotListModel(AppStore *store, QObject *parent)
    : SlotListModel(store, TileImageCache::forProcess(), parent)
{}

SlotListModel::SlotListModel(AppStore *store, std::shared_ptr<TileImageCache> images, QObject *parent)
    : KeyedListModel({{SlotRole, "slot"},
                      {FilledRole, "filled"},
                      {TileIdRole, "tileId"},
                      {LabelRole, "label"},
                      {IconRole, "icon"},
                      {ColorRole, "color"},
                      {ActionTypeRole, "actionType"},
                      {RequiresConfirmationRole, "requiresConfirmation"},
                      {SoundRole, "sound"},
                      {PositionRole, "position"},
                      {RunStateRole, "runState"},
                      {BackgroundRole, "background"},
                      {ForegroundRole, "foreground"},
                      {FaceLabelRole, "faceLabel"},
                      {FaceIconRole, "faceIcon"},
                      {AccentRole, "accent"},
                      {BaseRole, "base"},
                      {LiveValueRole, "liveValue"},
                      {AppPathRole, "appPath"},
                      {HasCustomImageRole, "hasCustomImage"},
                      {CommandRole, "command"},
                      {CustomImageSourceRole, "customImageSource"}},
                     SlotRole, parent),
      m_store(store), m_images(std::move(images))
{
    if (m_store)
        connect(m_store, &AppStore::changed, this, &SlotListModel::refresh);
    refresh();
}

void SlotListModel::setDeckId(const QString &deckId)
{
    if (deckId == m_deckId)
        return;
    m_deckId = deckId;
    Q_EMIT deckIdChanged();
    refresh();
}

KeyedListModel::Row SlotListModel::emptyRow(int slot) const
{
    return {{SlotRole, slot},
            {FilledRole, false},
            {TileIdRole, QString()},
            {LabelRole, QString()},
            {IconRole, QString()},
            {ColorRole, QString()},
            {ActionTypeRole, QString()},
            {RequiresConfirmationRole, false},
            {SoundRole, QString()},
            {PositionRole, slot},
            {RunStateRole, QVariant::fromValue(TileRunState::Idle)},
            {BackgroundRole, QColor()},
            {ForegroundRole, QColor()},
            {FaceLabelRole, QString()},
            {FaceIconRole, QString()},
            {AccentRole, QColor()},
            {BaseRole, QColor()},
            {LiveValueRole, QString()},
            {AppPathRole, QString()},
            {HasCustomImageRole, false},
            {CommandRole, QString()},
            {CustomImageSourceRole, QString()}};
}

KeyedListModel::Row SlotListModel::tileRow(int slot, const Tile &tile) const
{
    const TileColors colors = ovTile(tile.color);
    const TileFace face = tileFace(tile, m_store->liveData);
    const std::string_view image = customImageText(tile);
    return {{SlotRole, slot},
            {FilledRole, true},
            {TileIdRole, tile.id},
            {LabelRole, tile.label},
            {IconRole, tile.icon},
            {ColorRole, tile.color},
            {ActionTypeRole, actionTypeName(tile.actionType)},
            {RequiresConfirmationRole, tile.requiresConfirmation},
            {SoundRole, tile.sound.value_or(QString())},
            {PositionRole, tile.position},
            {RunStateRole, QVariant::fromValue(m_store->tileStates.value(tile.id, TileRunState::Idle))},
            {BackgroundRole, colors.background},
            {ForegroundRole, colors.foreground},
            {FaceLabelRole, face.label},
            {FaceIconRole, face.icon},
            {AccentRole, face.accent},
            {BaseRole, face.base},
            {LiveValueRole, face.liveValue},
            {AppPathRole, tile.actionType == ActionType::openApp ? configText(tile, "appPath") : QString()},
            {HasCustomImageRole, !image.empty()},
            {CommandRole, tile.actionType == ActionType::shell ? configText(tile, "command") : QString()},
            {CustomImageSourceRole, image.empty() ? QString() : tileImageSource(m_images->add(image))}};
}

void SlotListModel::refresh()
{
    // Read in place: the decks' tiles may carry large images.
    const Deck *deck = nullptr;
    if (m_store)
        deck = m_deckId.isEmpty() ? m_store->findActiveDeck() : m_store->findDeck(m_deckId);

    const QString shownId = deck ? deck->id : QString();
    const QString theme = deck ? deck->theme : QString();
    const bool shownChanged = shownId != m_shownDeckId || theme != m_deckTheme;
    m_shownDeckId = shownId;
    m_deckTheme = theme;

    // A slot shows the first tile in deck order at its position, as sortedTiles()
    // (a stable sort) would put it first.
    QList<Row> rows;
    bool empty = true;
    for (int slot = 0; slot < kSlots; ++slot) {
        const Tile *inSlot = nullptr;
        if (deck) {
            for (const Tile &t : deck->tiles) {
                if (t.position == slot) {
                    inSlot = &t;
                    break;
                }
            }
        }
        rows.append(inSlot ? tileRow(slot, *inSlot) : emptyRow(slot));
        empty = empty && !inSlot;
    }
    sync(rows);
    if (shownChanged)
        Q_EMIT shownDeckChanged();
    if (empty != m_empty) {
        m_empty = empty;
        Q_EMIT emptyChanged();
    }
}

int SlotListModel::slotOfTile(const QString &tileId) const
{
    if (tileId.isEmpty())
        return -1;
    for (int row = 0; row < rowCount(); ++row)
        if (data(index(row), FilledRole).toBool() && data(index(row), TileIdRole).toString() == tileId)
            return data(index(row), SlotRole).toInt();
    return -1;
}

} // namespace orvane::ui
