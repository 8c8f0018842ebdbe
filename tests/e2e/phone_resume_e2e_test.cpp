// A phone paired with the real desktop program comes back by itself after the
// program was killed, after the phone restarted, and after the program moved port.
#include "orvane_process.h"
#include "services/discovery.h"
#include "store/app_store.h"
#include "store/preferences_store.h"
#include "support/test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono_literals;

namespace {

class Phone {
public:
    Phone() { start(); }

    void start()
    {
        store.reset();
        prefs = std::make_unique<PreferencesStore>(dir.path());
        AppStoreEnvironment env;
        env.prefs = prefs.get();
        env.discoveryPort = kDiscoveryPort; // where the program advertises (to loopback)
        store = std::make_unique<AppStore>(false, env);
        EXPECT_TRUE(waitUntil([&] { return store->ready; }));
    }

    bool is(ConnectionStatus status, std::chrono::milliseconds limit = 30s)
    {
        return waitUntil([&] { return store->connectionStatus == status; }, limit);
    }

    QString run()
    {
        if (!waitUntil([&] { return !store->decks.isEmpty() && store->decks[0].id == "deck_a"; }))
            return "no decks";
        return test::waitFor(store->runTile(store->decks[0].tiles[0])).status;
    }

    QTemporaryDir dir;
    std::unique_ptr<PreferencesStore> prefs;
    std::unique_ptr<AppStore> store;
};

} // namespace

TEST(PhoneResume, ComesBackToTheRealProgramAfterKillRestartAndMove)
{
    ConsoleCapture phoneConsole;
    OrvaneProcess desktop;
    desktop.writeDocument(kOneTileDocument);
    ASSERT_TRUE(desktop.start({"--headless", "--pair"})) << desktop.errors().toStdString();
    Phone phone;
    const QString code = desktop.nextPairingCode();
    ASSERT_FALSE(code.isEmpty());
    const PairOutcome paired = test::waitFor(phone.store->submitPairing(code, "127.0.0.1", desktop.port()));
    ASSERT_TRUE(paired.ok) << paired.error.value_or("").toStdString();
    EXPECT_EQ(phone.run(), "success");
    QStringList tokens{*phone.store->linkMemory()->token};

    // The pairing is on the desktop's disk before anything is killed.
    ASSERT_TRUE(waitUntil([&] { return desktop.savedDocument()["devices"].size() == 1; }));

    // Each start begins a fresh console; what an earlier run printed is kept here.
    QString desktopConsole;
    const auto killDesktop = [&] {
        const bool killed = desktop.kill();
        desktopConsole += desktop.output() + desktop.errors();
        return killed;
    };

    // kill -9, then the same port again: connected without a code, and runs work.
    const int port = desktop.port();
    ASSERT_TRUE(killDesktop());
    ASSERT_TRUE(phone.is(ConnectionStatus::reconnecting, 10s));
    ASSERT_TRUE(desktop.start({"--headless", "--port", QString::number(port)})) << desktop.errors().toStdString();
    ASSERT_TRUE(phone.is(ConnectionStatus::connected)) << desktop.errors().toStdString();
    EXPECT_EQ(phone.run(), "success");
    tokens.append(*phone.store->linkMemory()->token);

    // The phone restarts: the same.
    phone.start();
    ASSERT_TRUE(phone.is(ConnectionStatus::connected));
    EXPECT_EQ(phone.run(), "success");
    tokens.append(*phone.store->linkMemory()->token);

    // The program moves to another port: discovery tells the phone where it went.
    ASSERT_TRUE(killDesktop());
    ASSERT_TRUE(phone.is(ConnectionStatus::reconnecting, 10s));
    ASSERT_TRUE(desktop.start({"--headless"})) << desktop.errors().toStdString();
    ASSERT_NE(desktop.port(), port);
    ASSERT_TRUE(phone.is(ConnectionStatus::connected)) << desktop.errors().toStdString();
    EXPECT_EQ(phone.store->linkMemory()->port, desktop.port());
    EXPECT_EQ(phone.run(), "success");
    tokens.append(*phone.store->linkMemory()->token);

    // One record for the phone, however often it came back; no token in any console.
    ASSERT_TRUE(desktop.stop());
    const auto devices = desktop.savedDocument()["devices"];
    EXPECT_EQ(devices.size(), 1u) << devices.dump();
    const QString consoles = desktopConsole + desktop.output() + desktop.errors() + phoneConsole.lines().join('\n');
    for (const QString &token : tokens)
        EXPECT_FALSE(consoles.contains(token)) << "a token was logged";
}
