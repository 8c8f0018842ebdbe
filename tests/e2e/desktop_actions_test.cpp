// A desktop with a stored deck runs each kind of tile through a real link, with the
// Linux command set running real programs and fakes standing in for outside services.
#include "desktop_environment.h"
#include "services/actions/system_process_runner.h"
#include "services/protocol.h"
#include "store/app_store.h"
#include "store/preferences_store.h"
#include "support/service_fakes.h"
#include "support/test_support.h"
#include "support/ws_peer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono_literals;

namespace {

// The id doubles as the label, and icon and color are fixed, so two tiles differ just in id, type
// and config.
Json tile(const char *id, const char *type, Json config)
{
    return {{"id", id},       {"label", id},        {"icon", "zap"},
            {"color", "ink"}, {"actionType", type}, {"actionConfig", std::move(config)}};
}

} // namespace

TEST(DesktopActions, StoredTilesRunThroughTheLinkAsSpecified)
{
    // Two servers, one per outside service, so each request count below belongs to a single tile.
    // They come before the deck because the tiles' URLs carry the ports they listen on.
    HttpFake hook;
    HttpFake homeAssistant;

    Json deck = {{"id", "deck_a"}, {"name", "Everything"}, {"icon", "grid"}};
    // Each tile has a row with the same id in the table below. tile_shell prints two lines and its
    // message is the last one. tile_failing writes to stderr, and that text is reported in place
    // of its exit code; the first step of tile_macro_fails prints nothing, so there the message
    // falls back to "Exit 1". The string among the steps of tile_macro does not stop the run and
    // is counted: three entries give "Ran 3 actions".
    deck["tiles"] = Json::array({
        tile("tile_shell", "shell", {{"command", "echo first; echo hello from sh"}}),
        tile("tile_blocked", "shell", {{"command", "sudo rm -rf /tmp/nothing"}}),
        tile("tile_failing", "shell", {{"command", "echo oops >&2; exit 3"}}),
        tile("tile_delay", "delay", {{"ms", 20}}),
        tile("tile_macro", "macro",
             {{"actions",
               Json::array({Json{{"type", "delay"}, {"config", {{"ms", 1}}}}, "not a step",
                            Json{{"type", "shell"}, {"config", {{"command", "true"}}}}})}}),
        tile("tile_macro_fails", "macro",
             {{"actions",
               Json::array({Json{{"type", "shell"}, {"config", {{"command", "exit 1"}}}},
                            Json{{"type", "delay"}, {"config", {{"ms", 1}}}}})}}),
        tile("tile_hook", "webhook",
             {{"method", "get"}, {"url", hook.url("/hook").toStdString()}, {"body", "{\"x\":1}"}}),
        tile("tile_home", "smartHome",
             {{"smartHomeProvider", "homeAssistant"},
              {"smartHomeUrl", homeAssistant.url("/").toStdString()},
              {"smartHomeToken", "secret-token"},
              {"smartHomeEntity", "light.desk"},
              {"smartHomeCommand", "turn_on"}}),
    });
    Json document = {{"decks", Json::array({deck})}, {"activeDeckId", "deck_a"}, {"settings", {{"macName", "Desk"}}}};

    QTemporaryDir dir;
    PreferencesStore prefs(dir.path());
    // The save is waited for before the store is built on these preferences, so the store finds
    // the deck when it loads.
    test::waitFor(prefs.setString("orvane.v1", QString::fromStdString(document.dump())));
    // Capture starts before the desktop exists, so the token check at the end covers startup
    // output as well as the runs.
    ConsoleCapture console;
    // Passing a command set replaces the recording mac runner that the environment falls back to;
    // with it the shell tiles start real processes.
    AppStore desktop(
        true, desktopEnvironment(&prefs, nullptr, makeCommandSet("linux", std::make_shared<SystemProcessRunner>())));
    // The environment asks for port 0, so the system picks the link port. serverPort is read just
    // below and means something once the store is ready.
    ASSERT_TRUE(waitUntil([&] { return desktop.ready; }));

    WsPeer phone;
    ASSERT_TRUE(phone.open(QString("ws://127.0.0.1:%1").arg(desktop.serverPort)));
    ASSERT_TRUE(phone.next("hello"));
    phone.send(Msg::pair(desktop.generatePairingCode().code, {{"name", "Ann"}}));
    ASSERT_EQ((*phone.next("pairResult"))["ok"], true);

    struct Expectation {
        const char *tileId;
        const char *status;
        const char *message;
    };
    const Expectation expected[] = {
        {"tile_shell", "success", "hello from sh"},
        {"tile_blocked", "failed", "Blocked: command matched a dangerous pattern"},
        {"tile_failing", "failed", "oops"},
        {"tile_delay", "success", "Delayed for 20 ms"},
        {"tile_macro", "success", "Ran 3 actions"},
        {"tile_macro_fails", "failed", "Step 1 failed: Exit 1"},
        {"tile_hook", "success", "Webhook success: 200"},
        {"tile_home", "success", "Smart Home: HA command succeeded"},
    };
    for (const Expectation &e : expected) {
        SCOPED_TRACE(e.tileId);
        Json sent;
        // The phone sends the whole tile as stored, so it is looked up by id in the same deck the
        // desktop loaded.
        for (const Json &t : deck["tiles"])
            if (t["id"] == e.tileId)
                sent = t;
        // One run at a time: the result is awaited before the next tile is sent, so the next
        // "result" message belongs to this request. The id is built from the tile, as in
        // "req-tile_shell", and must come back unchanged. The wait is 15 s because real programs
        // and HTTP calls are behind some tiles.
        phone.send(Msg::run(QString("req-") + e.tileId, sent));
        auto result = phone.next("result", 15s);
        ASSERT_TRUE(result);
        EXPECT_EQ((*result)["requestId"], std::string("req-") + e.tileId);
        EXPECT_EQ((*result)["tileId"], e.tileId);
        EXPECT_EQ((*result)["status"], e.status);
        EXPECT_EQ((*result)["message"], e.message);
    }

    // The size is asserted first because the lines below index element 0. The stored method "get"
    // goes out as "GET", and the body configured on the tile is left off a GET.
    ASSERT_EQ(hook.requests.size(), 1);
    EXPECT_EQ(hook.requests[0].method, "GET");
    EXPECT_EQ(hook.requests[0].path, "/hook");
    EXPECT_TRUE(hook.requests[0].body.isEmpty());
    ASSERT_EQ(homeAssistant.requests.size(), 1);
    EXPECT_EQ(homeAssistant.requests[0].method, "POST");
    // The path is put together from the tile: the part of "light.desk" before the dot is the
    // service domain and "turn_on" the service. The configured address ends in a slash, which must
    // not show up twice here.
    EXPECT_EQ(homeAssistant.requests[0].path, "/api/services/light/turn_on");
    EXPECT_EQ(homeAssistant.requests[0].header("Authorization"), "Bearer secret-token");
    EXPECT_EQ(Json::parse(homeAssistant.requests[0].body.toStdString()), Json({{"entity_id", "light.desk"}}));

    EXPECT_EQ(permissionOf(desktop.permissions, "shell"), PermStatus::allowed);
    EXPECT_EQ(desktop.activity.size(), 8); // macro steps are not logged on their own
    EXPECT_FALSE(console.contains("secret-token"));
}
