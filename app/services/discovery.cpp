#include "services/discovery.h"

#include "models/bounded_text.h"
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
    // Text that does not parse as an address, such as a host name, falls through to the default.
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
    // The timer goes first and its pointer is cleared, which makes a second stop() harmless,
    // including the one from the destructor.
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
    : QObject(parent), m_onFound(std::move(onFound)), m_port(port), m_readMore(new QTimer(this)),
      m_pace(new QTimer(this))
{
    m_readMore->setSingleShot(true);
    m_readMore->setInterval(0);
    connect(m_readMore, &QTimer::timeout, this, &DiscoveryBrowser::readPending);
    m_pace->setSingleShot(true);
    connect(m_pace, &QTimer::timeout, this, &DiscoveryBrowser::announceWaiting);
}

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
    socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, kReceiveBufferBytes);
    m_socket = socket;
    connect(m_socket, &QUdpSocket::readyRead, this, &DiscoveryBrowser::readPending);
    co_return;
}

void DiscoveryBrowser::stop()
{
    m_readMore->stop();
    m_pace->stop();
    m_heard.clear();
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
    for (int read = 0; read < kDatagramsPerTurn; ++read) {
        if (!self || !m_socket || !m_socket->hasPendingDatagrams())
            return;
        const QNetworkDatagram datagram = m_socket->receiveDatagram();
        if (!datagram.isValid())
            return;
        if (auto found = readDiscoveryDatagram(datagram.data(), datagram.senderAddress()))
            hear(std::move(*found));
    }
    if (self && m_socket && m_socket->hasPendingDatagrams())
        m_readMore->start();
}

void DiscoveryBrowser::hear(FoundMac found)
{
    const QString key = found.host + QLatin1Char('/') + found.desktopId.value_or(QString());
    const Clock::time_point now = Clock::now();
    auto heard = m_heard.find(key);
    if (heard == m_heard.end()) {
        if (m_heard.size() >= kMaxDesktops)
            m_heard.removeIf([&](const auto &entry) {
                return !entry.value().waiting && now - entry.value().announcedAt >= kAnnounceInterval;
            });
        if (m_heard.size() >= kMaxDesktops)
            return;
        heard = m_heard.insert(key, Heard{now - kAnnounceInterval, std::nullopt});
    }
    if (now - heard->announcedAt < kAnnounceInterval) {
        heard->waiting = std::move(found);
        startPaceTimer();
        return;
    }
    heard->announcedAt = now;
    heard->waiting.reset();
    if (m_onFound)
        m_onFound(std::move(found)); // last: it may delete this browser
}

void DiscoveryBrowser::startPaceTimer()
{
    if (m_pace->isActive())
        return;
    std::optional<Clock::time_point> next;
    for (const Heard &heard : std::as_const(m_heard))
        if (heard.waiting && (!next || heard.announcedAt + kAnnounceInterval < *next))
            next = heard.announcedAt + kAnnounceInterval;
    if (next)
        m_pace->start(
            std::max(std::chrono::ceil<std::chrono::milliseconds>(*next - Clock::now()), std::chrono::milliseconds(0)));
}

void DiscoveryBrowser::announceWaiting()
{
    const Clock::time_point now = Clock::now();
    QList<FoundMac> due;
    for (Heard &heard : m_heard) {
        if (heard.waiting && now - heard.announcedAt >= kAnnounceInterval) {
            due.append(std::move(*heard.waiting));
            heard.waiting.reset();
            heard.announcedAt = now;
        }
    }
    startPaceTimer();
    QPointer<DiscoveryBrowser> self(this);
    for (FoundMac &found : due)
        if (self && m_onFound)
            m_onFound(std::move(found));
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

    FoundMac found{boundedText(textOf(msg, "name", QStringLiteral("Mac")), kMaxNameLength), ipv4Text(sender)};
    // A datagram that gets the port wrong is not one of ours.
    auto port = msg.find("port");
    if (port != msg.end() && !port->is_null()) {
        if (!port->is_number_integer() || port->get<qint64>() < 1 || port->get<qint64>() > 65535)
            return std::nullopt;
        found.port = port->get<int>();
    }
    found.desktopId = optionalTextOf(msg, "id");
    if (found.desktopId)
        found.desktopId = boundedText(*found.desktopId, kMaxNameLength);
    found.os = optionalTextOf(msg, "os");
    if (found.os)
        found.os = boundedText(*found.os, kMaxNameLength);
    return found;
}

} // namespace orvane
