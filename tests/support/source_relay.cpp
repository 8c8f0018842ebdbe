/*
 * Forwards bytes between one accepted client and a server connection bound to a chosen loopback
 * address. The signals of both sockets lead into pump(), which moves data only while the receiving
 * side has less than kWindow bytes queued. Clearing m_reading stops the server-to-client direction
 * alone. PeerAt puts a WsPeer behind such a relay, while rawFrom() connects from a chosen address
 * without one.
 */
#include "support/source_relay.h"

#include "support/test_support.h"

namespace orvane::test {

namespace {
// Held in user space per direction; more waits in the kernel, so a stalled side stalls the other.
constexpr qint64 kWindow = 256 * 1024;
} // namespace

SourceRelay::SourceRelay(const QHostAddress &from, quint16 serverPort, QObject *parent)
    : QObject(parent), m_from(from), m_serverPort(serverPort)
{
    m_listener.setMaxPendingConnections(1);
    m_listener.listen(QHostAddress::LocalHost, 0);
    connect(&m_listener, &QTcpServer::newConnection, this, &SourceRelay::accept);
}

SourceRelay::~SourceRelay()
{
    // Aborting here lets the disconnected handlers run while the members they use still exist.
    if (m_server)
        m_server->abort();
    if (m_client)
        m_client->abort();
}

QString SourceRelay::url() const { return QStringLiteral("ws://127.0.0.1:%1").arg(m_listener.serverPort()); }

void SourceRelay::accept()
{
    QTcpSocket *client = m_listener.nextPendingConnection();
    if (!client || m_client) {
        if (client)
            client->abort();
        return;
    }
    // From here on serverPort() is 0, so url() has to be read before the client connects.
    m_listener.close();
    m_client = client;
    m_client->setParent(this);
    m_client->setReadBufferSize(kWindow);
    m_server = std::make_unique<QTcpSocket>();
    m_server->setReadBufferSize(kWindow);
    // The bind has to come before connectToHost() for the server to see m_from as the peer
    // address.
    m_server->bind(m_from, 0);
    // Small kernel buffers on the relay's side: a stalled relay backs up onto the server sooner.
    m_server->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 16 * 1024);
    // A transfer held back by a full queue can go on once bytes have left, so bytesWritten matters
    // as much as readyRead.
    for (QTcpSocket *side : {m_client.data(), m_server.get()}) {
        connect(side, &QTcpSocket::readyRead, this, &SourceRelay::pump);
        connect(side, &QTcpSocket::bytesWritten, this, &SourceRelay::pump);
    }
    // What the client sent before the server link was up waits in its read buffer until this call.
    connect(m_server.get(), &QTcpSocket::connected, this, &SourceRelay::pump);
    connect(m_server.get(), &QTcpSocket::disconnected, this, [this] {
        m_serverClosed = true;
        pump();
    });
    connect(m_server.get(), &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        // A refused connection never emits disconnected, so its end is noted here from the state.
        m_serverClosed = m_server->state() != QAbstractSocket::ConnectedState;
        pump();
    });
    connect(m_client, &QTcpSocket::disconnected, this, [this] {
        if (m_server)
            m_server->disconnectFromHost();
    });
    m_server->connectToHost(QHostAddress::LocalHost, m_serverPort);
}

void SourceRelay::pump()
{
    if (!m_client || !m_server)
        return;
    // The queue is checked before the write, so it can grow past kWindow: 262143 bytes queued plus
    // 262144 read make 524287.
    if (m_server->state() == QAbstractSocket::ConnectedState && m_client->bytesAvailable() > 0
        && m_server->bytesToWrite() < kWindow)
        m_server->write(m_client->read(kWindow));
    if (m_reading && m_server->bytesAvailable() > 0 && m_client->bytesToWrite() < kWindow)
        m_client->write(m_server->read(kWindow));
    // The server is gone: the client hears of it once it has what came before.
    if (m_serverClosed && m_server->bytesAvailable() == 0 && m_client->state() == QAbstractSocket::ConnectedState)
        m_client->disconnectFromHost();
}

bool PeerAt::open(std::chrono::milliseconds limit)
{
    // The socket begins unconnected, so that state means a refusal only after another one has been
    // seen.
    bool started = false;
    const auto watch = QObject::connect(&peer.socket, &QWebSocket::stateChanged, [&](QAbstractSocket::SocketState s) {
        started |= s != QAbstractSocket::UnconnectedState;
    });
    peer.socket.open(QUrl(relay.url()));
    waitUntil(
        [&] {
            const auto s = peer.socket.state();
            return s == QAbstractSocket::ConnectedState || (started && s == QAbstractSocket::UnconnectedState);
        },
        limit);
    // The lambda refers to a local variable and must not outlive this call.
    QObject::disconnect(watch);
    return peer.isOpen();
}

void SourceRelay::stopReading() { m_reading = false; }

void SourceRelay::resumeReading()
{
    m_reading = true;
    // Bytes already buffered may bring no new readyRead, so the transfer is restarted by hand.
    pump();
}

std::unique_ptr<QTcpSocket> rawFrom(const QHostAddress &from, int port, const QByteArray &bytes)
{
    using namespace std::chrono_literals;
    auto socket = std::make_unique<QTcpSocket>();
    socket->bind(from, 0);
    socket->connectToHost(QHostAddress::LocalHost, quint16(port));
    // A refused socket may be reset before it is ever seen connected.
    waitUntil(
        [&] {
            // connectToHost() leaves the unconnected state at once; seeing it here means the
            // attempt has failed or ended.
            const auto state = socket->state();
            return state == QAbstractSocket::ConnectedState || state == QAbstractSocket::UnconnectedState;
        },
        3s);
    if (socket->state() == QAbstractSocket::ConnectedState && !bytes.isEmpty())
        socket->write(bytes);
    return socket;
}

} // namespace orvane::test
