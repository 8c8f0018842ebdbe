#pragma once
// The capture path's own figures, measured the same way on either backend so that the X11
// path (under Xvfb) and the Wayland path (portal + PipeWire in a headless sway session)
// can be read side by side: the latency from a change on screen to the JPEG that shows it,
// and the CPU per frame of a screen that keeps changing.
#include "host/plugins/screen_backend.h"

#include <QPoint>
#include <QRgb>
#include <QSize>
#include <functional>
#include <optional>
#include <vector>

// The value below which the share `p` (0..1) of the values lie.
double percentile(std::vector<double> values, double p);

struct PathFigures {
    double latencyP50Ms = 0;
    double latencyP95Ms = 0;
    int changesSeen = 0;
    int changes = 0;
    double cpuPerFrameMs = 0; // this process: the tick's work, plus its other threads (PipeWire's copy)
    int frames = 0;
    QSize size; // of the frames
};

// `paint` puts a colour on screen at `probe` (the backend's display coordinates).
PathFigures measurePath(orvane::host::ScreenBackend &backend, quint32 displayId, QPoint probe,
                        const std::function<void(QRgb)> &paint);
void printPath(const char *name, const PathFigures &figures);
