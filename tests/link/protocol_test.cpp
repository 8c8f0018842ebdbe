// How each side reads the fields of the wire messages.
#include "models/bounded_text.h"
#include "services/protocol.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {
// Feeds literal JSON to the read functions and compares the fields that come out, then holds the
// Msg builders to their exact dumped text. Raw frame text goes through parseIncoming, which gives
// no value for a frame to be dropped; the read functions take Json that is already parsed and
// apply each message's own defaults and type checks. Readers that return an optional can refuse a
// message, while the others fill gaps with defaults. In places a builder's output goes straight
// into the matching reader, which ties both sides to the same field names.
Json parse(const char *text) { return Json::parse(text); }
} // namespace

TEST(Protocol, IncomingFramesThatAreDropped)
{
    // Two kinds of frame give no value: text that is not complete JSON, such as the empty string
    // or the cut-off last one, and valid JSON whose top level is not an object, such as [1,2] or
    // 42.
    for (const char *frame : {"[1,2]", "not json", "", "42", "\"pair\"", "{\"type\":"}) {
        EXPECT_FALSE(parseIncoming(QString::fromUtf8(frame)).has_value()) << frame;
    }
    // Fields the parser does not know must not cause a drop.
    auto ok = parseIncoming(QStringLiteral(R"({"type":"ping","extra":1})"));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->type, "ping");
    auto numericType = parseIncoming(QStringLiteral(R"({"type":5})"));
    ASSERT_TRUE(numericType);
    EXPECT_EQ(numericType->type, "5"); // unknown to every handler, so ignored
}

TEST(Protocol, DesktopReadsPair)
{
    // When answered is false, readPair must return no value and the remaining columns are not
    // looked at.
    struct Case {
        const char *msg;
        bool answered;
        const char *code;
        const char *name;
        const char *platform;
    };
    // A null device counts as a missing one and is still answered, but a device of another
    // non-object type refuses the message. Inside the device, a name of 7 becomes the text "7" and
    // a null platform falls back to "phone".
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
        // readPair hands the device on as it came; the defaults "Phone" and "phone" are applied by
        // these two functions.
        EXPECT_EQ(deviceName(r->device), c.name);
        EXPECT_EQ(devicePlatform(r->device), c.platform);
    }
}

TEST(Protocol, DesktopReadsResume)
{
    // Unlike a pairing code, a token has no fallback: missing, empty or numeric, it leaves the
    // message unanswered.
    struct Case {
        const char *msg;
        bool answered;
        const char *token;
    };
    const std::string longToken(257, 'a');
    // The table below stores only a pointer into this string, so it needs a name and must outlive
    // the loop. Its token of 257 characters is text and well formed, and is refused for its
    // length.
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
    // Without a token the key is left out altogether, not written as null.
    EXPECT_FALSE(Msg::pairResult(false, QString("no"), "Desk", std::nullopt).contains("token"));
    EXPECT_EQ(readHello(Msg::hello("Desk", std::nullopt, "mac_1")).desktopId, QString("mac_1"));
    EXPECT_FALSE(Msg::hello("Desk", std::nullopt)["mac"].contains("id"));
}

TEST(Protocol, DesktopReadsRequests)
{
    RunRequest run = readRun(parse(R"({"type":"run","requestId":17})"));
    EXPECT_EQ(run.requestId, "17");
    // A run without a tile gives an empty object, not null.
    EXPECT_TRUE(run.tile.is_object() && run.tile.empty());

    AppIconRequest icon = readGetAppIcon(parse(R"({"type":"getAppIcon"})"));
    EXPECT_EQ(icon.requestId, "");
    EXPECT_EQ(icon.appPath, "");

    // Missing fields take defaults, here 0.5 for y and 0 for the button; only a field that is
    // present with the wrong type refuses the click.
    auto click = readRemoteClick(parse(R"({"type":"remoteClick","x":0.25})"));
    ASSERT_TRUE(click);
    EXPECT_DOUBLE_EQ(click->x, 0.25);
    EXPECT_DOUBLE_EQ(click->y, 0.5);
    EXPECT_EQ(click->button, 0);
    // A field of the wrong type drops the whole message.
    for (const char *bad : {R"({"x":"left"})", R"({"button":1.5})", R"({"y":true})"})
        EXPECT_FALSE(readRemoteClick(parse(bad))) << bad;
    // This message has no type and is still read: the reader looks at its own fields only, so the
    // choice of reader has to be made from the type beforehand.
    auto scroll = readRemoteScroll(parse(R"({"dy":-3})"));
    ASSERT_TRUE(scroll);
    EXPECT_DOUBLE_EQ(scroll->dx, 0);
    EXPECT_DOUBLE_EQ(scroll->dy, -3);
    EXPECT_FALSE(readRemoteScroll(parse(R"({"dx":"1"})")));
    // Missing text is a value, the empty string, while text of the wrong type gives no value at
    // all.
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

// What a desktop says of itself reaches the phone's records cut: names, ids and
// addresses to kMaxNameLength, an error to kMaxTextLength; a token too long to be
// one is not kept, and "liveData" is read within its bounds.
TEST(Protocol, PhoneCutsWhatADesktopSaysOfItself)
{
    const std::string huge(100'000, 'x');
    const QString name = QString(kMaxNameLength - 1, u'x') + u'…';
    const HelloMsg hello = readHello(Json{{"mac", {{"name", huge}, {"macAddress", huge}, {"id", huge}}}});
    EXPECT_EQ(hello.name, name);
    EXPECT_EQ(hello.macAddress, name);
    EXPECT_EQ(hello.desktopId, name);
    EXPECT_EQ(readHello(parse(R"({"mac":{"name":"Studio"}})")).name, "Studio");

    const PairResultMsg answer = readPairResult(
        Json{{"ok", true}, {"error", huge}, {"mac", {{"name", huge}, {"macAddress", huge}}}});
    EXPECT_EQ(answer.name, name);
    EXPECT_EQ(answer.macAddress, name);
    EXPECT_EQ(answer.error, QString(kMaxTextLength - 1, u'x') + u'…');
    struct TokenCase {
        qsizetype length;
        bool kept;
    };
    for (const TokenCase &c : {TokenCase{43, true}, TokenCase{256, true}, TokenCase{257, false}})
        EXPECT_EQ(readPairResult(Json{{"token", std::string(std::size_t(c.length), 't')}}).resumeToken.has_value(),
                  c.kept)
            << c.length;

    Json data = Json::object();
    data[huge] = "a key too long to name anything";
    data["statCpu"] = huge;
    for (int i = 0; i < 1000; ++i)
        data["k" + std::to_string(i)] = i;
    const auto live = readLiveData(Json{{"data", data}});
    ASSERT_TRUE(live);
    EXPECT_EQ(live->size(), kMaxLiveValues);
    EXPECT_FALSE(live->contains(toQString(huge)));
    EXPECT_EQ(live->value("statCpu"), name);
}

// Of a "deckSync" a phone takes the first 64 decks and of each the tiles its slots
// show: for each slot the first tile placed on it, in the desktop's order.
TEST(Protocol, PhoneTakesTheTilesItsSlotsShow)
{
    struct Case {
        const char *what;
        const char *tiles; // the deck's "tiles"
        QStringList kept;  // the ids kept
        qsizetype leftOut;
    };
    const Case cases[] = {
        {"a full deck", R"([{"id":"a","position":0},{"id":"b","position":7},{"id":"c"}])", {"a", "b"}, 1},
        {"the first of a slot wins",
         R"([{"id":"a","position":2},{"id":"b","position":2},{"id":"c","position":1}])",
         {"a", "c"},
         1},
        {"no slot", R"([{"id":"a","position":8},{"id":"b","position":-1},{"id":"c","position":99999999999}])", {}, 3},
        {"not a tile",
         R"([1,"t",null,{"id":"a","position":"1"},{"id":"b","position":1.0},{"id":"c","position":1}])",
         {"c"},
         5},
        {"no position is slot 0", R"([{"id":"a"},{"id":"b","position":null}])", {"a"}, 1},
    };
    for (const Case &c : cases) {
        Json deck = {{"id", "d"}, {"name", "D"}, {"icon", "grid"}, {"theme", "ocean"}};
        deck["tiles"] = Json::parse(c.tiles);
        const auto sync = readDeckSync(Json{{"decks", Json::array({deck})}});
        ASSERT_TRUE(sync) << c.what;
        ASSERT_EQ(sync->decks.size(), 1u) << c.what;
        const Json &kept = sync->decks[0];
        QStringList ids;
        for (const Json &tile : kept["tiles"])
            ids << toQString(tile["id"].get<std::string>());
        EXPECT_EQ(ids, c.kept) << c.what;
        EXPECT_EQ(sync->tilesLeftOut, c.leftOut) << c.what;
        EXPECT_EQ(kept["theme"], "ocean") << c.what << ": the deck's other fields stay";
        EXPECT_EQ(sync->decksLeftOut, 0) << c.what;
    }

    // A deck of 200,000 keys is copied in one pass (a lookup per key would take minutes).
    Json wide = Json::parse(R"({"id":"w","tiles":[{"id":"a"},{"id":"b"}]})");
    auto &members = static_cast<Json::object_t::Container &>(wide.get_ref<Json::object_t &>());
    for (int i = 0; i < 200'000; ++i)
        members.emplace_back("k" + std::to_string(i), i);
    const auto wideSync = readDeckSync(Json{{"decks", Json::array({wide})}});
    ASSERT_TRUE(wideSync);
    EXPECT_EQ(wideSync->decks[0].size(), wide.size());
    EXPECT_EQ(wideSync->decks[0]["tiles"].size(), 1u);
    EXPECT_EQ(wideSync->decks[0].back(), 199'999);

    // A deck that is not one is left for decoding to refuse; decks past the 64th are counted.
    Json decks = Json::array({Json{{"id", "odd"}, {"tiles", "not a list"}}, 5});
    for (int i = 0; i < 100; ++i)
        decks.push_back(Json{{"id", "d" + std::to_string(i)}});
    const auto sync = readDeckSync(Json{{"decks", decks}});
    ASSERT_TRUE(sync);
    ASSERT_EQ(sync->decks.size(), std::size_t(kMaxSyncedDecks));
    EXPECT_EQ(sync->decks[0], decks[0]);
    EXPECT_EQ(sync->decks[1], 5);
    EXPECT_EQ(sync->decksLeftOut, 102 - kMaxSyncedDecks);
}
