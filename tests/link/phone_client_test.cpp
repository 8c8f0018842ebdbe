// The phone's link client against a scripted desktop on real loopback sockets.
#include "models/bounded_text.h"
#include "services/desktop_identity.h"
#include "services/mac_server.h"
#include "services/phone_client.h"
#include "services/protocol.h"
#include "support/fake_mac.h"
#include "support/test_support.h"

#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketServer>
#include <gtest/gtest.h>

using namespace orvane;
using namespace std::chrono_literals;

namespace {

using test::FakeMac;
const QString kCode = FakeMac::kCode;
const QString kAddress = FakeMac::kAddress;

QString asText(const Json &value) { return toQString(value.get<std::string>()); }

Json aTile(const char *id) { return Json{{"id", id}, {"label", id}, {"actionType", "delay"}}; }

// Short limits so the time-out paths run quickly.
PhoneClientTimeouts shortLimits()
{
    PhoneClientTimeouts t;
    t.connect = 400ms;
    t.pair = 400ms;
    t.run = 400ms;
    t.icon = 400ms;
    return t;
}

class PhoneClientTest : public ::testing::Test {
protected:
    PhoneClientTest() { makeClient(PhoneClientTimeouts{}); }

    // Handlers belong to the client, so a replacement needs all of them registered again. The
    // lists and counters are left alone and go on counting across clients. The old client is
    // destroyed when the new one is assigned.
    void makeClient(PhoneClientTimeouts limits)
    {
        // The table the store fills, reading each push by the same rules.
        client = std::make_unique<PhoneClient>(limits);
        QObject::connect(client.get(), &PhoneClient::disconnected, [this] { disconnects++; });
        client->handle(MsgType::hello, [this](const Json &m) {
            const HelloMsg hello = readHello(m);
            hellos.append({hello.name, hello.macAddress});
        });
        client->handle(MsgType::deckSync, [this](const Json &m) {
            // Readers that return an optional let a malformed push vanish here without a trace.
            // readForceDeck returns a plain value instead, so every forceDeck that reaches its
            // handler adds an entry, even an empty one.
            if (auto sync = readDeckSync(m))
                deckSyncs.append({sync->decks, sync->activeDeckId});
        });
        client->handle(MsgType::forceDeck, [this](const Json &m) { forcedDecks.append(readForceDeck(m)); });
        client->handle(MsgType::liveData, [this](const Json &m) {
            if (auto data = readLiveData(m))
                liveData.append(*data);
        });
        client->handle(MsgType::screenShareStarted, [this](const Json &m) {
            if (auto started = readScreenShareStarted(m))
                sharesStarted.append({started->port, started->width, started->height});
        });
        client->handle(MsgType::screenShareStopped, [this](const Json &) { sharesStopped++; });
    }

    // Blocks until the attempt has an outcome, whether success, refusal or time-out. The client
    // can be paired again with the same call, which opens a new connection to the fake desktop.
    ConnectOutcome pair(const QString &code = kCode)
    {
        return test::waitFor(client->connectAndPair(code, Json{{"id", "dev_1"}, {"name", "Ann"}},
                                                    QStringLiteral("127.0.0.1"), mac.port()));
    }

    // Frames are handled in order: once "pong" is back, every earlier frame has been handled.
    void roundTrip()
    {
        // No handler for "ping" is registered in this fixture; the client answers it by itself. A
        // failed ASSERT leaves just this helper, and the calling test runs on.
        mac.send(Json{{"type", "ping"}});
        ASSERT_TRUE(mac.next("pong"));
    }

    FakeMac mac;
    std::unique_ptr<PhoneClient> client;
    QList<QPair<QString, std::optional<QString>>> hellos;
    int disconnects = 0;
    QList<QPair<Json, QString>> deckSyncs;
    QStringList forcedDecks;
    QList<QMap<QString, QString>> liveData;
    QList<std::tuple<int, int, int>> sharesStarted;
    int sharesStopped = 0;
};

TEST_F(PhoneClientTest, PairsAfterHello)
{
    const auto outcome = pair();
    EXPECT_EQ(outcome, (ConnectOutcome{std::nullopt, kAddress, QStringLiteral("Studio"), true}));
    // The client reads the greeting for its own use, and still the registered handler must see it,
    // once.
    ASSERT_EQ(hellos.size(), 1);
    EXPECT_EQ(hellos.first().first, QStringLiteral("Studio"));
    EXPECT_EQ(hellos.first().second, kAddress);
    EXPECT_TRUE(client->hasChannel());
    EXPECT_EQ(client->macName, QStringLiteral("Studio"));
    EXPECT_EQ(client->peerHost(), QStringLiteral("127.0.0.1"));

    auto sent = mac.next("pair");
    ASSERT_TRUE(sent);
    EXPECT_EQ((*sent)["code"], "123456");
    EXPECT_EQ((*sent)["device"]["name"], "Ann");
    // The fake desktop stores messages in order of arrival, so the first entry is the first thing
    // the client sent. Checking it after mac.next is fine because taking a message only marks it
    // and does not remove it.
    EXPECT_EQ(mac.received.first()["type"], "pair") << "pair is the first message of a connection";

    client->sendRequestSync();
    EXPECT_TRUE(mac.next("requestSync"));
}

// One answer to "pair" as it goes over the wire, with the outcome it must lead to. The answer is
// raw Json so that it can hold values the Msg builders would not produce.
struct PairAnswerCase {
    const char *what;
    Json answer;
    ConnectOutcome expected;
};

TEST_F(PhoneClientTest, PairAnswerIsReadByTheWireRules)
{
    // The text "true" is not the boolean true, so the second case counts as refused, without an
    // error text. In the third the name comes from the greeting but the address stays empty,
    // although the greeting had one: the outcome takes its address from the answer alone. In the
    // fourth the number 7 is read as the name "7".
    const std::vector<PairAnswerCase> cases = {
        {"refused",
         Msg::pairResult(false, QStringLiteral("Wrong code"), QStringLiteral("Studio"), kAddress),
         {QStringLiteral("Wrong code"), kAddress, QStringLiteral("Studio"), false}},
        {"ok as text",
         Json{{"type", "pairResult"}, {"ok", "true"}, {"mac", {{"name", "Studio"}}}},
         {std::nullopt, std::nullopt, QStringLiteral("Studio"), false}},
        {"ok without mac keeps the hello name",
         Json{{"type", "pairResult"}, {"ok", true}},
         {std::nullopt, std::nullopt, QStringLiteral("Studio"), true}},
        {"renamed",
         Json{{"type", "pairResult"}, {"ok", true}, {"mac", {{"name", 7}, {"macAddress", "01:02"}}}},
         {std::nullopt, QStringLiteral("01:02"), QStringLiteral("7"), true}},
    };
    // All cases share one client, so each pairing also replaces the link of the case before. The
    // answerer is set before pair() because the request is answered while that call waits.
    for (const auto &c : cases) {
        mac.answer = [&](QWebSocket *socket, const Json &msg) {
            if (msg["type"] == "pair")
                mac.sendTo(socket, c.answer);
        };
        EXPECT_EQ(pair(), c.expected) << c.what;
    }
}

TEST_F(PhoneClientTest, UnreachableDesktop)
{
    makeClient(shortLimits());
    // A port nobody listens on: refused at once.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const int closedPort = closed.serverPort();
    closed.close();
    // A listener that accepts but never answers the upgrade: the connect limit ends it.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    QList<QTcpSocket *> accepted;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] { accepted.append(silent.nextPendingConnection()); });

    // How each failed: nothing listening turns it away at once; a listener that takes the
    // connection and says nothing is some other program.
    struct Case {
        int port;
        LinkFailure failure;
        QString detail;
    };
    for (const Case &c : {Case{closedPort, LinkFailure::Refused, "Connection refused"},
                          Case{int(silent.serverPort()), LinkFailure::NotOrvane, ""}}) {
        SCOPED_TRACE(c.port);
        const auto outcome = test::waitFor(client->connectAndPair(kCode, Json::object(), "127.0.0.1", c.port));
        const QString error = QString::fromUtf8("Couldn’t reach the computer at 127.0.0.1:") + QString::number(c.port);
        EXPECT_EQ(outcome,
                  (ConnectOutcome{.error = error,
                                  .macAddress = std::nullopt,
                                  .macName = QStringLiteral("Mac"),
                                  .ok = false,
                                  .failure = c.failure,
                                  .failureDetail = c.detail}));
        EXPECT_FALSE(client->hasChannel());
    }
    EXPECT_EQ(accepted.size(), 1);
    EXPECT_EQ(disconnects, 0);
}

TEST_F(PhoneClientTest, NoPairAnswerTimesOutAndALateAnswerCompletesNothing)
{
    makeClient(shortLimits());
    mac.answer = nullptr;
    const auto outcome = pair();
    EXPECT_EQ(outcome,
              (ConnectOutcome{QString::fromUtf8("The computer didn’t respond. Check the code and Wi-Fi."), std::nullopt,
                              QStringLiteral("Mac"), false}));
    EXPECT_TRUE(client->hasChannel()) << "the connection stays open after a time-out";

    mac.send(Msg::pairResult(true, std::nullopt, QStringLiteral("Late"), std::nullopt));
    roundTrip();

    // The next attempt closes the earlier connection first, without telling the store.
    mac.answer = [&](QWebSocket *socket, const Json &msg) {
        if (msg["type"] == "pair")
            mac.sendTo(socket, Msg::pairResult(true, std::nullopt, QStringLiteral("Studio"), kAddress));
    };
    EXPECT_TRUE(pair().ok);
    EXPECT_TRUE(test::waitUntil([&] { return mac.closeCodes.size() == 1; }));
    EXPECT_EQ(mac.closeCodes.first(), QWebSocketProtocol::CloseCodeNormal);
    EXPECT_EQ(disconnects, 0);
}

TEST_F(PhoneClientTest, ResultsAreMatchedByRequestId)
{
    ASSERT_TRUE(pair().ok);
    // All three requests are on their way before any is answered, so only the request id can tell
    // the answers apart.
    auto first = client->runTile(aTile("t1"));
    auto second = client->runTile(aTile("t2"));
    auto third = client->runTile(aTile("t3"));
    auto r1 = mac.next("run"), r2 = mac.next("run"), r3 = mac.next("run");
    ASSERT_TRUE(r1 && r2 && r3);
    EXPECT_EQ((*r1)["tile"]["id"], "t1");
    const QString id1 = asText((*r1)["requestId"]), id2 = asText((*r2)["requestId"]), id3 = asText((*r3)["requestId"]);
    bool numeric = false;
    // 1.6 × 10^15 microseconds are 1.6 × 10^9 seconds, a time in September 2020. An id counted in
    // milliseconds would be about a thousand times smaller and fail this check.
    EXPECT_GT(id1.toLongLong(&numeric), 1'600'000'000'000'000LL) << "microseconds since the epoch";
    EXPECT_TRUE(numeric);
    EXPECT_LT(id1.toLongLong(), id2.toLongLong()) << "ids stay distinct within one microsecond";
    EXPECT_LT(id2.toLongLong(), id3.toLongLong());

    // Answers come in the order stray, second, third, first. The stray id belongs to no request
    // and must not complete one. The third answer has neither status nor message, and these read
    // as "failed" and an empty text. The tasks are awaited in another order than they were
    // answered, which must not matter.
    mac.send(Msg::result(QStringLiteral("999"), "t1", "success", "stray"));
    mac.send(Msg::result(id2, "t2", "success", "second"));
    mac.send(Json{{"type", "result"}, {"requestId", toStd(id3)}});
    mac.send(Msg::result(id1, "t1", "failed", "first"));

    EXPECT_EQ(test::waitFor(std::move(first)), (ActionOutcome{"first", "failed"}));
    EXPECT_EQ(test::waitFor(std::move(second)), (ActionOutcome{"second", "success"}));
    EXPECT_EQ(test::waitFor(std::move(third)), (ActionOutcome{"", "failed"})) << "a result without status failed";
}

TEST_F(PhoneClientTest, RunWithoutAnswerOrChannel)
{
    makeClient(shortLimits());
    EXPECT_EQ(test::waitFor(client->runTile(aTile("t1"))), (ActionOutcome{"Not connected to the computer", "offline"}));
    EXPECT_EQ(test::waitFor(client->fetchAppIcon("/Applications/Mail.app")), std::nullopt);
    EXPECT_TRUE(mac.received.isEmpty());

    ASSERT_TRUE(pair().ok);
    EXPECT_EQ(test::waitFor(client->runTile(aTile("t1"))),
              (ActionOutcome{"Timed out waiting for the computer", "failed"}));
    auto late = mac.next("run");
    ASSERT_TRUE(late);
    mac.send(Msg::result(asText((*late)["requestId"]), "t1", "success", "late"));
    roundTrip();

    // The link still works after the late answer was dropped.
    auto again = client->runTile(aTile("t2"));
    auto run = mac.next("run");
    ASSERT_TRUE(run);
    mac.send(Msg::result(asText((*run)["requestId"]), "t2", "success", "ok"));
    EXPECT_EQ(test::waitFor(std::move(again)), (ActionOutcome{"ok", "success"}));
}

TEST_F(PhoneClientTest, AppIconsAreMatchedByIconRequestId)
{
    makeClient(shortLimits());
    ASSERT_TRUE(pair().ok);
    // Bytes that decode are returned as they were; null and text that is not valid base64 both
    // give no icon, so a caller cannot tell the two apart.
    const std::vector<std::pair<Json, std::optional<QByteArray>>> answers = {
        {QByteArray("PNG bytes").toBase64().toStdString(), QByteArray("PNG bytes")},
        {nullptr, std::nullopt},
        {"not base64 !!", std::nullopt},
    };
    for (const auto &[bytes, expected] : answers) {
        auto icon = client->fetchAppIcon(QStringLiteral("/Applications/Mail.app"));
        auto request = mac.next("getAppIcon");
        ASSERT_TRUE(request);
        const QString id = asText((*request)["requestId"]);
        EXPECT_TRUE(id.endsWith("_icon")) << id.toStdString();
        EXPECT_EQ((*request)["appPath"], "/Applications/Mail.app");
        // The path in the answer differs on purpose from the one asked for: the match must rest on
        // the request id alone.
        mac.send(Json{{"type", "appIconResult"}, {"requestId", toStd(id)}, {"appPath", "/x"}, {"iconBytes", bytes}});
        EXPECT_EQ(test::waitFor(std::move(icon)), expected) << bytes.dump();
    }
    // No answer: none once the limit passes.
    EXPECT_EQ(test::waitFor(client->fetchAppIcon(QStringLiteral("/Applications/Mail.app"))), std::nullopt);
}

TEST_F(PhoneClientTest, PushesReachTheirHandlers)
{
    ASSERT_TRUE(pair().ok);
    mac.send(Json{{"type", "deckSync"}, {"decks", Json::array({{{"id", "d1"}}})}, {"activeDeckId", "d1"}});
    mac.send(Json{{"type", "deckSync"}, {"decks", Json::array()}});
    mac.send(Json{{"type", "deckSync"}, {"decks", "not a list"}});
    mac.send(Json{{"type", "forceDeck"}, {"deckId", "d2"}});
    mac.send(Json{{"type", "forceDeck"}});
    mac.send(Json{{"type", "liveData"}, {"data", {{"statCpu", "12%"}, {"muteMic", true}, {"n", 5}}}});
    mac.send(Json{{"type", "liveData"}, {"data", Json::array()}});
    mac.send(Json{{"type", "screenShareStarted"}, {"port", 6000}});
    mac.send(Json{{"type", "screenShareStarted"}, {"port", "6000"}});
    mac.send(Json{{"type", "screenShareStopped"}});
    // Frames that are no message of ours.
    mac.sendText(QStringLiteral("[1,2]"));
    mac.sendText(QStringLiteral("not json"));
    mac.send(Json{{"type", "somethingNew"}});
    mac.send(Json{{"noType", 1}});
    mac.peers.last()->sendBinaryMessage(QByteArray(R"({"type":"forceDeck","deckId":"bin"})"));
    roundTrip();

    // Three were sent and two count. A missing activeDeckId reads as an empty string, but decks
    // that are not a list drop the whole push.
    ASSERT_EQ(deckSyncs.size(), 2);
    EXPECT_EQ(deckSyncs[0].first, Json::array({{{"id", "d1"}}}));
    EXPECT_EQ(deckSyncs[0].second, QStringLiteral("d1"));
    EXPECT_EQ(deckSyncs[1].second, QString());
    // The forceDeck without a deckId arrives as an empty id. "bin" is absent, although its JSON
    // was well formed, because it came in a binary frame.
    EXPECT_EQ(forcedDecks, (QStringList{"d2", ""}));
    ASSERT_EQ(liveData.size(), 1);
    // Values of other types become text: true is "true" and 5 is "5". The push whose data was a
    // list left no entry at all.
    EXPECT_EQ(liveData[0], (QMap<QString, QString>{{"statCpu", "12%"}, {"muteMic", "true"}, {"n", "5"}}));
    ASSERT_EQ(sharesStarted.size(), 1);
    // Width and height were not sent and default to 1920 and 1080. The port has no such default:
    // given as the text "6000", it drops the message.
    EXPECT_EQ(sharesStarted[0], std::make_tuple(6000, 1920, 1080));
    EXPECT_EQ(sharesStopped, 1);
    EXPECT_TRUE(client->hasChannel());
}

TEST_F(PhoneClientTest, DeeplyNestedFramesAreDroppedAndTheLinkKeepsWorking)
{
    ASSERT_TRUE(pair().ok);
    // 70,000 opening and as many closing brackets. They balance, so each frame below is
    // well-formed JSON and nothing but its depth can be the reason to drop it. Code that descends
    // one call per level could run out of stack here.
    const QString deep = QString(70000, '[') + QString(70000, ']');
    const QStringList frames = {
        R"({"type":)" + deep + "}",
        R"({"type":"hello","mac":{"name":)" + deep + "}}",
        R"({"type":"deckSync","decks":[)" + deep + "]}",
        R"({"type":"liveData","data":{"statCpu":)" + deep + "}}",
        R"({"type":"result","requestId":"1","message":)" + deep + "}",
    };
    for (const QString &frame : frames)
        mac.sendText(frame);
    roundTrip();
    // The one greeting is that of the pairing; the nested "hello" never reached the handler.
    EXPECT_EQ(hellos.size(), 1);
    EXPECT_TRUE(deckSyncs.isEmpty());
    EXPECT_TRUE(liveData.isEmpty());
    EXPECT_TRUE(client->hasChannel());

    // An ordinary push still gets through, so the bad frames left neither the link nor the parsing
    // in a broken state.
    mac.send(Json{{"type", "deckSync"}, {"decks", Json::array({{{"id", "d1"}}})}, {"activeDeckId", "d1"}});
    roundTrip();
    EXPECT_EQ(deckSyncs.size(), 1);
}

// A message larger than Qt's default frame size leaves the phone as one frame.
TEST_F(PhoneClientTest, LargeMessagesLeaveAsOneFrame)
{
    ASSERT_TRUE(pair().ok);
    QList<bool> lastFlags;
    // The signal fires once for each frame and says whether it is the last of its message. A label
    // of 1 MiB sent in pieces would give several entries starting with false; a single true means
    // one frame. The connection is made after pairing, so the pair message adds no entry.
    QObject::connect(mac.peers.last(), &QWebSocket::textFrameReceived,
                     [&](const QString &, bool isLast) { lastFlags.append(isLast); });
    Json tile = aTile("t1");
    tile["label"] = std::string(1024 * 1024, 'x');
    auto pending = client->runTile(tile);
    auto run = mac.next("run");
    ASSERT_TRUE(run);
    EXPECT_EQ(lastFlags, QList<bool>{true});
    EXPECT_EQ((*run)["tile"]["label"].get_ref<const std::string &>().size(), 1024u * 1024);
    mac.send(Json{{"type", "result"}, {"requestId", (*run)["requestId"]}, {"status", "success"}, {"message", "ok"}});
    EXPECT_EQ(test::waitFor(std::move(pending)), (ActionOutcome{"ok", "success"}));
}

// The largest message a phone takes is 32 MiB (a deck sync with pictures): a name in
// one just under it is taken, cut; one past it ends the link unread.
TEST_F(PhoneClientTest, AMessagePastTheCapEndsTheLink)
{
    ASSERT_TRUE(pair().ok);
    constexpr qsizetype kCap = 32 * 1024 * 1024;
    const auto helloOf = [](qsizetype bytes) {
        const QString head = R"({"type":"hello","mac":{"name":")", tail = R"("}})";
        return head + QString(bytes - head.size() - tail.size(), u'n') + tail;
    };
    mac.sendText(helloOf(kCap));
    ASSERT_TRUE(test::waitUntil([&] { return hellos.size() == 2; }, 60s));
    EXPECT_EQ(hellos.last().first, QString(kMaxNameLength - 1, u'n') + u'…');
    EXPECT_EQ(client->macName, hellos.last().first);

    mac.sendText(helloOf(kCap + 1));
    ASSERT_TRUE(test::waitUntil([&] { return disconnects == 1; }, 60s));
    EXPECT_EQ(hellos.size(), 2);
    EXPECT_FALSE(client->hasChannel());
    ASSERT_TRUE(test::waitUntil([&] { return !mac.closeCodes.isEmpty(); }));
    EXPECT_EQ(mac.closeCodes.last(), QWebSocketProtocol::CloseCodeTooMuchData);
}

TEST_F(PhoneClientTest, OwnDisconnectIsSilentButTheDesktopHangingUpIsReported)
{
    ASSERT_TRUE(pair().ok);
    test::waitFor(client->disconnect());
    EXPECT_FALSE(client->hasChannel());
    EXPECT_TRUE(client->peerHost().isEmpty());
    ASSERT_TRUE(test::waitUntil([&] { return mac.closeCodes.size() == 1; }));
    EXPECT_EQ(mac.closeCodes.first(), QWebSocketProtocol::CloseCodeNormal);
    test::spin(50ms);
    EXPECT_EQ(disconnects, 0);
    test::waitFor(client->disconnect()); // a second one has nothing to do

    makeClient(shortLimits());
    ASSERT_TRUE(pair().ok);
    auto pending = client->runTile(aTile("t1"));
    ASSERT_TRUE(mac.next("run"));
    mac.peers.last()->close();
    ASSERT_TRUE(test::waitUntil([&] { return disconnects == 1; }));
    EXPECT_FALSE(client->hasChannel());
    EXPECT_EQ(test::waitFor(std::move(pending)), (ActionOutcome{"Timed out waiting for the computer", "failed"}))
        << "a pending run ends by its limit";
    test::spin(50ms);
    EXPECT_EQ(disconnects, 1);
}

TEST_F(PhoneClientTest, DestroyingTheClientMidRequestIsSafe)
{
    makeClient(shortLimits());
    ASSERT_TRUE(pair().ok);
    auto pending = client->runTile(aTile("t1"));
    ASSERT_TRUE(mac.next("run"));
    client.reset();
    EXPECT_EQ(test::waitFor(std::move(pending)), (ActionOutcome{"Timed out waiting for the computer", "failed"}));
    EXPECT_EQ(disconnects, 0);
}

// Resuming: the token goes only to the desktop the check accepts, and that one's
// "hello" is the only one the store hears.
TEST_F(PhoneClientTest, ResumeSendsTheTokenOnlyToTheRightDesktop)
{
    makeClient(shortLimits());
    mac.answer = [&](QWebSocket *socket, const Json &msg) {
        if (msg["type"] == "resume")
            mac.sendTo(socket,
                       Msg::pairResult(true, std::nullopt, QStringLiteral("Studio"), kAddress, QStringLiteral("next")));
    };
    const auto resume = [&](PhoneClient::DesktopCheck check) {
        return test::waitFor(
            client->connectAndResume("secret-token", Json{{"name", "Ann"}}, "127.0.0.1", mac.port(), std::move(check)));
    };

    const auto stranger = resume(
        [](const HelloMsg &hello) { return hello.macAddress == QString("11:22:33:44:55:66"); });
    EXPECT_FALSE(stranger.ok);
    EXPECT_FALSE(client->hasChannel()) << "no link stays open to a desktop that is not ours";
    EXPECT_TRUE(hellos.isEmpty()) << "the store never hears another desktop's hello";
    EXPECT_TRUE(test::waitUntil([&] { return mac.closeCodes.size() == 1; }));
    for (const Json &msg : mac.received)
        EXPECT_NE(msg.value("type", ""), "resume") << "the token went to another desktop";

    const auto ours = resume([](const HelloMsg &hello) { return hello.macAddress == kAddress; });
    EXPECT_EQ(ours, (ConnectOutcome{std::nullopt, kAddress, QStringLiteral("Studio"), true, QStringLiteral("next")}));
    ASSERT_EQ(hellos.size(), 1);
    auto sent = mac.next("resume");
    ASSERT_TRUE(sent);
    EXPECT_EQ((*sent)["token"], "secret-token");
    EXPECT_EQ((*sent)["device"]["name"], "Ann");

    // A desktop that never greets: the wait for its hello ends with the pairing limit.
    mac.greet = false;
    const auto silent = resume([](const HelloMsg &) { return true; });
    EXPECT_EQ(silent.error, QString::fromUtf8("The computer didn’t respond. Check the code and Wi-Fi."));
    EXPECT_FALSE(client->hasChannel());
}

// The client against the real link server: pairing and a run round trip.
TEST(PhoneClientWithMacServer, PairsAndRuns)
{
    MacServer::Callbacks cb;
    cb.onPair = [](const QString &code, const Json &, const LinkPeer &) {
        return code == kCode ? PairOutcome{std::nullopt, true} : PairOutcome{QStringLiteral("Wrong code"), false};
    };
    cb.onConnectionChanged = [](bool, std::optional<QString>) {};
    MacServer server(QStringLiteral("Studio"), kAddress, cb, QList<quint16>{0});
    server.handle(MsgType::run, [](Json m) {
        const RunRequest run = readRun(m);
        const QString id = asText(run.tile["id"]);
        return MacServer::replyNow(dumpJson(Msg::result(run.requestId, id, "success", "ran " + id)));
    });
    const int port = test::waitFor(server.start());

    PhoneClient client;
    const auto refused = test::waitFor(client.connectAndPair("000000", Json::object(), "127.0.0.1", port));
    EXPECT_EQ(refused, (ConnectOutcome{QStringLiteral("Wrong code"), kAddress, QStringLiteral("Studio"), false}));
    const auto outcome = test::waitFor(client.connectAndPair(kCode, Json{{"name", "Ann"}}, "127.0.0.1", port));
    EXPECT_EQ(outcome, (ConnectOutcome{std::nullopt, kAddress, QStringLiteral("Studio"), true}));

    Json tile = {{"id", "t1"}, {"label", "One"}, {"icon", "zap"}, {"color", "ink"}, {"actionType", "delay"}};
    EXPECT_EQ(test::waitFor(client.runTile(tile)), (ActionOutcome{"ran t1", "success"}));
    test::waitFor(client.disconnect());
}

// A real link server that takes kCode and knows one token, and notes what reached it.
struct TlsDesk {
    explicit TlsDesk(std::optional<DesktopIdentity> identity, const QString &desktopId = QStringLiteral("mac_1"))
    {
        MacServer::Callbacks cb;
        cb.onPair = [this](const QString &code, const Json &, const LinkPeer &peer) {
            codes.append(code);
            encrypted.append(peer.encrypted);
            return code == kCode ? PairOutcome{std::nullopt, true, QStringLiteral("tok-1"), "dev_1"}
                                 : PairOutcome{QStringLiteral("Wrong code"), false};
        };
        cb.onResume = [this](const QString &token, const Json &, const LinkPeer &peer) {
            tokens.append(token);
            encrypted.append(peer.encrypted);
            return PairOutcome{std::nullopt, true, QStringLiteral("tok-2"), "dev_1"};
        };
        cb.onConnectionChanged = [](bool, std::optional<QString>) {};
        server = std::make_unique<MacServer>(QStringLiteral("Studio"), kAddress, cb, QList<quint16>{0});
        server->setDesktopId(desktopId);
        if (identity)
            server->setTls(identity->serverConfiguration());
        port = test::waitFor(server->start());
    }
    std::unique_ptr<MacServer> server;
    int port = 0;
    QStringList codes;
    QStringList tokens;
    QList<bool> encrypted;
};

TEST(PhoneClientOverTls, PairsWithThePinnedCertificateOnlyAndPinsOnFirstUse)
{
    const DesktopIdentity mine = DesktopIdentity::make();
    const QByteArray someoneElse = DesktopIdentity::make().fingerprint();
    TlsDesk desk(mine);
    struct Case {
        const char *name;
        LinkTrust trust;
        bool paired;
        QByteArray fingerprint; // of the link
        bool identityChanged;
    };
    const std::vector<Case> cases{
        {"pinned to this desktop", LinkTrust::pinnedTo(mine.fingerprint()), true, mine.fingerprint(), false},
        {"pinned to another", LinkTrust::pinnedTo(someoneElse), false, {}, true},
        {"first use", LinkTrust::firstUse(), true, mine.fingerprint(), false},
        {"plain", LinkTrust::plain(), true, {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        desk.codes.clear();
        desk.encrypted.clear();
        PhoneClient client(PhoneClientTimeouts{.connect = 3s});
        const ConnectOutcome outcome = test::waitFor(
            client.connectAndPair(kCode, Json{{"name", "Ann"}}, "127.0.0.1", desk.port, c.trust));
        EXPECT_EQ(outcome.ok, c.paired) << outcome.error.value_or("").toStdString();
        EXPECT_EQ(outcome.fingerprint, c.fingerprint);
        EXPECT_EQ(outcome.identityChanged, c.identityChanged);
        if (c.identityChanged) {
            EXPECT_EQ(outcome.error, kIdentityChanged);
        }
        // The code reaches the desktop only over a link the phone trusts.
        EXPECT_EQ(desk.codes.size(), c.paired ? 1 : 0);
        if (c.paired) {
            EXPECT_EQ(desk.encrypted, QList<bool>{!c.fingerprint.isEmpty()});
        }
        EXPECT_EQ(client.channelFingerprint(), c.paired ? c.fingerprint : QByteArray());
        test::waitFor(client.disconnect());
    }
}

TEST(PhoneClientOverTls, FirstUseWithADesktopThatSpeaksNoTlsPairsInTheClear)
{
    TlsDesk plainDesk(std::nullopt);
    PhoneClient client(PhoneClientTimeouts{.connect = 2s});
    const ConnectOutcome outcome = test::waitFor(
        client.connectAndPair(kCode, Json{{"name", "Ann"}}, "127.0.0.1", plainDesk.port, LinkTrust::firstUse()));
    ASSERT_TRUE(outcome.ok) << outcome.error.value_or("").toStdString();
    EXPECT_TRUE(outcome.fingerprint.isEmpty());
    EXPECT_EQ(plainDesk.encrypted, QList<bool>{false});

    // Pinned, it never does.
    PhoneClient pinned(PhoneClientTimeouts{.connect = 2s});
    const ConnectOutcome refused = test::waitFor(pinned.connectAndPair(
        kCode, Json{{"name", "Ann"}}, "127.0.0.1", plainDesk.port, LinkTrust::pinnedTo(QByteArray(32, 'x'))));
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.identityChanged);
    EXPECT_EQ(plainDesk.codes.size(), 1);
}

TEST(PhoneClientOverTls, APinnedTokenGoesOnlyIntoALinkWithThePinnedCertificate)
{
    const DesktopIdentity mine = DesktopIdentity::make();
    TlsDesk real(mine);
    // Impostors with the same public id: one with a certificate of its own, one with no TLS.
    TlsDesk otherCertificate(DesktopIdentity::make());
    TlsDesk noTls(std::nullopt);
    const auto anyHello = [](const HelloMsg &hello) { return hello.desktopId == QStringLiteral("mac_1"); };
    const LinkTrust pin = LinkTrust::pinnedTo(mine.fingerprint());
    for (TlsDesk *impostor : {&otherCertificate, &noTls}) {
        PhoneClient client(PhoneClientTimeouts{.connect = 2s});
        const ConnectOutcome outcome = test::waitFor(
            client.connectAndResume("secret", Json::object(), "127.0.0.1", impostor->port, anyHello, pin));
        EXPECT_FALSE(outcome.ok);
        EXPECT_TRUE(outcome.identityChanged);
        EXPECT_EQ(outcome.error, kIdentityChanged);
        EXPECT_TRUE(impostor->tokens.isEmpty());
        EXPECT_FALSE(client.hasChannel());
    }
    // Nobody there at all is only "unreachable", never a changed identity.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 gone = closed.serverPort();
    closed.close();
    PhoneClient client(PhoneClientTimeouts{.connect = 2s});
    const ConnectOutcome away = test::waitFor(
        client.connectAndResume("secret", Json::object(), "127.0.0.1", gone, anyHello, pin));
    EXPECT_FALSE(away.identityChanged);

    // The real desktop gets it, over TLS.
    const ConnectOutcome back = test::waitFor(
        client.connectAndResume("secret", Json::object(), "127.0.0.1", real.port, anyHello, pin));
    ASSERT_TRUE(back.ok) << back.error.value_or("").toStdString();
    EXPECT_EQ(back.fingerprint, mine.fingerprint());
    EXPECT_EQ(real.tokens, QStringList{"secret"});
    EXPECT_EQ(real.encrypted, QList<bool>{true});
}

} // namespace
