// Which page a paired phone shows: its own swipe holds through runs and desktop
// changes; "forceDeck" and a deck-switch tile move it (desktop and phone stores
// linked over loopback).
#include "desktop_link_fixture.h"

using namespace orvane;
using namespace orvane::test;

namespace {

Tile switchTile(const char *id, const char *target)
{
    Tile t;
    t.id = id;
    t.label = "Go";
    t.icon = "grid";
    t.actionType = ActionType::switchPage;
    t.actionConfig = {{"targetDeckId", target}};
    return t;
}

class PhonePagesTest : public DesktopLinkTest {
protected:
    void SetUp() override
    {
        start();
        Tile waitB;
        waitB.id = "tile_b";
        waitB.label = "Wait here";
        waitB.actionType = ActionType::delay;
        waitB.actionConfig = {{"ms", 1}};
        store->addTile("deck_b", waitB);
        store->addTile("deck_a", switchTile("tile_to_b", "deck_b"));
        store->addTile("deck_a", switchTile("tile_to_gone", "deck_gone"));

        phone = hand.makeStore(false, /*services=*/true);
        const QString code = store->generatePairingCode().code;
        const PairOutcome paired = test::waitFor(phone->submitPairing(code, "127.0.0.1", store->serverPort));
        ASSERT_TRUE(paired.ok) << paired.error.value_or("").toStdString();
        ASSERT_TRUE(waitUntil([&] { return phone->decks.size() == 2 && phone->decks[1].tiles.size() == 1; }));
        ASSERT_EQ(phone->activeDeckId, "deck_a");
    }

    ActionOutcome run(const char *tileId)
    {
        for (const Deck &d : phone->decks)
            for (const Tile &t : d.tiles)
                if (t.id == tileId)
                    return test::waitFor(phone->runTile(t));
        ADD_FAILURE() << tileId;
        return {};
    }

    StoreFixture hand;
    std::unique_ptr<AppStore> phone;
};

} // namespace

TEST_F(PhonePagesTest, ARunAndDesktopChangesLeaveTheSwipedPage)
{
    phone->setActiveDeck("deck_b"); // the user swipes to page 2
    const ActionOutcome outcome = run("tile_b");
    EXPECT_EQ(outcome.status, "success") << outcome.message.toStdString();

    // Every desktop change sends the decks with the desktop's own active deck.
    store->renameDeck("deck_a", "Work renamed");
    ASSERT_TRUE(waitUntil([&] { return phone->decks[0].name == "Work renamed"; }));
    EXPECT_EQ(store->activeDeckId, "deck_a");
    EXPECT_EQ(phone->activeDeckId, "deck_b");
}

TEST_F(PhonePagesTest, ADeletedPageFallsBackToTheDesktopsChoice)
{
    phone->setActiveDeck("deck_b");
    store->setActiveDeck("deck_a");
    store->deleteDeck("deck_b");
    ASSERT_TRUE(waitUntil([&] { return phone->decks.size() == 1; }));
    EXPECT_EQ(phone->activeDeckId, "deck_a");
}

TEST_F(PhonePagesTest, ForceDeckMovesThePhone)
{
    phone->setActiveDeck("deck_b");
    store->server->broadcast(dumpJson(Msg::forceDeck("deck_a")));
    EXPECT_TRUE(waitUntil([&] { return phone->activeDeckId == "deck_a"; }));
}

TEST_F(PhonePagesTest, ADeckSwitchTileMovesOnlyThePhoneThatPressedIt)
{
    struct Case {
        const char *tile;
        const char *status;
        const char *message;
        const char *pageAfter;
    };
    const Case cases[] = {
        {"tile_to_b", "success", "Switched deck page", "deck_b"},
        {"tile_to_gone", "failed", "Deck not found", "deck_a"},
    };
    for (const Case &c : cases) {
        phone->setActiveDeck("deck_a");
        const ActionOutcome outcome = run(c.tile);
        EXPECT_EQ(outcome.status, c.status) << c.tile;
        EXPECT_EQ(outcome.message, c.message) << c.tile;
        // "forceDeck" comes before the result, so it has arrived by now.
        EXPECT_EQ(phone->activeDeckId, c.pageAfter) << c.tile;
        EXPECT_EQ(store->activeDeckId, "deck_a") << c.tile;
        ASSERT_FALSE(store->activity.isEmpty());
        EXPECT_EQ(store->activity.first().message, c.message) << c.tile;
    }
}
