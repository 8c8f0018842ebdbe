#pragma once
// ffmpeg's own screen capture (x11grab into its MJPEG encoder) on the current
// display, as the yardstick for the capture's CPU cost.
#include <QSize>
#include <optional>

// ffmpeg's CPU time per frame in milliseconds over `frames` frames at 15 fps, its
// start-up left out, at the -q:v whose JPEG size comes closest to `matchBytes`.
// Prints what it did; nothing when ffmpeg is missing or fails (said so).
std::optional<double> ffmpegCpuPerFrameMs(QSize size, int frames, qint64 matchBytes);
