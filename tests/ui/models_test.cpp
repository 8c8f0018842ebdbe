// The list models keep their rows: a change to one deck, tile or device updates
// that row only, so delegates (and their hover, press and animation state) survive.
#include "ui/bridge/deck_list_model.h"
#include "ui/bridge/device_list_model.h"
#include "ui/bridge/slot_list_model.h"
#include "ui_fixture.h"

#include <QColor>
#include <QSignalSpy>

using namespace orvane;
using namespace orvane::ui;
using orvane::test::UiStoreFixture;

namespace {

// Every structural signal of a model, recorded.
struct ModelSignals {
    // The spies record from construction on, so a test creates this after the model is filled and
    // just before the change it measures; signals from the set-up are then left out.
    explicit ModelSignals(QAbstractItemModel *model)
        : dataChanged(model, &QAbstractItemModel::dataChanged), reset(model, &QAbstractItemModel::modelReset),
          removed(model, &QAbstractItemModel::rowsRemoved), inserted(model, &QAbstractItemModel::rowsInserted),
          moved(model, &QAbstractItemModel::rowsMoved)
    {}
    // Looks at everything since construction: one earlier reset, insert, removal or move keeps it
    // false for the rest of the test. Changed data does not count.
    bool noStructuralChange() const
    {
        return reset.isEmpty() && removed.isEmpty() && inserted.isEmpty() && moved.isEmpty();
    }
    // The rows named by dataChanged, in order.
    QList<int> changedRows() const
    {
        // One signal for rows 0 to 2 and three single-row signals both give 0, 1, 2, so the checks
        // do not depend on how updates are batched. A row announced twice is listed twice.
        QList<int> rows;
        for (const auto &args : dataChanged) {
            const auto from = args[0].value<QModelIndex>().row();
            const auto to = args[1].value<QModelIndex>().row();
            for (int r = from; r <= to; ++r)
                rows << r;
        }
        return rows;
    }
    // The third argument of dataChanged is its role list; Qt reads an empty one as "all roles", so
    // comparing with a single role rules that out too. The index must be below dataChanged.size(),
    // hence the ASSERT on changedRows() before the calls.
    QList<int> changedRoles(int signalIndex) const { return dataChanged[signalIndex][2].value<QList<int>>(); }

    QSignalSpy dataChanged, reset, removed, inserted, moved;
};

QVariant role(const QAbstractItemModel &model, int row, int role) { return model.data(model.index(row, 0), role); }

} // namespace

TEST(SlotListModel, ShowsTheActiveDecksTilesInTheirSlots)
{
    UiStoreFixture f;
    auto store = f.makeStore(true);
    SlotListModel slotModel(store.get());
    ASSERT_EQ(slotModel.rowCount(), 8);
    EXPECT_EQ(slotModel.shownDeckId(), store->activeDeck()->id);

    // "Creator" holds six tiles at positions 0 to 5.
    for (int s = 0; s < 8; ++s)
        EXPECT_EQ(role(slotModel, s, SlotListModel::FilledRole).toBool(), s < 6) << "slot " << s;
    EXPECT_EQ(role(slotModel, 0, SlotListModel::LabelRole).toString(), "Record");
    EXPECT_EQ(role(slotModel, 0, SlotListModel::BackgroundRole).value<QColor>(), QColor::fromRgba(0xFFFF6B5A));
    EXPECT_EQ(role(slotModel, 0, SlotListModel::RunStateRole).value<TileRunState>(), TileRunState::Idle);
}

TEST(SlotListModel, PlacesTilesByPositionAndIgnoresPositionsPastTheGrid)
{
    UiStoreFixture f;
    auto store = f.makeStore(true);
    // A new deck becomes the active one, so the model below shows it without a call to
    // setDeckId().
    const QString deckId = store->addDeck("Sparse").id;
    Tile a = Tile{.id = "t_a", .label = "A", .icon = "play", .color = "blue"};
    Tile b = Tile{.id = "t_b", .label = "B", .icon = "zap", .color = "red"};
    Tile c = Tile{.id = "t_c", .label = "C", .icon = "zap", .color = "red"};
    for (Tile t : {a, b, c})
        store->addTile(deckId, t);
    // Positions are given after adding, by updating the tile of the same id: A stays in slot 0, B
    // goes to 5 and C to 9, past the last slot, 7.
    b.position = 5;
    c.position = 9;
    store->updateTile(deckId, b);
    store->updateTile(deckId, c);

    SlotListModel slotModel(store.get());
    EXPECT_EQ(role(slotModel, 0, SlotListModel::TileIdRole).toString(), "t_a");
    EXPECT_EQ(role(slotModel, 5, SlotListModel::TileIdRole).toString(), "t_b");
    // Counting all slots catches a tile that lands in the wrong place: if position 9 wrapped to
    // slot 1 or were clamped to 7, the sum would be 3.
    int filled = 0;
    for (int s = 0; s < 8; ++s)
        filled += role(slotModel, s, SlotListModel::FilledRole).toBool();
    EXPECT_EQ(filled, 2) << "the tile at position 9 is not shown";
}

TEST(SlotListModel, RunStateChangeUpdatesOnlyThatRow)
{
    UiStoreFixture f;
    auto store = f.makeStore(false);
    SlotListModel slotModel(store.get());
    const QString tileId = role(slotModel, 2, SlotListModel::TileIdRole).toString();
    ModelSignals s(&slotModel);

    store->_setTile(tileId, TileRunState::Running);

    EXPECT_TRUE(s.noStructuralChange());
    ASSERT_EQ(s.changedRows(), QList<int>{2});
    EXPECT_EQ(s.changedRoles(0), QList<int>{SlotListModel::RunStateRole});
    EXPECT_EQ(role(slotModel, 2, SlotListModel::RunStateRole).value<TileRunState>(), TileRunState::Running);

    // An announcement that changes nothing sends nothing.
    store->announce();
    EXPECT_EQ(s.dataChanged.size(), 1);
}

TEST(SlotListModel, LiveDataChangesTheFaceOfItsTileOnly)
{
    UiStoreFixture f;
    auto store = f.makeStore(false);
    const QString deckId = store->activeDeck()->id;
    // The deck already fills slots 0 to 5, so this tile takes slot 6. It is added before the model
    // exists, which keeps its arrival out of the recorded signals.
    store->addTile(
        deckId, Tile{.id = "t_mic", .label = "Mic", .icon = "mic", .color = "ink", .actionType = ActionType::muteMic});
    SlotListModel slotModel(store.get());
    // The face label follows the action and its live value rather than the stored label "Mic":
    // "Mute Mic" with no value yet, "Unmute Mic" once the value is "true".
    EXPECT_EQ(role(slotModel, 6, SlotListModel::FaceLabelRole).toString(), "Mute Mic");
    ModelSignals s(&slotModel);

    // The value is written straight into the store's field, so announce() has to follow before the
    // model looks at it.
    store->liveData.insert("muteMic", "true");
    store->announce();

    EXPECT_TRUE(s.noStructuralChange());
    EXPECT_EQ(s.changedRows(), QList<int>{6});
    EXPECT_EQ(role(slotModel, 6, SlotListModel::FaceLabelRole).toString(), "Unmute Mic");
    EXPECT_EQ(role(slotModel, 6, SlotListModel::FaceIconRole).toString(), "micOff");
}

TEST(SlotListModel, FollowsTheActiveDeckOrAFixedOne)
{
    UiStoreFixture f;
    auto store = f.makeStore(true);
    const QString creator = store->decks[0].id;
    const QString developer = store->decks[1].id;
    SlotListModel active(store.get());
    SlotListModel fixed(store.get());
    // From here this model is pinned to one deck, while the other, with no deck set, follows the
    // active one.
    fixed.setDeckId(creator);
    ModelSignals s(&active);
    QSignalSpy shown(&active, &SlotListModel::shownDeckChanged);

    store->setActiveDeck(developer);

    EXPECT_EQ(active.shownDeckId(), developer);
    EXPECT_EQ(shown.size(), 1);
    EXPECT_TRUE(s.noStructuralChange()) << "the eight slots stay, their contents change";
    // Slots 6 and 7 are absent because their contents are the same under both decks; a row is
    // announced only if something in it differs.
    EXPECT_EQ(s.changedRows(), (QList<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(fixed.shownDeckId(), creator);
    EXPECT_TRUE(role(fixed, 0, SlotListModel::FilledRole).toBool());

    // An unknown id leaves the model without a deck and its slots empty; it does not fall back to
    // the active deck.
    fixed.setDeckId("deck_gone");
    EXPECT_FALSE(fixed.hasDeck());
    EXPECT_FALSE(role(fixed, 0, SlotListModel::FilledRole).toBool());
}

TEST(DeckListModel, RenameUpdatesOneRowAndRole)
{
    UiStoreFixture f;
    auto store = f.makeStore(true);
    DeckListModel decks(store.get());
    ASSERT_EQ(decks.rowCount(), 3);
    ModelSignals s(&decks);

    store->renameDeck(store->decks[1].id, "Code");

    EXPECT_TRUE(s.noStructuralChange());
    ASSERT_EQ(s.changedRows(), QList<int>{1});
    EXPECT_EQ(s.changedRoles(0), QList<int>{DeckListModel::NameRole});
    EXPECT_EQ(role(decks, 1, DeckListModel::NameRole).toString(), "Code");
}

TEST(DeckListModel, AddAndDeleteInsertAndRemoveSingleRows)
{
    UiStoreFixture f;
    auto store = f.makeStore(true);
    DeckListModel decks(store.get());
    ModelSignals s(&decks);
    QSignalSpy count(&decks, &DeckListModel::countChanged);

    // The id is kept because the row will not stay the same: the deck enters at row 3 and sits at
    // row 2 after the deletion.
    const QString added = store->addDeck("Page 4").id;
    ASSERT_EQ(s.inserted.size(), 1);
    // Argument 1 of rowsInserted and rowsRemoved is the first row affected.
    EXPECT_EQ(s.inserted[0][1].toInt(), 3);
    // The new deck became active: the old active row and the new row say so.
    EXPECT_TRUE(role(decks, 3, DeckListModel::IsActiveRole).toBool());
    EXPECT_FALSE(role(decks, 0, DeckListModel::IsActiveRole).toBool());
    // The new row carries its active flag from the moment it is inserted, so only row 0, which
    // lost the flag, needs a dataChanged.
    EXPECT_EQ(s.changedRows(), QList<int>{0});

    store->deleteDeck(store->decks[1].id);
    ASSERT_EQ(s.removed.size(), 1);
    EXPECT_EQ(s.removed[0][1].toInt(), 1);
    EXPECT_TRUE(s.reset.isEmpty());
    EXPECT_EQ(decks.rowCount(), 3);
    EXPECT_EQ(decks.indexOf(added), 2);
    // One change of the count for the insertion and one for the removal, although the count ends
    // at 3, where it began.
    EXPECT_EQ(count.size(), 2);
}

TEST(DeckListModel, WholesaleDeckSyncKeepsRowsAndMovesReorderedOnes)
{
    UiStoreFixture f;
    auto store = f.makeStore(false);
    DeckListModel decks(store.get());
    // A copy, since the syncs below replace the store's own list.
    const QList<Deck> before = store->decks;
    ModelSignals s(&decks);

    // The phone replaces its decks on every sync; the same decks come back.
    store->_applyDeckSync(decksToJson(before), before[0].id);
    EXPECT_TRUE(s.noStructuralChange());
    // The decks come back as new objects built from JSON; they are compared by content, so equal
    // ones announce nothing.
    EXPECT_TRUE(s.dataChanged.isEmpty());

    // The desktop reordered them: rows move, nothing is recreated.
    QList<Deck> reordered = {before[2], before[0], before[1]};
    // The active deck stays the same one although its row goes from 0 to 1.
    store->_applyDeckSync(decksToJson(reordered), before[0].id);
    EXPECT_TRUE(s.reset.isEmpty());
    EXPECT_TRUE(s.removed.isEmpty());
    EXPECT_TRUE(s.inserted.isEmpty());
    // How many moves are sent is left open; the loop below checks the order they end in.
    EXPECT_FALSE(s.moved.isEmpty());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(role(decks, i, DeckListModel::DeckIdRole).toString(), reordered[i].id);
}

TEST(DeckListModel, MiniPreviewHasEightSlotsWithTileColours)
{
    UiStoreFixture f;
    auto store = f.makeStore(true);
    DeckListModel decks(store.get());
    const QVariantList preview = role(decks, 0, DeckListModel::PreviewRole).toList();
    // Empty slots are part of the preview as well: six tiles give eight entries, while the tile
    // count below stays 6.
    ASSERT_EQ(preview.size(), 8);
    EXPECT_TRUE(preview[1].toMap()["filled"].toBool());
    EXPECT_EQ(preview[1].toMap()["background"].value<QColor>(), QColor::fromRgba(0xFF4F8CFF)); // "Camera", blue
    EXPECT_FALSE(preview[7].toMap()["filled"].toBool());
    EXPECT_EQ(role(decks, 0, DeckListModel::TileCountRole).toInt(), 6);
}

TEST(DeviceListModel, PairingAddsARow)
{
    UiStoreFixture f;
    auto store = f.makeStore(true);
    DeviceListModel devices(store.get());
    // Recording starts before the code is made, so the single insertion checked below also shows
    // that a code alone adds no row.
    ModelSignals s(&devices);
    const PairingCode code = store->generatePairingCode();

    const PairOutcome outcome = store->_handlePair(
        code.code, Json{{"name", "Pixel"}, {"platform", "android"}, {"model", "Pixel 8"}});

    ASSERT_TRUE(outcome.ok);
    ASSERT_EQ(s.inserted.size(), 1);
    EXPECT_TRUE(s.reset.isEmpty());
    EXPECT_EQ(devices.get(0)["name"].toString(), "Pixel");
    EXPECT_EQ(devices.get(0)["model"].toString(), "Pixel 8");
    // The request carried no "os"; the field then reads as an empty string.
    EXPECT_EQ(devices.get(0)["os"].toString(), "");
}
