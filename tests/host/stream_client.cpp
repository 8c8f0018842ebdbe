#include "stream_client.h"

#include "support/test_support.h"

#include <QCryptographicHash>
#include <QSslCertificate>
#include <QSslError>
#include <QSslSocket>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>

namespace orvane::test {

StreamClient::StreamClient(quint16 port, QByteArray request, QHostAddress from, QByteArray pin)
{
    auto *tls = pin.isEmpty() ? nullptr : new QSslSocket;
    m_socket.reset(tls ? tls : new QTcpSocket);
    if (tls) {
        QObject::connect(tls, &QSslSocket::sslErrors, [tls, pin](const QList<QSslError> &errors) {
            for (const QSslError &e : errors)
                if (QCryptographicHash::hash(e.certificate().toDer(), QCryptographicHash::Sha256) != pin)
                    return;
            tls->ignoreSslErrors();
        });
        QObject::connect(tls, &QSslSocket::encrypted, [this] { m_encrypted = true; });
        QObject::connect(tls, &QSslSocket::errorOccurred, [this](QAbstractSocket::SocketError) {
            if (!m_encrypted)
                m_closed = true; // the handshake failed
        });
    }
    QObject::connect(m_socket.get(), &QTcpSocket::readyRead, [this] { m_received += m_socket->readAll(); });
    QObject::connect(m_socket.get(), &QTcpSocket::disconnected, [this] { m_closed = true; });
    QObject::connect(m_socket.get(), &QTcpSocket::errorOccurred, [this](QAbstractSocket::SocketError error) {
        if (error == QAbstractSocket::RemoteHostClosedError)
            m_closed = true;
    });
    // Seen from the signal: a server that answers and closes at once may leave no
    // moment in which the state reads "connected".
    QObject::connect(m_socket.get(), &QTcpSocket::connected, [this] { m_connected = true; });
    m_socket->bind(from, 0);
    if (tls) {
        tls->connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
        waitUntil([this] { return m_encrypted || m_closed; }, std::chrono::seconds(5));
        if (!m_encrypted)
            return;
    } else {
        m_socket->connectToHost(QHostAddress::LocalHost, port);
    }
    waitUntil([this] { return m_connected; }, std::chrono::seconds(5));
    if (m_connected && m_socket->state() == QAbstractSocket::ConnectedState && !request.isEmpty())
        m_socket->write(request);
}

QByteArray StreamClient::head() const
{
    const qsizetype end = m_received.indexOf("\r\n\r\n");
    return end < 0 ? QByteArray() : m_received.left(end + 4);
}

QList<QByteArray> StreamClient::parts(bool *malformed) const
{
    QList<QByteArray> images;
    if (malformed)
        *malformed = false;
    // The head keeps its blank line, so its size is also the offset of the first part.
    qsizetype at = head().size();
    if (at == 0)
        return images;
    static const QByteArray start = "--OrvaneFrame\r\nContent-Type: image/jpeg\r\nContent-Length: ";
    while (at < m_received.size()) {
        // Too few bytes for the fixed prefix may be a part still arriving, so this ends the parse
        // without calling it malformed.
        if (m_received.size() - at < start.size())
            break;
        if (m_received.mid(at, start.size()) != start) {
            if (malformed)
                *malformed = true;
            break;
        }
        const qsizetype lineEnd = m_received.indexOf("\r\n\r\n", at + start.size());
        if (lineEnd < 0)
            break;
        bool ok = false;
        // The number is all that lies between the prefix and the blank line, so a further header
        // line after the length fails the conversion and counts as malformed.
        const qsizetype length = m_received.mid(at + start.size(), lineEnd - at - start.size()).toLongLong(&ok);
        const qsizetype body = lineEnd + 4;
        if (!ok) {
            if (malformed)
                *malformed = true;
            break;
        }
        // The 2 is the line break behind the image: with the body at 100 and a length of 50, 152
        // bytes must have arrived before the part counts.
        if (m_received.size() < body + length + 2)
            break;
        if (m_received.mid(body + length, 2) != "\r\n") {
            if (malformed)
                *malformed = true;
            break;
        }
        images.append(m_received.mid(body, length));
        at = body + length + 2;
    }
    return images;
}

bool StreamClient::waitForParts(int count, int ms)
{
    return waitUntil([&] { return parts().size() >= count; }, std::chrono::milliseconds(ms));
}

bool StreamClient::waitForClose(int ms)
{
    return waitUntil([&] { return m_closed || m_socket->state() == QAbstractSocket::UnconnectedState; },
                     std::chrono::milliseconds(ms));
}

bool StreamClient::waitForBytes(int count, int ms)
{
    return waitUntil([&] { return m_received.size() >= count; }, std::chrono::milliseconds(ms));
}

bool breakListener(quint16 port)
{
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    for (int fd = 0; fd < int(std::min<rlim_t>(limit.rlim_cur, 1 << 16)); ++fd) {
        int listening = 0;
        socklen_t size = sizeof listening;
        sockaddr_in address{};
        socklen_t length = sizeof address;
        if (::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 || !listening
            || ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0 || address.sin_family != AF_INET
            || ntohs(address.sin_port) != port)
            continue;
        // A listener shut down no longer listens: a blocked accept wakes with EINVAL.
        return ::shutdown(fd, SHUT_RDWR) == 0;
    }
    return false;
}

} // namespace orvane::test
