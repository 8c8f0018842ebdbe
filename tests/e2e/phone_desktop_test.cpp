// A desktop and a phone in one process on loopback: discovery, pairing, decks,
// runs, deck switching by the application in front, live data, going offline.
#include "services/actions/command_set.h"
#include "services/actions/recording_process_runner.h"
#include "store/app_store.h"
#include "store/preferences_store.h"
#include "support/test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono_literals;

namespace {

const char *kDesktopDocument = R"({"decks":[
  {"id":"deck_main","name":"Main","icon":"grid","tiles":[
    {"id":"tile_wait","label":"Wait","icon":"timer","color":"amber","actionType":"delay","actionConfig":{"ms":1},"position":0}]},
  {"id":"deck_zoom","name":"Calls","icon":"video","tiles":[],"targetApp":"  zoom.us "}],
  "activeDeckId":"deck_main","settings":{"macName":"Studio"}})";

} // namespace

TEST(PhoneAndDesktop, FindPairRunFollowAndGoOffline)
{
    const quint16 discoveryPort = freeUdpPort();
    QTemporaryDir desktopDir, phoneDir;
    PreferencesStore desktopPrefs(desktopDir.path()), phonePrefs(phoneDir.path());
    test::waitFor(desktopPrefs.setString("orvane.v1", kDesktopDocument));

    auto runner = std::make_shared<RecordingProcessRunner>();
    runner->answer("osascript", {0, "Finder\n", ""});
    runner->answer("pmset", {0, "Now drawing from 'Battery Power'\n -InternalBattery-0\t85%; discharging", ""});
    runner->answer("sh", {0, "12.5\n", ""});

    AppStoreEnvironment desktopEnv;
    desktopEnv.prefs = &desktopPrefs;
    desktopEnv.tools = makeCommandSet("mac", runner);
    desktopEnv.linkPorts = {0};
    desktopEnv.discoveryPort = discoveryPort;
    desktopEnv.pollInterval = 100ms;
    auto desktop = std::make_unique<AppStore>(true, desktopEnv);

    AppStoreEnvironment phoneEnv;
    phoneEnv.prefs = &phonePrefs;
    phoneEnv.discoveryPort = discoveryPort;
    AppStore phone(false, phoneEnv);
    ASSERT_TRUE(waitUntil([&] { return desktop->ready && phone.ready; }));

    // Discovery: the advertiser's datagrams reach the phone's browser.
    ASSERT_TRUE(waitUntil([&] { return phone.foundMac.has_value(); }, 5s));
    EXPECT_EQ(phone.foundMac->name, "Studio");
    EXPECT_EQ(phone.foundMac->host, "127.0.0.1");
    EXPECT_EQ(phone.macName, "Studio");

    // Pairing with the desktop's code, then the decks arrive.
    const QString code = desktop->generatePairingCode().code;
    const PairOutcome paired = test::waitFor(phone.submitPairing(code, phone.foundMac->host, desktop->serverPort));
    ASSERT_TRUE(paired.ok) << paired.error.value_or("").toStdString();
    EXPECT_EQ(phone.connectionStatus, ConnectionStatus::connected);
    ASSERT_EQ(phone.devices.size(), 1);
    EXPECT_EQ(phone.devices[0].platform, "mac");
    EXPECT_EQ(desktop->connectionStatus, ConnectionStatus::connected);
    ASSERT_TRUE(waitUntil([&] { return phone.decks.size() == 2; }));
    EXPECT_EQ(phone.decks[0].id, "deck_main");

    // A run: the desktop runs its tile, the phone logs the result and shows the state.
    const ActionOutcome outcome = test::waitFor(phone.runTile(phone.decks[0].tiles[0]));
    EXPECT_EQ(outcome.status, "success");
    EXPECT_EQ(outcome.message, "Delayed for 1 ms");
    EXPECT_EQ(phone.tileStates.value("tile_wait"), TileRunState::Succeeded);
    ASSERT_FALSE(phone.activity.isEmpty());
    EXPECT_EQ(phone.activity[0].deviceName, "Studio");
    EXPECT_TRUE(waitUntil([&] { return phone.tileStates.value("tile_wait") == TileRunState::Idle; }, 3s));

    // Live data from the poll.
    ASSERT_TRUE(waitUntil([&] { return phone.liveData.contains("statBattery"); }, 5s));
    EXPECT_EQ(phone.liveData.value("statBattery"), "85%");
    EXPECT_EQ(phone.liveData.value("toggleCamera"), "true");

    // The application in front selects the deck bound to it.
    runner->answer("osascript", {0, "Zoom.us\n", ""});
    ASSERT_TRUE(waitUntil([&] { return phone.activeDeckId == "deck_zoom"; }, 5s));
    EXPECT_EQ(desktop->activeDeckId, "deck_zoom");

    // The desktop going away sets the phone trying to come back; runs are refused at once meanwhile.
    desktop.reset();
    ASSERT_TRUE(waitUntil([&] { return phone.connectionStatus == ConnectionStatus::reconnecting; }, 5s));
    const ActionOutcome offline = test::waitFor(phone.runTile(phone.decks[0].tiles[0]));
    EXPECT_EQ(offline.status, "offline");
    EXPECT_EQ(offline.message, "Mac unreachable");
}

TEST(PhoneAndDesktop, WrongCodeLeavesThePhoneFailed)
{
    QTemporaryDir desktopDir, phoneDir;
    PreferencesStore desktopPrefs(desktopDir.path()), phonePrefs(phoneDir.path());
    AppStoreEnvironment desktopEnv;
    desktopEnv.prefs = &desktopPrefs;
    desktopEnv.tools = makeCommandSet("mac", std::make_shared<RecordingProcessRunner>());
    desktopEnv.linkPorts = {0};
    desktopEnv.discoveryPort = freeUdpPort();
    AppStore desktop(true, desktopEnv);
    AppStoreEnvironment phoneEnv;
    phoneEnv.prefs = &phonePrefs;
    // Discovery plays no part in this test: each side asks for its own port, and the phone is
    // given the address and link port directly.
    phoneEnv.discoveryPort = freeUdpPort();
    AppStore phone(false, phoneEnv);
    ASSERT_TRUE(waitUntil([&] { return desktop.ready && phone.ready; }));

    const QString code = desktop.generatePairingCode().code;
    // The guess can never equal the real code: if that happens to be 123456, 654321 is sent,
    // otherwise 123456.
    const PairOutcome outcome = test::waitFor(
        phone.submitPairing(code == "123456" ? "654321" : "123456", "127.0.0.1", desktop.serverPort));
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error, QString("Code didn\u2019t match."));
    EXPECT_EQ(phone.connectionStatus, ConnectionStatus::failed);
    // A refused pairing must not leave a device record behind.
    EXPECT_TRUE(phone.devices.isEmpty());
}
