// The installed applications scanned off the interface thread and again when
// their folders change.
#include "catalog/installed_apps.h"
#include "catalog/installed_apps_source.h"
#include "support/temp_applications.h"
#include "support/test_support.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

// Checks what a background scan finds, using temporary application folders, and when scans run,
// using a scanner the test holds back. A scan begins with rescan(), works on another thread and
// ends with the scanned signal and isScanning() turning false. Tests wait for that end, or for the
// expected labels, before they judge the list.
QStringList labelsOf(const QList<ActionDef> &defs)
{
    QStringList labels;
    for (const ActionDef &d : defs)
        labels << d.label;
    return labels;
}

// Waits for the scan under way (and any queued behind it) to end.
bool scanSettles(InstalledAppsSource &source)
{
    return waitUntil([&] { return !source.isScanning(); });
}

// A scanner that waits for the test's go-ahead, records where it ran and how many
// scans overlapped.
struct GatedScanner {
    // Starts with no permits, so a scan blocks until the test releases one, and each release lets
    // one scan finish.
    QSemaphore go;
    std::atomic<int> running = 0;
    std::atomic<int> mostAtOnce = 0;
    std::atomic<int> runs = 0;
    std::atomic<QThread *> thread = nullptr;

    // The returned function keeps a pointer to this object, so the gate has to outlive the scans
    // that use it.
    InstalledAppsSource::Scanner scanner()
    {
        return [this] {
            const int now = ++running;
            int most = mostAtOnce.load();
            // Raises the peak without a lock. A failed exchange reloads the stored peak into
            // "most", and the loop ends once that is at least "now".
            while (now > most && !mostAtOnce.compare_exchange_weak(most, now)) {}
            thread = QThread::currentThread();
            go.acquire();
            ++runs;
            --running;
            return InstalledAppsSource::Scan{};
        };
    }
};

} // namespace

TEST(InstalledAppsSource, ScansOffTheInterfaceThreadLikeTheBlockingScan)
{
    TempApplications apps;
    apps.addUserApp("Editor");
    apps.addSystemApp("Calculator");
    TempApplications::add(apps.systemFolder(), "lower-editor.desktop", "editor"); // listed beside "Editor"
    TempApplications::add(apps.systemFolder() + "/games", "chess.desktop", "Chess");

    // Stays null until the scanner is called, so the check below also proves that it ran.
    std::atomic<QThread *> scannedOn = nullptr;
    InstalledAppsSource source([&] {
        scannedOn = QThread::currentThread();
        return installedAppsScan();
    });
    // Attached before the scan is asked for, so its signal cannot be missed.
    QSignalSpy scanned(&source, &InstalledAppsSource::scanned);
    source.rescan();
    EXPECT_TRUE(source.isScanning());
    ASSERT_TRUE(scanned.wait());
    EXPECT_FALSE(source.isScanning());

    EXPECT_NE(scannedOn.load(), nullptr);
    EXPECT_NE(scannedOn.load(), QThread::currentThread());
    const QList<ActionDef> blocking = getInstalledAppsSync();
    EXPECT_EQ(labelsOf(source.apps()), (QStringList{"Calculator", "Chess", "Editor", "editor"}));
    ASSERT_EQ(source.apps().size(), blocking.size());
    for (qsizetype i = 0; i < blocking.size(); ++i) {
        EXPECT_EQ(source.apps()[i].label, blocking[i].label);
        EXPECT_EQ(source.apps()[i].config, blocking[i].config) << blocking[i].label.toStdString();
    }
}

TEST(InstalledAppsSource, WatchedFoldersBringInstallsAndRemovals)
{
    TempApplications apps;
    apps.addUserApp("Editor");
    // Made before the first scan, so that the folder is already there when an app is later
    // installed in it.
    QDir().mkpath(apps.systemFolder() + "/games"); // a sub-folder, empty for now

    InstalledAppsSource source;
    source.rescan();
    ASSERT_TRUE(scanSettles(source));
    ASSERT_EQ(labelsOf(source.apps()), QStringList{"Editor"});

    struct Step {
        const char *name;
        std::function<void()> change;
        QStringList labels;
    };
    // The steps build on one another: each list is the whole content expected after that change
    // and the ones before it.
    const Step steps[] = {
        {"installed in a watched folder", [&] { apps.addUserApp("Browser"); }, {"Browser", "Editor"}},
        {"installed in a sub-folder",
         [&] { TempApplications::add(apps.systemFolder() + "/games", "chess.desktop", "Chess"); },
         {"Browser", "Chess", "Editor"}},
        {"a burst of installs",
         [&] {
             for (const char *name : {"Mail", "Maps", "Music"})
                 apps.addSystemApp(name);
         },
         {"Browser", "Chess", "Editor", "Mail", "Maps", "Music"}},
        {"removed",
         [&] { QFile::remove(apps.userFolder() + "/editor.desktop"); },
         {"Browser", "Chess", "Mail", "Maps", "Music"}},
    };
    for (const Step &step : steps) {
        step.change();
        // Waits for the content and not for a number of signals, as one change may lead to more
        // than one scan.
        EXPECT_TRUE(waitUntil([&] { return labelsOf(source.apps()) == step.labels; })) << step.name;
    }
}

TEST(InstalledAppsSource, OneScanAtATimeWithTheLastRequestHonoured)
{
    GatedScanner gate;
    InstalledAppsSource source(gate.scanner());
    QSignalSpy scanned(&source, &InstalledAppsSource::scanned);

    source.rescan();
    // From here the scanner cannot finish without a permit, so the next requests surely arrive
    // during a scan.
    ASSERT_TRUE(waitUntil([&] { return gate.running.load() == 1; }));
    // Asked twice more while one runs: one more scan follows, after it.
    source.rescan();
    source.rescan();
    gate.go.release();
    ASSERT_TRUE(waitUntil([&] { return gate.runs.load() == 1 && gate.running.load() == 1; }));
    EXPECT_TRUE(source.isScanning());
    // The follow-up scan needs its own permit, or it would stay blocked and never settle.
    gate.go.release();
    ASSERT_TRUE(scanSettles(source));

    // Three requests give two scans, because the two made during the first are merged.
    EXPECT_EQ(gate.runs.load(), 2);
    EXPECT_EQ(gate.mostAtOnce.load(), 1);
    EXPECT_EQ(scanned.size(), 2);
}

TEST(InstalledAppsSource, GoingAwayDuringAScanIsSafe)
{
    GatedScanner gate;
    auto source = std::make_unique<InstalledAppsSource>(gate.scanner());
    source->rescan();
    ASSERT_TRUE(waitUntil([&] { return gate.running.load() == 1; }));
    // The scanner is still blocked and its permit comes on the next line, so a destructor that
    // waited for the scan would hang here.
    source.reset();
    gate.go.release();
    EXPECT_TRUE(waitUntil([&] { return gate.runs.load() == 1; }));
    spin(std::chrono::milliseconds(50)); // whatever the finished scan posts finds nobody
}
