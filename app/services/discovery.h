#pragma once
// LAN discovery: the desktop announces itself once a second by UDP datagram
// {"app":"orvane","name":…,"port":…,"id":…,"os":…}; phones listen and report each desktop heard.
#include "models/outcomes.h"
#include "models/ports.h"

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QCoro/QCoroTask>
#include <chrono>
#include <functional>
#include <optional>

class QTimer;
class QUdpSocket;

namespace orvane {

// Where discovery datagrams and Wake-on-LAN packets go: ORVANE_BROADCAST_ADDR,
// default the limited broadcast address 255.255.255.255.
QHostAddress broadcastAddress();

// The UDP port desktops announce on and phones listen on: ORVANE_DISCOVERY_PORT
// (1 to 65535), default kDiscoveryPort. Lets several desktops and phones on one machine keep
// to their own pairs, as the end-to-end tests running side by side do.
quint16 configuredDiscoveryPort();

class DiscoveryAdvertiser : public QObject {
    Q_OBJECT
public:
    DiscoveryAdvertiser(QString macName, int linkPort, quint16 targetPort = kDiscoveryPort,
                        std::chrono::milliseconds interval = std::chrono::seconds(1), QObject *parent = nullptr);
    ~DiscoveryAdvertiser() override;

    QCoro::Task<> start(); // throws when no socket can be bound
    void stop();

    const QString name;
    const int port;
    // The desktop's stable id and its system ("mac", "linux"), sent along from the
    // next start() on.
    QString desktopId;
    QString os;

private:
    void tick();
    quint16 m_targetPort;
    std::chrono::milliseconds m_interval;
    QByteArray m_payload;
    QUdpSocket *m_socket = nullptr;
    QTimer *m_timer = nullptr;
};

// Anyone on the network can send datagrams, as many as it likes: the browser reads a
// few per turn of the event loop (the rest wait for the next turn, and the system
// drops what overflows the socket's small queue), and tells of one desktop (an address
// and id) at most once per kAnnounceInterval, then with the newest it heard from it.
class DiscoveryBrowser : public QObject {
    Q_OBJECT
public:
    static constexpr int kDatagramsPerTurn = 32;
    static constexpr std::chrono::milliseconds kAnnounceInterval{250};
    // Desktops followed at once; while this many were heard within an interval, a new
    // one waits until one of them goes quiet.
    static constexpr int kMaxDesktops = 8;
    // The socket's queue: a few hundred datagrams; a desktop sends one a second.
    static constexpr int kReceiveBufferBytes = 64 * 1024;

    explicit DiscoveryBrowser(std::function<void(FoundMac)> onFound, quint16 port = kDiscoveryPort,
                              QObject *parent = nullptr);
    ~DiscoveryBrowser() override;

    QCoro::Task<> start(); // throws when the port cannot be bound
    void stop();
    quint16 boundPort() const; // the port actually bound (useful with port 0); 0 when stopped

private:
    using Clock = std::chrono::steady_clock;
    struct Heard {
        Clock::time_point announcedAt;
        std::optional<FoundMac> waiting; // the newest heard since then
    };

    void readPending();
    void hear(FoundMac found);
    void announceWaiting();
    void startPaceTimer();

    std::function<void(FoundMac)> m_onFound;
    quint16 m_port;
    QUdpSocket *m_socket = nullptr;
    QTimer *m_readMore = nullptr; // the next turn's share of what is queued
    QTimer *m_pace = nullptr;     // the next announcement of one waiting
    QHash<QString, Heard> m_heard;
};

// The FoundMac a datagram describes; none when it is to be ignored.
std::optional<FoundMac> readDiscoveryDatagram(const QByteArray &payload, const QHostAddress &sender);

} // namespace orvane
