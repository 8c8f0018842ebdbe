// The desktop's two-second poll: idle without phones, deck by application in front.
#include "services/protocol.h"
#include "store_fixture.h"
#include "support/ws_peer.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono_literals;

namespace {
const char *kDocument = R"({"decks":[
  {"id":"deck_main","name":"Main","icon":"grid","tiles":[]},
  {"id":"deck_first","name":"Calls A","icon":"video","tiles":[],"targetApp":" ZOOM.us "},
  {"id":"deck_second","name":"Calls B","icon":"video","tiles":[],"targetApp":"zoom.us"}],
  "activeDeckId":"deck_main","settings":{"macName":"Desk"}})";
} // namespace

TEST(DesktopPoll, IdleWithoutPhonesThenFollowsTheFrontApplication)
{
    StoreFixture f;
    f.storeDocument(kDocument);
    f.runner->answer("osascript", {0, "zoom.us\n", ""});
    AppStoreEnvironment env;
    env.prefs = f.prefs.get();
    env.tools = makeCommandSet("mac", f.runner);
    env.linkPorts = {0};
    env.discoveryPort = 9;
    env.pollInterval = 50ms;
    AppStore store(true, env);
    ASSERT_TRUE(waitUntil([&] { return store.ready; }));

    spin(300ms);
    EXPECT_TRUE(f.runner->callsOf("osascript").isEmpty());
    EXPECT_TRUE(f.runner->callsOf("pmset").isEmpty());

    WsPeer phone; // an open connection is enough for the poll to act
    ASSERT_TRUE(phone.open(QString("ws://127.0.0.1:%1").arg(store.serverPort)));
    ASSERT_TRUE(waitUntil([&] { return store.activeDeckId == "deck_first"; }, 3s));
    EXPECT_FALSE(f.runner->callsOf("pmset").isEmpty());

    // The user picks another deck while the same application stays in front: it stays.
    store.setActiveDeck("deck_main");
    spin(300ms);
    EXPECT_EQ(store.activeDeckId, "deck_main");

    // Another application in between, then the bound one again: the deck follows.
    f.runner->answer("osascript", {0, "Finder\n", ""});
    spin(300ms);
    f.runner->answer("osascript", {0, "zoom.us\n", ""});
    EXPECT_TRUE(waitUntil([&] { return store.activeDeckId == "deck_first"; }, 3s));
}
