/*
 * Serves one socket on a thread of its own, while other threads reach it through a one-slot
 * mailbox and a closed flag, both under the mutex. offer fills the slot and signals; pumpParts
 * empties it and sends with the lock released, so an offering thread doesn't wait for the network.
 * close sets the flag before it shuts the socket down, which ends both kinds of wait: on the
 * condition and in the kernel.
 */
#include "host/plugins/stream_connection.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orvane::host {

StreamConnection::StreamConnection(int fd, quint32 peer) : m_fd(fd), m_peer(peer) {}

StreamConnection::~StreamConnection()
{
    close();
    if (m_thread.joinable())
        m_thread.join();
    // Only now: a descriptor closed under a running send could be reused by another file.
    ::close(m_fd);
}

void StreamConnection::start(std::function<void(StreamConnection &)> body)
{
    m_thread = std::thread([this, body = std::move(body)] {
        body(*this);
        {
            // A body that returns by itself leaves the same state as close: later offers are
            // dropped.
            std::lock_guard lock(m_mutex);
            m_closed = true;
            m_pending.reset();
        }
        ::shutdown(m_fd, SHUT_RDWR);
        // Set last, so whoever sees it true has only a short join ahead.
        m_finished = true;
    });
}

QByteArray StreamConnection::readRequestHead(std::chrono::milliseconds limit, int maxBytes)
{
    // One deadline covers the whole head, so a peer that trickles bytes can't restart the wait.
    const auto deadline = Clock::now() + limit;
    QByteArray head;
    char buffer[4096];
    while (head.size() < maxBytes && !head.contains("\r\n\r\n")) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            break;
        pollfd p{m_fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, int(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        // Never reads past the cap: with maxBytes 4096 and 4000 bytes held, at most 96 more are
        // taken.
        const ssize_t n = ::recv(m_fd, buffer, std::min<qsizetype>(sizeof buffer, maxBytes - head.size()), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        head.append(buffer, n);
    }
    return head;
}

bool StreamConnection::sendAll(const QByteArray &data, std::chrono::milliseconds limit)
{
    return sendAllBy(data, Clock::now() + limit);
}

bool StreamConnection::sendAllBy(const QByteArray &data, Clock::time_point deadline)
{
    qsizetype sent = 0;
    while (sent < data.size()) {
        // MSG_DONTWAIT moves the waiting to the poll below, where the deadline counts;
        // MSG_NOSIGNAL makes a vanished peer an error here instead of a SIGPIPE that would end the
        // process.
        const ssize_t n = ::send(m_fd, data.constData() + sent, size_t(data.size() - sent),
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += n;
            continue;
        }
        if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK))
            return false;
        // The peer's window is full: wait for room, but not past the deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd p{m_fd, POLLOUT, 0};
        // A timeout or an interruption is no failure: the loop tries the send again and works out
        // the time left afresh.
        if (::poll(&p, 1, int(std::min<qint64>(left, 1000))) < 0 && errno != EINTR)
            return false;
    }
    return true;
}

void StreamConnection::pumpParts(std::chrono::milliseconds stallLimit)
{
    auto lastTaken = Clock::now();
    for (;;) {
        Part part;
        Clock::time_point owedSince;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_closed || m_pending; });
            if (m_closed)
                return;
            part = std::move(m_pending);
            // With a 10 s limit and the last part taken at 5 s, a part offered at 2 s must be gone
            // by 15 s, one offered at 30 s by 40 s.
            owedSince = m_pendingSince;
        }
        // The clock runs from the later of the last part taken and the first part
        // offered since: a still screen that offers nothing costs a viewer nothing.
        if (!sendAllBy(*part, std::max(owedSince, lastTaken) + stallLimit))
            return;
        lastTaken = Clock::now();
    }
}

void StreamConnection::offer(Part part)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_closed)
            return;
        // Replacing a waiting part keeps the earlier time; otherwise steady offers would push the
        // stall deadline back forever.
        if (!m_pending)
            m_pendingSince = Clock::now();
        m_pending = std::move(part);
    }
    m_wake.notify_one();
}

void StreamConnection::close()
{
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        m_pending.reset();
    }
    m_wake.notify_all();
    // Wakes a blocked poll, recv or send on the connection's thread.
    ::shutdown(m_fd, SHUT_RDWR);
}

} // namespace orvane::host
