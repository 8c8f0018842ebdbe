#include "services/discovery.h"

#include "models/json.h"

#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>
#include <stdexcept>

namespace orvane {

namespace {
const QString kApp = QStringLiteral("orvane");

QString ipv4Text(const QHostAddress &address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : address.toString();
}
} // namespace

QHostAddress broadcastAddress()
{
    const QString configured = qEnvironmentVariable("ORVANE_BROADCAST_ADDR").trimmed();
    QHostAddress address;
    if (!configured.isEmpty() && address.setAddress(configured))
        return address;
    return QHostAddress(QHostAddress::Broadcast);
}

quint16 configuredDiscoveryPort()
{
    bool ok = false;
    const uint port = qEnvironmentVariable("ORVANE_DISCOVERY_PORT").trimmed().toUInt(&ok);
    return ok && port >= 1 && port <= 65535 ? quint16(port) : kDiscoveryPort;
}

// ---- advertiser ----

DiscoveryAdvertiser::DiscoveryAdvertiser(QString macName, int linkPort, quint16 targetPort,
                                         std::chrono::milliseconds interval, QObject *parent)
    : QObject(parent), name(std::move(macName)), port(linkPort), m_targetPort(targetPort), m_interval(interval)
{}

DiscoveryAdvertiser::~DiscoveryAdvertiser() { stop(); }

QCoro::Task<> DiscoveryAdvertiser::start()
{
    stop();
    // Qt turns SO_BROADCAST on for every IPv4 UDP socket it creates.
    auto *socket = new QUdpSocket(this);
    if (!socket->bind(QHostAddress::AnyIPv4, 0)) {
        const QString error = socket->errorString();
        delete socket;
        throw std::runtime_error(error.toStdString());
    }
    m_socket = socket;

    Json payload = Json::object();
    payload["app"] = toStd(kApp);
    payload["name"] = toStd(name);
    payload["port"] = port;
    if (!desktopId.isEmpty())
        payload["id"] = toStd(desktopId);
    if (!os.isEmpty())
        payload["os"] = toStd(os);
    m_payload = dumpJson(payload).toUtf8();

    m_timer = new QTimer(this);
    m_timer->setInterval(m_interval);
    connect(m_timer, &QTimer::timeout, this, &DiscoveryAdvertiser::tick);
    m_timer->start();
    co_return;
}

void DiscoveryAdvertiser::stop()
{
    delete m_timer;
    m_timer = nullptr;
    if (m_socket) {
        m_socket->close();
        delete m_socket;
        m_socket = nullptr;
    }
}

void DiscoveryAdvertiser::tick()
{
    // A failed send is not worth a word: the next tick tries again.
    if (m_socket)
        m_socket->writeDatagram(m_payload, broadcastAddress(), m_targetPort);
}

// ---- browser ----

DiscoveryBrowser::DiscoveryBrowser(std::function<void(FoundMac)> onFound, quint16 port, QObject *parent)
    : QObject(parent), m_onFound(std::move(onFound)), m_port(port)
{}

DiscoveryBrowser::~DiscoveryBrowser() { stop(); }

QCoro::Task<> DiscoveryBrowser::start()
{
    stop();
    auto *socket = new QUdpSocket(this);
    // Sharing lets a second listener on the same machine hear the datagrams too.
    if (!socket->bind(QHostAddress::AnyIPv4, m_port, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)) {
        const QString error = socket->errorString();
        delete socket;
        throw std::runtime_error(error.toStdString());
    }
    m_socket = socket;
    connect(m_socket, &QUdpSocket::readyRead, this, &DiscoveryBrowser::readPending);
    co_return;
}

void DiscoveryBrowser::stop()
{
    if (m_socket) {
        m_socket->close();
        delete m_socket;
        m_socket = nullptr;
    }
}

quint16 DiscoveryBrowser::boundPort() const { return m_socket ? m_socket->localPort() : 0; }

void DiscoveryBrowser::readPending()
{
    QPointer<DiscoveryBrowser> self(this);
    while (self && m_socket && m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket->receiveDatagram();
        if (!datagram.isValid())
            return;
        if (auto found = readDiscoveryDatagram(datagram.data(), datagram.senderAddress()); found && m_onFound)
            m_onFound(*found);
    }
}

std::optional<FoundMac> readDiscoveryDatagram(const QByteArray &payload, const QHostAddress &sender)
{
    auto parsed = parseJson(payload);
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    const Json &msg = *parsed;

    auto app = msg.find("app");
    if (app == msg.end() || !app->is_string() || toQString(app->get<std::string>()) != kApp)
        return std::nullopt;

    FoundMac found{textOf(msg, "name", QStringLiteral("Mac")), ipv4Text(sender)};
    // A datagram that gets the port wrong is not one of ours.
    auto port = msg.find("port");
    if (port != msg.end() && !port->is_null()) {
        if (!port->is_number_integer() || port->get<qint64>() < 1 || port->get<qint64>() > 65535)
            return std::nullopt;
        found.port = port->get<int>();
    }
    found.desktopId = optionalTextOf(msg, "id");
    found.os = optionalTextOf(msg, "os");
    return found;
}

} // namespace orvane
