#include "support/ws_peer.h"

#include "support/test_support.h"

#include <QCryptographicHash>
#include <QSslCertificate>

namespace orvane::test {

WsPeer::WsPeer(QObject *parent) : QObject(parent)
{
    connect(&socket, &QWebSocket::sslErrors, this, [this](const QList<QSslError> &errors) {
        sslErrors = errors;
        for (const QSslError &e : errors)
            if (pin.isEmpty() || QCryptographicHash::hash(e.certificate().toDer(), QCryptographicHash::Sha256) != pin)
                return;
        socket.ignoreSslErrors();
    });
    socket.setMaxAllowedIncomingMessageSize(64 * 1024 * 1024);
    connect(&socket, &QWebSocket::textMessageReceived, this, [this](const QString &text) {
        Json j = Json::parse(text.toStdString(), nullptr, false);
        received.append(j);
    });
    connect(&socket, &QWebSocket::textFrameReceived, this, [this](const QString &, bool isLastFrame) {
        ++m_frames;
        if (isLastFrame) {
            framesPerMessage.append(m_frames);
            m_frames = 0;
        }
    });
}

WsPeer::~WsPeer() { socket.abort(); }

QByteArray WsPeer::peerFingerprint() const
{
    const QSslCertificate certificate = socket.sslConfiguration().peerCertificate();
    return certificate.isNull() ? QByteArray()
                                : QCryptographicHash::hash(certificate.toDer(), QCryptographicHash::Sha256);
}

bool WsPeer::open(const QString &url, std::chrono::milliseconds limit)
{
    socket.open(QUrl(url));
    return waitUntil([this] { return socket.state() == QAbstractSocket::ConnectedState; }, limit);
}

void WsPeer::send(const Json &message) { socket.sendTextMessage(QString::fromStdString(message.dump())); }
void WsPeer::sendText(const QString &text) { socket.sendTextMessage(text); }
void WsPeer::sendBinary(const QByteArray &bytes) { socket.sendBinaryMessage(bytes); }

std::optional<WsPeer::Json> WsPeer::next(const QString &type, std::chrono::milliseconds limit)
{
    std::optional<Json> found;
    waitUntil(
        [&] {
            // Messages passed over are not offered again: with "a", "b" and "c" unread, next("c")
            // skips the first two for good.
            while (m_read < received.size()) {
                const Json &j = received[m_read++];
                if (type.isEmpty() || (j.is_object() && j.value("type", "") == type.toStdString())) {
                    found = j;
                    return true;
                }
            }
            return false;
        },
        limit);
    return found;
}

bool WsPeer::silentFor(std::chrono::milliseconds time, const QString &type)
{
    // Messages that came earlier do not count, even when unread.
    const qsizetype start = received.size();
    spin(time);
    for (qsizetype i = start; i < received.size(); ++i)
        if (type.isEmpty() || received[i].value("type", "") == type.toStdString())
            return false;
    return true;
}

bool WsPeer::waitClosed(std::chrono::milliseconds limit)
{
    return waitUntil([this] { return socket.state() == QAbstractSocket::UnconnectedState; }, limit);
}

bool WsPeer::isOpen() const { return socket.state() == QAbstractSocket::ConnectedState; }

} // namespace orvane::test
