#include "bench/capture/ffmpeg_comparison.h"

#include "bench/capture/cpu_time.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

using namespace std::chrono_literals;

// x11grab at the capture's rate, without the pointer (the capture has none), into
// MJPEG with the standard Huffman tables as TurboJPEG uses them. Timestamps pass
// through as grabbed, in the grabber's microseconds, so no frame is duplicated or
// dropped to fit a rate and no two frames share a timestamp.
QStringList ffmpegGrabArguments(QSize size, int frames, int q)
{
    return {"-hide_banner",
            "-nostats",
            "-loglevel",
            "error",
            "-f",
            "x11grab",
            "-framerate",
            "15",
            "-video_size",
            QStringLiteral("%1x%2").arg(size.width()).arg(size.height()),
            "-draw_mouse",
            "0",
            "-i",
            qEnvironmentVariable("DISPLAY"),
            "-frames:v",
            QString::number(frames),
            "-fps_mode",
            "passthrough",
            "-enc_time_base",
            "-1",
            "-c:v",
            "mjpeg",
            "-huffman",
            "default",
            "-q:v",
            QString::number(q)};
}

namespace {

QStringList grabArguments(QSize size, int frames, int q) { return ffmpegGrabArguments(size, frames, q); }

bool report(const ChildRun &run, const char *what)
{
    if (!run.started)
        std::printf("  ffmpeg: not found (install the ffmpeg package); %s skipped\n", what);
    else if (run.timedOut)
        std::printf("  ffmpeg: did not finish in time; %s skipped\n", what);
    else if (run.exitCode != 0)
        std::printf("  ffmpeg: failed (exit %d) during %s: %s\n", run.exitCode, what, run.errorOutput.constData());
    return run.started && !run.timedOut && run.exitCode == 0;
}

} // namespace

std::optional<double> ffmpegCpuPerFrameMs(QSize size, int frames, qint64 matchBytes, int *chosenQ)
{
    QTemporaryDir dir;
    // The -q:v whose single frame comes closest in size to the capture's JPEG.
    int bestQ = 0;
    qint64 bestBytes = 0;
    for (int q = 2; q <= 16; ++q) {
        const QString path = dir.filePath(QStringLiteral("q%1.jpg").arg(q));
        const ChildRun run = runMeasured(
            "ffmpeg", grabArguments(size, 1, q) + QStringList{"-f", "image2", "-update", "1", path}, 30s);
        if (!report(run, "the quality match"))
            return std::nullopt;
        const qint64 bytes = QFileInfo(path).size();
        if (!bestQ || std::llabs(bytes - matchBytes) < std::llabs(bestBytes - matchBytes)) {
            bestQ = q;
            bestBytes = bytes;
        }
    }
    if (chosenQ)
        *chosenQ = bestQ;
    std::printf("  ffmpeg -q:v %d matches quality 60 best: %.0f KB a frame against %.0f KB\n", bestQ,
                bestBytes / 1024.0, matchBytes / 1024.0);

    const QStringList toNothing{"-f", "null", "-"};
    const ChildRun startUp = runMeasured("ffmpeg", grabArguments(size, 1, bestQ) + toNothing, 30s);
    if (!report(startUp, "the start-up run"))
        return std::nullopt;
    const ChildRun full = runMeasured("ffmpeg", grabArguments(size, frames + 1, bestQ) + toNothing,
                                      std::chrono::milliseconds(frames * 1000 / 15 * 4 + 30000));
    if (!report(full, "the measured run"))
        return std::nullopt;
    const double perFrame = (full.cpuSeconds - startUp.cpuSeconds) * 1000 / frames;
    std::printf("  ffmpeg x11grab + mjpeg, %d frames at 15 fps: %.2f ms CPU a frame (start-up of %.0f ms CPU left"
                " out)\n",
                frames, perFrame, startUp.cpuSeconds * 1000);
    return perFrame;
}

std::optional<FfmpegScaled> ffmpegScaledPerFrame(QSize size, int frames, int q, int width)
{
    QTemporaryDir dir;
    const QStringList scale{"-vf", QStringLiteral("scale=%1:-2").arg(width)};
    const ChildRun startUp = runMeasured("ffmpeg", grabArguments(size, 1, q) + scale + QStringList{"-f", "null", "-"},
                                         30s);
    if (!report(startUp, "the scaled start-up run"))
        return std::nullopt;
    const QString out = dir.filePath("scaled.mjpeg");
    const ChildRun full = runMeasured("ffmpeg",
                                      grabArguments(size, frames + 1, q) + scale + QStringList{"-f", "mjpeg", out},
                                      std::chrono::milliseconds(frames * 1000 / 15 * 4 + 30000));
    if (!report(full, "the scaled run"))
        return std::nullopt;
    return FfmpegScaled{(full.cpuSeconds - startUp.cpuSeconds) * 1000 / frames,
                        double(QFileInfo(out).size()) / (frames + 1)};
}
