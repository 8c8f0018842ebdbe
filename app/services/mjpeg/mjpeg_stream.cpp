// The MJPEG stream request: status, body, and how it ended.
#include "services/mjpeg/mjpeg_stream.h"

#include <QNetworkProxy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QSslSocket>
#include <algorithm>

namespace orvane {

namespace {
// What the socket holds before we read it; we read on every arrival.
constexpr qint64 kReadBuffer = 1024 * 1024;
} // namespace

MjpegStream::MjpegStream(QObject *parent) : QObject(parent)
{
    m_connectTimer.setSingleShot(true);
    connect(&m_connectTimer, &QTimer::timeout, this, &MjpegStream::onConnectLimit);
}

MjpegStream::~MjpegStream() { close(); }

void MjpegStream::open(const QUrl &url, std::chrono::milliseconds connectLimit, CertificateCheck check)
{
    close();
    m_head = HttpAnswerHead();
    m_parser = MjpegParser();
    m_answered = false;
    m_bodyLeft.reset();
    m_url = url;
    m_check = std::move(check);
    m_otherCertificate = false;
    m_socket = new QSslSocket(this);
    // A LAN address: no proxy.
    m_socket->setProxy(QNetworkProxy::NoProxy);
    m_socket->setReadBufferSize(kReadBuffer);
    connect(m_socket, &QSslSocket::connected, this, &MjpegStream::onConnected);
    connect(m_socket, &QSslSocket::sslErrors, this, &MjpegStream::onSslErrors);
    connect(m_socket, &QSslSocket::encrypted, this, &MjpegStream::onEncrypted);
    connect(m_socket, &QSslSocket::readyRead, this, &MjpegStream::onReadable);
    connect(m_socket, &QSslSocket::errorOccurred, this, &MjpegStream::onSocketEnd);
    connect(m_socket, &QSslSocket::disconnected, this, &MjpegStream::onSocketEnd);
    m_connectTimer.start(connectLimit);
    const bool https = url.scheme() == QLatin1String("https");
    if ((!https && url.scheme() != QLatin1String("http")) || url.host().isEmpty()) {
        // Said once the caller is back from open(), as every other ending is.
        QTimer::singleShot(0, m_socket, [this, socket = m_socket.data()] {
            if (m_socket == socket)
                finish(QStringLiteral("Cannot connect: Not an http address"));
        });
        return;
    }
    if (!https) {
        m_socket->connectToHost(url.host(), quint16(url.port(80)));
        return;
    }
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setProtocol(QSsl::TlsV1_2OrLater);
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    m_socket->setSslConfiguration(configuration);
    m_socket->connectToHostEncrypted(url.host(), quint16(url.port(443)));
}

void MjpegStream::close()
{
    m_connectTimer.stop();
    if (!m_socket)
        return;
    QSslSocket *socket = m_socket;
    m_socket = nullptr;
    socket->disconnect(this);
    // At once, whatever waits to be read or written: the server sees the close.
    socket->abort();
    socket->deleteLater();
}

void MjpegStream::onConnected()
{
    // Over TLS the request waits for the handshake and the certificate's check.
    if (m_socket && m_socket->mode() == QSslSocket::UnencryptedMode)
        sendRequest();
}

void MjpegStream::onSslErrors(const QList<QSslError> &errors)
{
    // The desktop signs its own certificate: its errors pass only for the trusted one.
    for (const QSslError &e : errors) {
        if (!m_check || !m_check(e.certificate())) {
            m_otherCertificate = true;
            return;
        }
    }
    if (m_socket)
        m_socket->ignoreSslErrors();
}

void MjpegStream::onEncrypted()
{
    // Whatever passed the handshake is checked once more before a byte is sent or read.
    if (!m_socket)
        return;
    if (!m_check || !m_check(m_socket->peerCertificate())) {
        finish(kOtherCertificate);
        return;
    }
    sendRequest();
}

void MjpegStream::sendRequest()
{
    QByteArray target = m_url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (m_url.hasQuery())
        target += '?' + m_url.query(QUrl::FullyEncoded).toLatin1();
    const QByteArray host = m_url.adjusted(QUrl::RemoveUserInfo).authority(QUrl::FullyEncoded).toLatin1();
    m_socket->write("GET " + target + " HTTP/1.1\r\nHost: " + host
                    + "\r\nAccept: multipart/x-mixed-replace\r\nCache-Control: no-cache\r\nConnection: close\r\n\r\n");
}

void MjpegStream::onReadable()
{
    QPointer<MjpegStream> self(this);
    while (self && m_socket && m_socket->bytesAvailable() > 0) {
        QByteArray chunk = m_socket->read(kReadBuffer);
        if (m_answered) {
            onBody(std::move(chunk));
            continue;
        }
        HttpAnswerHead::Result head = m_head.feed(chunk);
        if (head.error) {
            finish(QStringLiteral("Stream error: ") + *head.error);
            return;
        }
        if (!head.done)
            continue;
        onHead();
        if (self && m_socket && !head.body.isEmpty())
            onBody(std::move(head.body));
    }
}

void MjpegStream::onHead()
{
    m_connectTimer.stop();
    const int status = m_head.status();
    if (status != 200) {
        finish(QStringLiteral("Server error ") + QString::number(status));
        return;
    }
    // The desktop sends the stream as it is; a coded body would reach the parser as noise.
    if (m_head.chunked()) {
        finish(QStringLiteral("Stream error: a chunked answer"));
        return;
    }
    m_answered = true;
    m_bodyLeft = m_head.contentLength();
    Q_EMIT answered();
}

void MjpegStream::onBody(QByteArray bytes)
{
    if (m_bodyLeft) {
        bytes.truncate(qsizetype(std::min<qint64>(bytes.size(), *m_bodyLeft)));
        *m_bodyLeft -= bytes.size();
    }
    QPointer<MjpegStream> self(this);
    const MjpegParser::Result result = m_parser.feed(bytes);
    for (const QByteArray &frame : result.frames) {
        Q_EMIT frameReceived(frame);
        if (!self || !m_socket)
            return; // closed by whoever took the frame
    }
    if (result.error)
        finish(QStringLiteral("Stream error: ") + *result.error);
    else if (m_bodyLeft == 0)
        finish(QStringLiteral("Stream ended."));
}

void MjpegStream::onSocketEnd()
{
    if (!m_socket)
        return;
    QPointer<MjpegStream> self(this);
    onReadable(); // what arrived with the end
    if (!self || !m_socket)
        return;
    const QAbstractSocket::SocketError error = m_socket->error();
    if (!m_answered && m_otherCertificate)
        finish(kOtherCertificate);
    else if (!m_answered)
        finish(QStringLiteral("Cannot connect: %1 (%2)").arg(m_socket->errorString(), place()));
    else if (error == QAbstractSocket::RemoteHostClosedError || error == QAbstractSocket::UnknownSocketError)
        finish(QStringLiteral("Stream ended."));
    else
        finish(QStringLiteral("Stream error: ") + m_socket->errorString());
}

void MjpegStream::onConnectLimit()
{
    if (m_socket && !m_answered)
        finish(QStringLiteral("Cannot connect: Connection timed out after %1 seconds (%2)")
                   .arg(double(m_connectTimer.intervalAsDuration().count()) / 1000.0)
                   .arg(place()));
}

QString MjpegStream::place() const { return m_url.host() + QLatin1Char(':') + QString::number(m_url.port()); }

void MjpegStream::finish(const QString &text)
{
    close();
    Q_EMIT ended(text);
}

} // namespace orvane
