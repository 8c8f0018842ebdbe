#pragma once
// One accepted socket of the MJPEG server, served on its own thread: it reads the
// request head, and a viewer then sends the newest part it was offered. A viewer
// holds at most one pending part: a newer offer replaces one not yet sent, so a
// slow viewer gets fewer frames and nobody ever waits for it. A viewer that takes
// no part for the stall limit while one waits for it is let go.
#include <QByteArray>
#include <QSize>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

typedef struct ssl_st SSL;
typedef struct ssl_ctx_st SSL_CTX;

namespace orvane::host {

class StreamConnection {
public:
    using Part = std::shared_ptr<const QByteArray>;

    // Takes ownership of `fd`; `peer` is the IPv4 address in host byte order.
    StreamConnection(int fd, quint32 peer);
    // Closes, waits for the thread, then releases the descriptor.
    ~StreamConnection();
    StreamConnection(const StreamConnection &) = delete;
    StreamConnection &operator=(const StreamConnection &) = delete;

    quint32 peer() const { return m_peer; }

    // Runs `body` on the connection's own thread; the connection is finished when it returns.
    void start(std::function<void(StreamConnection &)> body);
    bool finished() const { return m_finished; }

    // On the connection's thread: the first byte the peer sent, left in place; none
    // when nothing came within `limit`.
    std::optional<char> peekFirstByte(std::chrono::milliseconds limit);
    // On the connection's thread: a TLS handshake as the server of `context`, within
    // `limit`; from then on the head is read and everything sent over TLS. False when
    // it failed (the connection is then of no use).
    bool startTls(SSL_CTX *context, std::chrono::milliseconds limit);
    bool isEncrypted() const { return m_ssl != nullptr; }
    // On the connection's thread: the request head (up to the blank line, at most
    // `maxBytes`), whatever arrived when the limit passes or the peer stops sending.
    QByteArray readRequestHead(std::chrono::milliseconds limit, int maxBytes = 4096);
    // On the connection's thread: sends everything; false once the peer is gone or
    // when it has not taken it all within `limit`.
    bool sendAll(const QByteArray &data, std::chrono::milliseconds limit);
    // On the connection's thread: sends offered parts until closed, a send fails, or
    // the peer takes no part for `stallLimit` while one waits for it.
    void pumpParts(std::chrono::milliseconds stallLimit);

    // From any thread.
    void offer(Part part);
    void close();
    bool isViewer() const { return m_viewer; }
    void markViewer() { m_viewer = true; }
    // The picture size the viewer asked for; empty for the display's own. The server
    // sets and reads it under its own lock.
    QSize askedSize() const { return m_askedSize; }
    void setAskedSize(QSize size) { m_askedSize = size; }

private:
    using Clock = std::chrono::steady_clock;
    bool sendAllBy(const QByteArray &data, Clock::time_point deadline);
    // Waits for the socket to become readable (`events` POLLIN) or writable, at most
    // until `deadline` (and at most a second at a time); false once it passed.
    bool waitFor(short events, Clock::time_point deadline);
    // Reads what is there into `buffer` (over TLS when started): bytes read, 0 at the
    // end, -1 when nothing is there yet, -2 on an error.
    qint64 readSome(char *buffer, qint64 size);

    const int m_fd;
    const quint32 m_peer;
    SSL *m_ssl = nullptr; // used on the connection's thread only
    std::thread m_thread;
    std::atomic<bool> m_finished = false;
    std::atomic<bool> m_viewer = false;
    QSize m_askedSize;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    Part m_pending;
    Clock::time_point m_pendingSince; // when the viewer last went from owing nothing to owing a part
    bool m_closed = false;
};

} // namespace orvane::host
