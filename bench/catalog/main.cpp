// Catalogue palette benchmark: 2,000 installed applications (fake .desktop files
// in a private XDG tree) and the palette on screen while they load. Prints how
// long the blocking walk takes on its own, how long from showing the palette to
// the full list, and the longest stall of the interface thread meanwhile (target:
// none over 50 ms); then the same stall figure for what a user does with the long
// list (tabs, sorting, searching) and for an application installed while it is
// open. Prints figures; nothing passes or fails.
#include "catalog/installed_apps.h"
#include "fake_applications.h"
#include "stall_meter.h"
#include "support/spin_until.h"
#include "ui/desktop/catalog/catalog_model.h"
#include "ui/app/qml_setup.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <vector>

using namespace orvane;
using orvane::bench::spinUntil;
using orvane::bench::StallMeter;

namespace {

constexpr int kApps = 2000;

double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The blocking walk on this thread, as the palette would run it without a worker.
void reportBlockingScan()
{
    std::vector<double> runs;
    qsizetype found = 0;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        found = getInstalledAppsSync().size();
        runs.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("blocking scan (getInstalledAppsSync, %lld found): median %.1f ms, best %.1f ms\n",
                static_cast<long long>(found), medianOf(runs), *std::min_element(runs.begin(), runs.end()));
}

QQuickItem *findNamed(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findNamed(child, name))
            return found;
    return nullptr;
}

// Lets the action's effects (layout, delegates, frames) play out, measuring stalls.
void measure(StallMeter &meter, const char *what, const std::function<void()> &action,
             const std::function<bool()> &done)
{
    meter.restart();
    QElapsedTimer t;
    t.start();
    action();
    const double callMs = t.nsecsElapsed() / 1e6;
    const bool finished = spinUntil(done, 10000);
    const double doneMs = t.nsecsElapsed() / 1e6;
    spinUntil([] { return false; }, 300); // frames and delegate creation after it
    std::printf("  %-34s call %6.1f ms, listed after %7.1f ms%s, longest stall %6.1f ms%s\n", what, callMs, doneMs,
                finished ? "" : " (not reached)", meter.longestMs(),
                meter.longestMs() > StallMeter::kTargetMs ? "  > 50 ms target" : "");
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::FakeApplications apps(kApps);
    QGuiApplication app(argc, argv);
    ui::prepareQmlEnvironment();
    std::printf("platform %s, %d fake applications\n", qPrintable(QGuiApplication::platformName()), kApps);
    reportBlockingScan();

    // The window first, the palette put in it later, as the designer shows it.
    QTemporaryDir dir;
    QFile qml(dir.filePath("Designer.qml"));
    if (!qml.open(QIODevice::WriteOnly))
        return 1;
    qml.write("import QtQuick\nimport Orvane\nRectangle {\n  color: OV.desktopPanel\n"
              "  property alias paletteShown: palette.active\n"
              "  Loader { id: palette; active: false; anchors.fill: parent; anchors.margins: 16\n"
              "    sourceComponent: ActionCatalogView {} }\n}\n");
    qml.close();
    QQuickView view;
    ui::prepareEngine(*view.engine());
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setSource(QUrl::fromLocalFile(qml.fileName()));
    if (view.status() != QQuickView::Ready) {
        for (const auto &e : view.errors())
            std::fprintf(stderr, "%s\n", qPrintable(e.toString()));
        return 1;
    }
    view.resize(452, 640);
    view.show();
    bool framed = false;
    QObject::connect(&view, &QQuickWindow::frameSwapped, [&] { framed = true; });
    spinUntil([&] { return framed; }, 10000);
    spinUntil([] { return false; }, 200);

    // Building the palette is one stall of its own (its QML types loaded and made);
    // the scan starts within it and runs while the stall meter watches.
    StallMeter meter;
    QElapsedTimer sinceShown;
    sinceShown.start();
    view.rootObject()->setProperty("paletteShown", true);
    const double createMs = sinceShown.nsecsElapsed() / 1e6;
    auto *model = view.rootObject()->findChild<ui::CatalogModel *>();
    QQuickItem *grid = findNamed(view.rootObject(), QStringLiteral("catalogGrid"));
    if (!grid || !model)
        return 1;
    auto listed = [&] { return grid->property("count").toInt(); };
    const bool scanningAfterCreation = model->loading();
    // Frames are swapped on the render thread when the render loop is threaded.
    std::atomic<qint64> firstFrameNs = -1;
    QElapsedTimer sinceBuilt;
    QObject::connect(
        &view, &QQuickWindow::frameSwapped, &view,
        [&] {
            qint64 none = -1;
            firstFrameNs.compare_exchange_strong(none, sinceBuilt.nsecsElapsed());
        },
        Qt::DirectConnection);
    meter.restart();
    sinceBuilt.start();
    double landedMs = -1;
    const bool loaded = spinUntil(
        [&] {
            if (landedMs < 0 && listed() == kApps)
                landedMs = meter.elapsedMs();
            return landedMs >= 0;
        },
        30000);
    const double loadMs = sinceShown.nsecsElapsed() / 1e6;
    spinUntil([] { return false; }, 300);
    QObject::disconnect(&view, &QQuickWindow::frameSwapped, &view, nullptr);
    std::printf("palette built in %.1f ms (one stall, before the scan's result; still scanning after it: %s)\n",
                createMs, scanningAfterCreation ? "yes" : "no");
    std::printf("palette shown to %d applications listed: %.1f ms%s\n", listed(), loadMs,
                loaded ? "" : " (not reached)");
    std::printf("longest stall of the interface thread while the scan runs and its list lands (+300 ms): %.1f ms "
                "(target: none over %.0f ms; %d over)\n",
                meter.longestMs(), StallMeter::kTargetMs, meter.overTarget());
    std::printf("  after building: longest stall began at %.1f ms, first palette frame swapped at %.1f ms, "
                "list landed at %.1f ms\n",
                meter.longestAtMs(), firstFrameNs.load() / 1e6, landedMs);

    struct Step {
        const char *what;
        std::function<void()> action;
        std::function<bool()> done;
    };
    const Step steps[] = {
        {"Controls tab (first time)", [&] { model->setTab(CatalogTab::Controls); }, [&] { return listed() == 35; }},
        {"Apps tab", [&] { model->setTab(CatalogTab::Apps); }, [&] { return listed() == kApps; }},
        {"Controls tab again", [&] { model->setTab(CatalogTab::Controls); }, [&] { return listed() == 35; }},
        {"Apps tab again", [&] { model->setTab(CatalogTab::Apps); }, [&] { return listed() == kApps; }},
        {"Newest First", [&] { model->setSort(AppSort::Newest); }, [] { return true; }},
        {"Alphabetical", [&] { model->setSort(AppSort::Alpha); }, [] { return true; }},
        {"search \"studio\"", [&] { model->setSearchText(QStringLiteral("studio")); },
         [&] { return listed() < kApps; }},
        {"search cleared", [&] { model->setSearchText({}); }, [&] { return listed() == kApps; }},
        {"an application installed", [&] { apps.install(QStringLiteral("Aaa New App")); },
         [&] { return listed() == kApps + 1; }},
    };
    std::printf("with %d applications listed:\n", kApps);
    for (const Step &step : steps)
        measure(meter, step.what, step.action, step.done);

    // Shown again: its types are loaded now, and its lists are scanned anew.
    view.rootObject()->setProperty("paletteShown", false);
    spinUntil([] { return false; }, 300);
    meter.restart();
    QElapsedTimer again;
    again.start();
    view.rootObject()->setProperty("paletteShown", true);
    const double againMs = again.nsecsElapsed() / 1e6;
    grid = findNamed(view.rootObject(), QStringLiteral("catalogGrid"));
    const bool relisted = spinUntil([&] { return grid && listed() == kApps + 1; }, 30000);
    const double relistedMs = again.nsecsElapsed() / 1e6;
    spinUntil([] { return false; }, 300);
    std::printf(
        "palette shown again: built in %.1f ms, %d listed after %.1f ms%s, longest stall after building %.1f ms\n",
        againMs, listed(), relistedMs, relisted ? "" : " (not reached)", meter.longestMs());
    return 0;
}
