// The encrypted link between the real programs: `orvane --headless --pair` and
// `orvane --phone` opened with the desktop's pairing link. What crosses loopback is
// captured with tcpdump and searched for anything that should not be readable; a
// client of another make (Python's ssl and websockets) pairs by the link's pin;
// impostors that repeat the desktop's id or sit at its address with another
// certificate never see a token; and a plain ws:// client still pairs unless the
// desktop takes encrypted phones only.
#include "loopback_capture.h"
#include "orvane_process.h"
#include "phone_program.h"
#include "screen_grab.h"
#include "services/certificate_pin.h"
#include "services/desktop_identity.h"
#include "services/discovery.h"
#include "services/mac_server.h"
#include "services/protocol.h"
#include "support/accessibility_bus.h"
#include "support/private_xvfb.h"
#include "support/test_support.h"
#include "support/ws_peer.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono_literals;

namespace {

// One tile whose label is found nowhere else, so a capture that holds it holds the decks.
const char *kDocument = R"({"decks":[{"id":"deck_a","name":"Work","icon":"code","tiles":[
  {"id":"tile_lantern","label":"Quietly Lanternfish","icon":"timer","color":"amber","actionType":"delay","actionConfig":{"ms":5},"position":0}
]}],"activeDeckId":"deck_a","settings":{"macName":"Desk"%1}})";

const QString kLabel = QStringLiteral("Quietly Lanternfish");

struct PairingLink {
    QString code;
    int port = 0;
    QByteArray fingerprint;
    // The link as a phone on this machine takes it: the desktop reached at `host`.
    QString on(const QString &host) const
    {
        return QString("orvane://pair?host=%1&port=%2&code=%3&fp=%4")
            .arg(host)
            .arg(port)
            .arg(code)
            .arg(QString::fromLatin1(fingerprint.toHex()));
    }
};

// The newest link the desktop printed.
std::optional<PairingLink> printedLink(OrvaneProcess &desktop)
{
    static const QRegularExpression line("Pairing link: (\\S+)");
    std::optional<PairingLink> link;
    waitUntil([&] {
        auto it = line.globalMatch(desktop.output());
        QString text;
        while (it.hasNext())
            text = it.next().captured(1);
        if (text.isEmpty())
            return false;
        const QUrlQuery query(QUrl(text).query());
        link = PairingLink{query.queryItemValue("code"), query.queryItemValue("port").toInt(),
                           QByteArray::fromHex(query.queryItemValue("fp").toLatin1())};
        return true;
    });
    return link;
}

// The tokens the phone keeps for its desktop (the newest and the one before).
QStringList phoneTokens(const PhoneProgram &phone)
{
    const QJsonObject prefs = QJsonDocument::fromJson(phone.preferences()).object();
    const QJsonObject memory =
        QJsonDocument::fromJson(prefs.value("orvane.phone.link.v1").toString().toUtf8()).object();
    QStringList tokens;
    for (const char *key : {"token", "previousToken"})
        if (memory.contains(key))
            tokens << memory.value(key).toString();
    return tokens;
}

QByteArray fingerprintOf(const PhoneProgram &phone)
{
    const QJsonObject prefs = QJsonDocument::fromJson(phone.preferences()).object();
    const QJsonObject memory =
        QJsonDocument::fromJson(prefs.value("orvane.phone.link.v1").toString().toUtf8()).object();
    return QByteArray::fromHex(memory.value("fingerprint").toString().toLatin1());
}

// The two real programs on a display and accessibility bus of the test's own.
class EncryptedLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(display.isRunning());
        ASSERT_TRUE(bus.isRunning()) << "dbus and at-spi2-core are installed by scripts/install-deps";
        desktop.writeDocument(QString(kDocument).arg(""));
        desktop.environment.insert("ORVANE_DISCOVERY_PORT", discoveryPort);
    }

    std::unique_ptr<PhoneProgram> startPhone(const QStringList &arguments = {})
    {
        QProcessEnvironment env = bus.environment();
        env.insert("ORVANE_DISCOVERY_PORT", discoveryPort);
        auto phone = std::make_unique<PhoneProgram>(env, arguments);
        EXPECT_TRUE(phone->started());
        return phone;
    }

    bool press(const QString &role, const QString &name, int limitMs = 15000)
    {
        return pressControl(bus, role, name, limitMs);
    }
    std::string shown(PhoneProgram &phone) { return phoneShows(bus, phone); }

    bool desktopHoldsEncryptedPhone()
    {
        const auto saved = desktop.savedDocument();
        return saved.contains("devices") && saved["devices"].size() == 1
            && saved["devices"][0].value("encrypted", false);
    }

    PrivateXvfb display;
    AccessibilityBus bus;
    const QString discoveryPort = QString::number(freeUdpPort());
    OrvaneProcess desktop;
};

} // namespace

TEST_F(EncryptedLinkTest, ThePhonePairedByTheQrLinkSendsNothingReadableOverLoopback)
{
    ASSERT_TRUE(desktop.start({"--headless", "--pair"})) << desktop.errors().toStdString();
    const auto link = printedLink(desktop);
    ASSERT_TRUE(link && link->fingerprint.size() == 32) << desktop.output().toStdString();
    EXPECT_TRUE(desktop.output().contains("Verification: " + verificationText(link->fingerprint)));

    // The phone reaches the desktop at an address of this test alone, and the link port
    // is this test's too (it may come back by another address discovery names), so the
    // capture holds this test's traffic and nothing else.
    const QString host = "127.0.0.83";
    LoopbackCapture capture;
    ASSERT_TRUE(capture.start(QString("host %1 or tcp port %2").arg(host).arg(link->port)))
        << capture.why().toStdString();

    auto phone = startPhone({link->on(host)});
    ASSERT_TRUE(waitUntil([&] { return desktopHoldsEncryptedPhone(); }, 30s)) << shown(*phone);
    ASSERT_TRUE(waitUntil([&] { return !phoneTokens(*phone).isEmpty(); })) << "the phone keeps its token";
    EXPECT_EQ(fingerprintOf(*phone), link->fingerprint);
    QStringList tokens = phoneTokens(*phone);

    // The deck comes over the link and a tile runs.
    ASSERT_TRUE(Controls(bus, *phone).passOnboarding());
    ASSERT_TRUE(press("push button", kLabel, 20000)) << shown(*phone);
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto saved = desktop.savedDocument();
            return saved.contains("activity") && !saved["activity"].empty();
        },
        20s));
    EXPECT_EQ(desktop.savedDocument()["activity"][0]["status"], "success");

    // The sheet names the link encrypted, with the desktop's verification text.
    ASSERT_TRUE(press("push button", "Connection: Connected")) << shown(*phone);
    EXPECT_TRUE(bus.find("orvane", "label", "Encrypted \u00B7 " + verificationText(link->fingerprint)))
        << shown(*phone);
    // The screen, live over the encrypted stream.
    ASSERT_TRUE(press("list item", "Screen Share, Request screen sharing from Desk")) << shown(*phone);
    ASSERT_TRUE(screenIsLive(bus, 20s)) << shown(*phone);
    spin(2s); // frames keep coming
    const QString phoneLog = phone->output();
    static const QRegularExpression streamLine("Screen stream: (\\w+)://([\\d.]+):(\\d+)/stream");
    const auto stream = streamLine.match(phoneLog);
    ASSERT_TRUE(stream.hasMatch()) << phoneLog.toStdString();
    EXPECT_EQ(stream.captured(1), "https");
    EXPECT_EQ(stream.captured(2), host);
    const quint16 streamPort = quint16(stream.captured(3).toUInt());
    ASSERT_TRUE(press("push button", "Back")) << shown(*phone);

    // The desktop restarts: the phone comes back with its token, over the link too.
    ASSERT_TRUE(desktop.stop());
    ASSERT_TRUE(desktop.start({"--headless", "--port", QString::number(link->port)}));
    ASSERT_TRUE(press("push button", kLabel, 40000)) << "the phone is back: " << shown(*phone);
    ASSERT_TRUE(waitUntil([&] { return phoneTokens(*phone) != tokens; }, 10s));
    tokens += phoneTokens(*phone);

    // A request in the clear on the same address shows the capture sees plain text.
    QTcpSocket plain;
    plain.connectToHost(host, quint16(link->port));
    ASSERT_TRUE(plain.waitForConnected(3000));
    plain.write("GET /deck/plain-control HTTP/1.1\r\nHost: x\r\n\r\n");
    ASSERT_TRUE(plain.waitForBytesWritten(3000));
    waitUntil([&] { return plain.state() == QAbstractSocket::UnconnectedState || plain.waitForReadyRead(100); });
    spin(300ms);
    ASSERT_TRUE(capture.stop());
    EXPECT_TRUE(capture.anyHolds("GET /deck/plain-control")) << "the capture reads plain text";

    // Every other connection, to the link and to the stream, opened with a TLS handshake.
    int linkFlows = 0;
    int streamFlows = 0;
    for (const LoopbackCapture::Flow &flow : capture.flows()) {
        const bool toDesktop = flow.destinationPort == link->port || flow.destinationPort == streamPort;
        if (!toDesktop || flow.payload.startsWith("GET /deck/plain-control"))
            continue;
        EXPECT_EQ(flow.payload.left(1), QByteArray("\x16", 1)) << "port " << flow.destinationPort;
        (flow.destinationPort == link->port ? linkFlows : streamFlows)++;
    }
    EXPECT_GE(linkFlows, 2) << "the pairing link, and the resumed one";
    EXPECT_GE(streamFlows, 1);
    const qint64 captured = capture.payloadBytes();
    std::printf("captured %lld bytes over %lld connections' directions (%d link, %d stream)\n",
                static_cast<long long>(captured), static_cast<long long>(capture.flows().size()), linkFlows,
                streamFlows);
    EXPECT_GT(captured, 64 * 1024) << "frames of the screen (at the phone's size) went by";

    // Nothing of what the link carries is readable in it.
    QList<QByteArray> secrets{link->code.toUtf8(),
                              "deckSync",
                              kLabel.toUtf8(),
                              "\"type\"",
                              "--OrvaneFrame",
                              "image/jpeg",
                              QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10)};
    for (const QString &token : std::as_const(tokens))
        secrets << token.toUtf8();
    for (const QByteArray &secret : std::as_const(secrets))
        EXPECT_FALSE(capture.anyHolds(secret)) << "in the clear: " << secret.toStdString();
}

TEST_F(EncryptedLinkTest, AClientOfAnotherMakeChecksTheLinksFingerprintAndPairs)
{
    ASSERT_TRUE(desktop.start({"--headless", "--pair"})) << desktop.errors().toStdString();
    const auto link = printedLink(desktop);
    ASSERT_TRUE(link);
    struct Case {
        const char *name;
        QByteArray fingerprint;
        int exitCode;
    };
    const std::vector<Case> cases{
        {"another pin: it sends nothing", DesktopIdentity::make().fingerprint(), 3},
        {"the link's pin", link->fingerprint, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PairingLink pinned = *link;
        pinned.fingerprint = c.fingerprint;
        QProcess client;
        client.setProcessChannelMode(QProcess::MergedChannels);
        client.start("/usr/bin/python3", {ORVANE_PINNED_CLIENT, pinned.on("127.0.0.1"), "Script"});
        ASSERT_TRUE(client.waitForFinished(30000));
        const QString said = QString::fromUtf8(client.readAll());
        EXPECT_EQ(client.exitCode(), c.exitCode) << said.toStdString();
        EXPECT_TRUE(
            said.contains(QString("\"fingerprint\": \"%1\"").arg(QString::fromLatin1(link->fingerprint.toHex()))))
            << said.toStdString();
        if (c.exitCode == 0) {
            EXPECT_TRUE(said.contains("\"step\": \"pairResult\", \"ok\": true")) << said.toStdString();
            EXPECT_TRUE(said.contains(kLabel)) << said.toStdString();
            EXPECT_TRUE(said.contains("\"status\": \"success\"")) << said.toStdString();
        }
    }
    // The desktop keeps it as an encrypted phone.
    ASSERT_TRUE(waitUntil([&] { return desktopHoldsEncryptedPhone(); }));
    EXPECT_EQ(desktop.savedDocument()["devices"][0]["name"], "Script");
}

TEST_F(EncryptedLinkTest, ImpostorsNeverGetTheTokenAndThePhoneSaysTheIdentityChanged)
{
    ASSERT_TRUE(desktop.start({"--headless", "--pair"})) << desktop.errors().toStdString();
    const auto link = printedLink(desktop);
    ASSERT_TRUE(link);
    auto phone = startPhone({link->on("127.0.0.1")});
    ASSERT_TRUE(waitUntil([&] { return desktopHoldsEncryptedPhone(); }, 30s)) << shown(*phone);
    ASSERT_TRUE(waitUntil([&] { return !phoneTokens(*phone).isEmpty(); })) << "the phone keeps its token";
    const QStringList tokens = phoneTokens(*phone);
    ASSERT_TRUE(Controls(bus, *phone).passOnboarding());
    ASSERT_TRUE(press("push button", kLabel, 20000)) << shown(*phone);
    const QString desktopId = [&] {
        WsPeer peer;
        EXPECT_TRUE(peer.open(desktop.url()));
        return QString::fromStdString(peer.next("hello").value_or(Json())["mac"].value("id", ""));
    }();
    ASSERT_FALSE(desktopId.isEmpty());

    // Whatever a stranger is told, kept for the checks.
    QStringList heard;
    auto impostor = [&](std::optional<DesktopIdentity> identity, QList<quint16> ports) {
        MacServer::Callbacks cb;
        cb.onPair = [&](const QString &code, const Json &, const LinkPeer &) {
            heard << code;
            return PairOutcome{QStringLiteral("no"), false};
        };
        cb.onResume = [&](const QString &token, const Json &, const LinkPeer &) {
            heard << token;
            return PairOutcome{QStringLiteral("no"), false};
        };
        auto server = std::make_unique<MacServer>(QStringLiteral("Desk"), std::nullopt, cb, ports);
        server->setDesktopId(desktopId);
        if (identity)
            server->setTls(identity->serverConfiguration());
        test::waitFor(server->start());
        return server;
    };
    const QString changed = QStringLiteral("This computer\u2019s identity changed \u2014 pair again");

    // The desktop goes; a stranger repeats its id from another port, in the clear (as
    // a desktop that knows no TLS would), and tells discovery so.
    ASSERT_TRUE(desktop.kill());
    auto repeater = impostor(std::nullopt, {0});
    DiscoveryAdvertiser advertiser(QStringLiteral("Desk"), repeater->port(), discoveryPort.toUShort(), 500ms);
    advertiser.desktopId = desktopId;
    test::waitFor(advertiser.start());
    EXPECT_TRUE(bus.find("orvane", "label", changed, 40000)) << shown(*phone);
    EXPECT_TRUE(saveScreenshot("identity-changed-phone"));
    advertiser.stop();
    repeater.reset();

    // Another certificate on the desktop's own address.
    auto squatter = impostor(DesktopIdentity::make(), {quint16(link->port)});
    ASSERT_EQ(squatter->port(), link->port);
    spin(35s); // the phone's tries, which reach 30 s apart
    EXPECT_TRUE(bus.find("orvane", "label", changed, 1000)) << shown(*phone);
    squatter.reset();
    EXPECT_TRUE(heard.isEmpty()) << heard.join(", ").toStdString();
    EXPECT_EQ(phoneTokens(*phone), tokens) << "nothing was spent";

    // The desktop itself comes back: so does the phone, without a code.
    ASSERT_TRUE(desktop.start({"--headless", "--port", QString::number(link->port)}));
    ASSERT_TRUE(press("push button", kLabel, 45000)) << shown(*phone);
    EXPECT_TRUE(heard.isEmpty());
}

TEST_F(EncryptedLinkTest, PairingByATypedCodeShowsTheSameVerificationTextOnBothSides)
{
    ASSERT_TRUE(desktop.start({"--headless", "--pair"})) << desktop.errors().toStdString();
    const QString code = desktop.nextPairingCode();
    const auto link = printedLink(desktop);
    ASSERT_TRUE(link);
    const QString verification = verificationText(link->fingerprint);
    ASSERT_TRUE(desktop.output().contains("Verification: " + verification)) << desktop.output().toStdString();

    auto phone = startPhone();
    ASSERT_TRUE(Controls(bus, *phone).passOnboarding());
    ASSERT_TRUE(press("push button", "Pair with computer"));
    ASSERT_TRUE(bus.find("orvane", "label", "Enter code shown on Desk", 20000)) << shown(*phone);
    for (const QChar digit : code)
        ASSERT_TRUE(press("push button", QString(digit))) << "keypad key " << digit.toLatin1();
    ASSERT_TRUE(waitUntil([&] { return desktopHoldsEncryptedPhone(); }, 20s)) << shown(*phone);
    ASSERT_TRUE(waitUntil([&] { return !phoneTokens(*phone).isEmpty(); })) << "the phone keeps its token";
    EXPECT_EQ(fingerprintOf(*phone), link->fingerprint) << "it pinned the certificate it met";
    ASSERT_TRUE(bus.find("orvane", "label", "Check that Desk shows " + verification + ".", 10000)) << shown(*phone);
    spin(500ms);
    EXPECT_TRUE(saveScreenshot("typed-code-phone-verification"));
    // The desktop's side, as its terminal shows it.
    QFile terminal(QFileInfo(QStringLiteral(ORVANE_EXE)).absoluteDir().filePath("screenshots/typed-code-desktop.txt"));
    ASSERT_TRUE(terminal.open(QIODevice::WriteOnly));
    terminal.write(desktop.output().toUtf8());

    ASSERT_TRUE(press("push button", "They match")) << shown(*phone);
    EXPECT_TRUE(waitUntil([&] { return !bus.find("orvane", "heading", "Encrypted link", 200).has_value(); }));
    ASSERT_TRUE(press("push button", kLabel)) << shown(*phone);
}

TEST_F(EncryptedLinkTest, APlainClientPairsUnlessTheDesktopTakesEncryptedPhonesOnly)
{
    struct Case {
        const char *name;
        const char *setting;
        bool paired;
    };
    const std::vector<Case> cases{
        {"off (the default)", "", true},
        {"on", R"(,"onlyEncryptedPhones":true)", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OrvaneProcess program;
        program.writeDocument(QString(kDocument).arg(c.setting));
        ASSERT_TRUE(program.start({"--headless", "--pair"})) << program.errors().toStdString();
        const QString code = program.nextPairingCode();
        WsPeer plain;
        ASSERT_TRUE(plain.open(program.url()));
        ASSERT_TRUE(plain.next("hello"));
        const auto answer = pairWithCode(plain, code);
        ASSERT_FALSE(answer.is_null());
        EXPECT_EQ(answer["ok"], c.paired) << answer.dump();
        if (c.paired) {
            plain.send(Msg::requestSync());
            EXPECT_TRUE(plain.next("deckSync"));
            const Json document = Json::parse(QString(kDocument).arg(c.setting).toStdString());
            plain.send(Msg::run("r1", document["decks"][0]["tiles"][0]));
            const auto result = plain.next("result");
            ASSERT_TRUE(result);
            EXPECT_EQ((*result)["status"], "success");
        } else {
            EXPECT_EQ(toQString(answer.value("error", "")), kOnlyEncryptedPhones);
            // The same desktop pairs an encrypted client with that very code.
            WsPeer secure;
            secure.pin = printedLink(program)->fingerprint;
            ASSERT_TRUE(secure.open(QString("wss://127.0.0.1:%1").arg(program.port())));
            ASSERT_TRUE(secure.next("hello"));
            EXPECT_EQ(pairWithCode(secure, code)["ok"], true);
        }
    }
}
