#pragma once
// ffmpeg's own screen capture (x11grab into its MJPEG encoder) on the current
// display, as the yardstick for the capture's CPU cost.
#include <QSize>
#include <QStringList>
#include <optional>

// ffmpeg's CPU time per frame in milliseconds over `frames` frames at 15 fps, its
// start-up left out, at the -q:v whose JPEG size comes closest to `matchBytes` (put
// in `chosenQ`). Prints what it did; nothing when ffmpeg is missing or fails (said so).
std::optional<double> ffmpegCpuPerFrameMs(QSize size, int frames, qint64 matchBytes, int *chosenQ = nullptr);

// x11grab of the whole `size` screen at 15 fps into its MJPEG encoder at -q:v `q`;
// the output arguments follow.
QStringList ffmpegGrabArguments(QSize size, int frames, int q);

struct FfmpegScaled {
    double cpuPerFrameMs = 0;
    double bytesPerFrame = 0;
};
// The same, scaled to `width` wide (aspect kept, ffmpeg's default scaler) before the
// encoder: what ffmpeg spends on a share to a phone of that width.
std::optional<FfmpegScaled> ffmpegScaledPerFrame(QSize size, int frames, int q, int width);
