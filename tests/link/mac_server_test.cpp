// The link server over real loopback sockets.
#include "services/desktop_identity.h"
#include "services/http_front_door.h"
#include "services/mac_server.h"
#include "services/protocol.h"
#include "support/source_relay.h"
#include "support/test_support.h"
#include "support/ws_peer.h"

#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QCoro/QCoroTimer>
#include <gtest/gtest.h>
#include <cstdio>

using namespace orvane;
using namespace std::chrono_literals;
using test::PeerAt;
using test::WsPeer;

using orvane::test::rawFrom;

namespace {

// Drives a real MacServer with WebSocket and raw TCP peers and checks who gets an answer, which
// links are closed and what the callbacks hear. The fixture binds a free port and registers
// handlers that either answer through a coroutine or just record what reached them. A peer reads
// "hello" first and pairs with code 123456 before its requests count. Tests that need other limits
// reset the server and start it again within the same fixture. That something does not happen is
// shown by a stretch of silence, or by a later "pong" on the same link.
QCoro::Task<RunAnswer> answerAfter(Json tile)
{
    const Tile t = Tile::fromJson(tile); // throws for a tile that does not decode
    // A config without "ms" counts as 0, and then the coroutine finishes without suspending. That
    // is how a run with no delay can overtake one that waits 400 ms.
    const int delay = t.actionConfig.value("ms", 0);
    if (delay > 0) {
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(delay);
        co_await timer;
    }
    co_return RunAnswer{QString::fromLatin1("ran ") + t.label, QString::fromLatin1("success"), t.id};
}

// The message is taken by value so that it lives in the coroutine frame across the wait. When the
// tile does not decode, the exception leaves through the co_await and no result message is built,
// which the test with the bad tile relies on.
QCoro::Task<MacServer::Reply> answerRun(Json message)
{
    const RunRequest request = readRun(message);
    const RunAnswer answer = co_await answerAfter(request.tile);
    co_return dumpJson(Msg::result(request.requestId, answer.tileId, answer.status, answer.message));
}

QCoro::Task<MacServer::Reply> answerIcon(Json message)
{
    const AppIconRequest request = readGetAppIcon(message);
    QTimer timer; // answered later, as the host's lookup is
    // The timer is not single-shot, but the coroutine resumes once and the timer goes away with
    // its frame, so it cannot answer twice.
    timer.start(10ms);
    co_await timer;
    // One path is known and yields the three bytes "PNG"; any other path yields no bytes, which
    // goes out as a null iconBytes.
    const auto bytes = request.appPath == "/known" ? std::optional<QByteArray>("PNG") : std::nullopt;
    co_return dumpJson(Msg::appIconResult(request.requestId, request.appPath, bytes));
}

// The id doubles as the label, so a run of "tile_a" is answered with "ran tile_a" and tests can
// predict the whole result message.
Json tileNamed(const char *id, int delayMs = 0)
{
    Json t = {{"id", id}, {"label", id}, {"icon", "zap"}, {"color", "ink"}, {"actionType", "delay"}};
    t["actionConfig"] = {{"ms", delayMs}};
    return t;
}

// One identity for the whole suite: making a key pair per test would only cost time.
const DesktopIdentity &identity()
{
    static const DesktopIdentity made = DesktopIdentity::make();
    return made;
}

class MacServerTest : public ::testing::Test {
protected:
    void SetUp() override { startServer({}); }

    void startServer(MacServerLimits limits, std::optional<QString> address = std::nullopt)
    {
        MacServer::Callbacks cb;
        cb.onPair = [this](const QString &code, const Json &device, const LinkPeer &peer) {
            pairCalls++;
            pairPeers.append(peer.address);
            pairEncrypted.append(peer.encrypted);
            if (code == "123456") // the device record a test names, none by default
                return PairOutcome{std::nullopt, true, std::nullopt, textOf(device, "record", QString())};
            return PairOutcome{QString::fromUtf8("Code didn’t match."), false};
        };
        cb.onConnectionChanged = [this](bool connected, std::optional<QString> name) {
            changes.append({connected, name.value_or("<none>")});
        };
        server = std::make_unique<MacServer>("Studio", address, cb, QList<quint16>{0}, limits);
        // As the desktop runs it: TLS beside plain on the one port.
        server->setTls(identity().serverConfiguration());
        server->handle(MsgType::run, [this](Json m) {
            runCalls++;
            return answerRun(std::move(m));
        });
        server->handle(MsgType::getAppIcon, [](Json m) { return answerIcon(std::move(m)); });
        server->handle(MsgType::requestSync,
                       [](Json) { return MacServer::replyNow(dumpJson(Msg::deckSync({}, "deck_x"))); });
        for (QLatin1String type :
             {MsgType::remoteClick, MsgType::remoteText, MsgType::requestScreenShare, MsgType::stopScreenShare})
            server->handle(type, [this](Json m) {
                recorded.append(m);
                return MacServer::replyNow();
            });
        port = test::waitFor(server->start());
    }

    QString url() const { return QStringLiteral("ws://127.0.0.1:%1").arg(port); }

    // Broadcasts messages of 64 KiB, each of which `reader` gets, while two peers hold a
    // paired link (until the one that stopped reading is dropped) and at most 400; how
    // many went out.
    int floodUntilDropped(WsPeer &reader)
    {
        const QString chunk = dumpJson(Msg::forceDeck(QString(64 * 1024, QLatin1Char('c'))));
        int sent = 0;
        while (sent < 400 && server->pairedPeerAddresses().size() == 2) {
            server->broadcast(chunk);
            ++sent;
            if (!reader.next("forceDeck")) {
                ADD_FAILURE() << "the reader gets every message";
                break;
            }
        }
        return sent;
    }
    QString tlsUrl() const { return QStringLiteral("wss://127.0.0.1:%1").arg(port); }

    std::unique_ptr<WsPeer> connectPeer(bool pair = false, bool tls = false)
    {
        auto peer = std::make_unique<WsPeer>();
        peer->pin = identity().fingerprint();
        EXPECT_TRUE(peer->open(tls ? tlsUrl() : url()));
        EXPECT_TRUE(peer->next("hello"));
        if (pair) {
            peer->send(Msg::pair("123456", {{"name", "Ann"}}));
            auto r = peer->next("pairResult");
            EXPECT_TRUE(r && (*r)["ok"] == true);
        }
        return peer;
    }

    std::unique_ptr<MacServer> server;
    int port = 0;
    int pairCalls = 0;
    QStringList pairPeers;
    QList<bool> pairEncrypted;
    int runCalls = 0;
    QList<QPair<bool, QString>> changes;
    QList<Json> recorded; // what reached the handlers that answer nothing
};

// Different 127.0.0.x source addresses let one machine stand in for several hosts, which the
// limits per address count separately.
QHostAddress loopback(int last) { return QHostAddress(QStringLiteral("127.0.0.%1").arg(last)); }

// Counts by the client's own socket state, so a close made by the server shows up only after the
// event loop has delivered it. Callers therefore spin or poll around this.
int stillOpen(const std::vector<std::unique_ptr<QTcpSocket>> &sockets)
{
    return int(std::count_if(sockets.begin(), sockets.end(),
                             [](const auto &s) { return s->state() == QAbstractSocket::ConnectedState; }));
}

// A request on the link port, plain or over TLS (taking only the suite's certificate);
// the whole response.
QByteArray httpGet(int port, const QByteArray &request, bool tls = false)
{
    QSslSocket socket;
    QObject::connect(&socket, &QSslSocket::sslErrors, [&](const QList<QSslError> &errors) {
        for (const QSslError &e : errors)
            if (e.certificate().digest(QCryptographicHash::Sha256) != identity().fingerprint())
                return;
        socket.ignoreSslErrors();
    });
    if (tls)
        socket.connectToHostEncrypted("127.0.0.1", quint16(port));
    else
        socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    if (!test::waitUntil(
            [&] { return tls ? socket.isEncrypted() : socket.state() == QAbstractSocket::ConnectedState; }))
        return {};
    socket.write(request);
    QByteArray response;
    test::waitUntil([&] {
        response += socket.readAll();
        return socket.state() == QAbstractSocket::UnconnectedState;
    });
    return response + socket.readAll();
}

} // namespace

TEST_F(MacServerTest, PlainHttpOnAnyPathGetsTheRunningPage)
{
    // The method, path, query and HTTP version all vary, and the last request has no Host header.
    // The status line is HTTP/1.1 even for the 1.0 request.
    for (const QByteArray &request : {QByteArray("GET / HTTP/1.1\r\nHost: x\r\n\r\n"),
                                      QByteArray("POST /any/path?q=1 HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n"),
                                      QByteArray("GET /stream HTTP/1.0\r\n\r\n")}) {
        const QByteArray response = httpGet(port, request);
        EXPECT_TRUE(response.startsWith("HTTP/1.1 200 OK")) << response.constData();
        EXPECT_TRUE(response.endsWith("\r\n\r\nOrvane companion is running.")) << response.constData();
    }
}

TEST_F(MacServerTest, HelloComesFirstAndOmitsAnUnknownAddress)
{
    WsPeer peer;
    ASSERT_TRUE(peer.open(url() + "/some/path"));
    auto hello = peer.next();
    ASSERT_TRUE(hello);
    // next() without a type takes whatever came first, so this also fails if another message
    // precedes the greeting. Comparing the whole dump catches an added macAddress key, even a null
    // one, which a lookup of single fields would miss.
    EXPECT_EQ(hello->dump(), R"({"type":"hello","mac":{"name":"Studio"}})");

    server.reset();
    startServer({}, QString("a4:83:e7:00:11:22"));
    WsPeer second;
    ASSERT_TRUE(second.open(url()));
    EXPECT_EQ((*second.next())["mac"]["macAddress"], "a4:83:e7:00:11:22");
}

TEST_F(MacServerTest, BeforePairingOnlyPingAndPairAreHonoured)
{
    auto peer = connectPeer();
    peer->send(Msg::run("1", tileNamed("tile_a")));
    peer->send(Msg::requestSync());
    peer->send(Msg::remoteText("hi"));
    peer->send(Msg::requestScreenShare());
    // Frames on one connection arrive in order, so the "pong" shows that the four messages before
    // it have reached the server. The silence after it covers answers that would come later from a
    // coroutine.
    peer->send(Msg::ping());
    ASSERT_TRUE(peer->next("pong"));
    EXPECT_TRUE(peer->silentFor(200ms));
    EXPECT_EQ(runCalls, 0);
    EXPECT_TRUE(recorded.isEmpty());

    peer->send(Msg::pair("000000", {{"name", "Ann"}}));
    auto refused = peer->next("pairResult");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->dump(),
              R"({"type":"pairResult","ok":false,"error":"Code didn’t match.","mac":{"name":"Studio"}})");
    // A refused code is answered, but it leaves the link unpaired: the run is still ignored, and
    // no connection change is reported.
    peer->send(Msg::run("2", tileNamed("tile_a")));
    EXPECT_TRUE(peer->silentFor(200ms, "result"));
    EXPECT_TRUE(changes.isEmpty());
}

TEST_F(MacServerTest, PairedConnectionRunsAndReceivesBroadcasts)
{
    auto paired = connectPeer(true);
    auto unpaired = connectPeer();
    // The second, unpaired peer is already connected here, yet there is one change and one
    // address. Only pairing makes a connection count for either.
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0], qMakePair(true, QString("Ann")));
    EXPECT_EQ(server->pairedPeerAddresses(), QStringList{"127.0.0.1"});

    paired->send(Msg::run("req-1", tileNamed("tile_a")));
    auto result = paired->next("result");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->dump(),
              R"({"type":"result","requestId":"req-1","tileId":"tile_a","status":"success","message":"ran tile_a"})");

    server->broadcast(dumpJson(Msg::forceDeck("deck_2")));
    EXPECT_TRUE(paired->next("forceDeck"));
    EXPECT_TRUE(unpaired->silentFor(200ms, "forceDeck"));

    paired->send(Msg::requestSync());
    EXPECT_TRUE(paired->next("deckSync"));
    paired->send(Msg::remoteClick(0.25, 0.75, 0));
    paired->send(Msg::stopScreenShare());
    // Neither the click nor the stop request is answered, so the test waits until both are
    // recorded before it reads them by index.
    ASSERT_TRUE(test::waitUntil([&] { return recorded.size() == 2; }));
    EXPECT_EQ(recorded[0]["x"], 0.25);
    EXPECT_EQ(recorded[1]["type"], "stopScreenShare");

    paired->send(Msg::getAppIcon("r1_icon", "/known"));
    auto icon = paired->next("appIconResult");
    ASSERT_TRUE(icon);
    // The bytes 0x50 0x4E 0x47 of "PNG" are 24 bits, which base64 turns into the four characters
    // "UE5H" without padding.
    EXPECT_EQ((*icon)["iconBytes"], "UE5H");
    paired->send(Msg::getAppIcon("r2_icon", "/unknown"));
    EXPECT_TRUE((*paired->next("appIconResult"))["iconBytes"].is_null());
}

TEST_F(MacServerTest, AStateAPhoneHoldsIsNotSentAgain)
{
    auto ann = connectPeer(true);
    const QString deck1 = dumpJson(Msg::deckSync({}, "deck_1"));
    server->broadcast(deck1);
    ASSERT_TRUE(ann->next("deckSync"));
    server->broadcast(deck1);
    EXPECT_TRUE(ann->silentFor(200ms, "deckSync"));

    // A new connection holds nothing yet; a changed state goes to everyone.
    auto bea = connectPeer(true);
    // The held state belongs to the connection, not to the server: the same string that is
    // withheld from one phone must still reach the one that has just paired.
    server->broadcast(deck1);
    EXPECT_TRUE(bea->next("deckSync"));
    EXPECT_TRUE(ann->silentFor(200ms, "deckSync"));
    server->broadcast(dumpJson(Msg::deckSync({}, "deck_2")));
    EXPECT_EQ((*ann->next("deckSync"))["activeDeckId"], "deck_2");
    EXPECT_EQ((*bea->next("deckSync"))["activeDeckId"], "deck_2");

    // Each kind of state is its own; other messages always go.
    server->broadcast(dumpJson(Msg::liveData({{"volume", "40"}})));
    EXPECT_TRUE(ann->next("liveData"));
    // The second, identical forceDeck must arrive as well. It is a command and not a state, so
    // leaving out the repeat would lose an action.
    for (int i = 0; i < 2; ++i) {
        server->broadcast(dumpJson(Msg::forceDeck("deck_2")));
        EXPECT_TRUE(ann->next("forceDeck"));
    }

    // A phone that asks is answered every time, and then holds that state.
    for (int i = 0; i < 2; ++i) {
        ann->send(Msg::requestSync());
        EXPECT_EQ((*ann->next("deckSync"))["activeDeckId"], "deck_x");
    }
    // The two phones now hold different states. Ann got "deck_x" as the answer to her request, so
    // this broadcast skips her; Bea still holds "deck_2" from the earlier broadcast and must
    // receive it.
    server->broadcast(dumpJson(Msg::deckSync({}, "deck_x")));
    EXPECT_TRUE(bea->next("deckSync"));
    EXPECT_TRUE(ann->silentFor(200ms, "deckSync"));
}

TEST_F(MacServerTest, RunsProceedSideBySideAndBadTilesGetNoAnswer)
{
    auto peer = connectPeer(true);
    peer->send(Msg::run("slow", tileNamed("tile_slow", 400)));
    peer->send(Msg::run("bad", Json{{"id", "x"}})); // no label: does not decode
    peer->send(Msg::run("fast", tileNamed("tile_fast")));
    // Results are read in order of arrival. "fast" has no delay and overtakes "slow" with its 400
    // ms, so a server that ran tiles one after another would swap these two. The silence
    // afterwards shows that "bad" produced no third result, and the link survives its exception.
    auto first = peer->next("result");
    auto second = peer->next("result");
    ASSERT_TRUE(first && second);
    EXPECT_EQ((*first)["requestId"], "fast");
    EXPECT_EQ((*second)["requestId"], "slow");
    EXPECT_TRUE(peer->silentFor(200ms, "result"));
    EXPECT_TRUE(peer->isOpen());
}

TEST_F(MacServerTest, AHandlerThatThrowsIsLoggedAndTheLinkGoesOn)
{
    server->handle(MsgType::remoteMove,
                   [](Json) -> QCoro::Task<MacServer::Reply> { throw std::runtime_error("no display to move on"); });
    auto peer = connectPeer(true);
    test::ConsoleCapture console;
    peer->send({{"type", "remoteMove"}, {"x", 0.5}, {"token", "tok_never_logged"}});
    peer->send(Msg::run("after", tileNamed("tile_after")));
    auto result = peer->next("result");
    ASSERT_TRUE(result) << "the next message is answered";
    EXPECT_EQ((*result)["requestId"], "after");

    const QStringList logged = console.linesIn(QStringLiteral("orvane.link"));
    ASSERT_EQ(logged.size(), 1) << logged.join('\n').toStdString();
    EXPECT_TRUE(logged.first().contains(QStringLiteral("\"remoteMove\""))) << logged.first().toStdString();
    EXPECT_TRUE(logged.first().contains(QStringLiteral("no display to move on"))) << logged.first().toStdString();
    for (const QString &line : console.lines())
        EXPECT_FALSE(line.contains(QStringLiteral("tok_never_logged"))) << line.toStdString();
    EXPECT_TRUE(peer->isOpen());
}

TEST_F(MacServerTest, MalformedFramesAreIgnoredAndTheLinkStaysOpen)
{
    auto peer = connectPeer(true);
    // Each frame fails at another stage: valid JSON that is no object, text that is no JSON, a
    // binary frame, an unknown type, no type, and a pair whose device is a list. The ping comes
    // last so that its answer proves all of them were passed over.
    peer->sendText("[1,2,3]");
    peer->sendText("this is not json");
    peer->sendBinary(QByteArray("\x01\x02", 2));
    peer->send({{"type", "launchMissiles"}});
    peer->send({{"noType", true}});
    peer->send(Msg::pair("1", Json::array()));
    peer->send(Msg::ping());
    ASSERT_TRUE(peer->next("pong"));
    EXPECT_TRUE(peer->isOpen());
    // The one counted call is the good pairing in connectPeer.
    EXPECT_EQ(pairCalls, 1); // the pair with a list as device was dropped
}

TEST_F(MacServerTest, OversizedMessageClosesOnlyThatLink)
{
    auto big = connectPeer(true);
    auto other = connectPeer(true);
    // 20 MiB is 20,971,520 characters of one byte each in UTF-8. The long wait leaves time for
    // that much data to move before the server closes the link.
    big->sendText(QString(20 * 1024 * 1024, QLatin1Char('x')));
    EXPECT_TRUE(big->waitClosed(20s));
    other->send(Msg::ping());
    EXPECT_TRUE(other->next("pong"));
    EXPECT_TRUE(connectPeer(true)->isOpen());
}

TEST_F(MacServerTest, UnpairedConnectionsAreCappedAndTimedOut)
{
    server.reset();
    startServer({.maxUnpaired = 2, .unpairedTimeout = 700ms});
    // This peer takes an unpaired slot when it connects and gives it back by pairing. The next two
    // then fill both slots, so the one after them is over the limit of 2.
    auto a = connectPeer(true); // paired: not counted, never timed out
    auto b = connectPeer();
    auto c = connectPeer();
    WsPeer refused;
    refused.open(url(), 1s); // may be closed before it ever counts as open
    EXPECT_TRUE(refused.waitClosed());
    EXPECT_FALSE(refused.next("hello", 100ms));
    EXPECT_TRUE(b->waitClosed(3s));
    EXPECT_TRUE(c->waitClosed(3s));
    EXPECT_TRUE(a->isOpen());
    a->send(Msg::ping());
    EXPECT_TRUE(a->next("pong"));
}

TEST_F(MacServerTest, ConnectionChangesFollowTheLastOpenConnection)
{
    auto first = connectPeer(true);
    auto second = connectPeer(true);
    // Drops the reports from the two pairings, so that what follows can only come from closing.
    // The first close must stay unreported because the other phone is still there; the second one
    // leaves nobody and is reported without a name.
    changes.clear();
    first->socket.close();
    test::spin(200ms);
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_TRUE(server->hasClients());
    second->socket.close();
    ASSERT_TRUE(test::waitUntil([&] { return !changes.isEmpty(); }));
    EXPECT_EQ(changes.last(), qMakePair(false, QString("<none>")));
    EXPECT_FALSE(server->hasClients());
}

TEST_F(MacServerTest, StopClosesEveryConnection)
{
    auto a = connectPeer(true);
    auto b = connectPeer();
    // Once stop has finished, paired and unpaired links alike are closed and the port no longer
    // accepts, so a late peer cannot open.
    test::waitFor(server->stop());
    EXPECT_TRUE(a->waitClosed());
    EXPECT_TRUE(b->waitClosed());
    WsPeer late;
    EXPECT_FALSE(late.open(url(), 500ms));
}

TEST(MacServerBind, FallsBackToTheNextPortAndFailsWhenNoneBinds)
{
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::AnyIPv4, 0));
    const quint16 taken = holder.serverPort();
    // The holder keeps its port for the whole test. The first entry in the list therefore fails to
    // bind, and the 0 after it lets the system choose another. With the taken port alone there is
    // nothing left to try, and start throws.
    MacServer fallback("M", std::nullopt, {}, {taken, 0});
    const int bound = test::waitFor(fallback.start());
    EXPECT_NE(bound, taken);
    EXPECT_GT(bound, 0);

    MacServer stuck("M", std::nullopt, {}, {taken});
    try {
        test::waitFor(stuck.start());
        FAIL() << "start should fail";
    } catch (const std::exception &e) {
        EXPECT_STREQ(e.what(), "Could not bind a port for Orvane");
    }
}

TEST_F(MacServerTest, SilentConnectionsCannotPileUp)
{
    // Peers that connect and never send a request head take a bounded number of slots:
    // a share for each address, and a ceiling for all of them together.
    std::vector<std::unique_ptr<QTcpSocket>> silent;
    // Filling the ceiling exactly needs the total to be a whole multiple of the share. If it were
    // not, the integer division would leave slots free, the count below would fall short and the
    // extra peer would be let in.
    const int addresses = HttpFrontDoor::kMaxPendingHeads / HttpFrontDoor::kMaxPendingHeadsPerAddress;
    for (int a = 0; a < addresses; ++a)
        for (int i = 0; i < HttpFrontDoor::kMaxPendingHeadsPerAddress; ++i)
            silent.push_back(rawFrom(loopback(10 + a), port));
    test::spin(200ms);
    EXPECT_EQ(stillOpen(silent), HttpFrontDoor::kMaxPendingHeads);
    // Comes from an address that has no connection yet, so its own share cannot be the reason for
    // the refusal; the ceiling for all addresses is.
    auto extra = rawFrom(loopback(10 + addresses), port);
    EXPECT_TRUE(test::waitUntil([&] { return extra->state() == QAbstractSocket::UnconnectedState; }, 3s));

    // Once they go, the server serves again.
    silent.clear();
    test::spin(200ms);
    EXPECT_TRUE(httpGet(port, "GET / HTTP/1.1\r\nHost: x\r\n\r\n").endsWith("Orvane companion is running."));
}

TEST_F(MacServerTest, UnfinishedHeadsFromOneAddressLeaveOthersServed)
{
    std::vector<std::unique_ptr<QTcpSocket>> flood;
    // Each head lacks the blank line that ends it, so these connections stay pending. The test
    // needs 40 to be more than the share of one address; the closing of the surplus arrives over
    // time, hence the poll.
    for (int i = 0; i < 40; ++i)
        flood.push_back(rawFrom(loopback(2), port, "GET / HTTP/1.1\r\n"));
    EXPECT_TRUE(test::waitUntil([&] { return stillOpen(flood) == HttpFrontDoor::kMaxPendingHeadsPerAddress; }, 5s))
        << stillOpen(flood);

    auto phone = connectPeer(true); // from 127.0.0.1
    EXPECT_TRUE(phone->isOpen());
    EXPECT_TRUE(httpGet(port, "GET / HTTP/1.1\r\nHost: x\r\n\r\n").endsWith("Orvane companion is running."));
    PeerAt other(loopback(3), quint16(port));
    ASSERT_TRUE(other.open());
    EXPECT_TRUE(other.peer.next("hello"));
}

TEST_F(MacServerTest, UnpairedSlotsAreSharedAmongAddresses)
{
    const MacServerLimits limits;
    // Opens `count` peers from 127.0.0.<address>; returns how many were greeted (the others are closed).
    std::vector<std::unique_ptr<PeerAt>> idle;
    // Each peer is awaited until it has a message or is closed before the next one connects, so
    // the count does not depend on timing. That is why "hello" can then be taken with no wait. The
    // peers stay in idle, since destroying them would free their slots.
    auto openFrom = [&](int address, int count) {
        int greeted = 0;
        for (int i = 0; i < count; ++i) {
            idle.push_back(std::make_unique<PeerAt>(loopback(address), quint16(port)));
            WsPeer &p = idle.back()->peer;
            idle.back()->open(2s);
            EXPECT_TRUE(test::waitUntil(
                [&] { return !p.received.isEmpty() || p.socket.state() == QAbstractSocket::UnconnectedState; }, 3s));
            greeted += p.next("hello", 0ms).has_value();
        }
        return greeted;
    };
    // One host takes its share and no more.
    EXPECT_EQ(openFrom(2, limits.maxUnpaired), limits.maxUnpairedPerAddress);

    // A phone elsewhere still reaches pairing; the server learns its address.
    PeerAt phone(loopback(3), quint16(port));
    ASSERT_TRUE(phone.open());
    ASSERT_TRUE(phone.peer.next("hello"));
    phone.peer.send(Msg::pair("123456", {{"name", "Ann"}}));
    ASSERT_EQ((*phone.peer.next("pairResult"))["ok"], true);
    EXPECT_EQ(pairPeers.last(), "127.0.0.3");

    // The ceiling for all addresses together still holds; paired connections do not count.
    int greeted = limits.maxUnpairedPerAddress;
    for (int address = 4; greeted < limits.maxUnpaired; ++address)
        greeted += openFrom(address, limits.maxUnpairedPerAddress);
    EXPECT_EQ(greeted, limits.maxUnpaired);
    EXPECT_EQ(openFrom(20, 1), 0);
    phone.peer.send(Msg::ping());
    EXPECT_TRUE(phone.peer.next("pong"));
}

TEST_F(MacServerTest, PeerThatStopsReadingIsDroppedAndOthersKeepTheirs)
{
    server.reset();
    startServer({.maxQueuedBytes = 256 * 1024});
    auto reader = connectPeer(true);
    PeerAt sleeper(loopback(2), quint16(port));
    ASSERT_TRUE(sleeper.open());
    ASSERT_TRUE(sleeper.peer.next("hello"));
    sleeper.peer.send(Msg::pair("123456", {{"name", "Bea"}}));
    ASSERT_EQ((*sleeper.peer.next("pairResult"))["ok"], true);
    ASSERT_EQ(server->pairedPeerAddresses().size(), 2);
    sleeper.relay.stopReading();

    // One message larger than the cap still goes out whole to a peer that reads.
    server->broadcast(dumpJson(Msg::forceDeck(QString(1024 * 1024, QLatin1Char('b')))));
    auto big = reader->next("forceDeck");
    ASSERT_TRUE(big);
    EXPECT_EQ((*big)["deckId"].get<std::string>().size(), 1024u * 1024u);

    // What piles up behind the sleeper is capped: it is dropped long before 25 MB are sent.
    const int sent = floodUntilDropped(*reader);
    std::printf("sleeper dropped after %d messages of 64 KiB\n", sent);
    EXPECT_LT(sent, 400);
    EXPECT_EQ(server->pairedPeerAddresses(), QStringList{"127.0.0.1"});
    sleeper.relay.resumeReading();
    EXPECT_TRUE(sleeper.peer.waitClosed(10s));

    reader->send(Msg::ping());
    EXPECT_TRUE(reader->next("pong"));
    EXPECT_TRUE(changes.size() >= 1 && changes.last().first) << "one phone is still connected";
}

TEST_F(MacServerTest, SlowPeerGetsTheNewestStateAndOneThatTakesNothingIsDropped)
{
    server.reset();
    // The stall limit is long enough for the first 200 states to pass a slow (sanitizer) build.
    startServer({.socketWindowBytes = 64 * 1024, .maxQueuedBytes = 256 * 1024, .stalledTimeout = 10s});
    auto reader = connectPeer(true);
    PeerAt slow(loopback(2), quint16(port));
    ASSERT_TRUE(slow.open());
    ASSERT_TRUE(slow.peer.next("hello"));
    slow.peer.send(Msg::pair("123456", {{"name", "Bea"}}));
    ASSERT_EQ((*slow.peer.next("pairResult"))["ok"], true);

    // 200 states of 64 KiB each, far past the cap: only the newest one waits, so the
    // slow peer is not dropped, and it catches up with the newest state.
    const QString pad(64 * 1024, QLatin1Char('p'));
    auto state = [&](int n) { return dumpJson(Msg::liveData({{"n", QString::number(n)}, {"pad", pad}})); };
    slow.relay.stopReading();
    for (int n = 0; n < 200; ++n) {
        server->broadcast(state(n));
        ASSERT_TRUE(reader->next("liveData"));
    }
    // Serves as an end mark: it is queued after the newest state, so once the slow peer has it,
    // every state that peer will get from this round is already in received.
    server->broadcast(dumpJson(Msg::forceDeck("deck_last")));
    EXPECT_EQ(server->pairedPeerAddresses().size(), 2);
    slow.relay.resumeReading();
    ASSERT_TRUE(slow.peer.next("forceDeck", 10s));
    int states = 0;
    std::string last;
    for (const Json &m : slow.peer.received) {
        if (m.value("type", "") == "liveData") {
            ++states;
            last = m["data"]["n"].get<std::string>();
        }
    }
    std::printf("the slow peer got %d of 200 states\n", states);
    EXPECT_EQ(last, "199");
    // Fewer than 200 shows that waiting states were replaced rather than queued, and the last one
    // being 199 shows that the newest survived.
    EXPECT_LT(states, 200);

    // Asleep for good: it takes nothing while messages wait, and is let go.
    slow.relay.stopReading();
    // The first half showed that 200 such states do not trip the byte cap, so here it is the 10 s
    // stall limit that must end the link. The numbering starts again at 0, which differs from the
    // held state 199, so the states are sent and not skipped as known.
    for (int n = 0; n < 200; ++n) {
        server->broadcast(state(n));
        ASSERT_TRUE(reader->next("liveData"));
    }
    EXPECT_TRUE(test::waitUntil([&] { return server->pairedPeerAddresses() == QStringList{"127.0.0.1"}; }, 30s));
    slow.relay.resumeReading();
    EXPECT_TRUE(slow.peer.waitClosed(10s));
    reader->send(Msg::ping());
    EXPECT_TRUE(reader->next("pong"));
}

TEST_F(MacServerTest, EachDeviceHoldsOneLinkAndPairedLinksAreCapped)
{
    server.reset();
    startServer({.maxPaired = 3});
    const auto pairAs = [&](const char *record, std::unique_ptr<WsPeer> peer = nullptr) {
        if (!peer)
            peer = connectPeer();
        peer->send(Msg::pair("123456", {{"name", record}, {"record", record}}));
        const auto answer = peer->next("pairResult");
        EXPECT_TRUE(answer);
        return std::make_pair(std::move(peer), answer.value_or(Json()));
    };

    // The same device again: its newest link replaces the older one, which may be dead.
    auto [a1, a1Answer] = pairAs("a");
    auto [b, bAnswer] = pairAs("b");
    auto [a2, a2Answer] = pairAs("a");
    EXPECT_EQ(a2Answer["ok"], true);
    EXPECT_TRUE(a1->waitClosed());
    EXPECT_TRUE(b->isOpen());
    server->broadcast(dumpJson(Msg::forceDeck("deck_2")));
    EXPECT_TRUE(a2->next("forceDeck"));
    EXPECT_TRUE(b->next("forceDeck"));
    EXPECT_EQ(server->pairedPeerAddresses(), QStringList{"127.0.0.1"});
    EXPECT_EQ(changes.count(qMakePair(false, QString("<none>"))), 0) << "the phone never went away";

    // Three devices fill the paired links: a fourth is told so without being checked.
    auto [c, cAnswer] = pairAs("c");
    EXPECT_EQ(cAnswer["ok"], true);
    const int calls = pairCalls;
    auto [d, dAnswer] = pairAs("d");
    EXPECT_EQ(dAnswer["ok"], false);
    EXPECT_EQ(dAnswer["error"], "Too many phones are connected.");
    EXPECT_EQ(pairCalls, calls);
    d->send(Msg::ping());
    EXPECT_TRUE(d->next("pong"));

    // Once one goes, there is room again.
    b->socket.close();
    ASSERT_TRUE(test::waitUntil([&] { return !b->isOpen(); }));
    test::spin(100ms);
    auto [again, againAnswer] = pairAs("d", std::move(d));
    EXPECT_EQ(againAnswer["ok"], true) << againAnswer.dump();
    EXPECT_TRUE(a2->isOpen());
    EXPECT_TRUE(c->isOpen());
}

TEST_F(MacServerTest, PlainAndTlsLinksShareThePortAndTheServerKnowsWhich)
{
    struct Case {
        const char *name;
        bool tls;
    };
    for (const Case &c : {Case{"ws://", false}, Case{"wss://", true}}) {
        SCOPED_TRACE(c.name);
        pairEncrypted.clear();
        auto peer = connectPeer(true, c.tls);
        ASSERT_EQ(pairEncrypted, QList<bool>{c.tls});
        EXPECT_EQ(peer->peerFingerprint(), c.tls ? identity().fingerprint() : QByteArray());
        peer->send(Msg::run("r1", tileNamed("tile_a", 5)));
        auto result = peer->next("result");
        ASSERT_TRUE(result);
        EXPECT_EQ((*result)["message"], "ran tile_a");
        peer->send(Msg::ping());
        EXPECT_TRUE(peer->next("pong"));
    }
    // The same answers over https as over http.
    for (const QByteArray &request : {QByteArray("GET / HTTP/1.1\r\nHost: x\r\n\r\n"),
                                      QByteArray("GET /deck HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")}) {
        const QByteArray plain = httpGet(port, request);
        const QByteArray secure = httpGet(port, request, true);
        EXPECT_TRUE(secure.startsWith("HTTP/1.1 200 OK")) << secure.left(200).constData();
        // The same page (its policy names the scheme it came over).
        EXPECT_EQ(secure.mid(secure.indexOf("\r\n\r\n")), plain.mid(plain.indexOf("\r\n\r\n")));
    }
}

TEST_F(MacServerTest, AWssPeerThatPinsAnotherCertificateGetsNoLink)
{
    WsPeer stranger;
    stranger.pin = DesktopIdentity::make().fingerprint();
    EXPECT_FALSE(stranger.open(tlsUrl(), 3s));
    EXPECT_FALSE(stranger.sslErrors.isEmpty()) << "a self-signed certificate is never taken on its own";
    EXPECT_TRUE(stranger.received.isEmpty());
    EXPECT_EQ(pairCalls, 0);
}

TEST_F(MacServerTest, TlsHandshakesCountAsPendingHeadsAndOthersAreStillServed)
{
    // Half a ClientHello: the record header of a handshake, then nothing.
    const QByteArray halfHello("\x16\x03\x01\x02\x00\x01", 6);
    std::vector<std::unique_ptr<QTcpSocket>> flood;
    for (int i = 0; i < 12; ++i)
        flood.push_back(rawFrom(loopback(2), port, halfHello));
    EXPECT_TRUE(test::waitUntil([&] { return stillOpen(flood) == HttpFrontDoor::kMaxPendingHeadsPerAddress; }, 5s))
        << stillOpen(flood);
    auto phone = connectPeer(true, true);
    EXPECT_TRUE(phone->isOpen());
    EXPECT_TRUE(httpGet(port, "GET / HTTP/1.1\r\nHost: x\r\n\r\n", true).endsWith("Orvane companion is running."));
}

TEST_F(MacServerTest, HandshakesAndHeadsThatNeverEndAreDroppedInTheHeadTime)
{
    struct Case {
        const char *name;
        QByteArray bytes;
    };
    const std::vector<Case> cases{
        {"nothing at all", {}},
        {"the first byte of a handshake", QByteArray("\x16", 1)},
        {"half a ClientHello", QByteArray("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11)},
        {"half a head", "GET / HTTP/1.1\r\n"},
    };
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    for (const Case &c : cases)
        sockets.push_back(rawFrom(loopback(4), port, c.bytes));
    QElapsedTimer clock;
    clock.start();
    test::spin(std::chrono::milliseconds(HttpFrontDoor::kHeadTimeoutMs - 1500));
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(sockets[i]->state(), QAbstractSocket::ConnectedState) << cases[i].name;
    EXPECT_TRUE(test::waitUntil([&] { return stillOpen(sockets) == 0; }, 5s));
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(sockets[i]->state(), QAbstractSocket::UnconnectedState) << cases[i].name;
    EXPECT_LT(clock.elapsed(), HttpFrontDoor::kHeadTimeoutMs + 3000);
}

TEST_F(MacServerTest, AnOversizedHeadOverTlsIsRefused)
{
    QSslSocket socket;
    QObject::connect(&socket, &QSslSocket::sslErrors, [&](const QList<QSslError> &) { socket.ignoreSslErrors(); });
    socket.connectToHostEncrypted("127.0.0.1", quint16(port));
    ASSERT_TRUE(test::waitUntil([&] { return socket.isEncrypted(); }));
    socket.write("GET / HTTP/1.1\r\nX-Pad: " + QByteArray(HttpFrontDoor::kMaxHeadBytes + 100, 'a'));
    EXPECT_TRUE(test::waitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 5s));
}

TEST_F(MacServerTest, APeerThatStopsReadingOverTlsIsDroppedLikeAPlainOne)
{
    // What waits in the TLS socket, already encrypted, counts as unsent too.
    auto reader = connectPeer(true, true);
    PeerAt sleeper(loopback(5), quint16(port));
    sleeper.peer.pin = identity().fingerprint();
    ASSERT_TRUE(sleeper.peer.open(sleeper.relay.url().replace("ws://", "wss://")));
    ASSERT_TRUE(sleeper.peer.next("hello"));
    sleeper.peer.send(Msg::pair("123456", {{"name", "Bea"}}));
    ASSERT_EQ((*sleeper.peer.next("pairResult"))["ok"], true);
    ASSERT_EQ(pairEncrypted, (QList<bool>{true, true}));
    sleeper.relay.stopReading();
    const int sent = floodUntilDropped(*reader);
    std::printf("sleeper over TLS dropped after %d messages of 64 KiB\n", sent);
    EXPECT_LT(sent, 400);
    EXPECT_EQ(server->pairedPeerAddresses(), QStringList{"127.0.0.1"});
}
