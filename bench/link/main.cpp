// Link benchmark over real WebSockets on loopback, with a desktop store and simulated
// phones that hold the decks (both sides in this process, so its CPU is both sides'):
//  - runs: 1, 10 and 50 phones run a stored tile whose action does nothing, each
//    sending its next run when the previous result arrives, the "run" frame as the
//    phone app sends it (p50/p99 round trip, runs per second, CPU per 1,000 runs,
//    bytes uploaded per tap, bytes the desktop wrote to disk per run), with the
//    template decks and with 24 tiles of 100 KB pictures (the tapped tile one of them);
//  - a label edit with those decks: the bytes each phone gets, by phones that speak
//    patches and by phones that take whole "deckSync"s, and what a phone store spends
//    taking in the patch against the whole sync;
//  - burst: 20 label edits in one second, as typing in the inspector does;
//  - --soak SECONDS: 10 phones running for that long (RSS after warm-up and at the end).
// Prints figures beside their references and targets; nothing passes or fails.
#include "link_rig.h"

#include "store/preferences_store.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

using namespace orvane;
using namespace orvane::bench;

namespace {

struct Scenario {
    const char *name;
    bool images;
};

// CPU seconds of the whole process (the desktop, the phones, every thread).
double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct RunFigures {
    double runsPerSecond = 0;
    qint64 upPerTap = 0;
    qint64 upPerTapWholeTile = 0;
    double diskPerRun = 0;
    double kernelPerRun = 0;
    qint64 documentBytes = 0;
};

RunFigures runScenario(const Scenario &scenario, int phoneCount, int runsPerPhone)
{
    LinkRig rig(scenario.images);
    if (!rig.started())
        return {};
    rig.addPhones(phoneCount);
    rig.resetCounters();

    QElapsedTimer wall;
    wall.start();
    const double cpuBefore = processCpuSeconds();
    rig.startRuns(runsPerPhone);
    spinUntil([&] { return rig.finishedPhones() == phoneCount; }, 600000);
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    const double cpu = processCpuSeconds() - cpuBefore;
    rig.flushSaves();

    std::vector<double> &rtts = rig.roundTrips();
    std::sort(rtts.begin(), rtts.end());
    auto pct = [&](double q) {
        return rtts.empty() ? 0.0 : rtts[std::min(rtts.size() - 1, size_t(q * double(rtts.size())))];
    };
    const double runs = double(rtts.size());
    std::printf("%-16s phones=%-3d runs=%-6.0f p50=%7.3f ms  p99=%7.3f ms  runs/s=%7.0f  CPU/1000 runs=%6.1f ms  "
                "up/tap=%4lld B  down/run=%4.0f B\n",
                scenario.name, phoneCount, runs, pct(0.50), pct(0.99), runs / seconds, runs ? cpu * 1e6 / runs : 0,
                static_cast<long long>(rig.runFrameBytes()), runs ? double(rig.totalBytes()) / runs : 0);
    std::fflush(stdout);
    RunFigures figures{runs / seconds, rig.runFrameBytes(), rig.wholeTileFrameBytes(), 0, 0, rig.documentBytes()};
    if (phoneCount == 1) {
        const LinkRig::DiskFigures disk = rig.measureDiskPerRun(200);
        figures.diskPerRun = disk.bytesPerRun;
        figures.kernelPerRun = disk.kernelBytesPerRun;
    }
    return figures;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One label edit with the picture decks, to 5 phones that speak patches and 5 that do
// not; then a phone store takes in what each kind got.
void runLabelEdit()
{
    LinkRig rig(true);
    if (!rig.started())
        return;
    rig.addPhones(5, /*speaksPatches=*/true);
    rig.addPhones(5, /*speaksPatches=*/false);
    auto &phones = rig.phones();
    const QString lightBefore = phones.front()->lastDeckSync;
    const QString wholeBefore = phones.back()->lastDeckSync;
    rig.resetCounters();

    AppStore &store = rig.store();
    Tile tile = store.decks[0].tiles.last();
    tile.label = QStringLiteral("Renamed");
    store.updateTile(store.decks[0].id, tile);
    spinUntil(
        [&] {
            for (auto &p : phones)
                if (p->deckPatches + p->deckSyncs == 0)
                    return false;
            return true;
        },
        5000);
    spinUntil([] { return false; }, 200); // anything else that would come
    qint64 patchBytes = 0, wholeBytes = 0;
    int patches = 0, wholeToPatchPhones = 0, wholeSyncs = 0;
    for (auto &p : phones) {
        if (p->speaksPatches) {
            patchBytes = std::max(patchBytes, p->bytes);
            patches += p->deckPatches;
            wholeToPatchPhones += p->deckSyncs;
        } else {
            wholeBytes = std::max(wholeBytes, p->bytes);
            wholeSyncs += p->deckSyncs;
        }
    }
    std::printf("label edit, 24 x 100KB img, 5 phones that speak patches + 5 that do not:\n"
                "  to a phone that speaks patches   %8lld B  (%d patches, %d whole syncs to them; target <= 4096 B)\n"
                "  to a phone that does not         %8lld B  (%d whole syncs: the reference)\n",
                static_cast<long long>(patchBytes), patches, wholeToPatchPhones, static_cast<long long>(wholeBytes),
                wholeSyncs);

    // A phone store holding the decks (pictures and all), as after its first sync.
    QTemporaryDir dir;
    PreferencesStore prefs(dir.path());
    AppStoreEnvironment env;
    env.prefs = &prefs;
    env.startServices = false;
    AppStore phone(false, env);
    spinUntil([&] { return phone.ready; }, 10000);
    const auto take = [&](const QString &text) {
        const auto sync = readDeckSync(*parseJson(text));
        phone._applyDeckSync(sync->decks, sync->activeDeckId, 0, 0, sync->digest);
    };
    take(wholeBefore);
    take(lightBefore);
    const QString patchText = phones.front()->lastDeckPatch;
    const QString wholeAfter = phones.back()->lastDeckSync;
    std::vector<double> patchMs, wholeMs;
    QElapsedTimer timer;
    for (int i = 0; i < 30 && !patchText.isEmpty(); ++i) {
        take(lightBefore); // back to the decks the patch was made from
        timer.start();
        phone._applyDeckPatch(*readDeckPatch(*parseJson(patchText)));
        patchMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        take(wholeBefore);
        timer.start();
        take(wholeAfter);
        wholeMs.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("  a phone store takes it in (parse + apply, median of 30): patch %.3f ms (target <= 2 ms), "
                "whole sync %.3f ms (the reference)\n",
                median(patchMs), median(wholeMs));
    std::fflush(stdout);
}

void runBurst(int phoneCount)
{
    LinkRig rig(true);
    if (!rig.started())
        return;
    rig.addPhones(phoneCount / 2, /*speaksPatches=*/true);
    rig.addPhones(phoneCount - phoneCount / 2, /*speaksPatches=*/false);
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
    const auto hasFinal = [&](const Phone &p) {
        return (p.speaksPatches ? p.lastDeckPatch : p.lastDeckSync).contains(finalLabel);
    };
    spinUntil(
        [&] {
            for (auto &p : rig.phones())
                if (!hasFinal(*p))
                    return false;
            return true;
        },
        5000);
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    int most = 0, least = 1 << 30, withFinal = 0;
    qint64 patchBytes = 0, wholeBytes = 0;
    for (auto &p : rig.phones()) {
        const int messages = p->deckSyncs + p->deckPatches;
        most = std::max(most, messages);
        least = std::min(least, messages);
        withFinal += hasFinal(*p);
        (p->speaksPatches ? patchBytes : wholeBytes) += p->bytes;
    }
    std::printf("burst: 20 label edits in 1 s, phones=%d (half speak patches): deck messages per phone %d..%d "
                "(target <= 11), the last carries the final label on %d of %d phones, %.2f s to settle, "
                "%.2f MB to the phones that speak patches, %.1f MB to the others\n",
                phoneCount, least, most, withFinal, phoneCount, seconds, double(patchBytes) / 1e6,
                double(wholeBytes) / 1e6);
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
    double perSecond[2][3] = {};
    RunFigures images;
    int row = 0;
    for (const Scenario &s : {Scenario{"template decks", false}, Scenario{"24 x 100KB img", true}}) {
        int column = 0;
        for (int phones : {1, 10, 50}) {
            int runs = quick ? 20 : 2000;
            if (phones > 1)
                runs = std::max(2, runs / (phones / 5));
            const RunFigures figures = runScenario(s, phones, runs);
            perSecond[row][column++] = figures.runsPerSecond;
            if (s.images && phones == 1)
                images = figures;
        }
        ++row;
    }
    std::printf("image decks against template decks, runs/s: 1 phone %.2f, 10 phones %.2f, 50 phones %.2f "
                "(target >= 0.5 from 1 and 50)\n",
                perSecond[1][0] / std::max(1.0, perSecond[0][0]), perSecond[1][1] / std::max(1.0, perSecond[0][1]),
                perSecond[1][2] / std::max(1.0, perSecond[0][2]));
    std::printf("image decks, per tap: %lld B uploaded (the tile with its picture: %lld B; target <= 1024 B); "
                "%.0f B written to the configuration folder, %.0f B by the kernel's count of pages "
                "(saving the whole document: %lld B; target <= 8192 B)\n",
                static_cast<long long>(images.upPerTap), static_cast<long long>(images.upPerTapWholeTile),
                images.diskPerRun, images.kernelPerRun, static_cast<long long>(images.documentBytes));
    std::fflush(stdout);
    runLabelEdit();
    runBurst(10);
    return 0;
}
