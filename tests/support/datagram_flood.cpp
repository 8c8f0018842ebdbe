#include "support/datagram_flood.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace orvane::test {

DatagramFlood::DatagramFlood(Plan plan)
    : m_plan(std::move(plan)), m_started(std::chrono::steady_clock::now()), m_thread([this] { run(); })
{}

DatagramFlood::~DatagramFlood()
{
    m_stop = true;
    m_thread.join();
}

double DatagramFlood::seconds() const
{
    const qint64 ns = m_finished
        ? m_elapsedNs.load()
        : std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - m_started).count();
    return double(ns) / 1e9;
}

void DatagramFlood::run()
{
    std::vector<int> sockets;
    for (const QHostAddress &address : std::as_const(m_plan.from)) {
        const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(address.toIPv4Address());
        if (fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr *>(&local), sizeof local) == 0)
            sockets.push_back(fd);
        else if (fd >= 0)
            ::close(fd);
    }
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(m_plan.port);
    target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);

    const auto deadline = m_started + m_plan.limit;
    for (qint64 n = 0; !sockets.empty() && n < m_plan.count && !m_stop; ++n) {
        if ((n & 255) == 0 && std::chrono::steady_clock::now() >= deadline)
            break;
        const QByteArray payload = m_plan.payload(n);
        const int fd = sockets[std::size_t(n % qint64(sockets.size()))];
        if (::sendto(fd, payload.constData(), std::size_t(payload.size()), 0,
                     reinterpret_cast<const sockaddr *>(&target), sizeof target)
            >= 0)
            ++m_sent;
    }
    for (int fd : sockets)
        ::close(fd);
    m_elapsedNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - m_started).count();
    m_finished = true;
}

} // namespace orvane::test
