#include "host/plugins/stream_connection.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orvane::host {

StreamConnection::StreamConnection(int fd, quint32 peer) : m_fd(fd), m_peer(peer) {}

StreamConnection::~StreamConnection()
{
    close();
    if (m_thread.joinable())
        m_thread.join();
    if (m_ssl)
        SSL_free(m_ssl);
    // Only now: a descriptor closed under a running send could be reused by another file.
    ::close(m_fd);
}

void StreamConnection::start(std::function<void(StreamConnection &)> body)
{
    m_thread = std::thread([this, body = std::move(body)] {
        // OpenSSL writes with plain send(): a peer gone mid-frame must fail that write,
        // not raise SIGPIPE in the whole program. The signal stays blocked in this thread.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        body(*this);
        {
            std::lock_guard lock(m_mutex);
            m_closed = true;
            m_pending.reset();
        }
        ::shutdown(m_fd, SHUT_RDWR);
        m_finished = true;
    });
}

bool StreamConnection::waitFor(short events, Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0)
        return false;
    pollfd p{m_fd, events, 0};
    return ::poll(&p, 1, int(std::min<qint64>(left, 1000))) >= 0 || errno == EINTR;
}

qint64 StreamConnection::readSome(char *buffer, qint64 size)
{
    if (m_ssl) {
        const int n = SSL_read(m_ssl, buffer, int(size));
        if (n > 0)
            return n;
        const int error = SSL_get_error(m_ssl, n);
        if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE)
            return -1;
        return error == SSL_ERROR_ZERO_RETURN ? 0 : -2;
    }
    const ssize_t n = ::recv(m_fd, buffer, size_t(size), MSG_DONTWAIT);
    if (n >= 0)
        return n;
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? -1 : -2;
}

std::optional<char> StreamConnection::peekFirstByte(std::chrono::milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    for (;;) {
        char first = 0;
        const ssize_t n = ::recv(m_fd, &first, 1, MSG_PEEK | MSG_DONTWAIT);
        if (n == 1)
            return first;
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) || !waitFor(POLLIN, deadline))
            return std::nullopt;
    }
}

bool StreamConnection::startTls(SSL_CTX *context, std::chrono::milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    // Non-blocking from here: each step waits in poll, never in OpenSSL, so the limits hold.
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) | O_NONBLOCK);
    m_ssl = SSL_new(context);
    if (!m_ssl || SSL_set_fd(m_ssl, m_fd) != 1)
        return false;
    for (;;) {
        const int done = SSL_accept(m_ssl);
        if (done == 1)
            return true;
        const int error = SSL_get_error(m_ssl, done);
        if (error == SSL_ERROR_WANT_READ) {
            if (!waitFor(POLLIN, deadline))
                return false;
        } else if (error == SSL_ERROR_WANT_WRITE) {
            if (!waitFor(POLLOUT, deadline))
                return false;
        } else {
            return false;
        }
    }
}

QByteArray StreamConnection::readRequestHead(std::chrono::milliseconds limit, int maxBytes)
{
    const auto deadline = Clock::now() + limit;
    QByteArray head;
    char buffer[4096];
    while (head.size() < maxBytes && !head.contains("\r\n\r\n")) {
        const qint64 n = readSome(buffer, std::min<qint64>(sizeof buffer, maxBytes - head.size()));
        if (n > 0) {
            head.append(buffer, n);
            continue;
        }
        if (n != -1 || !waitFor(POLLIN, deadline))
            break;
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
        if (m_ssl) {
            const int n = SSL_write(m_ssl, data.constData() + sent,
                                    int(std::min<qsizetype>(data.size() - sent, 1 << 30)));
            if (n > 0) {
                sent += n;
                continue;
            }
            const int error = SSL_get_error(m_ssl, n);
            if (error != SSL_ERROR_WANT_WRITE && error != SSL_ERROR_WANT_READ)
                return false;
            if (!waitFor(error == SSL_ERROR_WANT_WRITE ? POLLOUT : POLLIN, deadline))
                return false;
            continue;
        }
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
