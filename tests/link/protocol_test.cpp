// How each side reads the fields of the wire messages.
#include "services/protocol.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {
Json parse(const char *text) { return Json::parse(text); }
} // namespace

TEST(Protocol, IncomingFramesThatAreDropped)
{
    for (const char *frame : {"[1,2]", "not json", "", "42", "\"pair\"", "{\"type\":"}) {
        EXPECT_FALSE(parseIncoming(QString::fromUtf8(frame)).has_value()) << frame;
    }
    auto ok = parseIncoming(QStringLiteral(R"({"type":"ping","extra":1})"));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->type, "ping");
    auto numericType = parseIncoming(QStringLiteral(R"({"type":5})"));
    ASSERT_TRUE(numericType);
    EXPECT_EQ(numericType->type, "5"); // unknown to every handler, so ignored
}

TEST(Protocol, DesktopReadsPair)
{
    struct Case {
        const char *msg;
        bool answered;
        const char *code;
        const char *name;
        const char *platform;
    };
    const Case cases[] = {
        {R"({"type":"pair","code":"123456","device":{"name":"Ann","platform":"phone"}})", true, "123456", "Ann",
         "phone"},
        {R"({"type":"pair","code":123456})", true, "123456", "Phone", "phone"}, // number compared as text
        {R"({"type":"pair","device":null})", true, "", "Phone", "phone"},
        {R"({"type":"pair","code":"1","device":{"name":7,"platform":null}})", true, "1", "7", "phone"},
        {R"({"type":"pair","code":"1","device":"phone"})", false, "", "", ""}, // device not an object
        {R"({"type":"pair","code":"1","device":[1]})", false, "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.msg);
        auto r = readPair(parse(c.msg));
        ASSERT_EQ(r.has_value(), c.answered);
        if (!r)
            continue;
        EXPECT_EQ(r->code, c.code);
        EXPECT_EQ(deviceName(r->device), c.name);
        EXPECT_EQ(devicePlatform(r->device), c.platform);
    }
}

TEST(Protocol, DesktopReadsResume)
{
    struct Case {
        const char *msg;
        bool answered;
        const char *token;
    };
    const std::string longToken(257, 'a');
    const std::string longMsg = R"({"type":"resume","token":")" + longToken + R"("})";
    const Case cases[] = {
        {R"({"type":"resume","token":"abc","device":{"name":"Ann"}})", true, "abc"},
        {R"({"type":"resume","token":"abc"})", true, "abc"},
        {R"({"type":"resume","token":""})", false, ""},
        {R"({"type":"resume","token":123})", false, ""}, // a token is text, never a number read as one
        {R"({"type":"resume"})", false, ""},
        {R"({"type":"resume","token":"abc","device":"phone"})", false, ""},
        {longMsg.c_str(), false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.msg);
        auto r = readResume(parse(c.msg));
        ASSERT_EQ(r.has_value(), c.answered);
        if (r) {
            EXPECT_EQ(r->token, c.token);
        }
    }
    // The token rides in the answer only when there is one; "hello" carries the desktop's id.
    EXPECT_EQ(readPairResult(Msg::pairResult(true, std::nullopt, "Desk", std::nullopt, QString("t"))).resumeToken,
              QString("t"));
    EXPECT_FALSE(Msg::pairResult(false, QString("no"), "Desk", std::nullopt).contains("token"));
    EXPECT_EQ(readHello(Msg::hello("Desk", std::nullopt, "mac_1")).desktopId, QString("mac_1"));
    EXPECT_FALSE(Msg::hello("Desk", std::nullopt)["mac"].contains("id"));
}

TEST(Protocol, DesktopReadsRequests)
{
    RunRequest run = readRun(parse(R"({"type":"run","requestId":17})"));
    EXPECT_EQ(run.requestId, "17");
    EXPECT_TRUE(run.tile.is_object() && run.tile.empty());

    AppIconRequest icon = readGetAppIcon(parse(R"({"type":"getAppIcon"})"));
    EXPECT_EQ(icon.requestId, "");
    EXPECT_EQ(icon.appPath, "");

    auto click = readRemoteClick(parse(R"({"type":"remoteClick","x":0.25})"));
    ASSERT_TRUE(click);
    EXPECT_DOUBLE_EQ(click->x, 0.25);
    EXPECT_DOUBLE_EQ(click->y, 0.5);
    EXPECT_EQ(click->button, 0);
    // A field of the wrong type drops the whole message.
    for (const char *bad : {R"({"x":"left"})", R"({"button":1.5})", R"({"y":true})"})
        EXPECT_FALSE(readRemoteClick(parse(bad))) << bad;
    auto scroll = readRemoteScroll(parse(R"({"dy":-3})"));
    ASSERT_TRUE(scroll);
    EXPECT_DOUBLE_EQ(scroll->dx, 0);
    EXPECT_DOUBLE_EQ(scroll->dy, -3);
    EXPECT_FALSE(readRemoteScroll(parse(R"({"dx":"1"})")));
    EXPECT_EQ(readRemoteText(parse(R"({"type":"remoteText"})")), QString());
    EXPECT_FALSE(readRemoteText(parse(R"({"text":5})")));
}

TEST(Protocol, PhoneReadsPushes)
{
    HelloMsg hello = readHello(parse(R"({"type":"hello","mac":{"name":"Studio"}})"));
    EXPECT_EQ(hello.name, "Studio");
    EXPECT_FALSE(hello.macAddress.has_value());
    EXPECT_EQ(readHello(parse(R"({"type":"hello"})")).name, "Mac");

    struct PairCase {
        const char *msg;
        bool ok;
    };
    for (const PairCase &c : {PairCase{R"({"ok":true})", true}, PairCase{R"({"ok":"true"})", false},
                              PairCase{R"({"ok":1})", false}, PairCase{R"({})", false}}) {
        EXPECT_EQ(readPairResult(parse(c.msg)).ok, c.ok) << c.msg;
    }
    PairResultMsg refused = readPairResult(
        parse(R"({"ok":false,"error":"Code didn’t match.","mac":{"name":"M","macAddress":"aa"}})"));
    EXPECT_EQ(refused.error, QStringLiteral("Code didn’t match."));
    EXPECT_EQ(refused.name, QStringLiteral("M"));
    EXPECT_EQ(refused.macAddress, QStringLiteral("aa"));

    EXPECT_FALSE(readDeckSync(parse(R"({"decks":{}})")));
    auto sync = readDeckSync(parse(R"({"decks":[]})"));
    ASSERT_TRUE(sync);
    EXPECT_EQ(sync->activeDeckId, "");

    EXPECT_EQ(readForceDeck(parse(R"({"deckId":3})")), "3");
    EXPECT_FALSE(readLiveData(parse(R"({"data":[1]})")));
    auto live = readLiveData(parse(R"({"data":{"statCpu":"12%","muteMic":true,"n":5}})"));
    ASSERT_TRUE(live);
    EXPECT_EQ(live->value("muteMic"), "true");
    EXPECT_EQ(live->value("n"), "5");

    auto share = readScreenShareStarted(parse(R"({"port":5000})"));
    ASSERT_TRUE(share);
    EXPECT_EQ(share->port, 5000);
    EXPECT_EQ(share->width, 1920);
    EXPECT_EQ(share->height, 1080);
    EXPECT_FALSE(share->tls);
    EXPECT_FALSE(readScreenShareStarted(parse(R"({"port":"5000"})")));
    EXPECT_FALSE(readScreenShareStarted(parse(R"({"width":1.5})")));
    // The stream's TLS: only the JSON value true counts; anything else is a plain stream.
    for (const auto &[text, tls] : std::vector<std::pair<const char *, bool>>{{R"({"tls":true})", true},
                                                                              {R"({"tls":"true"})", false},
                                                                              {R"({"tls":1})", false},
                                                                              {R"({"tls":false})", false}})
        EXPECT_EQ(readScreenShareStarted(parse(text))->tls, tls) << text;

    ResultMsg result = readResult(parse(R"({"requestId":99})"));
    EXPECT_EQ(result.requestId, "99");
    EXPECT_EQ(result.status, "failed");
    EXPECT_EQ(result.message, "");

    auto icon = readAppIconResult(parse(R"({"requestId":"1_icon","iconBytes":"aGk="})"));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->iconBytes, QByteArray("hi"));
    auto badBase64 = readAppIconResult(parse(R"({"iconBytes":"***"})"));
    ASSERT_TRUE(badBase64);
    EXPECT_FALSE(badBase64->iconBytes);
    EXPECT_FALSE(readAppIconResult(parse(R"({"iconBytes":5})")));
}

TEST(Protocol, BuildersWriteFieldsInOrder)
{
    EXPECT_EQ(Msg::hello("Studio", std::nullopt).dump(), R"({"type":"hello","mac":{"name":"Studio"}})");
    EXPECT_EQ(Msg::hello("Studio", QString("")).dump(), R"({"type":"hello","mac":{"name":"Studio","macAddress":""}})");
    EXPECT_EQ(Msg::pairResult(false, QString("No active code on the Mac."), "M", std::nullopt).dump(),
              R"({"type":"pairResult","ok":false,"error":"No active code on the Mac.","mac":{"name":"M"}})");
    EXPECT_EQ(Msg::pairResult(true, std::nullopt, "M", QString("aa")).dump(),
              R"({"type":"pairResult","ok":true,"mac":{"name":"M","macAddress":"aa"}})");
    EXPECT_EQ(Msg::result("1", "t", "success", "ok").dump(),
              R"({"type":"result","requestId":"1","tileId":"t","status":"success","message":"ok"})");
    EXPECT_EQ(Msg::deckSync({}, "d").dump(), R"({"type":"deckSync","decks":[],"activeDeckId":"d"})");
    // Spliced around decks encoded once, it is the message byte for byte.
    const QList<Deck> decks = {Deck{.id = "deck_\"q\"", .name = "Café ☕", .tiles = {Tile{.id = "t", .label = "a\\b"}}},
                               Deck{.id = "deck_2"}};
    for (const QString &active : {QString(), QString("deck_\"q\"")})
        EXPECT_EQ(Msg::deckSyncText(dumpJson(decksToJson(decks)), active), dumpJson(Msg::deckSync(decks, active)));
    EXPECT_EQ(Msg::appIconResult("r", "/a", std::nullopt).dump(),
              R"({"type":"appIconResult","requestId":"r","appPath":"/a","iconBytes":null})");
    EXPECT_EQ(Msg::appIconResult("r", "/a", QByteArray("hi")).dump(),
              R"({"type":"appIconResult","requestId":"r","appPath":"/a","iconBytes":"aGk="})");
    EXPECT_EQ(Msg::screenShareStarted(1, 2, 3).dump(),
              R"({"type":"screenShareStarted","port":1,"width":2,"height":3})");
    EXPECT_EQ(Msg::screenShareStarted(1, 2, 3, true).dump(),
              R"({"type":"screenShareStarted","port":1,"width":2,"height":3,"tls":true})");
    EXPECT_EQ(Msg::remoteClick(0.25, 0.75, 1).dump(), R"({"type":"remoteClick","x":0.25,"y":0.75,"button":1})");
}
