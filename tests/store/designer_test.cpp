// The designer's drop rules and undo history against a real store.
#include "catalog/catalog.h"
#include "store/deck_designer.h"
#include "store/design_history.h"
#include "store_fixture.h"
#include "support/printers.h"

#include <QStringList>

using namespace orvane;
using namespace orvane::test;

namespace {

// Returns the first shell entry. It throws when there is none, so a changed catalog fails the
// tests at once instead of letting them compare against some other entry.
const ActionDef &shellEntry()
{
    for (const ActionDef &def : catalog())
        if (def.type == ActionType::shell)
            return def;
    throw std::logic_error("no shell entry");
}

// "0:A 5:B": each tile's slot and label, by slot; a tile whose id is not one of
// the fixture's shows its label after "new:".
QString layout(const Deck &deck)
{
    QStringList parts;
    for (const Tile &tile : AppStore::sortedTiles(deck)) {
        const bool known = tile.id == "tile_a" || tile.id == "tile_b";
        // The two-argument arg() fills %2 and %3 in one pass, so a label that itself contains
        // something like %3 is kept as it is.
        parts << QStringLiteral("%1:%2%3").arg(tile.position).arg(known ? "" : "new:", tile.label);
    }
    return parts.join(' ');
}

// A deck "Work" with tile A in slot 0 (confirmed, with a sound) and B in slot 5, active.
struct DesignerFixture : StoreFixture {
    DesignerFixture()
    {
        store = makeStore(true);
        deckId = store->addDeck("Work").id;
        Tile a = _t("A", "bolt", "red", ActionType::openUrl, Json{{"url", "https://a.example"}}, true);
        // The ids are fixed by hand so that the tests can name the tiles, and so that layout() can
        // tell them from tiles made during a test.
        a.id = "tile_a";
        a.sound = "beep.wav";
        Tile b = _t("B", "star", "blue", ActionType::openUrl, Json{{"url", "https://b.example"}});
        b.id = "tile_b";
        store->addTile(deckId, a);
        store->addTile(deckId, b);
        // B is moved after it is added, which leaves slots 1 to 4 empty between the tiles. The
        // drop cases need both empty and filled slots.
        store->updateTile(deckId, b.copyWith({.position = 5}));
    }
    // The deck must exist: findDeck returns null for a deleted one, so a test that deletes the
    // page checks for null before calling this.
    const Deck &deck() const { return *store->findDeck(deckId); }
    // The reference points into the store's own tile list, so use it before the next change to the
    // deck. An unknown id throws.
    const Tile &tile(const QString &id) const
    {
        for (const Tile &t : deck().tiles)
            if (t.id == id)
                return t;
        throw std::logic_error("no tile");
    }

    std::unique_ptr<AppStore> store;
    QString deckId;
};

} // namespace

TEST(DeckDesigner, DropsFollowTheSlotRules)
{
    struct Case {
        const char *name;
        std::function<void(AppStore &, const QString &)> drop;
        QString expected;
    };
    // A replaced tile keeps its id, so slot 5 shows the new label without "new:", while a drop on
    // an empty slot does show it. The grid has slots 0 to 7, so 8 is the first one past it.
    // Refused drops leave "0:A 5:B" and throw nothing.
    const QList<Case> cases = {
        {"entry on an empty slot adds a tile there",
         [](AppStore &s, const QString &d) { placeCatalogEntry(s, d, 2, shellEntry()); },
         "0:A 2:new:" + shellEntry().label + " 5:B"},
        {"entry on a filled slot replaces that tile in place",
         [](AppStore &s, const QString &d) { placeCatalogEntry(s, d, 5, shellEntry()); },
         "0:A 5:" + shellEntry().label},
        {"tile on its own slot", [](AppStore &s, const QString &d) { dropTileOnSlot(s, d, "tile_a", 0); }, "0:A 5:B"},
        {"tile on an empty slot moves", [](AppStore &s, const QString &d) { dropTileOnSlot(s, d, "tile_a", 7); },
         "5:B 7:A"},
        {"tile on another tile swaps", [](AppStore &s, const QString &d) { dropTileOnSlot(s, d, "tile_a", 5); },
         "0:B 5:A"},
        {"slot past the grid", [](AppStore &s, const QString &d) { placeCatalogEntry(s, d, 8, shellEntry()); },
         "0:A 5:B"},
        {"negative slot", [](AppStore &s, const QString &d) { dropTileOnSlot(s, d, "tile_b", -1); }, "0:A 5:B"},
        {"unknown tile", [](AppStore &s, const QString &d) { dropTileOnSlot(s, d, "tile_x", 3); }, "0:A 5:B"},
        {"unknown deck", [](AppStore &s, const QString &) { placeCatalogEntry(s, "deck_x", 3, shellEntry()); },
         "0:A 5:B"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so no drop sees the result of an earlier one.
        DesignerFixture f;
        c.drop(*f.store, f.deckId);
        EXPECT_EQ(layout(f.deck()), c.expected);
    }
}

TEST(DeckDesigner, DeletingATileLeavesEveryOtherTileInItsSlot)
{
    DesignerFixture f;
    placeCatalogEntry(*f.store, f.deckId, 2, shellEntry()); // third in list order, in slot 2
    dropTileOnSlot(*f.store, f.deckId, "tile_a", 5);        // A and B swap
    const QString added = tileInSlot(f.deck(), 2)->id;
    f.store->deleteTile(f.deckId, added);
    EXPECT_EQ(layout(f.deck()), "0:B 5:A");
    // The emptied slot takes the next entry; nothing else moves.
    placeCatalogEntry(*f.store, f.deckId, 2, shellEntry());
    EXPECT_EQ(layout(f.deck()), "0:B 2:new:" + shellEntry().label + " 5:A");
}

TEST(DeckDesigner, EntriesMakeFreshTilesAndReplacementsLoseConfirmationAndSound)
{
    DesignerFixture f;
    placeCatalogEntry(*f.store, f.deckId, 3, shellEntry());
    const Tile added = *tileInSlot(f.deck(), 3);
    EXPECT_TRUE(added.id.startsWith("t_")) << added.id.toStdString();
    EXPECT_EQ(added.actionType, ActionType::shell);
    EXPECT_EQ(added.actionConfig, shellEntry().config);
    EXPECT_EQ(added.icon, shellEntry().icon);
    EXPECT_EQ(added.color, shellEntry().color);
    EXPECT_FALSE(added.requiresConfirmation);
    EXPECT_FALSE(added.sound);

    // Slot 0 holds tile A, the one with a confirmation and a sound, so this shows that both are
    // cleared. A setting made for the old action must not carry over to the new one.
    placeCatalogEntry(*f.store, f.deckId, 0, shellEntry());
    const Tile &replaced = f.tile("tile_a");
    EXPECT_EQ(replaced.position, 0);
    EXPECT_EQ(replaced.label, shellEntry().label);
    EXPECT_EQ(replaced.actionType, ActionType::shell);
    EXPECT_EQ(replaced.actionConfig, shellEntry().config);
    EXPECT_FALSE(replaced.requiresConfirmation);
    EXPECT_FALSE(replaced.sound);
    // A, B and the tile added in slot 3: the replacement added none.
    EXPECT_EQ(f.deck().tiles.size(), 3);
}

TEST(DeckDesigner, SlotsAreReadByPosition)
{
    DesignerFixture f;
    QStringList shown;
    for (int slot = 0; slot < kDeckSlots; ++slot) {
        const auto tile = tileInSlot(f.deck(), slot);
        shown << (tile ? tile->label : "+");
    }
    // Eight entries for eight slots, with B shown sixth although it is second in the list.
    EXPECT_EQ(shown.join(' '), "A + + + + B + +");
}

TEST(DeckDesigner, KeyboardMovesStayInsideTheGrid)
{
    struct Case {
        int slot, dx, dy, expected;
    };
    // Rows are four slots wide, so down is +4: 3 becomes 7, and 7 has nothing below it. Right from
    // 3 gives -1 rather than wrapping to 4 in the next row. A start outside the grid, such as 9,
    // gives -1 even without a move.
    for (const Case &c : {Case{0, -1, 0, -1}, Case{0, 1, 0, 1}, Case{3, 1, 0, -1}, Case{3, 0, 1, 7}, Case{7, 0, 1, -1},
                          Case{5, -1, 0, 4}, Case{4, 0, -1, 0}, Case{9, 0, 0, -1}}) {
        EXPECT_EQ(neighbourSlot(c.slot, c.dx, c.dy), c.expected) << c.slot << " by " << c.dx << "," << c.dy;
    }
}

TEST(DesignHistory, EveryChangeIsUndoneAndRedone)
{
    struct Case {
        const char *name;
        std::function<void(AppStore &, const QString &)> change;
    };
    const QList<Case> cases = {
        {"place", [](AppStore &s, const QString &d) { placeCatalogEntry(s, d, 2, shellEntry()); }},
        {"replace", [](AppStore &s, const QString &d) { placeCatalogEntry(s, d, 0, shellEntry()); }},
        {"move", [](AppStore &s, const QString &d) { dropTileOnSlot(s, d, "tile_a", 6); }},
        {"swap", [](AppStore &s, const QString &d) { dropTileOnSlot(s, d, "tile_a", 5); }},
        {"delete tile", [](AppStore &s, const QString &d) { s.deleteTile(d, "tile_a"); }},
        {"add page", [](AppStore &s, const QString &) { s.addDeck("Page 9"); }},
        {"rename page", [](AppStore &s, const QString &d) { s.renameDeck(d, "Renamed"); }},
        {"delete page", [](AppStore &s, const QString &d) { s.deleteDeck(d); }},
        {"theme", [](AppStore &s, const QString &d) { s.updateDeckTheme(d, "retro"); }},
        {"target app", [](AppStore &s, const QString &d) { s.updateDeckTargetApp(d, QString("Code")); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DesignerFixture f;
        DesignHistory history;
        // Saves are delayed, so each reading of the stored JSON is preceded by a flush. Without it
        // the comparison could see the state before the last change.
        f.store->flushPendingSave();
        const Json before = f.storedJson();
        // The empty key marks a change that does not join with its neighbours, unlike the "label:"
        // key used for typing.
        history.change(*f.store, {}, [&](AppStore &s) { c.change(s, f.deckId); });
        f.store->flushPendingSave();
        const Json after = f.storedJson();
        ASSERT_NE(before, after);
        ASSERT_TRUE(history.canUndo());

        history.undo(*f.store);
        f.store->flushPendingSave();
        // Only the decks and the active page are compared, the parts of the document that the
        // history is expected to bring back. The active page matters for the deletion case, where
        // the deleted page was the active one.
        EXPECT_EQ(f.storedJson()["decks"], before["decks"]);
        EXPECT_EQ(f.storedJson()["activeDeckId"], before["activeDeckId"]);
        EXPECT_FALSE(history.canUndo());

        history.redo(*f.store);
        f.store->flushPendingSave();
        EXPECT_EQ(f.storedJson()["decks"], after["decks"]);
        EXPECT_FALSE(history.canRedo());
    }
}

TEST(DesignHistory, StepsJoinCapAndClear)
{
    DesignerFixture f;
    qint64 now = 1'000'000;
    // The clock reads the local variable by reference, so the test moves time by adding to it and
    // never has to wait.
    DesignHistory history([&] { return now; });
    // Each call passes the same key, which makes the edits candidates for joining. Whether they do
    // join then depends on the clock.
    auto label = [&](const QString &text) {
        history.change(*f.store, "label:tile_a",
                       [&](AppStore &s) { s.updateTile(f.deckId, f.tile("tile_a").copyWith({.label = text})); });
    };
    // Typing "Hey" within the joining time is one step, and a pause starts another.
    label("H");
    now += 500;
    label("He");
    now += 500;
    label("Hey");
    // One millisecond beyond the joining time, so "Hey!" becomes a second step. The first undo
    // therefore gives "Hey" and the second goes straight to "A", past "He" and "H".
    now += DesignHistory::kCoalesceMs + 1;
    label("Hey!");
    history.undo(*f.store);
    EXPECT_EQ(f.tile("tile_a").label, "Hey");
    history.undo(*f.store);
    EXPECT_EQ(f.tile("tile_a").label, "A");
    EXPECT_FALSE(history.canUndo());

    // A new change drops what could be redone.
    history.redo(*f.store);
    // The label is "Hey" again and the step to "Hey!" is still waiting to be redone. The theme
    // change below discards it.
    EXPECT_TRUE(history.canRedo());
    history.change(*f.store, {}, [&](AppStore &s) { s.updateDeckTheme(f.deckId, "neon"); });
    EXPECT_FALSE(history.canRedo());

    // A change that changes nothing, or is refused, is no step.
    history.undo(*f.store);
    // Two steps were left. The undo above took back the theme, and this one takes back the joined
    // label.
    history.undo(*f.store);
    EXPECT_FALSE(history.canUndo());
    history.change(*f.store, {}, [&](AppStore &s) { s.setActiveDeck(s.decks.first().id); });
    // The store's exception passes through change() to the caller, and no step is left behind for
    // an edit that did not happen.
    EXPECT_THROW(history.change(*f.store, {}, [&](AppStore &s) { s.renameDeck("deck_x", "X"); }),
                 std::invalid_argument);
    EXPECT_FALSE(history.canUndo());

    // At most kDepth steps are kept: the oldest go first.
    for (int i = 0; i < DesignHistory::kDepth + 6; ++i)
        history.change(*f.store, {}, [&](AppStore &s) { s.renameDeck(f.deckId, QString::number(i)); });
    // The renames run from "0" to kDepth + 5, and the first six steps have been dropped. The
    // oldest step left is the rename from "5" to "6", so undoing them all ends at "5" and not at
    // "Work".
    int undone = 0;
    while (history.canUndo()) {
        history.undo(*f.store);
        ++undone;
    }
    EXPECT_EQ(undone, DesignHistory::kDepth);
    EXPECT_EQ(f.deck().name, "5");
}

TEST(DesignHistory, DeletedPageComesBackWithItsIdAndTiles)
{
    DesignerFixture f;
    DesignHistory history;
    // A copy, since the deck in the store is about to be deleted.
    const Deck kept = f.deck();
    history.change(*f.store, {}, [&](AppStore &s) { s.deleteDeck(f.deckId); });
    EXPECT_EQ(f.store->findDeck(f.deckId), nullptr);
    history.undo(*f.store);
    ASSERT_NE(f.store->findDeck(f.deckId), nullptr);
    EXPECT_EQ(f.deck(), kept);
    EXPECT_EQ(f.store->activeDeckId, f.deckId);
}
