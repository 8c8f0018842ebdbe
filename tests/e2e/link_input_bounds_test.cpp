// The headless desktop against deeply nested JSON (from the link and from its stored
// document) and with messages larger than Qt's default frame size.
#include "orvane_process.h"
#include "services/protocol.h"
#include "support/test_support.h"
#include "support/ws_peer.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono_literals;

namespace {

const QString kDeep = QString(70000, '[') + QString(70000, ']');

std::unique_ptr<WsPeer> greetedPeer(const OrvaneProcess &app)
{
    auto peer = std::make_unique<WsPeer>();
    EXPECT_TRUE(peer->open(app.url()));
    EXPECT_TRUE(peer->next("hello"));
    return peer;
}

bool pairs(WsPeer &peer, const QString &code)
{
    peer.send(Msg::pair(code, {{"name", "Ann"}}));
    auto answer = peer.next("pairResult");
    return answer && (*answer)["ok"] == true;
}

} // namespace

TEST(LinkInputBounds, DeeplyNestedFramesAreDroppedAsMalformed)
{
    OrvaneProcess app;
    ASSERT_TRUE(app.start({"--headless", "--pair"})) << app.errors().toStdString();
    const QString code = app.nextPairingCode();

    // From a connection that never paired: each used to take the process down.
    auto stranger = greetedPeer(app);
    for (const QString &frame : {R"({"type":)" + kDeep + "}", R"({"type":"pair","code":)" + kDeep + "}",
                                 R"({"type":"pair","code":"000000","device":{"name":)" + kDeep + "}}"}) {
        SCOPED_TRACE(frame.left(40).toStdString());
        stranger->sendText(frame);
        EXPECT_TRUE(stranger->silentFor(300ms)); // malformed frames get no answer
        EXPECT_TRUE(stranger->isOpen());
    }

    auto phone = greetedPeer(app);
    ASSERT_TRUE(pairs(*phone, code));
    // A paired phone's run carries a tile the desktop reads.
    phone->sendText(R"({"type":"run","requestId":"r1","tile":)" + kDeep + "}");
    phone->send(Msg::ping());
    EXPECT_TRUE(phone->next("pong"));
    EXPECT_EQ(phone->next("result", 300ms), std::nullopt);

    stranger->send(Msg::ping());
    EXPECT_TRUE(stranger->next("pong"));
}

// One object of many keys used to cost time quadratic in their number (minutes for
// this frame, all of it on the event loop).
TEST(LinkInputBounds, WideObjectsDoNotStallTheLink)
{
    OrvaneProcess app;
    ASSERT_TRUE(app.start({"--headless"})) << app.errors().toStdString();
    QString wide = QStringLiteral(R"({"type":"selfDestruct")");
    for (int i = 0; i < 400000; ++i)
        wide += QStringLiteral(",\"k%1\":1").arg(i);
    wide += '}';
    auto stranger = greetedPeer(app);
    stranger->sendText(wide);
    stranger->send(Msg::ping());
    EXPECT_TRUE(stranger->next("pong", 20s)) << "bounded, not quadratic";
}

TEST(LinkInputBounds, DeeplyNestedStoredDocumentServesTheTemplates)
{
    OrvaneProcess app;
    app.writeDocument(R"({"decks":[{"id":"deck_a","name":"Work","icon":"code","tiles":[{"id":"t","label":"T",)"
                      R"("icon":"timer","color":"amber","actionType":"delay","actionConfig":{"ms":)"
                      + kDeep + "},\"position\":0}]}]}");
    ASSERT_TRUE(app.start({"--headless", "--pair"})) << app.errors().toStdString();
    EXPECT_TRUE(app.errors().contains("Error loading prefs: ")) << app.errors().toStdString();

    auto phone = greetedPeer(app);
    ASSERT_TRUE(pairs(*phone, app.nextPairingCode()));
    phone->send(Msg::requestSync());
    auto sync = phone->next("deckSync");
    ASSERT_TRUE(sync);
    EXPECT_EQ((*sync)["decks"][0]["name"], "Media"); // the Linux desktop's first deck
}

// Qt splits outgoing messages at 512 KiB by default; a phone expects one frame a message.
TEST(LinkInputBounds, LargeDeckSyncArrivesAsOneFrame)
{
    OrvaneProcess app;
    const std::string note(1024 * 1024, 'n');
    app.writeDocument(QString::fromStdString(
        R"({"decks":[{"id":"deck_a","name":"Work","icon":"code","tiles":[{"id":"t","label":"T","icon":"timer",)"
        R"("color":"amber","actionType":"delay","actionConfig":{"ms":5,"note":")"
        + note + R"("},"position":0}]}],"activeDeckId":"deck_a"})"));
    ASSERT_TRUE(app.start({"--headless", "--pair"})) << app.errors().toStdString();

    auto phone = greetedPeer(app);
    ASSERT_TRUE(pairs(*phone, app.nextPairingCode()));
    phone->send(Msg::requestSync());
    auto sync = phone->next("deckSync");
    ASSERT_TRUE(sync);
    EXPECT_EQ((*sync)["decks"][0]["tiles"][0]["actionConfig"]["note"].get_ref<const std::string &>().size(),
              note.size());
    ASSERT_EQ(phone->framesPerMessage.size(), phone->received.size());
    for (int frames : phone->framesPerMessage)
        EXPECT_EQ(frames, 1);
}
