// The headless desktop on a crowded network: every limit is shared by all peers, so
// floods and wrong codes from some hosts must leave a phone elsewhere served, and a
// phone that stops reading must not make the desktop grow. Other hosts are other
// loopback addresses (all of 127/8 is loopback on Linux).
#include "orvane_process.h"
#include "services/protocol.h"
#include "stream_client.h"
#include "support/source_relay.h"
#include "support/test_support.h"
#include "support/ws_peer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <gtest/gtest.h>
#include <cstdio>

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono_literals;

namespace {

const char *kWrongCodesNotice = "Someone entered wrong codes; here is a new one.";

QHostAddress host(int last) { return QHostAddress(QString("127.0.0.%1").arg(last)); }
QString wrongFor(const QString &code) { return code == "111111" ? "222222" : "111111"; }

// A greeted phone at 127.0.0.<last>.
std::unique_ptr<PeerAt> phoneAt(int last, const OrvaneProcess &app)
{
    auto phone = std::make_unique<PeerAt>(host(last), quint16(app.port()));
    EXPECT_TRUE(phone->open());
    EXPECT_TRUE(phone->peer.next("hello"));
    return phone;
}

Json pair(WsPeer &peer, const QString &code, const char *name = "Ann")
{
    peer.send(Msg::pair(code, {{"name", name}}));
    return peer.next("pairResult").value_or(Json());
}

// Resident memory of a process in MB, from /proc.
double residentMb(qint64 pid)
{
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

} // namespace

TEST(CrowdedLan, FloodsFromOtherHostsLeaveAPhoneServed)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X display for the stream (run under scripts/with-xvfb)";
    OrvaneProcess app;
    ASSERT_TRUE(app.start({"--headless", "--pair"})) << app.errors().toStdString();
    const QString code = app.nextPairingCode();
    ASSERT_EQ(code.size(), 6);

    // Request heads that are never finished, from one host.
    std::vector<std::unique_ptr<QTcpSocket>> heads;
    for (int i = 0; i < 40; ++i)
        heads.push_back(rawFrom(host(2), app.port(), "GET / HTTP/1.1\r\n"));
    // Connections that are greeted and never pair, from another.
    std::vector<std::unique_ptr<PeerAt>> idle;
    for (int i = 0; i < 16; ++i) {
        idle.push_back(std::make_unique<PeerAt>(host(3), quint16(app.port())));
        idle.back()->open(2s);
    }
    // A wrong code every 100 ms from a third.
    auto guesser = phoneAt(4, app);
    QTimer storm;
    storm.callOnTimeout([&] { guesser->peer.send(Msg::pair(wrongFor(code), {{"name", "Eve"}})); });
    storm.start(100);
    spin(1500ms);

    auto phone = phoneAt(5, app);
    ASSERT_EQ(pair(phone->peer, code)["ok"], true);
    phone->peer.send(Msg::requestScreenShare());
    auto started = phone->peer.next("screenShareStarted", 10s);
    ASSERT_TRUE(started);
    const quint16 streamPort = quint16(int((*started)["port"]));

    // Silent sockets on the stream port from a host that is not paired.
    std::vector<std::unique_ptr<QTcpSocket>> silent;
    for (int i = 0; i < 64; ++i)
        silent.push_back(rawFrom(host(6), streamPort));
    spin(300ms);
    for (int round = 0; round < 5; ++round) {
        StreamClient viewer(streamPort, "GET /stream HTTP/1.1\r\nHost: desk\r\n\r\n", host(5));
        ASSERT_TRUE(viewer.connected()) << "round " << round;
        EXPECT_TRUE(viewer.waitForParts(1, 10000)) << "round " << round;
    }
    storm.stop();

    int refused = 0;
    for (const Json &answer : guesser->peer.received)
        refused += answer.value("error", "") == "Too many wrong codes. Wait a minute and try again.";
    EXPECT_GT(refused, 0) << "the storm went past its share";
    EXPECT_TRUE(phone->peer.isOpen());
}

TEST(CrowdedLan, WrongCodesFromManyHostsBringANewCodeToTheTerminal)
{
    OrvaneProcess app;
    ASSERT_TRUE(app.start({"--headless", "--pair"}));
    const QString code = app.nextPairingCode();
    std::vector<std::unique_ptr<PeerAt>> guessers;
    for (int a = 0; a < 4; ++a) {
        guessers.push_back(phoneAt(10 + a, app));
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(pair(guessers.back()->peer, wrongFor(code))["error"], "Code didn’t match.");
    }
    // The twentieth wrong code retires it; the terminal shows why, then a new code.
    const QString fresh = app.nextPairingCode();
    ASSERT_EQ(fresh.size(), 6);
    const QString out = app.output();
    const qsizetype notice = out.indexOf(kWrongCodesNotice);
    ASSERT_GE(notice, 0) << out.toStdString();
    EXPECT_GT(notice, out.indexOf("Pairing code: " + code));
    EXPECT_LT(notice, out.indexOf("Pairing code: " + fresh, notice));

    auto phone = phoneAt(20, app);
    EXPECT_EQ(pair(phone->peer, fresh)["ok"], true);
}

TEST(CrowdedLan, PhoneThatStopsReadingCostsTheDesktopNothing)
{
    // A run answers the phone that ran it and sends no decks, so the 200 KB image
    // never piles up for the phone that no longer reads. (A phone that takes nothing
    // while messages wait for it is let go: the link server's own tests.)
    const std::string image(200 * 1024, 'A');
    Json doc = Json::parse(R"({"decks":[{"id":"deck_a","name":"Work","icon":"code","tiles":[
      {"id":"tile_wait","label":"Wait","icon":"timer","color":"amber","actionType":"delay","actionConfig":{"ms":0},"position":0},
      {"id":"tile_pic","label":"Pic","icon":"image","color":"teal","actionType":"statCpu","actionConfig":{},"position":1}
    ]}],"activeDeckId":"deck_a","settings":{"macName":"Desk"}})");
    doc["decks"][0]["tiles"][1]["actionConfig"]["customImageBase64"] = image;
    OrvaneProcess app;
    app.writeDocument(QString::fromStdString(doc.dump()));
    ASSERT_TRUE(app.start({"--headless", "--pair"}));

    auto sleeper = phoneAt(2, app);
    ASSERT_EQ(pair(sleeper->peer, app.nextPairingCode(), "Asleep")["ok"], true);
    sleeper->relay.stopReading();

    // The phone that runs only counts what it gets, so the test itself stays small.
    app.pressEnter();
    const QString second = app.nextPairingCode();
    QWebSocket runner;
    runner.setMaxAllowedIncomingMessageSize(64 * 1024 * 1024);
    int results = 0;
    bool paired = false;
    QObject::connect(&runner, &QWebSocket::textMessageReceived, [&](const QString &text) {
        const QString type = text.left(24);
        results += type.contains(QLatin1String("\"result\""));
        paired |= type.contains(QLatin1String("\"pairResult\"")) && text.contains(QLatin1String("\"ok\":true"));
    });
    runner.open(QUrl(app.url()));
    ASSERT_TRUE(waitUntil([&] { return runner.state() == QAbstractSocket::ConnectedState; }));
    runner.sendTextMessage(QString::fromStdString(Msg::pair(second, {{"name", "Runner"}}).dump()));
    ASSERT_TRUE(waitUntil([&] { return paired; }));

    const double before = residentMb(app.processId());
    double peak = before;
    const Json tile = doc["decks"][0]["tiles"][0];
    const int runs = 2500;
    int sent = 0;
    QElapsedTimer sampled;
    sampled.start();
    const bool finished = waitUntil(
        [&] {
            while (sent < runs && sent - results < 20) {
                runner.sendTextMessage(QString::fromStdString(Msg::run(QString("r%1").arg(sent), tile).dump()));
                ++sent;
            }
            if (sampled.elapsed() > 200) {
                peak = std::max(peak, residentMb(app.processId()));
                sampled.restart();
            }
            return results >= runs;
        },
        120s);
    const double after = residentMb(app.processId());
    peak = std::max(peak, after);
    std::printf("desktop resident memory: %.1f MB before, %.1f MB at most, %.1f MB after %d runs "
                "(decks with a %.0f KB image) with one phone not reading\n",
                before, peak, after, results, image.size() / 1024.0);
    ASSERT_TRUE(finished) << results << " of " << runs << " results";
    EXPECT_LT(peak - before, 50.0) << "nothing waits for the sleeping phone";

    // Nothing waited for it, so it was not let go: awake again, it is answered.
    sleeper->relay.resumeReading();
    sleeper->peer.send(Msg::ping());
    EXPECT_TRUE(sleeper->peer.next("pong"));
    int decksSent = 0;
    for (const Json &m : sleeper->peer.received)
        decksSent += m.value("type", "") == "deckSync";
    EXPECT_EQ(decksSent, 0) << "runs sent the sleeping phone decks";
    runner.sendTextMessage(QString::fromStdString(Msg::ping().dump()));
    EXPECT_EQ(runner.state(), QAbstractSocket::ConnectedState);
}
