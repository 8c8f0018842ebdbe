// Link benchmark: 1, 10 and 50 simulated phones pair over real WebSockets with a
// desktop store and run a stored tile whose action does nothing, each phone
// sending its next run when the previous result arrives. Every run is logged,
// saved and answered with a "deckSync" to every phone, as in the product.
// Prints p50/p99 round trip, runs per second and bytes sent per run.
#include "catalog/catalog.h"
#include "ids.h"
#include "services/protocol.h"
#include "store/app_store.h"
#include "store/preferences_store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebSocket>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace orvane;

namespace {

bool spinUntil(const std::function<bool()> &done, int limitMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

struct Phone {
    std::unique_ptr<QWebSocket> socket = std::make_unique<QWebSocket>();
    qint64 bytes = 0;
    bool paired = false;
    int runsLeft = 0;
    QElapsedTimer sentAt;
};

struct Scenario {
    const char *name;
    bool images;
};

Tile quietTile()
{
    return _t(QStringLiteral("Go to page"), QStringLiteral("grid"), QStringLiteral("blue"), ActionType::switchPage,
              Json{{"targetDeckId", ""}});
}

void addImageTiles(AppStore &store)
{
    // 100 KB of Base64 per tile, 24 tiles over the three decks.
    const std::string image(100 * 1024, 'A');
    for (int i = 0; i < 24; ++i) {
        Tile t = _t(QStringLiteral("Image %1").arg(i), QStringLiteral("image"), QStringLiteral("teal"),
                    ActionType::statCpu, Json{{"customImageBase64", image}});
        store.addTile(store.decks[i % store.decks.size()].id, t);
    }
}

void runScenario(const Scenario &scenario, int phoneCount, int runsPerPhone)
{
    QTemporaryDir dir;
    PreferencesStore prefs(dir.path());
    AppStoreEnvironment env;
    env.prefs = &prefs;
    env.linkPorts = {0};
    env.discoveryPort = 9; // discard port on loopback
    env.pollInterval = std::chrono::hours(1);
    AppStore store(true, env);
    spinUntil([&] { return store.ready; }, 10000);
    if (!store.server) {
        std::printf("link server did not start\n");
        return;
    }
    if (scenario.images)
        addImageTiles(store);
    const Tile tile = quietTile();
    store.addTile(store.decks[0].id, tile);
    const std::string runTile = tile.toJson().dump();

    std::vector<std::unique_ptr<Phone>> phones;
    std::vector<double> rtts;
    rtts.reserve(size_t(phoneCount * runsPerPhone));
    int finished = 0;
    const QString url = QStringLiteral("ws://127.0.0.1:%1").arg(store.serverPort);
    for (int i = 0; i < phoneCount; ++i) {
        auto phone = std::make_unique<Phone>();
        Phone *p = phone.get();
        p->socket->setMaxAllowedIncomingMessageSize(256 * 1024 * 1024);
        QObject::connect(p->socket.get(), &QWebSocket::textMessageReceived, [&, p](const QString &text) {
            p->bytes += text.toUtf8().size();
            if (!text.startsWith(QLatin1String("{\"type\":\"result\""))
                && !text.startsWith(QLatin1String("{\"type\":\"pairResult\"")))
                return;
            if (text.startsWith(QLatin1String("{\"type\":\"pairResult\""))) {
                p->paired = text.contains(QLatin1String("\"ok\":true"));
                return;
            }
            rtts.push_back(double(p->sentAt.nsecsElapsed()) / 1e6);
            if (--p->runsLeft > 0) {
                p->sentAt.start();
                p->socket->sendTextMessage(
                    QString::fromStdString(std::string(R"({"type":"run","requestId":"b","tile":)") + runTile + "}"));
            } else {
                ++finished;
            }
        });
        p->socket->open(QUrl(url));
        spinUntil([&] { return p->socket->state() == QAbstractSocket::ConnectedState; }, 5000);
        const QString code = store.generatePairingCode().code;
        p->socket->sendTextMessage(dumpJson(Msg::pair(code, Json{{"name", "Phone " + std::to_string(i)}})));
        spinUntil([&] { return p->paired; }, 5000);
        phones.push_back(std::move(phone));
    }
    for (auto &p : phones)
        p->bytes = 0;

    QElapsedTimer wall;
    wall.start();
    for (auto &p : phones) {
        p->runsLeft = runsPerPhone;
        p->sentAt.start();
        p->socket->sendTextMessage(
            QString::fromStdString(std::string(R"({"type":"run","requestId":"b","tile":)") + runTile + "}"));
    }
    spinUntil([&] { return finished == phoneCount; }, 600000);
    const double seconds = double(wall.nsecsElapsed()) / 1e9;

    std::sort(rtts.begin(), rtts.end());
    auto pct = [&](double q) {
        return rtts.empty() ? 0.0 : rtts[std::min(rtts.size() - 1, size_t(q * double(rtts.size())))];
    };
    qint64 bytes = 0;
    for (auto &p : phones)
        bytes += p->bytes;
    const double runs = double(rtts.size());
    std::printf("%-16s phones=%-3d runs=%-6.0f p50=%8.3f ms  p99=%8.3f ms  runs/s=%8.0f  bytes/run=%10.0f\n",
                scenario.name, phoneCount, runs, pct(0.50), pct(0.99), runs / seconds, runs ? double(bytes) / runs : 0);
    std::fflush(stdout);
    for (auto &p : phones)
        p->socket->abort();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("ORVANE_BROADCAST_ADDR", "127.255.255.255");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ORVANE_TOOLS", "linux");
    QGuiApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    const QStringList args = app.arguments();
    const bool quick = args.contains(QStringLiteral("--quick"));
    // --phones N --runs R [--images]: one scenario only (for profiling).
    if (const qsizetype at = args.indexOf(QStringLiteral("--phones")); at > 0 && at + 1 < args.size()) {
        const qsizetype runsAt = args.indexOf(QStringLiteral("--runs"));
        const int runs = runsAt > 0 && runsAt + 1 < args.size() ? args[runsAt + 1].toInt() : 100;
        const bool images = args.contains(QStringLiteral("--images"));
        runScenario(Scenario{images ? "24 x 100KB img" : "template decks", images}, args[at + 1].toInt(), runs);
        return 0;
    }
    for (const Scenario &s : {Scenario{"template decks", false}, Scenario{"24 x 100KB img", true}}) {
        for (int phones : {1, 10, 50}) {
            int runs = s.images ? (quick ? 3 : 20) : (quick ? 20 : 400);
            if (phones == 50)
                runs = std::max(2, runs / 5);
            runScenario(s, phones, runs);
        }
    }
    return 0;
}
