#pragma once
// The store's decks, one row per deck keyed by its id, in list order.
#include "ui/bridge/keyed_list_model.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace orvane {
class AppStore;
struct Deck;
} // namespace orvane

namespace orvane::ui {

// The base is spelled in full: QML tooling matches base classes by qualified name.
class DeckListModel : public orvane::ui::KeyedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read Orvane.decks")
public:
    enum Role {
        DeckIdRole = Qt::UserRole + 1,
        NameRole,
        IconRole,
        ThemeRole,
        TargetAppRole, // "" when none
        TileCountRole,
        IsActiveRole,
        // The eight slots of the side bar's mini preview: a list of maps with
        // filled, background, icon (empty for image icons), appPath.
        PreviewRole,
    };
    Q_ENUM(Role)

    explicit DeckListModel(AppStore *store, QObject *parent = nullptr);

    // Reads the store again; runs on every change the store announces.
    void refresh();

private:
    Row rowFor(const Deck &deck, const QString &activeId) const;
    QPointer<AppStore> m_store;
};

} // namespace orvane::ui
