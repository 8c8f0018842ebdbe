#include "services/http_front_door.h"

#include <QTcpSocket>
#include <QTimer>

namespace orvane {

HttpFrontDoor::HttpFrontDoor(QByteArray plainBody, std::function<void(QTcpSocket *)> upgrade, QObject *parent)
    : QObject(parent), m_plainBody(std::move(plainBody)), m_upgrade(std::move(upgrade))
{
    connect(&m_server, &QTcpServer::newConnection, this, &HttpFrontDoor::onNewConnection);
}

bool HttpFrontDoor::listen(const QHostAddress &address, quint16 port) { return m_server.listen(address, port); }
quint16 HttpFrontDoor::port() const { return m_server.serverPort(); }
bool HttpFrontDoor::isListening() const { return m_server.isListening(); }

void HttpFrontDoor::close()
{
    m_server.close();
    // Sockets still in inspection are our children; upgraded ones were handed on.
    for (QTcpSocket *socket : findChildren<QTcpSocket *>(Qt::FindDirectChildrenOnly))
        socket->abort();
}

bool isWebSocketUpgrade(const QByteArray &head)
{
    const QList<QByteArray> lines = head.split('\n');
    for (const QByteArray &raw : lines) {
        const QByteArray line = raw.trimmed().toLower();
        if (line.startsWith("upgrade:") && line.mid(8).trimmed().contains("websocket"))
            return true;
    }
    return false;
}

void HttpFrontDoor::onNewConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        const QHostAddress peer = socket->peerAddress();
        if (m_pendingHeads >= kMaxPendingHeads || m_pendingHeadsFrom.value(peer) >= kMaxPendingHeadsPerAddress) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++m_pendingHeads;
        ++m_pendingHeadsFrom[peer];
        socket->setParent(this);
        // Counted until its head is read or it goes away, whichever comes first.
        connect(socket, &QObject::destroyed, this, [this, peer] { release(peer); });
        auto *timeout = new QTimer(socket);
        timeout->setSingleShot(true);
        connect(timeout, &QTimer::timeout, socket, [socket] { socket->abort(); });
        timeout->start(kHeadTimeoutMs);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, peer] { inspect(socket, peer); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        inspect(socket, peer);
    }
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
    if (std::optional<QByteArray> routed = m_route ? m_route(head) : std::nullopt) {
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
