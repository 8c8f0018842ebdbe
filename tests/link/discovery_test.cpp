// LAN discovery: the datagram rules, and advertiser → browser over real loopback UDP.
#include "models/bounded_text.h"
#include "services/discovery.h"
#include "support/datagram_flood.h"
#include "support/test_support.h"

#include <QElapsedTimer>
#include <QUdpSocket>
#include <gtest/gtest.h>
#include <cmath>

using namespace orvane;
using namespace std::chrono_literals;

namespace {

// The address is handed over apart from the payload, and found() expects it back as the host.
const QHostAddress kSender(QStringLiteral("127.0.0.7"));

// One datagram and what should be read from it; no expected value means that the datagram is to be
// ignored.
struct DatagramCase {
    const char *what;
    QByteArray payload;
    std::optional<FoundMac> expected;
};
// GoogleTest finds this overload through the argument's namespace and prints the label instead of
// the raw bytes of the struct.
void PrintTo(const DatagramCase &c, std::ostream *os) { *os << c.what; }

// The defaults are what a datagram without a port or an id should yield, so the rows with a
// missing or null port can use found("Studio") as it is.
FoundMac found(const char *name, int port = 53117, std::optional<QString> id = std::nullopt)
{
    return FoundMac{QString::fromUtf8(name), QStringLiteral("127.0.0.7"), port, std::move(id)};
}

class DatagramTest : public ::testing::TestWithParam<DatagramCase> {};

TEST_P(DatagramTest, ReadsOrIgnores)
{
    const auto &c = GetParam();
    EXPECT_EQ(readDiscoveryDatagram(c.payload, kSender), c.expected) << c.what;
}

// Missing and null fields are treated alike: the name falls back to "Mac" and the port to 53117. A
// port that is present but not a whole number from 1 to 65535 discards the datagram altogether,
// with 0 and 65536 as the rows just outside the range. A name is read more leniently: the number
// 42 becomes the text "42".
INSTANTIATE_TEST_SUITE_P(
    Discovery, DatagramTest,
    ::testing::Values(
        DatagramCase{"complete", R"({"app":"orvane","name":"Studio","port":53117})", found("Studio")},
        DatagramCase{"no name", R"({"app":"orvane","port":53117})", found("Mac")},
        DatagramCase{"null name", R"({"app":"orvane","name":null})", found("Mac")},
        DatagramCase{"number name", R"({"app":"orvane","name":42})", found("42")},
        DatagramCase{"unicode name", R"({"app":"orvane","name":"Tovan’s Mac"})", found("Tovan’s Mac")},
        DatagramCase{"no port", R"({"app":"orvane","name":"Studio"})", found("Studio")},
        DatagramCase{"null port", R"({"app":"orvane","name":"Studio","port":null})", found("Studio")},
        DatagramCase{"port as text", R"({"app":"orvane","name":"Studio","port":"53117"})", std::nullopt},
        DatagramCase{"port as fraction", R"({"app":"orvane","name":"Studio","port":1.5})", std::nullopt},
        DatagramCase{"another port", R"({"app":"orvane","name":"Studio","port":40001})", found("Studio", 40001)},
        DatagramCase{"port zero", R"({"app":"orvane","name":"Studio","port":0})", std::nullopt},
        DatagramCase{"port too big", R"({"app":"orvane","name":"Studio","port":65536})", std::nullopt},
        DatagramCase{"huge port", R"({"app":"orvane","name":"Studio","port":1e300})", std::nullopt},
        DatagramCase{"with its id", R"({"app":"orvane","name":"Studio","port":1,"id":"mac_1f"})",
                     found("Studio", 1, QStringLiteral("mac_1f"))},
        DatagramCase{"another app", R"({"app":"other","name":"Studio","port":1})", std::nullopt},
        DatagramCase{"no app", R"({"name":"Studio","port":1})", std::nullopt},
        DatagramCase{"app not text", R"({"app":1,"name":"Studio"})", std::nullopt},
        DatagramCase{"list", R"([{"app":"orvane"}])", std::nullopt}, DatagramCase{"not JSON", "orvane", std::nullopt},
        DatagramCase{"empty", "", std::nullopt},
        DatagramCase{"bad UTF-8", QByteArray("{\"app\":\"orvane\",\"name\":\"\xff\xfe\"}"), std::nullopt}),
    [](const auto &row) {
        // GoogleTest allows only letters, digits and underscores here, so "no port" becomes
        // "no_port". Labels must still differ after the replacement, since test names in a suite
        // have to be unique.
        std::string name = row.param.what;
        for (char &ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(Discovery, LongNamesAndIdsAreCut)
{
    const QByteArray payload = R"({"app":"orvane","name":")" + QByteArray(60000, 'n') + R"(","id":")"
        + QByteArray(2000, 'i') + R"("})";
    EXPECT_EQ(readDiscoveryDatagram(payload, kSender),
              (FoundMac{QString(kMaxNameLength - 1, u'n') + u'…', QStringLiteral("127.0.0.7"), 53117,
                        QString(kMaxNameLength - 1, u'i') + u'…'}));
}

TEST(Discovery, BroadcastAddressComesFromTheEnvironment)
{
    // This relies on the variable already holding the loopback broadcast address when the program
    // starts.
    EXPECT_EQ(broadcastAddress(), QHostAddress(QStringLiteral("127.255.255.255")));
    // Kept to be put back at the end, because other tests in this program send to
    // broadcastAddress() as well.
    const QByteArray saved = qgetenv("ORVANE_BROADCAST_ADDR");
    qputenv("ORVANE_BROADCAST_ADDR", "not an address");
    EXPECT_EQ(broadcastAddress(), QHostAddress(QHostAddress::Broadcast));
    qputenv("ORVANE_BROADCAST_ADDR", saved);
}

TEST(Discovery, DiscoveryPortComesFromTheEnvironment)
{
    struct Case {
        const char *value;
        quint16 port;
    };
    const Case cases[] = {{"", 53118},      {"40000", 40000}, {" 40001 ", 40001}, {"0", 53118},
                          {"65536", 53118}, {"-5", 53118},    {"port", 53118}};
    for (const Case &c : cases) {
        qputenv("ORVANE_DISCOVERY_PORT", c.value);
        EXPECT_EQ(configuredDiscoveryPort(), c.port) << c.value;
    }
    qunsetenv("ORVANE_DISCOVERY_PORT");
}

TEST(Discovery, AdvertiserReachesBrowserThroughLoopbackBroadcast)
{
    QList<FoundMac> heard;
    DiscoveryBrowser browser([&](FoundMac mac) { heard.append(mac); }, 0);
    test::waitFor(browser.start());
    ASSERT_NE(browser.boundPort(), 0);

    DiscoveryAdvertiser advertiser(QStringLiteral("Studio"), 53117, browser.boundPort(), 100ms);
    test::waitFor(advertiser.start());
    EXPECT_TRUE(heard.isEmpty()) << "the first datagram leaves one interval after start";

    ASSERT_TRUE(test::waitUntil([&] { return heard.size() >= 2; }, 5s)) << "one datagram per interval";
    EXPECT_EQ(heard.first(), (FoundMac{QStringLiteral("Studio"), QStringLiteral("127.0.0.1")}));

    advertiser.stop();
    // A datagram already in flight may still land, and the newest held back by the pace.
    test::spin(150ms + DiscoveryBrowser::kAnnounceInterval);
    const auto count = heard.size();
    test::spin(400ms);
    EXPECT_EQ(heard.size(), count) << "nothing is sent after stop";
}

TEST(Discovery, HostIsEachDatagramsSourceAddress)
{
    QList<FoundMac> heard;
    DiscoveryBrowser browser([&](FoundMac mac) { heard.append(mac); }, 0);
    test::waitFor(browser.start());

    const QByteArray payload = R"({"app":"orvane","name":"Twin","port":53117})";
    QUdpSocket first, second;
    // Two loopback addresses let one machine play two senders that differ in nothing but their
    // source.
    ASSERT_TRUE(first.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));
    ASSERT_TRUE(second.bind(QHostAddress(QStringLiteral("127.0.0.3")), 0));
    // Waiting after each send keeps a single datagram under way, so the order heard is the order
    // sent.
    for (QUdpSocket *sender : {&first, &second, &first}) {
        sender->writeDatagram(payload, broadcastAddress(), browser.boundPort());
        const auto before = heard.size();
        ASSERT_TRUE(test::waitUntil([&] { return heard.size() > before; }, 5s));
    }
    QStringList hosts;
    for (const auto &mac : heard)
        hosts << mac.host;
    // The third entry repeats the first: the browser reports every datagram and does not merge
    // senders it has already heard.
    EXPECT_EQ(hosts, (QStringList{"127.0.0.2", "127.0.0.3", "127.0.0.2"}));
}

TEST(Discovery, TwoBrowsersShareThePortAndBothHear)
{
    int heardA = 0, heardB = 0;
    DiscoveryBrowser a([&](FoundMac) { heardA++; }, 0);
    test::waitFor(a.start());
    // The first browser must be started before this line, since its port is the one to be shared.
    DiscoveryBrowser b([&](FoundMac) { heardB++; }, a.boundPort());
    test::waitFor(b.start());

    QUdpSocket sender;
    sender.writeDatagram(R"({"app":"orvane"})", broadcastAddress(), a.boundPort());
    EXPECT_TRUE(test::waitUntil([&] { return heardA == 1 && heardB == 1; }, 5s)) << heardA << " " << heardB;
}

TEST(Discovery, BrowserStartFailsWhenThePortIsHeldExclusively)
{
    QUdpSocket holder;
    // DontShareAddress keeps other sockets off this port even if they ask to share it, which is
    // what makes the browser's own bind fail.
    ASSERT_TRUE(holder.bind(QHostAddress::AnyIPv4, 0, QUdpSocket::DontShareAddress));
    DiscoveryBrowser browser([](FoundMac) {}, holder.localPort());
    // The failure reaches the caller as an exception when the start task is awaited, and the port
    // stays 0 afterwards.
    EXPECT_THROW(test::waitFor(browser.start()), std::runtime_error);
    EXPECT_EQ(browser.boundPort(), 0);
}

QByteArray announcement(const QByteArray &name, const QByteArray &id = {})
{
    return R"({"app":"orvane","port":53117,"name":")" + name + (id.isEmpty() ? "\"" : R"(","id":")" + id + "\"") + "}";
}

// A desktop (an address and id) is told of at once, then at most once per interval,
// with the newest it said meanwhile; another address or id is another desktop.
TEST(Discovery, EachDesktopIsToldOfAtItsPaceWithTheNewest)
{
    QElapsedTimer clock;
    QList<QPair<qint64, FoundMac>> heard;
    DiscoveryBrowser browser([&](FoundMac mac) { heard.append({clock.elapsed(), mac}); }, 0);
    test::waitFor(browser.start());
    QUdpSocket a, b;
    ASSERT_TRUE(a.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));
    ASSERT_TRUE(b.bind(QHostAddress(QStringLiteral("127.0.0.3")), 0));

    clock.start();
    for (const char *name : {"one", "two", "three"})
        a.writeDatagram(announcement(name), QHostAddress::LocalHost, browser.boundPort());
    a.writeDatagram(announcement("twin", "mac_b"), QHostAddress::LocalHost, browser.boundPort());
    b.writeDatagram(announcement("other"), QHostAddress::LocalHost, browser.boundPort());
    ASSERT_TRUE(test::waitUntil([&] { return heard.size() >= 4; }, 5s));
    test::spin(DiscoveryBrowser::kAnnounceInterval + 100ms); // nothing else is held back

    QStringList names;
    for (const auto &[at, mac] : heard)
        names << mac.host + QLatin1Char(' ') + mac.name;
    EXPECT_EQ(names, (QStringList{"127.0.0.2 one", "127.0.0.2 twin", "127.0.0.3 other", "127.0.0.2 three"}));
    ASSERT_EQ(heard.size(), 4);
    EXPECT_GE(heard[3].first - heard[0].first, DiscoveryBrowser::kAnnounceInterval.count() - 5)
        << "the newest waits for the interval";
}

// A flood of well-formed datagrams, from a few desktops or a new one in each, at a
// phone that takes a millisecond over each desktop it hears of: the event loop still
// turns after a few milliseconds of work, and each desktop is told of a few times a
// second.
TEST(Discovery, AFloodLeavesTheEventLoopFreeAndAnnouncementsFew)
{
    struct Case {
        const char *what;
        int senders;
        bool newIdEach;
    };
    const Case cases[] = {{"three desktops flooding", 3, false}, {"a new desktop in every datagram", 1, true}};
    for (const Case &c : cases) {
        QHash<QString, int> perDesktop;
        int announcements = 0;
        DiscoveryBrowser browser(
            [&](FoundMac mac) {
                ++announcements;
                ++perDesktop[mac.host + mac.desktopId.value_or(QString())];
                test::busyFor(1ms); // what the phone does with each desktop heard, its views redrawn included
            },
            0);
        test::waitFor(browser.start());

        // The event loop's turns, as a 5 ms timer sees them: by the clock, and by the
        // processor time this thread spent between two ticks (which a busy machine
        // does not stretch).
        QElapsedTimer sinceTick;
        auto cpuAtTick = test::threadCpuTime();
        qint64 worstGapMs = 0;
        std::chrono::nanoseconds worstCpuGap{0};
        QTimer probe;
        probe.setTimerType(Qt::PreciseTimer);
        probe.setInterval(5ms);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            worstGapMs = std::max(worstGapMs, sinceTick.restart());
            const auto cpu = test::threadCpuTime();
            worstCpuGap = std::max(worstCpuGap, cpu - std::exchange(cpuAtTick, cpu));
        });

        test::DatagramFlood::Plan plan;
        plan.port = browser.boundPort();
        plan.from.clear();
        for (int i = 0; i < c.senders; ++i)
            plan.from.append(QHostAddress(QString("127.0.0.%1").arg(2 + i)));
        plan.count = 2'000'000;
        plan.limit = 1500ms;
        const bool newIdEach = c.newIdEach;
        plan.payload = [newIdEach](qint64 n) {
            return announcement("Studio " + QByteArray::number(n), newIdEach ? QByteArray::number(n) : QByteArray());
        };
        sinceTick.start();
        cpuAtTick = test::threadCpuTime();
        probe.start();
        test::DatagramFlood flood(plan);
        ASSERT_TRUE(test::waitUntil([&] { return flood.finished(); }, 10s)) << c.what;
        test::spin(DiscoveryBrowser::kAnnounceInterval + 50ms);
        probe.stop();

        const double seconds = flood.seconds();
        const int intervals = int(std::ceil(seconds * 1000 / double(DiscoveryBrowser::kAnnounceInterval.count()))) + 2;
        const double worstCpuMs = double(worstCpuGap.count()) / 1e6;
        std::printf("[ figures  ] %s: %lld datagrams in %.2f s (%.0f/s), %d announcements; between two ticks "
                    "of a 5 ms timer at most %lld ms, %.1f ms of them at work\n",
                    c.what, qint64(flood.sent()), seconds, double(flood.sent()) / seconds, announcements, worstGapMs,
                    worstCpuMs);
        EXPECT_GT(flood.sent(), 10'000) << c.what;
        EXPECT_LT(worstCpuMs, 50) << c.what;
        EXPECT_GT(announcements, 0) << c.what;
        for (auto it = perDesktop.cbegin(); it != perDesktop.cend(); ++it)
            EXPECT_LE(it.value(), intervals) << c.what << " " << it.key().toStdString();
        EXPECT_LE(announcements, DiscoveryBrowser::kMaxDesktops * intervals) << c.what;
    }
}

} // namespace
