#pragma once
// A viewer of the MJPEG stream on its own thread, counting whole parts and bytes;
// one given a rate reads deliberately slowly.
#include <QtGlobal>
#include <atomic>
#include <sys/types.h>
#include <thread>

class StreamViewer {
public:
    // Connects from `from` (a loopback address, host byte order) to 127.0.0.1:`port`;
    // `bytesPerSecond` 0 reads as fast as it can.
    StreamViewer(quint16 port, int bytesPerSecond, quint32 from = 0x7f000001);
    ~StreamViewer();
    StreamViewer(const StreamViewer &) = delete;
    StreamViewer &operator=(const StreamViewer &) = delete;

    int parts() const { return m_parts; }
    qint64 bytes() const { return m_bytes; }
    // Its thread, whose CPU is the phone's and not the desktop's.
    pid_t threadId() const { return m_tid; }

private:
    void run();

    int m_fd = -1;
    int m_slow = 0;
    std::atomic<int> m_parts = 0;
    std::atomic<qint64> m_bytes = 0;
    std::atomic<pid_t> m_tid = 0;
    std::thread m_thread;
};
