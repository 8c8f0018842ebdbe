#include "bench/capture/path_figures.h"

#include "bench/capture/cpu_time.h"
#include "host/plugins/jpeg_encoder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace orvane::host;

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5))];
}

namespace {

QRgb pixelAt(const RawFrame &frame, QPoint at)
{
    if (at.x() < 0 || at.y() < 0 || at.x() >= frame.width || at.y() >= frame.height)
        return 0;
    const unsigned char *p = frame.pixels + qsizetype(at.y()) * frame.stride + at.x() * 4;
    return frame.layout == RawFrame::Layout::BGRX ? qRgb(p[2], p[1], p[0]) : qRgb(p[1], p[2], p[3]);
}

bool near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) < 8 && std::abs(qGreen(a) - qGreen(b)) < 8 && std::abs(qBlue(a) - qBlue(b)) < 8;
}

void pump(int ms)
{
    QElapsedTimer t;
    t.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QThread::usleep(200);
    } while (t.elapsed() < ms);
}

} // namespace

PathFigures measurePath(ScreenBackend &backend, quint32 displayId, QPoint probe, const std::function<void(QRgb)> &paint)
{
    PathFigures figures;
    JpegEncoder encoder;
    const QRgb colours[] = {qRgb(200, 40, 40), qRgb(40, 160, 60), qRgb(40, 60, 200), qRgb(220, 200, 40)};

    // Latency: a change, then the capture polled as fast as it goes until a JPEG shows it.
    std::vector<double> latencies;
    figures.changes = 20;
    for (int i = 0; i < figures.changes; ++i) {
        pump(80);
        backend.screenMayHaveChanged(); // what came before the change
        const QRgb colour = colours[i % 4];
        QElapsedTimer clock;
        paint(colour);
        clock.start();
        while (clock.elapsed() < 2000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            if (backend.screenMayHaveChanged()) {
                const auto frame = backend.grab(displayId);
                if (frame && near(pixelAt(*frame, probe), colour) && encoder.encode(*frame, 0.6)) {
                    latencies.push_back(double(clock.nsecsElapsed()) / 1e6);
                    break;
                }
            }
            QThread::usleep(200);
        }
    }
    figures.changesSeen = int(latencies.size());
    figures.latencyP50Ms = percentile(latencies, 0.5);
    figures.latencyP95Ms = percentile(latencies, 0.95);

    // CPU: a change every tick at 15 fps, grabbed and encoded as the capture timer does.
    double tickCpu = 0;
    const double processBefore = processCpuSeconds(), threadBefore = threadCpuSeconds();
    for (int tick = 0; tick < 120; ++tick) {
        paint(colours[tick % 4]);
        pump(1000 / 15);
        const double before = threadCpuSeconds();
        if (backend.screenMayHaveChanged())
            if (const auto frame = backend.grab(displayId); frame && encoder.encode(*frame, 0.6)) {
                ++figures.frames;
                figures.size = QSize(frame->width, frame->height);
            }
        tickCpu += threadCpuSeconds() - before;
    }
    const double otherThreads = (processCpuSeconds() - processBefore) - (threadCpuSeconds() - threadBefore);
    if (figures.frames)
        figures.cpuPerFrameMs = (tickCpu + std::max(0.0, otherThreads)) * 1000 / figures.frames;
    return figures;
}

void printPath(const char *name, const PathFigures &f)
{
    std::printf("  %-8s %4dx%-4d  change to JPEG p50 %6.1f ms  p95 %6.1f ms (%d of %d changes seen)  "
                "CPU %5.2f ms a frame (%d frames)\n",
                name, f.size.width(), f.size.height(), f.latencyP50Ms, f.latencyP95Ms, f.changesSeen, f.changes,
                f.cpuPerFrameMs, f.frames);
}
