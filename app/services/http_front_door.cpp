#include "services/http_front_door.h"

#include <QDeadlineTimer>
#include <QSocketNotifier>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace orvane {

namespace {

// The first byte of a TLS record that opens a handshake (ClientHello).
constexpr char kTlsHandshake = 0x16;

// Hands each accepted descriptor over as it is: nothing is read from it yet, so the
// first byte is still in the kernel for whichever socket takes it on.
class DescriptorServer : public QTcpServer {
public:
    DescriptorServer(std::function<void(qintptr)> take, QObject *parent) : QTcpServer(parent), m_take(std::move(take))
    {}

protected:
    void incomingConnection(qintptr descriptor) override { m_take(descriptor); }

private:
    std::function<void(qintptr)> m_take;
};

QHostAddress peerOf(qintptr descriptor)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(int(descriptor), reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return {};
    return QHostAddress(reinterpret_cast<const sockaddr *>(&address));
}

} // namespace

// An accepted connection whose first byte has not arrived: only a descriptor, a
// notifier for it and the time it has left. It closes the descriptor unless taken.
class HttpFrontDoor::Arrival : public QObject {
public:
    Arrival(qintptr fd, QHostAddress from, QObject *parent)
        : QObject(parent), descriptor(fd), peer(std::move(from)), deadline(kHeadTimeoutMs),
          notifier(fd, QSocketNotifier::Read, this)
    {}
    ~Arrival() override
    {
        notifier.setEnabled(false);
        if (descriptor >= 0)
            ::close(int(descriptor));
    }
    qintptr take() { return std::exchange(descriptor, -1); }

    qintptr descriptor;
    const QHostAddress peer;
    const QDeadlineTimer deadline;
    QSocketNotifier notifier;
};

HttpFrontDoor::HttpFrontDoor(QByteArray plainBody, std::function<void(QTcpSocket *)> upgrade, QObject *parent)
    : QObject(parent), m_plainBody(std::move(plainBody)), m_upgrade(std::move(upgrade))
{
    m_server = new DescriptorServer([this](qintptr descriptor) { onDescriptor(descriptor); }, this);
}

HttpFrontDoor::~HttpFrontDoor()
{
    const QSet<Arrival *> arrivals = std::exchange(m_arrivals, {});
    qDeleteAll(arrivals);
}

bool HttpFrontDoor::listen(const QHostAddress &address, quint16 port) { return m_server->listen(address, port); }
quint16 HttpFrontDoor::port() const { return m_server->serverPort(); }
bool HttpFrontDoor::isListening() const { return m_server->isListening(); }

void HttpFrontDoor::close()
{
    m_server->close();
    const QSet<Arrival *> arrivals = std::exchange(m_arrivals, {});
    for (Arrival *arrival : arrivals) {
        release(arrival->peer);
        delete arrival;
    }
    // Sockets still in inspection are our children; upgraded ones were handed on.
    for (QTcpSocket *socket : findChildren<QTcpSocket *>(Qt::FindDirectChildrenOnly))
        socket->abort();
}

bool isWebSocketUpgrade(const QByteArray &head)
{
    const QList<QByteArray> lines = head.split('\n');
    for (const QByteArray &raw : lines) {
        const QByteArray line = raw.trimmed().toLower();
        // Name and value are already lower case, so "Upgrade: WebSocket" matches, and so does a
        // list such as "h2c, websocket". No other header has a say.
        if (line.startsWith("upgrade:") && line.mid(8).trimmed().contains("websocket"))
            return true;
    }
    return false;
}

void HttpFrontDoor::onDescriptor(qintptr descriptor)
{
    const QHostAddress peer = peerOf(descriptor);
    if (m_pendingHeads >= kMaxPendingHeads || m_pendingHeadsFrom.value(peer) >= kMaxPendingHeadsPerAddress) {
        ::close(int(descriptor));
        return;
    }
    // Counted until its head is read or it goes away, whichever comes first.
    ++m_pendingHeads;
    ++m_pendingHeadsFrom[peer];
    auto *arrival = new Arrival(descriptor, peer, this);
    m_arrivals.insert(arrival);
    connect(&arrival->notifier, &QSocketNotifier::activated, this, [this, arrival] { onFirstByte(arrival); });
    QTimer::singleShot(kHeadTimeoutMs, arrival, [this, arrival] {
        if (!m_arrivals.remove(arrival))
            return; // taken on meanwhile
        release(arrival->peer);
        arrival->deleteLater();
    });
}

void HttpFrontDoor::onFirstByte(Arrival *arrival)
{
    if (!m_arrivals.contains(arrival))
        return;
    char first = 0;
    const ssize_t n = ::recv(int(arrival->descriptor), &first, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return;
    m_arrivals.remove(arrival);
    arrival->notifier.setEnabled(false);
    const QHostAddress peer = arrival->peer;
    const int left = int(qMax<qint64>(0, arrival->deadline.remainingTime()));
    if (n <= 0) { // gone before saying anything
        release(peer);
        arrival->deleteLater();
        return;
    }
    QSslSocket *tls = first == kTlsHandshake && m_tls ? new QSslSocket(this) : nullptr;
    QTcpSocket *socket = tls ? tls : new QTcpSocket(this);
    const qintptr descriptor = arrival->take();
    arrival->deleteLater();
    if (!socket->setSocketDescriptor(descriptor)) {
        ::close(int(descriptor));
        delete socket;
        release(peer);
        return;
    }
    connect(socket, &QObject::destroyed, this, [this, peer] { release(peer); });
    auto *timeout = new QTimer(socket);
    timeout->setSingleShot(true);
    connect(timeout, &QTimer::timeout, socket, [socket] { socket->abort(); });
    timeout->start(left);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, peer] { inspect(socket, peer); });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    if (tls) {
        // A failed handshake ends the connection; nothing was said on it.
        connect(tls, &QAbstractSocket::errorOccurred, this, [tls](QAbstractSocket::SocketError) {
            tls->abort();
            tls->deleteLater();
        });
        tls->setSslConfiguration(*m_tls);
        tls->startServerEncryption();
        return; // its readyRead brings the decrypted head
    }
    inspect(socket, peer);
}

void HttpFrontDoor::inspect(QTcpSocket *socket, const QHostAddress &peer)
{
    // Peek rather than read: an upgrade's handshake must stay in the socket.
    const QByteArray head = socket->peek(kMaxHeadBytes + 4);
    const qsizetype end = head.indexOf("\r\n\r\n");
    if (end < 0) {
        if (head.size() > kMaxHeadBytes)
            socket->abort();
        return;
    }
    socket->disconnect(this); // also ends the count kept by the destroyed() connection
    release(peer);
    for (QTimer *t : socket->findChildren<QTimer *>(Qt::FindDirectChildrenOnly))
        t->deleteLater();
    if (isWebSocketUpgrade(head.left(end))) {
        socket->disconnect(socket); // drop our deleteLater; the new owner manages it
        socket->setParent(nullptr);
        m_upgrade(socket);
        return;
    }
    answerPlain(socket, head.left(end));
}

void HttpFrontDoor::release(const QHostAddress &peer)
{
    --m_pendingHeads;
    const auto it = m_pendingHeadsFrom.find(peer);
    if (it != m_pendingHeadsFrom.end() && --it.value() <= 0)
        m_pendingHeadsFrom.erase(it);
}

void HttpFrontDoor::answerPlain(QTcpSocket *socket, const QByteArray &head)
{
    QByteArray response;
    const bool encrypted = qobject_cast<QSslSocket *>(socket) != nullptr;
    if (std::optional<QByteArray> routed = m_route ? m_route(head, encrypted) : std::nullopt) {
        if (m_routedAnswers >= kMaxRoutedAnswers) {
            socket->abort();
            return;
        }
        ++m_routedAnswers;
        connect(socket, &QObject::destroyed, this, [this] { --m_routedAnswers; });
        QTimer::singleShot(kRoutedAnswerTimeoutMs, socket, [socket] { socket->abort(); });
        response = std::move(*routed);
    } else {
        response = "HTTP/1.1 200 OK\r\n"
                   "Content-Type: text/plain; charset=utf-8\r\n"
                   "Content-Length: "
            + QByteArray::number(m_plainBody.size())
            + "\r\n"
              "Connection: close\r\n\r\n"
            + m_plainBody;
    }
    socket->readAll();
    socket->write(response);
    socket->disconnectFromHost();
}

} // namespace orvane
