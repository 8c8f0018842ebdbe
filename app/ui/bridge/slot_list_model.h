#pragma once
// The eight slots of one deck (four across, two down, in reading order), one row
// per slot number. Slot s shows the first tile, by position, whose position is s.
// A change to one tile (its run state, live value, look) updates that row only.
#include "ui/bridge/keyed_list_model.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace orvane {
class AppStore;
struct Deck;
struct Tile;
} // namespace orvane

namespace orvane::ui {

class TileImageCache;

// The base is spelled in full: QML tooling matches base classes by qualified name.
class SlotListModel : public orvane::ui::KeyedListModel {
    Q_OBJECT
    QML_ELEMENT
    // The deck to show; empty follows the store's active deck.
    Q_PROPERTY(QString deckId READ deckId WRITE setDeckId NOTIFY deckIdChanged)
    // The deck shown ("" while there is none) and its theme.
    Q_PROPERTY(QString shownDeckId READ shownDeckId NOTIFY shownDeckChanged)
    Q_PROPERTY(QString deckTheme READ deckTheme NOTIFY shownDeckChanged)
    Q_PROPERTY(bool hasDeck READ hasDeck NOTIFY shownDeckChanged)
    // No slot holds a tile (a page with nothing to tap yet).
    Q_PROPERTY(bool empty READ isEmpty NOTIFY emptyChanged)
public:
    static constexpr int kSlots = 8;

    enum Role {
        SlotRole = Qt::UserRole + 1,
        FilledRole,
        TileIdRole,
        LabelRole,
        IconRole,
        ColorRole,
        ActionTypeRole, // kind name, e.g. "openApp"
        RequiresConfirmationRole,
        SoundRole, // "" when none
        PositionRole,
        RunStateRole,   // TileRunState
        BackgroundRole, // OV.tile of the tile's colour
        ForegroundRole,
        FaceLabelRole, // label and icon with the live state applied
        FaceIconRole,
        AccentRole,
        BaseRole,
        LiveValueRole, // liveData under the tile's kind name; "" when none
        AppPathRole,   // openApp's "appPath"; "" when none
        HasCustomImageRole,
        CommandRole, // a shell tile's command, shown when confirming; "" otherwise
        // "image://tile/<key>" for an Image of the tile's custom picture; "" without one.
        CustomImageSourceRole,
    };
    Q_ENUM(Role)

    // For QML: reads the process's store.
    explicit SlotListModel(QObject *parent = nullptr);
    explicit SlotListModel(AppStore *store, QObject *parent = nullptr);
    // `images`: where the tiles' pictures are kept for the views (the process's cache
    // for the two constructors above).
    SlotListModel(AppStore *store, std::shared_ptr<TileImageCache> images, QObject *parent = nullptr);

    QString deckId() const { return m_deckId; }
    void setDeckId(const QString &deckId);
    QString shownDeckId() const { return m_shownDeckId; }
    QString deckTheme() const { return m_deckTheme; }
    bool hasDeck() const { return !m_shownDeckId.isEmpty(); }
    bool isEmpty() const { return m_empty; }

    void refresh();
    // The slot showing the tile, or -1 (the designer drops a selection that went away).
    Q_INVOKABLE int slotOfTile(const QString &tileId) const;

Q_SIGNALS:
    void deckIdChanged();
    void shownDeckChanged();
    void emptyChanged();

private:
    Row emptyRow(int slot) const;
    Row tileRow(int slot, const Tile &tile) const;

    QPointer<AppStore> m_store;
    std::shared_ptr<TileImageCache> m_images;
    QString m_deckId;
    QString m_shownDeckId;
    QString m_deckTheme;
    bool m_empty = true;
};

} // namespace orvane::ui
