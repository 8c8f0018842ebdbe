#pragma once
// A desktop store behind its real link server on loopback, and phones that talk to it
// frame by frame.
#include "services/protocol.h"
#include "store_fixture.h"
#include "support/source_relay.h"
#include "support/ws_peer.h"

#include <gtest/gtest.h>

namespace orvane::test {

using namespace std::chrono_literals;

// The %1 takes the permissions object, so a test can start with a category already denied.
inline const char *kDeckDocument = R"({"decks":[{"id":"deck_a","name":"Work","icon":"code","tiles":[
  {"id":"tile_shell","label":"Hello","icon":"terminal","color":"ink","actionType":"shell","actionConfig":{"command":"echo stored"},"position":0},
  {"id":"tile_delay","label":"Wait","icon":"timer","color":"amber","actionType":"delay","actionConfig":{"ms":1},"position":1}
]},{"id":"deck_b","name":"Other","icon":"grid","tiles":[]}],
"activeDeckId":"deck_a","permissions":%1,"settings":{"macName":"Desk"}})";

class DesktopLinkTest : public ::testing::Test {
protected:
    void start(const QString &permissions = "{}", std::chrono::milliseconds codeLifetime = 90s)
    {
        f.storeDocument(QString(kDeckDocument).arg(permissions));
        startOnStoredDocument(codeLifetime);
    }

    // The desktop on whatever its preferences hold (a restart).
    void startOnStoredDocument(std::chrono::milliseconds codeLifetime = 90s)
    {
        AppStoreEnvironment env;
        env.prefs = f.prefs.get();
        env.tools = makeCommandSet("mac", f.runner);
        env.hostName = [] { return std::optional<QString>("desk"); };
        env.linkPorts = {0};
        env.discoveryPort = 0;
        env.pairingLifetime = codeLifetime;
        env.pairingRenewal = codeRenewal;
        env.pollInterval = 1h;
        store = std::make_unique<AppStore>(true, env);
        ASSERT_TRUE(waitUntil([&] { return store->ready; }));
        ASSERT_TRUE(store->server);
    }

    std::chrono::milliseconds codeRenewal = 10min; // how long an open window renews codes

    // `tls`: over wss://, taking only the desktop's own certificate.
    std::unique_ptr<WsPeer> connect(bool tls = false)
    {
        auto peer = std::make_unique<WsPeer>();
        peer->pin = store->identity().fingerprint();
        EXPECT_TRUE(peer->open(QString(tls ? "wss://127.0.0.1:%1" : "ws://127.0.0.1:%1").arg(store->serverPort)));
        EXPECT_TRUE(peer->next("hello"));
        return peer;
    }

    // A phone at 127.0.0.<last>, greeted.
    std::unique_ptr<PeerAt> connectFrom(int last)
    {
        auto phone = std::make_unique<PeerAt>(QHostAddress(QString("127.0.0.%1").arg(last)),
                                              quint16(store->serverPort));
        EXPECT_TRUE(phone->open());
        EXPECT_TRUE(phone->peer.next("hello"));
        return phone;
    }

    Json pairWith(WsPeer &peer, const QString &code, const QString &name = "Ann")
    {
        peer.send(Msg::pair(code, {{"name", name.toStdString()}, {"platform", "phone"}, {"model", "Pixel"}}));
        // Without an answer the test is marked failed and the caller gets a null Json, whose
        // fields match nothing expected.
        auto answer = peer.next("pairResult");
        EXPECT_TRUE(answer);
        return answer.value_or(Json());
    }

    std::unique_ptr<WsPeer> pairedPeer(const QString &name = "Ann")
    {
        auto peer = connect();
        const QString code = store->generatePairingCode().code;
        EXPECT_EQ(pairWith(*peer, code, name)["ok"], true);
        return peer;
    }

    Json runTile(WsPeer &peer, const Json &tile, const QString &requestId = "r1")
    {
        peer.send(Msg::run(requestId, tile));
        auto result = peer.next("result");
        EXPECT_TRUE(result);
        return result.value_or(Json());
    }

    Json storedTileJson(const char *id)
    {
        for (const Tile &t : store->decks[0].tiles)
            if (t.id == id)
                return t.toJson();
        return {};
    }

    // Declared before the store, so the preferences outlive it.
    StoreFixture f;
    std::unique_ptr<AppStore> store;
};

// Differs from the code in every case: "111111" is swapped only when it is the code itself.
inline QString wrongFor(const QString &code) { return code == "111111" ? "222222" : "111111"; }
inline const char *kTooMany = "Too many wrong codes. Wait a minute and try again.";

} // namespace orvane::test
