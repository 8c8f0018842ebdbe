// The headless desktop program, driven over real sockets as a phone would.
#include "orvane_process.h"
#include "services/protocol.h"
#include "support/source_relay.h"
#include "support/test_support.h"
#include "support/ws_peer.h"

#include <QTcpSocket>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono_literals;

namespace {

// Returns the raw response, head included. The end is recognised by the server closing the
// connection, so a response is complete once the socket is unconnected; a failed connect gives an
// empty array.
QByteArray plainGet(int port, const QByteArray &path)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    if (!socket.waitForConnected(3000))
        return {};
    socket.write("GET " + path + " HTTP/1.1\r\nHost: desk\r\n\r\n");
    QByteArray response;
    // waitUntil keeps the event loop turning while the socket is polled. The read after the loop
    // picks up anything still buffered.
    waitUntil([&] {
        response += socket.readAll();
        return socket.state() == QAbstractSocket::UnconnectedState;
    });
    return response + socket.readAll();
}

// The greeting is left unread, so that a test can check it is the first message. Tests that don't
// care take it with next("hello") before going on.
std::unique_ptr<WsPeer> openPeer(const OrvaneProcess &app)
{
    auto peer = std::make_unique<WsPeer>();
    EXPECT_TRUE(peer->open(app.url()));
    return peer;
}

// Without an answer the result is a null Json, so the caller's comparison fails and no empty
// optional is read.
Json pair(WsPeer &peer, const QString &code, const char *name = "Ann")
{
    peer.send(Msg::pair(code, {{"name", name}}));
    return peer.next("pairResult").value_or(Json());
}

// Gives a well-formed code sure to differ from the real one: 123456 yields 111111, and 111111
// yields 222222.
QString wrongCodeFor(const QString &code) { return code == "111111" ? "222222" : "111111"; }

} // namespace

TEST(HeadlessLink, AnswersPlainHttpAndGreetsFirst)
{
    OrvaneProcess app;
    ASSERT_TRUE(app.start({"--headless"})) << app.errors().toStdString();
    // The path makes no difference on the link port: even /stream gets the plain text when the
    // request is not a WebSocket upgrade.
    for (const QByteArray &path : {QByteArray("/"), QByteArray("/anything/at/all"), QByteArray("/stream")}) {
        const QByteArray response = plainGet(app.port(), path);
        EXPECT_TRUE(response.startsWith("HTTP/1.1 200")) << response.constData();
        EXPECT_TRUE(response.endsWith("Orvane companion is running.")) << response.constData();
    }
    auto peer = openPeer(app);
    // next() is called without a type here, so any message sent ahead of the greeting would fail
    // the check.
    auto hello = peer->next();
    ASSERT_TRUE(hello);
    EXPECT_EQ((*hello)["type"], "hello");
    EXPECT_TRUE((*hello)["mac"].contains("name"));
}

TEST(HeadlessLink, UnpairedAndMalformedTrafficIsIgnored)
{
    OrvaneProcess app;
    app.writeDocument(kOneTileDocument);
    ASSERT_TRUE(app.start({"--headless"}));
    auto peer = openPeer(app);
    ASSERT_TRUE(peer->next("hello"));
    // A ping is answered before pairing, which shows that the silence below is not a dead link.
    peer->send(Msg::ping());
    EXPECT_TRUE(peer->next("pong"));
    // tile_wait is in the stored document, and a paired phone would get a result even for an
    // unknown tile. The silence therefore comes from the missing pairing.
    peer->send(Msg::run(
        "r1",
        Json{{"id", "tile_wait"}, {"label", "Wait"}, {"icon", "timer"}, {"color", "amber"}, {"actionType", "delay"}}));
    peer->sendText("[1,2,3]");
    peer->sendText("not json at all");
    peer->sendBinary("\x01\x02\x03");
    peer->send({{"type", "selfDestruct"}});
    EXPECT_TRUE(peer->silentFor(500ms));
    EXPECT_TRUE(peer->isOpen());

    auto other = openPeer(app);
    ASSERT_TRUE(other->next("hello"));
    // A text of 20 * 1024 * 1024 characters is too much for the link, and its sender is
    // disconnected. The second peer, connected beforehand, must still get its pong.
    peer->sendText(QString(20 * 1024 * 1024, QLatin1Char('x')));
    EXPECT_TRUE(peer->waitClosed(20s));
    other->send(Msg::ping());
    EXPECT_TRUE(other->next("pong"));
}

TEST(HeadlessLink, PairsWithThePrintedCodeAndRunsStoredTiles)
{
    OrvaneProcess app;
    app.writeDocument(kOneTileDocument);
    ASSERT_TRUE(app.start({"--headless", "--pair"}));
    const QString code = app.nextPairingCode();
    ASSERT_EQ(code.size(), 6);
    EXPECT_TRUE(app.output().contains("orvane://pair?host="));
    EXPECT_TRUE(app.output().contains("&code=" + code));
    EXPECT_TRUE(app.output().contains(QChar(0x2588))); // the QR code is drawn
    EXPECT_FALSE(app.errors().contains(code));         // the code only goes where the user reads it

    auto first = openPeer(app);
    ASSERT_TRUE(first->next("hello"));
    // One wrong try neither uses up the code nor shuts the phone out: the right code is accepted
    // straight after on the same connection.
    EXPECT_EQ(pair(*first, wrongCodeFor(code))["error"], "Code didn’t match.");
    EXPECT_EQ(pair(*first, code)["ok"], true);

    // The first code has been used, so Enter asks the program to print another for the second
    // phone.
    app.pressEnter();
    const QString second = app.nextPairingCode();
    ASSERT_EQ(second.size(), 6);
    auto phone = openPeer(app);
    ASSERT_TRUE(phone->next("hello"));
    const Json answer = pair(*phone, second, "Bea");
    EXPECT_EQ(answer["ok"], true);

    phone->send(Msg::requestSync());
    auto sync = phone->next("deckSync");
    ASSERT_TRUE(sync);
    EXPECT_EQ((*sync)["decks"][0]["id"], "deck_a");

    Json tile = (*sync)["decks"][0]["tiles"][0];
    // The tile goes back just as the sync delivered it. Its message, "Delayed for 5 ms", comes
    // from the stored delay.
    phone->send(Msg::run("req-42", tile));
    auto result = phone->next("result");
    ASSERT_TRUE(result);
    EXPECT_EQ((*result)["requestId"], "req-42");
    EXPECT_EQ((*result)["status"], "success");
    EXPECT_EQ((*result)["message"], "Delayed for 5 ms");

    // Just the id changes; type and config could still run. The refusal shows that a tile must be
    // known to the desktop by its id.
    tile["id"] = "tile_elsewhere";
    phone->send(Msg::run("req-43", tile));
    auto refused = phone->next("result");
    ASSERT_TRUE(refused);
    EXPECT_EQ((*refused)["status"], "failed");
    EXPECT_EQ((*refused)["message"], "Unknown tile");

    ASSERT_TRUE(app.stop());
    // A second process on the same folder shows that the activity reached the disk. The first is
    // stopped before that, so two programs never share the folder. Entries are newest first: the
    // refused req-43 came last, which puts the tile_wait run at index 1, under the name of the
    // phone that ran it.
    OrvaneProcess restarted(app.configDir);
    ASSERT_TRUE(restarted.start({"--headless"}));
    const Json saved = restarted.savedDocument();
    ASSERT_GE(saved["activity"].size(), 2u);
    EXPECT_EQ(saved["activity"][1]["tileId"], "tile_wait");
    EXPECT_EQ(saved["activity"][1]["deviceName"], "Bea");
}

TEST(HeadlessLink, FiveWrongCodesShutOutOnlyThatAddress)
{
    OrvaneProcess app;
    ASSERT_TRUE(app.start({"--headless", "--pair"}));
    const QString code = app.nextPairingCode();
    auto peer = openPeer(app);
    ASSERT_TRUE(peer->next("hello"));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(pair(*peer, wrongCodeFor(code))["error"], "Code didn’t match.");
    // The sixth try carries the right code and is still refused, so the limit is checked ahead of
    // the code itself.
    EXPECT_EQ(pair(*peer, code)["error"], "Too many wrong codes. Wait a minute and try again.");

    // Another loopback address counts as another host. The same code still works there, so five
    // wrong tries lock out their sender without retiring the code.
    PeerAt elsewhere(QHostAddress("127.0.0.2"), quint16(app.port()));
    ASSERT_TRUE(elsewhere.open());
    ASSERT_TRUE(elsewhere.peer.next("hello"));
    EXPECT_EQ(pair(elsewhere.peer, code)["ok"], true);
}

TEST(HeadlessLink, FirstRunAndCorruptDocumentsServeTheTemplates)
{
    for (const QByteArray &stored : {QByteArray(), QByteArray(R"({"orvane.v1":"{\"decks\": 42}"})"),
                                     QByteArray("\x7f\x45\x4c\x46 definitely not json")}) {
        SCOPED_TRACE(stored.constData());
        OrvaneProcess app;
        if (!stored.isEmpty())
            app.writeRawPreferences(stored);
        ASSERT_TRUE(app.start({"--headless", "--pair"}));
        if (!stored.isEmpty()) {
            EXPECT_TRUE(app.errors().contains("Error loading prefs: ")) << app.errors().toStdString();
        }
        auto peer = openPeer(app);
        ASSERT_TRUE(peer->next("hello"));
        ASSERT_EQ(pair(*peer, app.nextPairingCode())["ok"], true);
        peer->send(Msg::requestSync());
        auto sync = peer->next("deckSync");
        ASSERT_TRUE(sync);
        ASSERT_EQ((*sync)["decks"].size(), 2u);
        // The Linux desktop's first decks.
        EXPECT_EQ((*sync)["decks"][0]["name"], "Media");
        EXPECT_EQ((*sync)["decks"][1]["name"], "Desktop");
    }
}
