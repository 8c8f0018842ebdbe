#include "bench/capture/share_figures.h"

#include "bench/capture/cpu_time.h"
#include "bench/capture/ffmpeg_comparison.h"
#include "bench/capture/frame_watcher.h"
#include "bench/capture/path_figures.h"
#include "bench/capture/private_display.h"
#include "bench/capture/sharing.h"
#include "host/plugins/frame_scaler.h"
#include "host/plugins/stream_size.h"
#include "support/desktop_picture.h"

#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

using namespace orvane::host;

namespace {

constexpr QSize kPhoneScreen(1170, 2532); // what a phone 1170 pixels wide asks for
const QByteArray kPhoneTarget = "/stream?size=1170x2532";
const QRect kChangeArea(600, 400, 200, 200); // where a change is painted, in the scene
const quint32 kColours[] = {0xd02828, 0x28a03c, 0x283cc8, 0xdcc828};

QPointF probeOf(QSize screen)
{
    return {kChangeArea.center().x() / double(screen.width()), kChangeArea.center().y() / double(screen.height())};
}

// Paints `changes` changes, far enough apart for the rate to allow a grab at once, and
// notes each one's latency to the watcher.
std::vector<double> latencies(ScreenScene &scene, FrameWatcher &watcher, int changes)
{
    std::vector<double> ms;
    for (int i = 0; i < changes; ++i) {
        spin(250);
        const quint32 colour = kColours[i % 4];
        const auto before = FrameWatcher::Clock::now();
        scene.paint(kChangeArea, colour);
        if (const auto at = watcher.waitForColour(colour, before, std::chrono::milliseconds(1500)))
            ms.push_back(std::chrono::duration<double, std::milli>(*at - before).count());
    }
    return ms;
}

void printLatency(const char *what, const std::vector<double> &ms, int changes, const char *target)
{
    std::printf("  %-60s p50 %6.1f ms  p95 %6.1f ms  (%zu of %d changes seen)%s\n", what, percentile(ms, 0.5),
                percentile(ms, 0.95), ms.size(), changes, target);
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

ShareCost measureShareCost(ScreenScene &scene, const QByteArray &target, int seconds)
{
    Sharing sharing;
    const quint16 port = sharing.start(15);
    scene.startChanging();
    FrameWatcher watcher(port, target, {0.5, 0.5});
    spin(1500); // connected, flowing
    const std::vector<pid_t> helpers{scene.painterThread(), watcher.threadId()};
    const qint64 grabs = sharing.grabs();
    const int frames = watcher.frames();
    const qint64 bytes = watcher.jpegBytes();
    const double cpu = wholeProcessCpuSecondsWithout(helpers);
    spin(seconds * 1000);
    ShareCost cost;
    cost.frames = sharing.grabs() - grabs;
    if (cost.frames > 0)
        cost.cpuPerFrameMs = (wholeProcessCpuSecondsWithout(helpers) - cpu) * 1000 / double(cost.frames);
    if (watcher.frames() > frames)
        cost.kbPerFrame = double(watcher.jpegBytes() - bytes) / 1024 / (watcher.frames() - frames);
    cost.frameSize = watcher.frameSize();
    scene.stopChanging();
    sharing.stop();
    return cost;
}

void changeToViewer(ScreenScene &scene, int ffmpegQ)
{
    const int changes = 30;
    std::printf("a change on screen to the frame at the viewer, capture asked at 15 fps, %d changes 250 ms apart:\n",
                changes);
    const QPointF probe = probeOf(scene.size());
    for (const QByteArray &target : {QByteArray("/stream"), kPhoneTarget}) {
        Sharing sharing;
        const quint16 port = sharing.start(15);
        FrameWatcher watcher(port, target, probe);
        spin(1000);
        const std::vector<double> ms = latencies(scene, watcher, changes);
        const QSize size = watcher.frameSize();
        const QByteArray what = "orvane, GET " + target + " (" + QByteArray::number(size.width()) + "x"
            + QByteArray::number(size.height()) + ")";
        printLatency(what.constData(), ms, changes, "  (target p50 <= 20 ms)");
        sharing.stop();
    }

    // ffmpeg serving its own MJPEG over HTTP to one viewer.
    const quint16 port = freePort();
    QProcess ffmpeg;
    ffmpeg.setStandardOutputFile(QProcess::nullDevice());
    ffmpeg.setStandardErrorFile(QProcess::nullDevice());
    ffmpeg.start(
        "ffmpeg",
        ffmpegGrabArguments(scene.size(), 1000000, ffmpegQ)
            + QStringList{"-f", "mpjpeg", "-listen", "1", QStringLiteral("http://127.0.0.1:%1/stream").arg(port)});
    if (!ffmpeg.waitForStarted(5000)) {
        std::printf("  ffmpeg: not found (install the ffmpeg package); its latency skipped\n");
        return;
    }
    {
        FrameWatcher watcher(port, "/stream", probe);
        for (int waited = 0; watcher.frames() == 0 && waited < 10000; waited += 50)
            spin(50);
        const std::vector<double> ms = latencies(scene, watcher, changes);
        const QByteArray what = "ffmpeg x11grab -framerate 15, mjpeg -q:v " + QByteArray::number(ffmpegQ)
            + ", -f mpjpeg -listen 1";
        printLatency(what.constData(), ms, changes, "");
    }
    ffmpeg.kill();
    ffmpeg.waitForFinished(5000);
}

std::optional<double> tjbenchFloorMs(const QImage &picture)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("frame.ppm");
    if (!picture.convertToFormat(QImage::Format_RGB888).save(file, "PPM"))
        return std::nullopt;
    QProcess tjbench;
    tjbench.setWorkingDirectory(dir.path()); // it writes a reference image beside its input
    tjbench.start("tjbench",
                  {file, "60", "-subsamp", "420", "-fastdct", "-componly", "-bgrx", "-benchtime", "2", "-warmup", "0.5",
                   "-quiet"});
    if (!tjbench.waitForFinished(60000) || tjbench.exitCode() != 0)
        return std::nullopt;
    // The last line: format, order, subsampling, quality, width, height, megapixels a second, ...
    const QList<QByteArray> lines = tjbench.readAllStandardOutput().trimmed().split('\n');
    const QList<QByteArray> fields = lines.last().simplified().split(' ');
    if (fields.size() < 7)
        return std::nullopt;
    const double megapixelsPerSecond = fields[6].toDouble();
    if (megapixelsPerSecond <= 0)
        return std::nullopt;
    return picture.width() * double(picture.height()) / 1e6 / megapixelsPerSecond * 1000;
}

void fourKToPhone(int ffmpegQ)
{
    const QSize screen(3840, 2160);
    const int seconds = 8;
    std::printf("a %dx%d share to a phone 1170 pixels wide (GET %s), quality 60, screen changing, capture asked at"
                " 15 fps, %d s (whole process):\n",
                screen.width(), screen.height(), kPhoneTarget.constData(), seconds);
    PrivateDisplay display(screen);
    if (!display.isRunning()) {
        std::printf("  no Xvfb of %dx%d could start; skipped\n", screen.width(), screen.height());
        return;
    }
    {
        ScreenScene scene;
        if (!scene.isOpen() || scene.size() != screen) {
            std::printf("  the %dx%d display cannot be reached; skipped\n", screen.width(), screen.height());
            return;
        }
        for (const QByteArray &target : {kPhoneTarget, QByteArray("/stream")}) {
            const ShareCost cost = measureShareCost(scene, target, seconds);
            const QByteArray what = "orvane, GET " + target + " (" + QByteArray::number(cost.frameSize.width()) + "x"
                + QByteArray::number(cost.frameSize.height()) + ")";
            const bool phone = target == kPhoneTarget;
            std::printf("  %-44s %7.1f KB a frame%s  %6.2f ms CPU a frame%s  (%lld frames)\n", what.constData(),
                        cost.kbPerFrame, phone ? " (target <= 150)" : "                ", cost.cpuPerFrameMs,
                        phone ? " (target <= 4)" : "              ", qint64(cost.frames));
        }
        scene.startChanging();
        if (const auto ffmpeg = ffmpegScaledPerFrame(screen, 120, ffmpegQ, kPhoneScreen.width()))
            std::printf(
                "  %-44s %7.1f KB a frame                  %6.2f ms CPU a frame                (120 frames, its"
                " start-up left out)\n",
                QByteArray("ffmpeg x11grab, scale=1170:-2, mjpeg -q:v " + QByteArray::number(ffmpegQ)).constData(),
                ffmpeg->bytesPerFrame / 1024, ffmpeg->cpuPerFrameMs);
        scene.stopChanging();
    }
    // TurboJPEG's floor for the two sizes, on the same kind of picture.
    const QImage picture = orvane::bench::desktopPicture(screen);
    const QSize phone = fittedStreamSize(screen, kPhoneScreen);
    FrameScaler scaler;
    const RawFrame scaled = scaler.scaled(
        RawFrame{picture.constBits(), picture.width(), picture.height(), int(picture.bytesPerLine())}, phone);
    const QImage small = QImage(scaled.pixels, scaled.width, scaled.height, scaled.stride, QImage::Format_RGB32).copy();
    const auto floorSmall = tjbenchFloorMs(small), floorLarge = tjbenchFloorMs(picture);
    if (floorSmall && floorLarge)
        std::printf("  tjbench floor (encode only, BGRX, q60 4:2:0, fast DCT): %dx%d %.2f ms, %dx%d %.2f ms a frame\n",
                    phone.width(), phone.height(), *floorSmall, screen.width(), screen.height(), *floorLarge);
    else
        std::printf("  tjbench: not found (install the libjpeg-turbo-progs package); its floor skipped\n");
}
