// Phones keep the desktop's decks through a run of edits, by either path: a phone that
// speaks patches (deck and tile patches, pictures fetched by hash) and one that takes
// whole "deckSync"s. Both must end up with exactly the desktop's decks.
#include "models/picture_ref.h"
#include "services/actions/command_set.h"
#include "services/actions/recording_process_runner.h"
#include "store/app_store.h"
#include "store/preferences_store.h"
#include "support/test_support.h"
#include "support/ws_peer.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono_literals;

namespace {

const char *kDesktopDocument = R"({"decks":[
  {"id":"deck_a","name":"Work","icon":"code","tiles":[
    {"id":"tile_a","label":"Wait","icon":"timer","color":"amber","actionType":"delay","actionConfig":{"ms":1},"position":0}]},
  {"id":"deck_b","name":"Other","icon":"grid","tiles":[]}],
  "activeDeckId":"deck_a","settings":{"macName":"Studio"}})";

std::string picture(char fill) { return QByteArray(30000, fill).toBase64().toStdString(); }

Tile pictureTile(const char *id, const std::string &base64, qint64 position)
{
    return Tile{.id = id,
                .label = "Picture",
                .icon = "image",
                .color = "teal",
                .actionType = ActionType::delay,
                .actionConfig = Json{{"ms", 1}, {kCustomImageKey, base64}, {"after", true}},
                .position = position};
}

struct Phone {
    explicit Phone(bool speaksPatches)
    {
        AppStoreEnvironment env;
        env.prefs = &prefs;
        env.discoveryPort = freeUdpPort();
        env.speaksDeckPatches = speaksPatches;
        store = std::make_unique<AppStore>(false, env);
    }
    QTemporaryDir dir;
    PreferencesStore prefs{dir.path()};
    std::unique_ptr<AppStore> store;
};

class DeckPatches : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::waitFor(desktopPrefs.setString("orvane.v1", kDesktopDocument));
        AppStoreEnvironment env;
        env.prefs = &desktopPrefs;
        env.tools = makeCommandSet("mac", std::make_shared<RecordingProcessRunner>());
        env.linkPorts = {0};
        env.discoveryPort = freeUdpPort();
        env.pollInterval = 1h;
        desktop = std::make_unique<AppStore>(true, env);
        ASSERT_TRUE(waitUntil([&] { return desktop->ready && patching.store->ready && whole.store->ready; }));
        for (Phone *phone : {&patching, &whole}) {
            phone->store->renamePhone(phone == &patching ? "Patching" : "Whole"); // two device records
            const QString code = desktop->generatePairingCode().code;
            ASSERT_TRUE(test::waitFor(phone->store->submitPairing(code, "127.0.0.1", desktop->serverPort)).ok);
        }
    }

    bool holdTheDesktopsDecks()
    {
        return waitUntil(
            [&] { return patching.store->decks == desktop->decks && whole.store->decks == desktop->decks; }, 5s);
    }

    QTemporaryDir desktopDir;
    PreferencesStore desktopPrefs{desktopDir.path()};
    std::unique_ptr<AppStore> desktop;
    Phone patching{true};
    Phone whole{false};
};

} // namespace

TEST_F(DeckPatches, BothPathsLeaveThePhonesWithTheDesktopsDecksThroughEdits)
{
    ASSERT_TRUE(holdTheDesktopsDecks());
    const auto tileOf = [&](const char *deckId, const char *tileId) {
        for (const Tile &t : desktop->findDeck(deckId)->tiles)
            if (t.id == tileId)
                return t;
        return Tile{};
    };
    const auto withPicture = [&](const char *deckId, const char *tileId, std::optional<std::string> base64) {
        Tile t = tileOf(deckId, tileId);
        t.actionConfig.erase(kCustomImageKey);
        if (base64)
            t.actionConfig[kCustomImageKey] = *base64;
        desktop->updateTile(deckId, t);
    };
    struct Step {
        const char *what;
        std::function<void()> edit;
    };
    const Step steps[] = {
        {"a tile with a picture added", [&] { desktop->addTile("deck_a", pictureTile("tile_p", picture('a'), 1)); }},
        {"a label edited",
         [&] {
             Tile t = tileOf("deck_a", "tile_p");
             t.label = "Renamed";
             desktop->updateTile("deck_a", t);
         }},
        {"the picture changed", [&] { withPicture("deck_a", "tile_p", picture('b')); }},
        {"a second tile with a picture already sent",
         [&] { desktop->addTile("deck_b", pictureTile("tile_q", picture('b'), 0)); }},
        {"a picture given to a tile without one", [&] { withPicture("deck_a", "tile_a", picture('c')); }},
        {"a picture removed", [&] { withPicture("deck_a", "tile_p", std::nullopt); }},
        {"the first picture back again", [&] { withPicture("deck_a", "tile_a", picture('a')); }},
        {"a tile deleted", [&] { desktop->deleteTile("deck_b", "tile_q"); }},
        {"a deck added and renamed",
         [&] {
             const Deck added = desktop->addDeck("Third");
             desktop->renameDeck(added.id, "Third deck");
         }},
        {"a deck deleted", [&] { desktop->deleteDeck("deck_b"); }},
        {"a theme changed", [&] { desktop->updateDeckTheme("deck_a", "neon"); }},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.edit();
        ASSERT_TRUE(holdTheDesktopsDecks());
    }
}

// On the wire: a phone that speaks patches gets a label edit as a small "deckPatch"
// that names pictures by hash, fetches a picture once, and one whose patch does not
// fit its decks asks for them whole.
TEST_F(DeckPatches, APatchCarriesWhatChangedAndPicturesComeOnceByHash)
{
    desktop->addTile("deck_a", pictureTile("tile_p", picture('a'), 1));
    ASSERT_TRUE(holdTheDesktopsDecks());

    WsPeer peer;
    ASSERT_TRUE(peer.open(QString("ws://127.0.0.1:%1").arg(desktop->serverPort)));
    ASSERT_TRUE(peer.next("hello"));
    peer.send(Msg::pair(desktop->generatePairingCode().code,
                        Json{{"name", "Raw"}, {kSpeaksKey, Json::array({kDeckPatchFeature})}}));
    ASSERT_TRUE(peer.next("pairResult"));
    peer.send(Msg::requestSync());
    const auto sync = peer.next("deckSync");
    ASSERT_TRUE(sync);
    EXPECT_TRUE(sync->contains("digest"));
    const Json &sent = (*sync)["decks"][0]["tiles"][1]["actionConfig"];
    EXPECT_FALSE(sent.contains(kCustomImageKey));
    const std::string hash = sent.value(kCustomImageHashKey, "");
    EXPECT_EQ(QString::fromStdString(hash), pictureHash(picture('a')));
    EXPECT_EQ(sent.begin().key(), "ms") << "the hash stands in the picture's place";

    Tile t = desktop->decks[0].tiles[0];
    t.label = "Renamed";
    desktop->updateTile("deck_a", t);
    const auto patch = peer.next("deckPatch");
    ASSERT_TRUE(patch);
    EXPECT_EQ((*patch)["base"], (*sync)["digest"]);
    EXPECT_LT(patch->dump().size(), 4096u);
    EXPECT_EQ((*patch)["decks"][1], "deck_b") << "an unchanged deck goes by its id";
    EXPECT_EQ((*patch)["decks"][0]["tiles"][1], "tile_p") << "so does an unchanged tile";

    peer.send(Msg::getPicture(QString::fromStdString(hash)));
    const auto answer = peer.next("picture");
    ASSERT_TRUE(answer);
    EXPECT_EQ((*answer)["base64"], picture('a'));
    peer.send(Msg::getPicture(QString(64, QLatin1Char('0'))));
    EXPECT_EQ(peer.next("picture")->at("base64"), nullptr) << "a hash it does not hold";

    // A phone store that missed a patch (its decks are not those the next one was
    // made from) asks for the decks whole instead of applying it.
    ASSERT_TRUE(holdTheDesktopsDecks());
    patching.store->decks[0].name = "Missed";
    Json stale = *patch;
    stale["base"] = std::string(64, 'f');
    patching.store->_applyDeckPatch(*readDeckPatch(stale));
    ASSERT_TRUE(holdTheDesktopsDecks());
    EXPECT_EQ(patching.store->decks[0].name, "Work");
}

// Secrets among a tile's settings stay on the desktop, by either path: phones get the
// tile without them (they never run it themselves), the desktop keeps them to run it.
TEST_F(DeckPatches, SecretsStayOnTheDesktop)
{
    const Json secrets{{"smartHomeToken", "ha-token-1234"},
                       {"obsPassword", "obs-password-1234"},
                       {"headers", R"({"Authorization": "Bearer hook-1234"})"}};
    Json config{{"ms", 1}, {"url", "https://hooks.example.test/run"}};
    config.update(secrets);
    desktop->addTile("deck_a",
                     Tile{.id = "tile_s",
                          .label = "Secretive",
                          .icon = "home",
                          .color = "teal",
                          .actionType = ActionType::delay,
                          .actionConfig = config,
                          .position = 1});
    // A plugin's settings are its program's alone: any may be a secret its manifest names.
    desktop->addTile(
        "deck_a",
        Tile{.id = "tile_plugin",
             .label = "Count",
             .icon = "timer",
             .color = "teal",
             .actionType = ActionType::plugin,
             .actionConfig = Json{{"plugin", "counter"}, {"action", "count"}, {"apiKey", "plugin-secret-1234"}},
             .position = 2});
    for (Phone *phone : {&patching, &whole}) {
        ASSERT_TRUE(waitUntil([&] {
            const Deck *deck = phone->store->findDeck("deck_a");
            return deck && deck->tiles.size() == 3;
        })) << (phone == &patching ? "patching" : "whole");
        EXPECT_EQ(phone->store->findDeck("deck_a")->tiles[2].actionConfig,
                  Json({{"plugin", "counter"}, {"action", "count"}}));
        const Tile &tile = phone->store->findDeck("deck_a")->tiles[1];
        EXPECT_EQ(tile.label, "Secretive");
        EXPECT_EQ(tile.actionConfig.value("url", ""), "https://hooks.example.test/run") << "what is not secret comes";
        for (const auto &[key, value] : secrets.items())
            EXPECT_FALSE(tile.actionConfig.contains(key)) << key << (phone == &patching ? " (patching)" : " (whole)");
    }
    const Tile &kept = desktop->findDeck("deck_a")->tiles[1];
    for (const auto &[key, value] : secrets.items())
        EXPECT_EQ(kept.actionConfig.value(key, Json()), value) << key;
    EXPECT_TRUE(waitUntil([&] { return desktopPrefs.getString("orvane.v1").value_or("").contains("ha-token-1234"); }))
        << "the desktop's own file keeps them";
}
