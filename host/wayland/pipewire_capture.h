#pragma once
// Frames of one PipeWire video stream (a portal's screen) in shared-memory buffers.
// PipeWire delivers on its own thread: each buffer is copied out there into a spare
// frame, and the newest is handed over under a lock by swapping, so the main thread
// never waits for a copy and the stream never waits for an encode. Every size comes
// from the other end and is checked against the buffer before a byte is read.
#include "host/plugins/screen_backend.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <mutex>
#include <vector>

struct pw_thread_loop;
struct pw_context;
struct pw_core;
struct pw_stream;
struct spa_buffer;

namespace orvane::host {

class PipeWireCapture : public QObject {
    Q_OBJECT
public:
    // The largest side accepted (the format offered says so too).
    static constexpr int kMaxSide = 8192;

    explicit PipeWireCapture(QObject *parent = nullptr);
    ~PipeWireCapture() override;

    // Connects to `node` over the PipeWire connection `fd` (taken over, closed in any case).
    bool start(int fd, quint32 node, QString *error);
    void stop();
    bool running() const { return m_loop != nullptr; }

    // A new frame arrived since the last call.
    bool takeChanged() { return m_changed.exchange(false); }
    // The newest frame, valid until the next call; nothing before the first.
    std::optional<RawFrame> latest();
    qint64 framesReceived() const { return m_frames.load(); }

    // Checks a buffer's numbers against its memory: the row length in bytes each row
    // needs, or 0 when the buffer cannot hold `height` rows of `width` pixels.
    static qsizetype rowBytesFor(int width, int height, qint64 stride, qint64 offset, qint64 size, qint64 maxSize);

Q_SIGNALS:
    // The stream is negotiated and running (frames may still wait for a change on screen).
    void streaming();
    void firstFrame();
    // A frame arrived while takeChanged() would have answered false: at most one waits.
    void changed();
    // The stream failed or was taken away.
    void ended(const QString &reason);

private:
    struct Frame {
        std::vector<unsigned char> pixels;
        int width = 0;
        int height = 0;
        RawFrame::Layout layout = RawFrame::Layout::BGRX;
    };
    struct Events; // PipeWire's callbacks
    friend struct Events;
    void copyOut(const spa_buffer *buffer);
    // From the PipeWire thread: `signal` on the main thread, unless the stream was stopped meanwhile.
    void emitFromStream(void (PipeWireCapture::*signal)());

    pw_thread_loop *m_loop = nullptr;
    pw_context *m_context = nullptr;
    pw_core *m_core = nullptr;
    pw_stream *m_stream = nullptr;
    void *m_listener = nullptr; // spa_hook, kept opaque here

    // PipeWire thread only.
    int m_width = 0;
    int m_height = 0;
    RawFrame::Layout m_layout = RawFrame::Layout::BGRX;
    bool m_formatKnown = false;
    Frame m_back; // being filled

    std::mutex m_mutex; // guards m_fresh and m_hasFresh
    Frame m_fresh;
    bool m_hasFresh = false;

    Frame m_front; // main thread only: what latest() hands out
    std::atomic<bool> m_changed{false};
    std::atomic<qint64> m_frames{0};
    bool m_streaming = false;      // PipeWire thread only
    std::atomic<quint64> m_run{0}; // counts stops: news of a stopped stream is dropped
};

} // namespace orvane::host
