#pragma once
// A viewer of an MJPEG stream (ours, or ffmpeg's) on its own thread that notes when
// each whole JPEG arrived and the colour it shows at one point: the far end of "a
// change on screen to the frame at the viewer". Connects from 127.0.0.1, trying again
// while the server is not listening yet (ffmpeg opens its port late).
#include <QByteArray>
#include <QPointF>
#include <QRgb>
#include <QSize>
#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <sys/types.h>
#include <thread>

class FrameWatcher {
public:
    using Clock = std::chrono::steady_clock;

    // `probe` is where the colour is read, as fractions of the frame.
    FrameWatcher(quint16 port, QByteArray target, QPointF probe);
    ~FrameWatcher();
    FrameWatcher(const FrameWatcher &) = delete;
    FrameWatcher &operator=(const FrameWatcher &) = delete;

    // When the first frame that arrived after `since` and shows `rgb` at the probe
    // came; waits for it up to `limit`, running the Qt event loop meanwhile.
    std::optional<Clock::time_point> waitForColour(quint32 rgb, Clock::time_point since,
                                                   std::chrono::milliseconds limit);
    int frames() const { return m_frames; }
    qint64 jpegBytes() const { return m_jpegBytes; }
    QSize frameSize();
    pid_t threadId() const { return m_tid; }

private:
    struct Arrival {
        Clock::time_point at;
        quint32 rgb;
    };
    void run(quint16 port, QByteArray target);
    void note(const QByteArray &jpeg, Clock::time_point at);

    const QPointF m_probe;
    std::atomic<bool> m_stop = false;
    std::atomic<int> m_fd = -1;
    std::atomic<int> m_frames = 0;
    std::atomic<qint64> m_jpegBytes = 0;
    std::atomic<pid_t> m_tid = 0;
    std::mutex m_lock; // guards the two below
    std::deque<Arrival> m_arrivals;
    QSize m_size;
    std::thread m_thread;
};
