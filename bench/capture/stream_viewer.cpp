#include "bench/capture/stream_viewer.h"

#include <QByteArray>
#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

StreamViewer::StreamViewer(quint16 port, int bytesPerSecond, quint32 from) : m_slow(bytesPerSecond)
{
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_slow) {
        const int small = 16 * 1024;
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    }
    sockaddr_in source{};
    source.sin_family = AF_INET;
    source.sin_addr.s_addr = htonl(from);
    ::bind(m_fd, reinterpret_cast<sockaddr *>(&source), sizeof source);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    const char request[] = "GET /stream HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    ::send(m_fd, request, sizeof request - 1, MSG_NOSIGNAL);
    m_thread = std::thread([this] { run(); });
}

StreamViewer::~StreamViewer()
{
    ::shutdown(m_fd, SHUT_RDWR);
    m_thread.join();
    ::close(m_fd);
}

void StreamViewer::run()
{
    m_tid = pid_t(::gettid());
    QByteArray buffer;
    char chunk[65536];
    for (;;) {
        const size_t want = m_slow ? size_t(std::min<int>(sizeof chunk, m_slow / 20)) : sizeof chunk;
        const ssize_t n = ::recv(m_fd, chunk, want, 0);
        if (n <= 0)
            return;
        m_bytes += n;
        buffer.append(chunk, n);
        // Count parts by their length headers, dropping what has been counted.
        for (;;) {
            const qsizetype head = buffer.indexOf("Content-Length: ");
            const qsizetype end = head < 0 ? -1 : buffer.indexOf("\r\n\r\n", head);
            if (end < 0)
                break;
            const qsizetype length = buffer.mid(head + 16, end - head - 16).toLongLong();
            if (buffer.size() < end + 4 + length + 2)
                break;
            buffer.remove(0, end + 4 + length + 2);
            ++m_parts;
        }
        if (m_slow)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}
