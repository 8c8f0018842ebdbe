// Store operations without a link: queries, deck and tile edits, the phone's run flow.
#include "store_fixture.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

// The steps share one store and build on each other: deleting leaves a single deck, renaming works
// on that deck, and the tiles go into a deck added afterwards.
TEST(StoreOperations, QueriesAndDeckRules)
{
    StoreFixture f;
    auto store = f.makeStore(true);
    // An active id that matches no deck makes activeDeck() fall back to the first deck instead of
    // returning nothing.
    store->activeDeckId = "deck_nowhere";
    ASSERT_TRUE(store->activeDeck());
    EXPECT_EQ(store->activeDeck()->id, store->decks[0].id);

    // Only one deck left: delete does nothing and saves nothing.
    while (store->decks.size() > 1)
        store->deleteDeck(store->decks.last().id);
    // The deletions above may still have a save pending. Without this flush it could land after
    // the snapshot and look like a write by the refused delete.
    f.prefs->flush();
    const auto before = f.storedDocument();
    store->deleteDeck(store->decks[0].id);
    f.prefs->flush();
    EXPECT_EQ(store->decks.size(), 1);
    EXPECT_EQ(f.storedDocument(), before);

    // An empty name turns into "Untitled", but a single space is kept, so names are not trimmed
    // first.
    const QString id = store->decks[0].id;
    store->renameDeck(id, "");
    EXPECT_EQ(store->decks[0].name, "Untitled");
    store->renameDeck(id, " ");
    EXPECT_EQ(store->decks[0].name, " ");

    Deck deck = store->addDeck("Fresh");
    EXPECT_EQ(store->activeDeckId, deck.id);
    EXPECT_EQ(deck.icon, "layers");
    EXPECT_TRUE(deck.id.startsWith("deck_"));

    Tile a{.id = "t_a", .label = "A", .position = 5};
    Tile b{.id = "t_b", .label = "B", .position = 1};
    store->addTile(deck.id, a);
    store->addTile(deck.id, b);
    // The tile is looked up again because `deck` is a copy taken before any tile was added.
    // Position 9 puts t_a behind t_b although it was added first.
    store->updateTile(deck.id, store->findDeck(deck.id)->tiles[0].copyWith({.position = 9}));
    const QList<Tile> sorted = AppStore::sortedTiles(*store->findDeck(deck.id));
    EXPECT_EQ(sorted[0].id, "t_b");
    EXPECT_EQ(sorted[1].id, "t_a");
}

// An offline run never gives the tile a state. The caller gets the short message, while the
// activity entry gets the longer one plus the desktop's name.
TEST(StoreOperations, PhoneRunWhileOfflineIsLoggedOnly)
{
    StoreFixture f;
    auto store = f.makeStore(false);
    store->connectionStatus = ConnectionStatus::offline;
    store->macName = "Studio";
    const Tile tile{.id = "tile_x", .label = "Go", .actionType = ActionType::shell};
    const ActionOutcome outcome = test::waitFor(store->runTile(tile));
    EXPECT_EQ(outcome.message, "Mac unreachable");
    EXPECT_EQ(outcome.status, "offline");
    EXPECT_TRUE(store->tileStates.isEmpty());
    ASSERT_EQ(store->activity.size(), 1);
    EXPECT_EQ(store->activity[0].message, "Mac unreachable \u2014 command not delivered");
    EXPECT_EQ(store->activity[0].deviceName, "Studio");
    EXPECT_EQ(store->activity[0].actionType, "shell");
}
