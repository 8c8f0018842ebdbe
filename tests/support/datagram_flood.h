#pragma once
// A flood of UDP datagrams at a loopback port, sent from a thread of its own as fast
// as the system takes them, so that the event loop under test has to keep up with it.
// Bounded in count and in time; only ever sent to 127.0.0.1.
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace orvane::test {

class DatagramFlood {
public:
    struct Plan {
        quint16 port = 0;
        // Each datagram comes from the next of these (loopback) addresses in turn.
        QList<QHostAddress> from{QHostAddress(QStringLiteral("127.0.0.2"))};
        qint64 count = 1'000'000;
        std::chrono::milliseconds limit = std::chrono::seconds(2);
        // The n-th datagram, sent from from[n % from.size()]; runs on the flood's thread.
        std::function<QByteArray(qint64 n)> payload;
    };

    explicit DatagramFlood(Plan plan);
    ~DatagramFlood(); // stops and waits for the thread

    bool finished() const { return m_finished; }
    qint64 sent() const { return m_sent; }
    // How long it ran (so far), in seconds.
    double seconds() const;

private:
    void run();

    Plan m_plan;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_finished{false};
    std::atomic<qint64> m_sent{0};
    std::atomic<qint64> m_elapsedNs{0};
    std::chrono::steady_clock::time_point m_started;
    std::thread m_thread;
};

} // namespace orvane::test
