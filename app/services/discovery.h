#pragma once
// LAN discovery: the desktop announces itself once a second by UDP datagram
// {"app":"orvane","name":…,"port":…,"id":…,"os":…}; phones listen and report each desktop heard.
#include "models/outcomes.h"
#include "models/ports.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QCoro/QCoroTask>
#include <chrono>
#include <functional>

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

class DiscoveryBrowser : public QObject {
    Q_OBJECT
public:
    explicit DiscoveryBrowser(std::function<void(FoundMac)> onFound, quint16 port = kDiscoveryPort,
                              QObject *parent = nullptr);
    ~DiscoveryBrowser() override;

    QCoro::Task<> start(); // throws when the port cannot be bound
    void stop();
    quint16 boundPort() const; // the port actually bound (useful with port 0); 0 when stopped

private:
    void readPending();
    std::function<void(FoundMac)> m_onFound;
    quint16 m_port;
    QUdpSocket *m_socket = nullptr;
};

// The FoundMac a datagram describes; none when it is to be ignored.
std::optional<FoundMac> readDiscoveryDatagram(const QByteArray &payload, const QHostAddress &sender);

} // namespace orvane
