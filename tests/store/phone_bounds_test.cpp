// A phone store against a desktop that sends more than any real one would, and a
// network that floods discovery: the phone keeps bounded records and goes on
// answering (the real phone store and client, a scripted desktop and a datagram
// flood, all on loopback).
#include "models/bounded_text.h"
#include "services/discovery.h"
#include "services/protocol.h"
#include "store/tile_picture.h"
#include "store_fixture.h"
#include "support/datagram_flood.h"
#include "support/fake_mac.h"

#include <QElapsedTimer>
#include <algorithm>
#include <malloc.h>

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono_literals;

namespace {

class PhoneBoundsTest : public ::testing::Test {
protected:
    // The link's limits are not what is tried here: generous ones, so that megabytes
    // of names on a busy machine still pair.
    PhoneBoundsTest() { hand.phoneTimeouts = {20s, 20s, 20s, 20s}; }

    void startPhone() { phone = hand.makeStore(false, /*services=*/true); }

    void pair()
    {
        startPhone();
        const PairOutcome paired = test::waitFor(phone->submitPairing(FakeMac::kCode, "127.0.0.1", mac.port()));
        ASSERT_TRUE(paired.ok) << paired.error.value_or("").toStdString();
    }

    StoreFixture hand;
    FakeMac mac;
    std::unique_ptr<AppStore> phone;
};

Json tileJson(const QString &id, qint64 position, const std::string &picture = {})
{
    Json config = {{"ms", 1}};
    if (!picture.empty())
        config[kCustomImageKey] = picture;
    return {{"id", toStd(id)},       {"label", "L"},           {"icon", "zap"},       {"color", "ink"},
            {"actionType", "delay"}, {"actionConfig", config}, {"position", position}};
}

Json deckJson(const QString &id, Json tiles)
{
    return {{"id", toStd(id)}, {"name", toStd(id)}, {"icon", "grid"}, {"tiles", std::move(tiles)}};
}

} // namespace

// A desktop pings the phone while a flood of well-formed discovery datagrams from
// three addresses reaches the phone's discovery port: every ping is answered within
// 50 ms of work, even with views that take a millisecond over each change of the store.
TEST_F(PhoneBoundsTest, APingIsAnsweredDuringADiscoveryFlood)
{
    pair();
    ASSERT_TRUE(phone->browser && phone->browser->boundPort());
    // What the phone's views do on each change of the store (a desktop heard is one).
    int changes = 0;
    QObject::connect(phone.get(), &AppStore::changed, [&] {
        ++changes;
        busyFor(1ms);
    });

    // Each round trip by the clock, and by the processor time this thread (the phone's
    // and the desktop's) spent on it, which a busy machine does not stretch.
    QElapsedTimer clock;
    clock.start();
    qint64 pingSentAt = -1;
    std::chrono::nanoseconds pingCpuAt{0};
    QList<qint64> roundTrips;
    std::chrono::nanoseconds worstCpu{0};
    mac.answer = [&](QWebSocket *, const Json &msg) {
        if (msg.value("type", "") == "pong" && pingSentAt >= 0) {
            roundTrips.append(clock.elapsed() - pingSentAt);
            worstCpu = std::max(worstCpu, threadCpuTime() - pingCpuAt);
            pingSentAt = -1;
        }
    };
    QTimer pinger;
    pinger.setInterval(10ms);
    QObject::connect(&pinger, &QTimer::timeout, [&] {
        if (pingSentAt >= 0)
            return; // still waiting: its round trip counts in full
        pingSentAt = clock.elapsed();
        pingCpuAt = threadCpuTime();
        mac.send(Msg::ping());
    });

    DatagramFlood::Plan plan;
    plan.port = phone->browser->boundPort();
    plan.from = {QHostAddress("127.0.0.2"), QHostAddress("127.0.0.3"), QHostAddress("127.0.0.4")};
    plan.count = 2'000'000;
    plan.limit = 1500ms;
    plan.payload = [](qint64 n) {
        return R"({"app":"orvane","port":53117,"name":"Studio )" + QByteArray::number(n) + R"("})";
    };
    pinger.start();
    DatagramFlood flood(plan);
    ASSERT_TRUE(waitUntil([&] { return flood.finished(); }, 10s));
    pinger.stop();
    ASSERT_TRUE(waitUntil([&] { return pingSentAt < 0; }, 5s)) << "the last ping is answered";

    ASSERT_FALSE(roundTrips.isEmpty());
    QList<qint64> sorted = roundTrips;
    std::sort(sorted.begin(), sorted.end());
    const double worstCpuMs = double(worstCpu.count()) / 1e6;
    std::printf("[ figures  ] %lld datagrams in %.2f s (%.0f/s), %d changes of the store; %lld pings, round trip "
                "median %lld ms, longest %lld ms (%.1f ms of it at work)\n",
                qint64(flood.sent()), flood.seconds(), double(flood.sent()) / flood.seconds(), changes,
                qint64(sorted.size()), sorted[sorted.size() / 2], sorted.last(), worstCpuMs);
    EXPECT_GT(flood.sent(), 10'000);
    EXPECT_GE(roundTrips.size(), 20) << "pings go on during the flood";
    EXPECT_LT(worstCpuMs, 50);
    ASSERT_TRUE(phone->foundMac);
    EXPECT_TRUE(phone->foundMac->name.startsWith("Studio ")) << "the flood's desktops are heard, at their pace";
}

// A desktop that gives itself an 8 MB name (and a long id and address): the phone
// pairs and keeps each cut to kMaxNameLength, in its records and in what it remembers
// across restarts.
TEST_F(PhoneBoundsTest, ADesktopsHugeNamesAreKeptCut)
{
    constexpr qsizetype kHuge = 8 * 1024 * 1024;
    mac.name = QString(kHuge, u'n');
    mac.desktopId = QString(64 * 1024, u'i');
    mac.address = QString(64 * 1024, u'a');
    const QString name = QString(kMaxNameLength - 1, u'n') + u'…';
    const QString id = QString(kMaxNameLength - 1, u'i') + u'…';
    const QString address = QString(kMaxNameLength - 1, u'a') + u'…';

    const double before = residentMib();
    pair();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(phone->devices.size(), 1);
    const auto kept = [&](const char *when) {
        ASSERT_TRUE(phone->linkMemory()) << when;
        EXPECT_EQ(phone->linkMemory()->name, name) << when;
        EXPECT_EQ(phone->linkMemory()->desktopId, id) << when;
        EXPECT_EQ(phone->linkMemory()->macAddress, address) << when;
    };
    kept("paired");
    EXPECT_EQ(phone->macName, name);
    EXPECT_EQ(phone->devices[0].name, name);
    EXPECT_EQ(phone->devices[0].macAddress, address);
    EXPECT_EQ(phone->macAddress, address);

    // A later "hello" (a desktop renamed) is cut the same way.
    mac.send(Msg::hello(QString(kHuge, u'r'), std::nullopt));
    ASSERT_TRUE(waitUntil([&] { return phone->macName.startsWith(u'r'); }));
    EXPECT_EQ(phone->macName, QString(kMaxNameLength - 1, u'r') + u'…');
    std::printf("[ figures  ] resident before %.0f MiB, after pairing with 8 MB names %.0f MiB, peak %.0f MiB\n",
                before, residentMib(), peakResidentMib());

    // What it remembers loads again, cut as it was kept.
    phone.reset();
    hand.reopen();
    startPhone();
    kept("restarted");
}

// A "deckSync" of 100 decks, the first with 100,000 tiles and oversized pictures: the
// phone keeps 64 decks, of each the tiles its slots show, and the pictures its views
// keep room for; what it left out is logged once, by count.
TEST_F(PhoneBoundsTest, AHugeDeckSyncIsKeptToWhatThePhoneShows)
{
    constexpr int kTiles = 100'000;
    // Written out tile by tile: the test's own copy of the decks is this text alone.
    QString sync = QStringLiteral(R"({"type":"deckSync","activeDeckId":"deck_many","decks":[)");
    sync += QStringLiteral(R"({"id":"deck_many","name":"many","icon":"grid","tiles":[)");
    for (int i = 0; i < kTiles; ++i) // slots 0–7 and two positions that are no slot
        sync += (i ? "," : "") + dumpJson(tileJson(QString("t%1").arg(i), i % 10));
    const std::string oversized(TilePictureLimits::kMaxSentBase64Bytes + 1, 'A');
    const std::string small(64 * 1024, 'B');
    sync += "]},"
        + dumpJson(deckJson("deck_pictures",
                            Json::array({tileJson("big_a", 0, oversized), tileJson("kept", 1, small),
                                         tileJson("big_b", 2, oversized)})));
    for (int i = 2; i < 100; ++i)
        sync += "," + dumpJson(deckJson(QString("deck_%1").arg(i), Json::array({tileJson(QString("d%1").arg(i), 0)})));
    sync += "]}";
    ASSERT_LT(sync.toUtf8().size(), 32 * 1024 * 1024) << "the message fits the phone's cap";

    bool syncAsked = false;
    mac.answer = [&](QWebSocket *socket, const Json &msg) {
        const std::string type = msg.value("type", "");
        if (type == "pair")
            mac.sendTo(socket, Msg::pairResult(true, std::nullopt, mac.name, mac.address));
        else if (type == "requestSync")
            syncAsked = true;
    };
    pair();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitUntil([&] { return syncAsked; }));

    // Measured once the allocator has given back what is free: what is left is kept.
    const auto keptMib = [] {
        malloc_trim(0);
        return residentMib();
    };
    ConsoleCapture console;
    const double before = keptMib();
    mac.sendText(sync);
    ASSERT_TRUE(waitUntil([&] { return !phone->decks.isEmpty() && phone->decks[0].id == "deck_many"; }, 20s));
    const double after = residentMib();
    spin(100ms); // the document's save in the background
    const double kept = keptMib();

    ASSERT_EQ(phone->decks.size(), kMaxSyncedDecks);
    EXPECT_EQ(phone->decks.last().id, QString("deck_%1").arg(kMaxSyncedDecks - 1));
    QStringList shown;
    for (const Tile &t : phone->decks[0].tiles)
        shown << t.id;
    EXPECT_EQ(shown, (QStringList{"t0", "t1", "t2", "t3", "t4", "t5", "t6", "t7"})) << "the first tile of each slot";
    const Deck &pictures = phone->decks[1];
    ASSERT_EQ(pictures.tiles.size(), 3);
    for (const Tile &t : pictures.tiles)
        EXPECT_EQ(t.actionConfig.contains(kCustomImageKey), t.id == "kept") << t.id.toStdString();
    EXPECT_EQ(console.lines().filter("deckSync past the phone's bounds").size(), 1);
    EXPECT_TRUE(console.contains(
        QString("left out %1 decks, %2 tiles, 2 pictures").arg(100 - kMaxSyncedDecks).arg(kTiles - kDeckSlots)))
        << console.lines().join('\n').toStdString();

    std::printf("[ figures  ] a %.1f MB deckSync of %d tiles: resident %.0f MiB before, %.0f MiB after, "
                "%.0f MiB kept once freed memory is given back (peak of the process %.0f MiB)\n",
                double(sync.toUtf8().size()) / 1e6, kTiles, before, after, kept, peakResidentMib());
#ifndef __SANITIZE_ADDRESS__ // its allocator holds freed memory back on purpose
    EXPECT_LT(kept - before, 64) << "MiB kept after the sync (all 100,000 tiles: over 100)";
#endif
    EXPECT_TRUE(phone->client->hasChannel());
}
