#pragma once
// A desktop or phone store on a private config directory, with the mac command
// set answering from a recording runner (nothing real is launched).
#include "services/actions/command_set.h"
#include "services/actions/recording_process_runner.h"
#include "store/app_store.h"
#include "store/preferences_store.h"
#include "support/test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace orvane::test {

class StoreFixture {
public:
    StoreFixture() { prefs = std::make_unique<PreferencesStore>(dir.path()); }

    // Writes the stored document before the store starts.
    void storeDocument(const QString &text) { test::waitFor(prefs->setString("orvane.v1", text)); }
    std::optional<QString> storedDocument() const { return prefs->getString("orvane.v1"); }
    Json storedJson() const { return Json::parse(storedDocument().value_or("{}").toStdString()); }

    std::unique_ptr<AppStore> makeStore(bool isMac, bool services = false, QString hostName = "studio-mac_mini.local")
    {
        AppStoreEnvironment env;
        env.prefs = prefs.get();
        env.tools = makeCommandSet("mac", runner);
        env.hostName = [hostName] { return std::optional<QString>(hostName); };
        env.linkPorts = {0};
        env.discoveryPort = 0;
        env.startServices = services;
        env.phoneTimeouts = phoneTimeouts;
        auto store = std::make_unique<AppStore>(isMac, env);
        EXPECT_TRUE(waitUntil([&] { return store->ready; }));
        return store;
    }

    // Reopens the preferences file as a fresh process would.
    void reopen()
    {
        prefs.reset();
        prefs = std::make_unique<PreferencesStore>(dir.path());
    }

    QTemporaryDir dir;
    std::unique_ptr<PreferencesStore> prefs;
    // A phone store's link limits: short, so that the time-out paths run quickly.
    PhoneClientTimeouts phoneTimeouts{std::chrono::seconds(2), std::chrono::seconds(2), std::chrono::seconds(3),
                                      std::chrono::seconds(2)};
    std::shared_ptr<RecordingProcessRunner> runner = std::make_shared<RecordingProcessRunner>();
};

} // namespace orvane::test
