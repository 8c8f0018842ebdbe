// Screen-capture figures on the current X display (run under scripts/with-xvfb):
// grab and JPEG encode time per frame; what telling a still screen costs (DAMAGE
// against comparing grabs); CPU and bytes of sharing a still screen; frames delivered
// of a changing screen to 1, 5 and 20 viewers while one more reads deliberately
// slowly; CPU per frame against ffmpeg's x11grab + MJPEG on the same screen; and the
// latency from a change to its JPEG and the CPU per frame of the X11 path beside the
// Wayland one (portal + PipeWire in a headless sway session, where one can start).
// Prints every figure with its target; nothing passes or fails.
#include "bench/capture/cpu_time.h"
#include "bench/capture/ffmpeg_comparison.h"
#include "bench/capture/path_figures.h"
#include "bench/capture/screen_scene.h"
#include "bench/capture/sharing.h"
#include "bench/capture/share_figures.h"
#include "bench/capture/stream_viewer.h"
#include "bench/capture/wayland_path.h"
#include "channels/channel_names.h"
#include "channels/method_channel.h"
#include "host/plugins/jpeg_encoder.h"
#include "host/plugins/registrar.h"
#include "host/plugins/screen_capture_plugin.h"
#include "host/x11/x11_connection.h"
#include "host/x11/x11_displays.h"
#include "host/x11/x11_grabber.h"
#include "host/x11/x11_screen_backend.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHostAddress>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

using namespace orvane;
using namespace orvane::host;

namespace {

// Needs a display marked main in the list, since the result of the search is dereferenced
// directly. It returns a copy, because the list ends with this call.
DisplayInfo mainDisplay(X11Connection &x)
{
    const QList<DisplayInfo> displays = readX11Displays(x);
    return *std::find_if(displays.begin(), displays.end(), [](auto &d) { return d.isMain; });
}

// The mean JPEG size of the screen at quality 60.
qint64 grabAndEncode(int frames)
{
    X11Connection x;
    const DisplayInfo main = mainDisplay(x);
    X11Grabber grabber(x);
    JpegEncoder encoder;
    std::vector<double> grabMs, encodeMs, totalMs;
    qint64 bytes = 0;
    // The five extra passes are thrown away below, so exactly `frames` samples are kept and the
    // averages can divide by `frames`.
    for (int i = 0; i < frames + 5; ++i) {
        QElapsedTimer t;
        t.start();
        // One clock runs through both steps. The encode time is the total minus the reading taken
        // after the grab, so the two parts add up to the total.
        const auto frame = grabber.grab(main.bounds);
        const double g = t.nsecsElapsed() / 1e6;
        const auto jpeg = encoder.encode(*frame, 0.6);
        const double all = t.nsecsElapsed() / 1e6;
        if (i < 5)
            continue; // warm-up
        grabMs.push_back(g);
        encodeMs.push_back(all - g);
        totalMs.push_back(all);
        bytes += jpeg->size();
    }
    std::printf("grab + encode, %dx%d, quality 60, %d frames (%s):\n", main.bounds.width(), main.bounds.height(),
                frames, grabber.usesShm() ? "MIT-SHM" : "GetImage");
    std::printf("  grab    p50 %6.2f ms   p95 %6.2f ms\n", percentile(grabMs, 0.5), percentile(grabMs, 0.95));
    std::printf("  encode  p50 %6.2f ms   p95 %6.2f ms\n", percentile(encodeMs, 0.5), percentile(encodeMs, 0.95));
    std::printf("  total   p50 %6.2f ms   p95 %6.2f ms   (%.0f KB a frame)\n", percentile(totalMs, 0.5),
                percentile(totalMs, 0.95), bytes / 1024.0 / frames);
    // A whole number of bytes. main hands it on as the size of one frame, both for the still
    // screen's target and for choosing ffmpeg's quality.
    return bytes / frames;
}

// The two ways of telling, on every capture tick, that a still screen did not change.
void changeDetectionCost(int grabTicks, int damageTicks)
{
    X11Connection x;
    const DisplayInfo main = mainDisplay(x);
    X11Grabber grabber(x);
    const auto first = grabber.grab(main.bounds);
    // Counts whole strides, so the comparison reads any padding at the row ends as well as the
    // pixels.
    const size_t bytes = size_t(first->stride) * size_t(first->height);
    std::vector<unsigned char> previous(first->pixels, first->pixels + bytes);
    int same = 0;
    double cpu = threadCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    for (int i = 0; i < grabTicks; ++i) {
        const auto frame = grabber.grab(main.bounds);
        // The comparison adds 1 for an identical grab. On a screen that really is still, the count
        // ends equal to grabTicks, which shows that memcmp read every byte each time.
        same += std::memcmp(frame->pixels, previous.data(), bytes) == 0;
    }
    const double compareCpuUs = (threadCpuSeconds() - cpu) * 1e6 / grabTicks;
    const double compareWallUs = wall.nsecsElapsed() / 1e3 / grabTicks;

    X11ScreenBackend backend;
    // Called once before the clocks start, so the set-up stays out of the per-tick figure; its
    // answer is not counted in `changed`.
    backend.screenMayHaveChanged(); // sets the watch up
    int changed = 0;
    cpu = threadCpuSeconds();
    wall.restart();
    for (int i = 0; i < damageTicks; ++i)
        changed += backend.screenMayHaveChanged();
    const double damageCpuUs = (threadCpuSeconds() - cpu) * 1e6 / damageTicks;
    // Microseconds per tick. The percentages printed last follow from it: 200 us at 15 ticks a
    // second is 3000 us of each second, or 200 * 15 / 1e4 = 0.3 % of a core.
    const double damageWallUs = wall.nsecsElapsed() / 1e3 / damageTicks;

    std::printf("telling a still %dx%d screen from a changed one, per capture tick:\n", main.bounds.width(),
                main.bounds.height());
    std::printf("  grab + memcmp with the previous grab  %8.1f us CPU  %8.1f us wall (the X server's copy in the"
                " wall time), %d of %d ticks same\n",
                compareCpuUs, compareWallUs, same, grabTicks);
    std::printf("  DAMAGE (%s)                       %8.1f us CPU  %8.1f us wall, %d of %d ticks changed\n",
                backend.watchesDamage() ? "watching" : "missing!", damageCpuUs, damageWallUs, changed, damageTicks);
    // The wall time stands for the CPU of both sides: the X server copies while the grab waits.
    std::printf("  at 15 fps: %.3f %% of a core for grab + memcmp, %.3f %% for DAMAGE (the capture uses DAMAGE)\n",
                compareWallUs * 15 / 1e4, damageWallUs * 15 / 1e4);
}

void stillScreen(int seconds, qint64 frameBytes)
{
    Sharing sharing;
    StreamViewer viewer(sharing.start(15), 0);
    spin(1500); // connected, and the first image sent
    // The window opens and closes as a repeat arrives: it holds whole intervals.
    const auto nextArrival = [&viewer] {
        // Polls the part count in steps of 2 ms and gives up after about 2 s, so a stream that has
        // gone quiet cannot hang the benchmark.
        const int arrived = viewer.parts();
        for (int waited = 0; viewer.parts() == arrived && waited < 2000; waited += 2)
            spin(2);
    };
    nextArrival();
    const qint64 bytesBefore = viewer.bytes();
    const int partsBefore = viewer.parts();
    const qint64 grabsBefore = sharing.grabs();
    // Covers all threads of the process, so the viewer's reading is part of the CPU figure too.
    const double cpuBefore = processCpuSeconds();
    QElapsedTimer t;
    t.start();
    spin(seconds * 1000);
    const double cpu = processCpuSeconds() - cpuBefore; // before the waiting, which polls
    const double cpuElapsed = t.nsecsElapsed() / 1e9;
    // With one repeat a second, a window closed on the sixth arrival holds 6 parts in 6 s, or 1.00
    // a second. Cut off at 5.5 s it would hold 5 and show 0.91.
    nextArrival();
    const double elapsed = t.nsecsElapsed() / 1e9;
    std::printf("still screen, capture at 15 fps, one viewer, %.1f s (whole process):\n", elapsed);
    std::printf("  CPU                 %6.2f %% of a core     (target < 1 %%)\n", cpu * 100 / cpuElapsed);
    std::printf("  sent                %6.1f KB/s per viewer, %.2f frames/s, %.2f grabs/s  (target <= one frame a"
                " second, %.0f KB/s)\n",
                (viewer.bytes() - bytesBefore) / 1024.0 / elapsed, (viewer.parts() - partsBefore) / elapsed,
                (sharing.grabs() - grabsBefore) / elapsed, frameBytes / 1024.0);
    sharing.stop();
}

// Compares what was grabbed with what arrived over the same window: a gap between the two rates
// means that frames were lost or held up after the grab.
void changingScreen(ScreenScene &scene, int seconds)
{
    Sharing sharing;
    scene.startChanging();
    StreamViewer viewer(sharing.start(15), 0);
    // Leaves connecting and the first frames out of the window; the counts taken next are the
    // baseline.
    spin(1000);
    const int partsBefore = viewer.parts();
    const qint64 grabsBefore = sharing.grabs();
    QElapsedTimer t;
    t.start();
    spin(seconds * 1000);
    const double elapsed = t.nsecsElapsed() / 1e9;
    std::printf("screen changing every few ms, capture at 15 fps, one viewer, %d s:\n", seconds);
    std::printf("  delivered           %6.1f frames/s (%.1f grabs/s)  (target 15)\n",
                (viewer.parts() - partsBefore) / elapsed, (sharing.grabs() - grabsBefore) / elapsed);
    sharing.stop();
    scene.stopChanging();
}

// Each row restarts the capture for a new group of viewers while the scene keeps changing
// throughout. Grabs, fast viewers and the slow viewer are counted over one common window.
void fanOut(ScreenScene &scene, int fps, int seconds)
{
    Sharing sharing;
    scene.startChanging();
    std::printf("fan-out of a changing screen: capture asked at %d fps, quality 60, %d s a row, plus one viewer"
                " reading 512 KB/s; at most %d viewers from one address:\n",
                fps, seconds, kViewersPerAddress);
    std::printf("  %8s %12s %16s %16s %14s\n", "viewers", "captured/s", "fast min fps", "fast avg fps", "slow fps");
    for (int viewers : {1, 5, 20}) {
        const quint16 port = sharing.start(fps);
        // Held by pointer because a viewer can be neither copied nor moved: its thread works on
        // the object's own address.
        std::vector<std::unique_ptr<StreamViewer>> fast;
        // Offset 0 is left to the slow viewer. With a limit of 4 per address, for example, fast
        // viewers 0 to 3 would get offset 1 and viewer 19 would get 1 + 19 / 4 = 5.
        for (int i = 0; i < viewers; ++i)
            fast.push_back(std::make_unique<StreamViewer>(port, 0, kFirstViewer + quint32(1 + i / kViewersPerAddress)));
        StreamViewer slow(port, 512 * 1024, kFirstViewer);
        spin(1000); // everyone connected and flowing
        const qint64 grabsBefore = sharing.grabs();
        // Kept in the order of `fast`, since the two are paired by index when the window closes.
        std::vector<int> before;
        for (auto &v : fast)
            before.push_back(v->parts());
        const int slowBefore = slow.parts();
        QElapsedTimer t;
        t.start();
        spin(seconds * 1000);
        const double elapsed = t.elapsed() / 1000.0;
        // Starts at the largest int so that the first viewer's count replaces it. The minimum
        // shows a single starved viewer that the average would hide: counts of 40, 60, 60, 60 and
        // 60 in 4 s give a minimum of 10 fps and an average of 14.
        int minimum = INT_MAX;
        double sum = 0;
        for (size_t i = 0; i < fast.size(); ++i) {
            const int got = fast[i]->parts() - before[i];
            minimum = std::min(minimum, got);
            sum += got;
        }
        std::printf("  %8d %12.1f %16.1f %16.1f %14.1f\n", viewers, (sharing.grabs() - grabsBefore) / elapsed,
                    minimum / elapsed, sum / fast.size() / elapsed, (slow.parts() - slowBefore) / elapsed);
        sharing.stop();
    }
    scene.stopChanging();
}

void againstFfmpeg(ScreenScene &scene, int frames, qint64 frameBytes, int *chosenQ)
{
    std::printf("CPU per frame of a changing %dx%d screen, quality 60, against ffmpeg:\n", scene.size().width(),
                scene.size().height());
    const ShareCost orvane = measureShareCost(scene, "/stream", frames / 15);
    std::printf("  orvane capture at 15 fps, %lld frames (whole process: timer, grab, encode, stream server): %.2f ms"
                " CPU a frame\n",
                qint64(orvane.frames), orvane.cpuPerFrameMs);
    scene.startChanging();
    const auto ffmpeg = ffmpegCpuPerFrameMs(scene.size(), frames, frameBytes, chosenQ);
    scene.stopChanging();
    if (ffmpeg && *ffmpeg > 0)
        std::printf("  ratio orvane / ffmpeg  %.2f  (target <= 0.5)\n", orvane.cpuPerFrameMs / *ffmpeg);
    else
        std::printf("  ratio orvane / ffmpeg  not measured  (target <= 0.5)\n");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.info=false"); // the plug-in's progress lines
    // Inside the Wayland session started below: that path's figures only.
    if (argc > 1 && std::strcmp(argv[1], "--wayland-path") == 0) {
        QGuiApplication app(argc, argv);
        return runWaylandPath();
    }
    QGuiApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::printf("bench_capture: no X display; run under scripts/with-xvfb\n");
        return 0;
    }
    ScreenScene scene;
    if (!scene.isOpen()) {
        std::printf("bench_capture: cannot reach the X display\n");
        return 0;
    }
    // --latency, --4k: those figures alone (ffmpeg at the -q:v that usually matches).
    if (argc > 1 && std::strcmp(argv[1], "--latency") == 0) {
        changeToViewer(scene, 11);
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "--4k") == 0) {
        fourKToPhone(11);
        return 0;
    }
    // --paths: the X11 and Wayland paths' figures alone.
    if (argc > 1 && std::strcmp(argv[1], "--paths") == 0) {
        waylandAgainstX11();
        return 0;
    }
    const qint64 frameBytes = grabAndEncode(200);
    changeDetectionCost(100, 2000);
    stillScreen(5, frameBytes);
    changingScreen(scene, 5);
    fanOut(scene, 15, 4);
    fanOut(scene, 30, 4);
    int ffmpegQ = 11;
    againstFfmpeg(scene, 150, frameBytes, &ffmpegQ);
    changeToViewer(scene, ffmpegQ);
    fourKToPhone(ffmpegQ);
    waylandAgainstX11();
    return 0;
}
