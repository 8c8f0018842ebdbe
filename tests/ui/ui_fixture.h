#pragma once
// A desktop or phone store on a private preferences file, with no services and
// the mac command set answering from a recording runner, for the views to read.
#include "catalog/catalog.h"
#include "models/device.h"
#include "models/settings.h"
#include "services/actions/command_set.h"
#include "services/actions/recording_process_runner.h"
#include "store/app_store.h"
#include "store/preferences_store.h"
#include "support/test_support.h"
#include "ui/app/root_view.h"
#include "ui/bridge/store_bridge.h"

#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace orvane::test {

// A stored document: the template decks, the onboarding flag and the devices.
inline Json uiDocument(bool seenOnboarding, const QList<Device> &devices = {})
{
    Json doc = Json::object();
    const QList<Deck> decks = buildTemplateDecks();
    doc["decks"] = decksToJson(decks);
    doc["activeDeckId"] = toStd(decks.first().id);
    Json list = Json::array();
    for (const Device &d : devices)
        list.push_back(d.toJson());
    doc["devices"] = list;
    Settings settings;
    settings.hasSeenOnboarding = seenOnboarding;
    doc["settings"] = settings.toJson();
    return doc;
}

inline Device pairedPhone()
{
    return Device{.id = "dev_1",
                  .name = "Pixel",
                  .platform = "android",
                  .trusted = true,
                  .pairedAt = 1,
                  .lastSeenAt = 1,
                  .model = "Pixel 8",
                  .os = "Android 14",
                  .macAddress = std::nullopt};
}

class UiStoreFixture {
public:
    UiStoreFixture() { prefs = std::make_unique<PreferencesStore>(dir.path()); }

    void storeDocument(const Json &doc) { test::waitFor(prefs->setString("orvane.v1", dumpJson(doc))); }

    // The store, not waited for: its `ready` turns true on the event loop.
    std::unique_ptr<AppStore> startStore(bool isMac)
    {
        AppStoreEnvironment env;
        env.prefs = prefs.get();
        env.tools = tools ? tools : makeCommandSet("mac", runner);
        env.hostName = [] { return std::optional<QString>("studio-mac"); };
        env.lanAddress = [this] { return lanAddress; };
        env.linkPorts = {0};
        env.discoveryPort = 0;
        env.startServices = withServices;
        env.pollInterval = std::chrono::hours(1);
        env.pairingLifetime = pairingLifetime;
        env.pairingRenewal = pairingRenewal;
        env.messenger = messenger;
        return std::make_unique<AppStore>(isMac, env);
    }

    std::unique_ptr<AppStore> makeStore(bool isMac)
    {
        auto store = startStore(isMac);
        EXPECT_TRUE(waitUntil([&] { return store->ready; }));
        return store;
    }

    QTemporaryDir dir;
    // What the store finds as this machine's LAN address (none: not connected yet).
    std::optional<QString> lanAddress = QStringLiteral("127.0.0.1");
    // The link server on a free loopback port, discovery on a free port.
    bool withServices = false;
    std::chrono::milliseconds pairingLifetime = std::chrono::seconds(90);
    std::chrono::milliseconds pairingRenewal = std::chrono::minutes(10);
    std::unique_ptr<PreferencesStore> prefs;
    std::shared_ptr<RecordingProcessRunner> runner = std::make_shared<RecordingProcessRunner>();
    std::shared_ptr<CommandSet> tools;               // null: the mac set over `runner`
    channels::ChannelMessenger *messenger = nullptr; // the host's channels; null: the process's own
};

// The program's root view over the store, shown; fails the test when the QML does
// not load.
inline std::unique_ptr<QQuickView> showRootView(AppStore *store, bool isMac, QSize size)
{
    ui::StoreBridge::setStore(store);
    QString error;
    auto view = ui::createRootView(isMac, &error);
    EXPECT_TRUE(view) << error.toStdString();
    if (!view)
        return nullptr;
    view->resize(size);
    view->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    return view;
}

} // namespace orvane::test
