#pragma once
// One tile on the first deck of a real desktop store, selected in a tile inspector
// (no view): what the inspector's forms show and store, read back from the store.
#include "ui/desktop/inspector/config_form.h"
#include "ui/desktop/inspector/tile_inspector.h"
#include "ui_fixture.h"

namespace orvane::test {

struct InspectorOverStore {
    explicit InspectorOverStore(const Tile &selected) : tileId(selected.id)
    {
        f.storeDocument(uiDocument(true, {pairedPhone()}));
        store = f.makeStore(true);
        bridge = std::make_unique<ui::StoreBridge>(store.get());
        deckId = store->decks.first().id;
        store->addTile(deckId, selected);
        inspector.setBridge(bridge.get());
        inspector.setDeckId(deckId);
        inspector.setTileId(tileId);
    }

    const Tile &tile() const
    {
        for (const Tile &t : store->findDeck(deckId)->tiles)
            if (t.id == tileId)
                return t;
        throw std::logic_error("no tile");
    }
    Json config() const { return tile().actionConfig; }

    void chooseKind(ActionType type) { inspector.chooseKind(ui::kindChoiceIndex(ui::kindChoices(), type)); }

    // The form field of `key` as QML reads it (the tile's own form, or step `step`'s).
    QVariantMap field(const QString &key, int step = -1) const
    {
        QVariantList fields = inspector.fields();
        if (step >= 0) {
            const QVariantList steps = fields.value(0).toMap().value("steps").toList();
            fields = steps.value(step).toMap().value("fields").toList();
        }
        for (const QVariant &entry : fields)
            if (entry.toMap().value("key") == key)
                return entry.toMap();
        return {};
    }
    int choiceIndex(const QString &key, const QString &value, int step = -1) const
    {
        const QVariantList choices = field(key, step).value("choices").toList();
        for (int i = 0; i < choices.size(); ++i)
            if (choices[i].toMap().value("value") == value)
                return i;
        return -1;
    }
    void choose(const QString &key, const QString &value, int step = -1)
    {
        const int index = choiceIndex(key, value, step);
        EXPECT_GE(index, 0) << "no choice " << value.toStdString() << " for " << key.toStdString();
        inspector.editChoice(step, key, index);
    }

    UiStoreFixture f;
    std::unique_ptr<AppStore> store;
    std::unique_ptr<ui::StoreBridge> bridge;
    ui::TileInspector inspector;
    QString deckId;
    QString tileId;
};

} // namespace orvane::test
