#pragma once
// What a share costs as a user's machine runs it, beside the references measured in
// the same run: the real capture (channel, rate, grab, scale, encode, the stream
// server's threads) counted as the whole process from /proc, less the benchmark's
// own painter and viewer threads; the time from a change on screen to the frame at a
// viewer; and a 4K screen shared to a phone that asks for its size.
#include "bench/capture/screen_scene.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <optional>

struct ShareCost {
    double cpuPerFrameMs = 0;
    double kbPerFrame = 0; // as the viewer received them
    qint64 frames = 0;     // grabbed and encoded
    QSize frameSize;       // as the viewer received them
};

// A capture at 15 fps of the scene while it keeps changing, watched by one viewer
// asking `target`, for `seconds`.
ShareCost measureShareCost(ScreenScene &scene, const QByteArray &target, int seconds);

// The latency from a change to the frame at a viewer at 15 fps, ours (a viewer that
// asks no size, and a phone that asks for its size) against ffmpeg streaming MJPEG
// over HTTP at -q:v `ffmpegQ`.
void changeToViewer(ScreenScene &scene, int ffmpegQ);

// A 3840 x 2160 screen (an Xvfb of its own) shared to a phone 1170 pixels wide,
// against ffmpeg scaling the same, and TurboJPEG's own encode time (tjbench).
void fourKToPhone(int ffmpegQ);

// tjbench's compress-only time for one frame of `picture` (BGRX, quality 60, 4:2:0,
// fast DCT); nothing when tjbench is missing.
std::optional<double> tjbenchFloorMs(const QImage &picture);
