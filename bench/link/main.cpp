// Link benchmark over real WebSockets on loopback, with a desktop store and simulated
// phones that hold the decks:
//  - runs: 1, 10 and 50 phones run a stored tile whose action does nothing, each
//    sending its next run when the previous result arrives (p50/p99 round trip,
//    runs per second, bytes sent per run), with the template decks and with 24 tiles
//    of 100 KB images;
//  - burst: 20 label edits in one second, as typing in the inspector does (the
//    "deckSync" messages each phone gets, and whether the last carries the final label);
//  - --soak SECONDS: 10 phones running for that long (RSS after warm-up and at the end).
// Prints figures; nothing passes or fails.
#include "link_rig.h"

#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

using namespace orvane;
using namespace orvane::bench;

namespace {

struct Scenario {
    const char *name;
    bool images;
};

void runScenario(const Scenario &scenario, int phoneCount, int runsPerPhone)
{
    LinkRig rig(scenario.images);
    if (!rig.started())
        return;
    rig.addPhones(phoneCount);
    rig.resetCounters();

    QElapsedTimer wall;
    wall.start();
    rig.startRuns(runsPerPhone);
    spinUntil([&] { return rig.finishedPhones() == phoneCount; }, 600000);
    const double seconds = double(wall.nsecsElapsed()) / 1e9;

    std::vector<double> &rtts = rig.roundTrips();
    std::sort(rtts.begin(), rtts.end());
    auto pct = [&](double q) {
        return rtts.empty() ? 0.0 : rtts[std::min(rtts.size() - 1, size_t(q * double(rtts.size())))];
    };
    const double runs = double(rtts.size());
    std::printf("%-16s phones=%-3d runs=%-6.0f p50=%8.3f ms  p99=%8.3f ms  runs/s=%8.0f  bytes/run=%10.0f\n",
                scenario.name, phoneCount, runs, pct(0.50), pct(0.99), runs / seconds,
                runs ? double(rig.totalBytes()) / runs : 0);
    std::fflush(stdout);
}

void runBurst(int phoneCount)
{
    LinkRig rig(true);
    if (!rig.started())
        return;
    rig.addPhones(phoneCount);
    rig.resetCounters();
    AppStore &store = rig.store();
    Tile tile = store.decks[0].tiles.first();
    QElapsedTimer wall;
    wall.start();
    for (int i = 1; i <= 20; ++i) {
        tile.label = QStringLiteral("Label %1").arg(i);
        store.updateTile(store.decks[0].id, tile);
        spinUntil([&] { return wall.elapsed() >= i * 50; }, 1000);
    }
    const QString finalLabel = QStringLiteral("\"label\":\"%1\"").arg(tile.label);
    spinUntil(
        [&] {
            for (auto &p : rig.phones())
                if (!p->lastDeckSync.contains(finalLabel))
                    return false;
            return true;
        },
        5000);
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    int most = 0, least = 1 << 30, withFinal = 0;
    for (auto &p : rig.phones()) {
        most = std::max(most, p->deckSyncs);
        least = std::min(least, p->deckSyncs);
        withFinal += p->lastDeckSync.contains(finalLabel);
    }
    std::printf("burst: 20 label edits in 1 s, phones=%d: deckSync per phone %d..%d (target <= 11), "
                "last one carries the final label on %d of %d phones, %.2f s to settle, %.1f MB sent\n",
                phoneCount, least, most, withFinal, phoneCount, seconds, double(rig.totalBytes()) / 1e6);
    std::fflush(stdout);
}

double residentMegabytes()
{
    long pages = 0, resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void runSoak(int seconds)
{
    LinkRig rig(true);
    if (!rig.started())
        return;
    rig.addPhones(10);
    rig.startRuns(-1);
    const int warmUp = std::clamp(seconds / 5, 1, 60);
    QElapsedTimer wall;
    wall.start();
    spinUntil([&] { return false; }, warmUp * 1000);
    const double start = residentMegabytes();
    const qint64 runsBefore = rig.runsDone();
    std::printf("soak: 10 phones, 24 x 100KB img, %d s (after %d s warm-up): RSS %.1f MB at start\n", seconds, warmUp,
                start);
    std::fflush(stdout);
    for (int minute = 1; minute * 60 < seconds; ++minute) {
        spinUntil([&] { return false; }, 60000);
        std::printf("soak: %d min, RSS %.1f MB\n", minute, residentMegabytes());
        std::fflush(stdout);
    }
    spinUntil([&] { return wall.elapsed() >= qint64(warmUp + seconds) * 1000; }, seconds * 1000 + 60000);
    const double end = residentMegabytes();
    const qint64 runs = rig.runsDone() - runsBefore;
    rig.stop();
    spinUntil([&] { return rig.finishedPhones() == 10; }, 10000);
    std::printf("soak: %lld runs (%.0f runs/s); RSS %.1f MB at start, %.1f MB at end, growth %.1f MB (target < 5 MB)\n",
                static_cast<long long>(runs), double(runs) / seconds, start, end, end - start);
    std::fflush(stdout);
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
    const auto number = [&](const char *flag, int fallback) {
        const qsizetype at = args.indexOf(QLatin1String(flag));
        return at > 0 && at + 1 < args.size() ? args[at + 1].toInt() : fallback;
    };
    if (args.contains(QStringLiteral("--soak"))) {
        runSoak(std::max(1, number("--soak", 600)));
        return 0;
    }
    // --phones N --runs R [--images]: one scenario only (for profiling).
    if (args.contains(QStringLiteral("--phones"))) {
        const bool images = args.contains(QStringLiteral("--images"));
        runScenario(Scenario{images ? "24 x 100KB img" : "template decks", images}, number("--phones", 1),
                    number("--runs", 100));
        return 0;
    }
    for (const Scenario &s : {Scenario{"template decks", false}, Scenario{"24 x 100KB img", true}}) {
        for (int phones : {1, 10, 50}) {
            int runs = quick ? 20 : 400;
            if (phones == 50)
                runs = std::max(2, runs / 5);
            runScenario(s, phones, runs);
        }
    }
    runBurst(10);
    return 0;
}
