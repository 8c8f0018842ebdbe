// A paired phone store comes back to its desktop store by itself, over loopback,
// after either side went away, and stops when it should.
#include "store_fixture.h"

#include <QFile>
#include <QFileInfo>

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono_literals;

namespace {

const char *kDesktopDocument = R"({"decks":[{"id":"deck_a","name":"Work","icon":"code","tiles":[
  {"id":"tile_delay","label":"Wait","icon":"timer","color":"amber","actionType":"delay","actionConfig":{"ms":1},"position":0}
]}],"activeDeckId":"deck_a","settings":{"macName":"Desk"}})";

class PhoneResumeTest : public ::testing::Test {
protected:
    PhoneResumeTest() { desk.storeDocument(kDesktopDocument); }

    // The desktop, on `port`, which stays free for it while it is away.
    void startDesktop(quint16 port)
    {
        AppStoreEnvironment env;
        env.prefs = desk.prefs.get();
        env.tools = makeCommandSet("mac", desk.runner);
        env.hostName = [] { return std::optional<QString>("desk"); };
        env.linkPorts = {port};
        env.discoveryPort = 0;
        env.pollInterval = 1h;
        desktop = std::make_unique<AppStore>(true, env);
        ASSERT_TRUE(waitUntil([&] { return desktop->ready; }));
        ASSERT_TRUE(desktop->server);
    }

    void startPhone()
    {
        AppStoreEnvironment env;
        env.prefs = hand.prefs.get();
        env.discoveryPort = 0;
        env.phoneTimeouts = {2s, 2s, 3s, 2s};
        if (phoneModel)
            env.deviceModel = [model = *phoneModel] { return std::optional<QString>(model); };
        phone = std::make_unique<AppStore>(false, env);
        ASSERT_TRUE(waitUntil([&] { return phone->ready; }));
    }

    void pair()
    {
        const QString code = desktop->generatePairingCode().code;
        const PairOutcome paired = test::waitFor(phone->submitPairing(code, "127.0.0.1", desktop->serverPort));
        ASSERT_TRUE(paired.ok) << paired.error.value_or("").toStdString();
        ASSERT_TRUE(phone->canResume());
        // The desktop's decks, which the tests run tiles of, follow the pairing.
        ASSERT_TRUE(waitUntil([&] { return !phone->decks.isEmpty() && phone->decks[0].id == "deck_a"; }));
    }

    // A desktop and a phone paired with it; the desktop's port.
    quint16 startPaired()
    {
        startDesktop(test::restartablePort());
        startPhone();
        pair();
        return desktop ? quint16(desktop->serverPort) : 0;
    }

    bool phoneIs(ConnectionStatus status, std::chrono::milliseconds limit = 10s)
    {
        return waitUntil([&] { return phone->connectionStatus == status; }, limit);
    }

    StoreFixture desk, hand;
    std::unique_ptr<AppStore> desktop, phone;
    std::optional<QString> phoneModel; // none: the machine's own
};

} // namespace

TEST_F(PhoneResumeTest, ThePhoneComesBackAfterTheDesktopOrItselfRestarted)
{
    const quint16 port = startPaired();
    ASSERT_FALSE(HasFatalFailure());

    // The desktop goes away: the phone keeps trying, tiles are offline meanwhile.
    desktop.reset();
    ASSERT_TRUE(phoneIs(ConnectionStatus::reconnecting, 5s));
    EXPECT_EQ(test::waitFor(phone->runTile(phone->decks[0].tiles[0])).status, "offline");
    spin(1500ms); // a try or two finds nobody
    EXPECT_EQ(phone->connectionStatus, ConnectionStatus::reconnecting);

    // It starts again on the same port: the phone is back without a code.
    desk.reopen();
    startDesktop(port);
    ASSERT_TRUE(phoneIs(ConnectionStatus::connected, 20s));
    EXPECT_EQ(desktop->devices.size(), 1);
    EXPECT_EQ(desktop->connectionStatus, ConnectionStatus::connected);
    EXPECT_EQ(test::waitFor(phone->runTile(phone->decks[0].tiles[0])).status, "success");

    // The phone restarts: it comes back by itself too, as the same device.
    phone.reset();
    hand.reopen();
    startPhone();
    EXPECT_TRUE(phone->canResume());
    ASSERT_TRUE(phoneIs(ConnectionStatus::connected, 10s));
    EXPECT_EQ(phone->macName, "Desk");
    EXPECT_EQ(test::waitFor(phone->runTile(phone->decks[0].tiles[0])).status, "success");
    EXPECT_EQ(desktop->devices.size(), 1);

    // The phone's file holds the token (its own secret); the desktop's only a hash.
    ASSERT_TRUE(phone->linkMemory() && phone->linkMemory()->token);
    desk.prefs->flush();
    QFile deskFile(desk.prefs->filePath());
    ASSERT_TRUE(deskFile.open(QIODevice::ReadOnly));
    EXPECT_FALSE(deskFile.readAll().contains(phone->linkMemory()->token->toUtf8()));
}

TEST_F(PhoneResumeTest, AForgottenPhoneIsToldToPairAgainAndStopsTrying)
{
    startPaired();
    ASSERT_FALSE(HasFatalFailure());
    desktop->forgetDevice(desktop->devices[0].id);
    ASSERT_TRUE(phoneIs(ConnectionStatus::notPaired));
    EXPECT_EQ(phone->pairingNotice, "Pairing expired. Enter a new code.");
    EXPECT_FALSE(phone->canResume());
    spin(1500ms);
    EXPECT_EQ(phone->connectionStatus, ConnectionStatus::notPaired) << "no more tries";

    // A new code pairs it again and clears the notice.
    pair();
    EXPECT_TRUE(phone->pairingNotice.isEmpty());
    EXPECT_EQ(desktop->devices.size(), 1);
}

TEST_F(PhoneResumeTest, DisconnectEndsTheLinkAndKeepsThePairingForReconnect)
{
    startPaired();
    ASSERT_FALSE(HasFatalFailure());
    test::waitFor(phone->disconnectPhone());
    EXPECT_EQ(phone->connectionStatus, ConnectionStatus::offline);
    EXPECT_TRUE(phone->canResume());
    EXPECT_TRUE(phone->linkPaused());
    spin(1500ms);
    EXPECT_EQ(phone->connectionStatus, ConnectionStatus::offline) << "no tries of its own";

    // A restart does not bring it back either: it waits to be asked.
    phone.reset();
    hand.reopen();
    startPhone();
    EXPECT_TRUE(phone->canResume());
    spin(500ms);
    EXPECT_EQ(phone->connectionStatus, ConnectionStatus::offline);

    // "Reconnect": back without a code, as the same device, and on its own again after that.
    test::waitFor(phone->reconnectPhone());
    ASSERT_TRUE(phoneIs(ConnectionStatus::connected, 5s));
    EXPECT_FALSE(phone->linkPaused());
    EXPECT_EQ(desktop->devices.size(), 1);
    ASSERT_TRUE(waitUntil([&] { return phone->decks.size() == 1 && phone->decks[0].id == "deck_a"; }));
    EXPECT_EQ(test::waitFor(phone->runTile(phone->decks[0].tiles[0])).status, "success");
}

TEST_F(PhoneResumeTest, ForgetLetsGoOfTheDesktopForGood)
{
    startPaired();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitUntil([&] { return phone->macName == "Desk"; }));
    test::waitFor(phone->forgetDesktop());
    EXPECT_EQ(phone->connectionStatus, ConnectionStatus::notPaired);
    EXPECT_FALSE(phone->canResume());
    EXPECT_FALSE(phone->linkMemory().has_value());
    EXPECT_TRUE(phone->devices.isEmpty());
    EXPECT_FALSE(phone->desktopOs.has_value());
    spin(1500ms);
    EXPECT_EQ(phone->connectionStatus, ConnectionStatus::notPaired);

    phone.reset();
    hand.reopen();
    startPhone();
    EXPECT_FALSE(phone->canResume());
    spin(500ms);
    EXPECT_EQ(phone->connectionStatus, ConnectionStatus::notPaired) << "a restart does not bring it back";
    EXPECT_TRUE(phone->devices.isEmpty());
}

// The desktop says what it is; the phone keeps that with the pairing, for the texts
// it shows while the desktop is away.
TEST_F(PhoneResumeTest, ThePhoneKnowsWhatSystemTheDesktopRuns)
{
    startPaired();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(desktop->desktopOs, "mac");
    EXPECT_EQ(phone->desktopOs, "mac");
    ASSERT_TRUE(phone->linkMemory());
    EXPECT_EQ(phone->linkMemory()->os, "mac");
    phone.reset();
    hand.reopen();
    startPhone();
    EXPECT_EQ(phone->desktopOs, "mac") << "before the link is back";
    // Its way back (a TLS handshake first) ends before the test does.
    EXPECT_TRUE(phoneIs(ConnectionStatus::connected, 5s));
}

// The phone pairs under the device's own name until the user gives it one; a new name
// reaches a linked desktop at once and an unlinked one when the phone comes back.
TEST_F(PhoneResumeTest, ARenamedPhoneIsKnownByItsNewNameOnTheDesktop)
{
    phoneModel = QStringLiteral("PINE64 PinePhone");
    startPaired();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(phone->phoneName(), "PINE64 PinePhone");
    EXPECT_EQ(desktop->devices[0].name, "PINE64 PinePhone");

    phone->renamePhone("  Kitchen tablet ");
    EXPECT_EQ(phone->phoneName(), "Kitchen tablet");
    EXPECT_TRUE(waitUntil([&] { return desktop->devices[0].name == "Kitchen tablet"; }));
    EXPECT_EQ(desktop->devices.size(), 1);

    // Away meanwhile: the next link carries the name.
    test::waitFor(phone->disconnectPhone());
    phone->renamePhone("Hall");
    spin(300ms);
    EXPECT_EQ(desktop->devices[0].name, "Kitchen tablet");
    test::waitFor(phone->reconnectPhone());
    ASSERT_TRUE(phoneIs(ConnectionStatus::connected, 5s));
    EXPECT_TRUE(waitUntil([&] { return desktop->devices[0].name == "Hall"; }));

    // An empty name, or the device's own, goes back to following the device.
    phone->renamePhone("");
    EXPECT_EQ(phone->settings.phoneName, kDefaultPhoneName);
    EXPECT_EQ(phone->phoneName(), "PINE64 PinePhone");
    phone->renamePhone("PINE64 PinePhone");
    EXPECT_EQ(phone->settings.phoneName, kDefaultPhoneName);
    EXPECT_TRUE(waitUntil([&] { return desktop->devices[0].name == "PINE64 PinePhone"; }));
}

TEST_F(PhoneResumeTest, ReconnectTriesAtOnceInsteadOfWaitingOutTheBackoff)
{
    const quint16 port = startPaired();
    ASSERT_FALSE(HasFatalFailure());
    desktop.reset();
    ASSERT_TRUE(phoneIs(ConnectionStatus::reconnecting, 5s));
    spin(3500ms); // the waits are now several seconds long
    desk.reopen();
    startDesktop(port);
    test::waitFor(phone->reconnectPhone());
    EXPECT_TRUE(phoneIs(ConnectionStatus::connected, 2s));
}

TEST_F(PhoneResumeTest, ADesktopThatLostItsLastWriteStillTakesThePhoneBack)
{
    const quint16 port = startPaired();
    ASSERT_FALSE(HasFatalFailure());
    desktop.reset();
    desk.reopen();
    QFile file(desk.prefs->filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray beforeResume = file.readAll();
    file.close();

    // Once back, the phone holds a newer token than the one on that disk…
    startDesktop(port);
    ASSERT_TRUE(phoneIs(ConnectionStatus::connected));
    ASSERT_TRUE(waitUntil([&] { return phone->decks.size() == 1; })); // it spoke: the desktop noted the new token
    desktop.reset();
    // …and the desktop dies with only the older state on disk.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(beforeResume);
    file.close();
    desk.reopen();
    startDesktop(port);
    ASSERT_TRUE(phoneIs(ConnectionStatus::connected)) << "the token before the newest still works there";
    EXPECT_EQ(desktop->devices.size(), 1);
    EXPECT_EQ(test::waitFor(phone->runTile(phone->decks[0].tiles[0])).status, "success");
}

TEST_F(PhoneResumeTest, APairingLinksFingerprintIsTheOnlyCertificateTaken)
{
    startDesktop(test::restartablePort());
    startPhone();
    const QString code = desktop->generatePairingCode().code;
    const PairOutcome stranger = test::waitFor(
        phone->submitPairing(code, "127.0.0.1", desktop->serverPort, QByteArray(32, '\x01')));
    EXPECT_FALSE(stranger.ok);
    EXPECT_EQ(stranger.error, kIdentityChanged);
    EXPECT_TRUE(desktop->pairing) << "the code never left the phone";
    EXPECT_TRUE(desktop->devices.isEmpty());

    const PairOutcome paired = test::waitFor(
        phone->submitPairing(code, "127.0.0.1", desktop->serverPort, desktop->identity().fingerprint()));
    ASSERT_TRUE(paired.ok) << paired.error.value_or("").toStdString();
    EXPECT_EQ(phone->linkMemory()->fingerprint, desktop->identity().fingerprint());
    EXPECT_EQ(phone->verificationText(), desktop->verificationText());
    EXPECT_EQ(desktop->verificationText().size(), 9);
    ASSERT_EQ(desktop->devices.size(), 1);
    EXPECT_TRUE(desktop->devices[0].encrypted);
}

TEST_F(PhoneResumeTest, APinnedPhoneNeverHandsItsTokenToAnotherCertificateAndSaysSo)
{
    const quint16 port = startPaired(); // a typed code: the certificate met is pinned
    ASSERT_FALSE(HasFatalFailure());
    const QByteArray pinned = desktop->identity().fingerprint();
    ASSERT_EQ(phone->linkMemory()->fingerprint, pinned);
    EXPECT_TRUE(desktop->devices[0].encrypted);
    const qint64 seen = desktop->devices[0].lastSeenAt;

    // The same desktop, same tokens, but another key pair: the phone does not come back.
    const QString keyFile = desktop->identity().keyFile();
    const QString certificateFile = desktop->identity().certificateFile();
    desktop.reset();
    for (const QString &file : {keyFile, certificateFile})
        ASSERT_TRUE(QFile::rename(file, file + ".kept"));
    desk.reopen();
    ConsoleCapture console;
    startDesktop(port);
    ASSERT_NE(desktop->identity().fingerprint(), pinned);
    EXPECT_TRUE(waitUntil([&] { return phone->pairingNotice == kIdentityChanged; }, 15s));
    EXPECT_EQ(phone->connectionStatus, ConnectionStatus::reconnecting) << "it keeps looking for its desktop";
    EXPECT_EQ(desktop->devices[0].lastSeenAt, seen);
    EXPECT_FALSE(console.contains("Resumed the pairing"));

    // Its own certificate back: the phone is back, and the notice goes.
    desktop.reset();
    for (const QString &file : {keyFile, certificateFile}) {
        QFile::remove(file);
        ASSERT_TRUE(QFile::rename(file + ".kept", file));
    }
    desk.reopen();
    startDesktop(port);
    ASSERT_EQ(desktop->identity().fingerprint(), pinned);
    ASSERT_TRUE(phoneIs(ConnectionStatus::connected, 40s));
    EXPECT_TRUE(phone->pairingNotice.isEmpty());
    EXPECT_TRUE(desktop->devices[0].encrypted);
}
