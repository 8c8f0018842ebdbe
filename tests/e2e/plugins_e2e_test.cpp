// Plugins with the real programs: the headless desktop finds plugin folders (the
// project's examples and some that misbehave), a paired phone runs their tiles and
// sees their live states, and plugins that crash, hang or print 100 MB fail their
// runs while the desktop stays small and serving.
#include "orvane_process.h"
#include "services/actions/plugins/installed_plugins.h"
#include "services/actions/plugins/plugin_tile.h"
#include "services/protocol.h"
#include "store/app_store.h"
#include "store/preferences_store.h"
#include "desktop_environment.h"
#include "support/test_support.h"
#include "support/ws_peer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdio>

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono_literals;

namespace {

void writePlugin(const QString &folder, const QByteArray &id, const QByteArray &script)
{
    QDir().mkpath(folder);
    QFile manifest(folder + "/manifest.json");
    ASSERT_TRUE(manifest.open(QIODevice::WriteOnly));
    manifest.write(R"({"id":")" + id + R"(","name":")" + id + R"(","version":"1","program":"./run.sh",
                       "actions":[{"name":"go","icon":"zap"}]})");
    QFile program(folder + "/run.sh");
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write("#!/bin/sh\n" + script + "\n");
    program.setPermissions(program.permissions() | QFileDevice::ExeOwner);
}

Json pluginTile(const char *id, const char *plugin, const char *action, Json settings = Json::object())
{
    settings["plugin"] = plugin;
    settings["action"] = action;
    return {{"id", id},
            {"label", id},
            {"icon", "zap"},
            {"color", "violet"},
            {"actionType", "plugin"},
            {"actionConfig", std::move(settings)}};
}

// The live data of the next "liveData" message that has `key`.
std::optional<Json> liveDataWith(WsPeer &phone, const std::string &key)
{
    for (int i = 0; i < 50; ++i) {
        const std::optional<Json> message = phone.next("liveData", 10s);
        if (!message)
            return std::nullopt;
        if ((*message)["data"].contains(key))
            return (*message)["data"];
    }
    return std::nullopt;
}

} // namespace

TEST(PluginsE2E, HeadlessDesktopRunsPluginsAndOutlivesTheirFaults)
{
    QTemporaryDir plugins;
    writePlugin(plugins.filePath("crashy"), "crashy", "read -r l; read -r l; read -r l; kill -SEGV $$");
    writePlugin(plugins.filePath("sleepy"), "sleepy", "while read -r l; do :; done");
    writePlugin(plugins.filePath("floody"), "floody", "read -r l; read -r l; read -r l; head -c 100000000 /dev/zero");
    QDir().mkpath(plugins.filePath("broken"));
    QFile broken(plugins.filePath("broken/manifest.json"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(R"({"id":"broken","name":"Broken","version":"1","program":"./nothing","actions":[{"name":"go"}]})");
    broken.close();

    Json deck = {{"id", "deck_a"}, {"name", "Plugins"}, {"icon", "grid"}};
    deck["tiles"] = Json::array({pluginTile("tile_count", "counter", "count", {{"step", 2}, {"unit", "cups"}}),
                                 pluginTile("tile_crash", "crashy", "go"), pluginTile("tile_hang", "sleepy", "go"),
                                 pluginTile("tile_flood", "floody", "go"), pluginTile("tile_gone", "gone", "go")});
    OrvaneProcess app;
    app.environment.insert("ORVANE_PLUGIN_DIRS", plugins.path() + ":" + ORVANE_EXAMPLE_PLUGINS);
    // Its announcements go to a port of its own: other tests' phones listen meanwhile.
    app.environment.insert("ORVANE_DISCOVERY_PORT", QString::number(freeUdpPort()));
    WsPeer phone;
    ASSERT_TRUE(startPairedOnDeck(app, phone, deck));

    // The malformed manifest is listed with what is wrong; the others load.
    EXPECT_TRUE(app.errors().contains("Plugin skipped: " + plugins.filePath("broken")
                                      + ": program \"./nothing\" is not in the plugin's folder"))
        << app.errors().toStdString();

    // The example counter answers with its own message and pushes its tile's face.
    phone.send(Msg::run("r1", deck["tiles"][0]));
    std::optional<Json> result = phone.next("result", 15s);
    ASSERT_TRUE(result);
    EXPECT_EQ((*result)["status"], "success");
    EXPECT_EQ((*result)["message"], "Counted 2 cups");
    std::optional<Json> live = liveDataWith(phone, "plugin:tile_count");
    ASSERT_TRUE(live);
    EXPECT_EQ((*live)["plugin:tile_count"], "2");
    EXPECT_EQ((*live)["plugin:tile_count:label"], "Count 2");
    // A tile whose plugin is missing says so on its face and when pressed.
    EXPECT_EQ((*live)["plugin:tile_gone:label"], "Plugin missing");
    phone.send(Msg::run("r2", deck["tiles"][4]));
    result = phone.next("result", 15s);
    ASSERT_TRUE(result);
    EXPECT_EQ((*result)["status"], "failed");
    EXPECT_EQ((*result)["message"], "Plugin “gone” is not installed");

    // Faults: each run fails with a clear message; the desktop stays small.
    const qint64 before = statusKiB(app.processId(), "VmHWM");
    const std::pair<const char *, const char *> faults[] = {
        {"tile_crash", "Plugin “crashy” crashed"},
        {"tile_hang", "Plugin “sleepy” did not answer within 10 s"},
        {"tile_flood", "Plugin “floody” wrote a line longer than 64 KiB and was stopped"},
    };
    for (size_t i = 0; i < std::size(faults); ++i) {
        phone.send(Msg::run(QStringLiteral("f%1").arg(i), deck["tiles"][int(i) + 1]));
        result = phone.next("result", 20s);
        ASSERT_TRUE(result) << faults[i].first;
        EXPECT_EQ((*result)["status"], "failed") << faults[i].first;
        EXPECT_EQ((*result)["message"], faults[i].second);
    }
    const qint64 after = statusKiB(app.processId(), "VmHWM");
    std::printf("desktop peak RSS (VmHWM): %.1f MB before, %.1f MB after the faulty plugins\n", before / 1024.0,
                after / 1024.0);
    EXPECT_LT(after - before, 32 * 1024) << "KiB more at the peak";

    // Still serving: the counter counts on, and the first plugin run from a phone
    // turned its permission category from "ask" to "allowed".
    phone.send(Msg::run("r3", deck["tiles"][0]));
    result = phone.next("result", 15s);
    ASSERT_TRUE(result);
    EXPECT_EQ((*result)["message"], "Counted 4 cups");
    ASSERT_TRUE(waitUntil([&] { return app.savedDocument()["permissions"]["plugin"] == "allowed"; }, 5s));
}

// Desktop and phone stores in one process: the phone's run of a plugin tile and the
// plugin's live state on the phone's copy of the tile.
TEST(PluginsE2E, LiveStatesReachThePhonesTile)
{
    qputenv("ORVANE_PLUGIN_DIRS", ORVANE_EXAMPLE_PLUGINS);
    plugins::rescanInstalledPlugins();
    QTemporaryDir desktopDir, phoneDir;
    PreferencesStore desktopPrefs(desktopDir.path()), phonePrefs(phoneDir.path());
    Json deck = {{"id", "deck_a"}, {"name", "Plugins"}, {"icon", "grid"}};
    deck["tiles"] = Json::array({pluginTile("tile_down", "counter", "countdown", {{"seconds", 2}, {"done", "done"}})});
    const Json document = {{"decks", Json::array({deck})}, {"activeDeckId", "deck_a"}};
    test::waitFor(desktopPrefs.setString("orvane.v1", QString::fromStdString(document.dump())));

    AppStore desktop(true, desktopEnvironment(&desktopPrefs));
    AppStoreEnvironment phoneEnv;
    phoneEnv.prefs = &phonePrefs;
    phoneEnv.discoveryPort = 9;
    phoneEnv.startServices = false;
    AppStore phone(false, phoneEnv);
    ASSERT_TRUE(waitUntil([&] { return desktop.ready && phone.ready; }));
    const PairOutcome paired = test::waitFor(
        phone.submitPairing(desktop.generatePairingCode().code, QStringLiteral("127.0.0.1"), desktop.serverPort));
    ASSERT_TRUE(paired.ok) << paired.error.value_or("").toStdString();
    ASSERT_TRUE(waitUntil([&] { return phone.decks.size() == 1 && phone.decks[0].tiles.size() == 1; }));

    const ActionOutcome outcome = test::waitFor(phone.runTile(phone.decks[0].tiles[0]));
    EXPECT_EQ(outcome, ActionOutcome({"Counting down from 2 s", kSuccess}));
    const QString value = plugins::liveValueKey("tile_down"), label = plugins::liveLabelKey("tile_down");
    EXPECT_TRUE(waitUntil([&] { return phone.liveData.value(label) == "2 s"; }, 5s))
        << phone.liveData.value(label).toStdString();
    EXPECT_TRUE(waitUntil([&] { return phone.liveData.value(label) == "Done"; }, 5s));
    EXPECT_EQ(phone.liveData.value(value), "");
    // The desktop's own views read the same state.
    EXPECT_EQ(desktop.liveData.value(label), "Done");
}
