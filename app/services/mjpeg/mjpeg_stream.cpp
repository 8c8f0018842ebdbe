// The MJPEG stream request: status, body, and how it ended.
#include "services/mjpeg/mjpeg_stream.h"

#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>

namespace orvane {

namespace {
// What QNetworkAccessManager holds before we read it; we read on every arrival.
constexpr qint64 kReadBuffer = 1024 * 1024;
} // namespace

MjpegStream::MjpegStream(QObject *parent) : QObject(parent)
{
    // A LAN address: no proxy, and no redirect leads anywhere else.
    m_manager.setProxy(QNetworkProxy::NoProxy);
    m_manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    m_connectTimer.setSingleShot(true);
    connect(&m_connectTimer, &QTimer::timeout, this, &MjpegStream::onConnectLimit);
}

MjpegStream::~MjpegStream() { close(); }

void MjpegStream::open(const QUrl &url, std::chrono::milliseconds connectLimit, CertificateCheck check)
{
    close();
    m_parser = MjpegParser();
    m_answered = false;
    m_url = url;
    m_check = std::move(check);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    m_reply = m_manager.get(request);
    m_reply->setReadBufferSize(kReadBuffer);
    // The desktop signs its own certificate: its errors pass only for the trusted one,
    // and whatever passed is checked once more before a byte of the body is read.
    m_otherCertificate = false;
    connect(m_reply, &QNetworkReply::sslErrors, this, [this](const QList<QSslError> &errors) {
        for (const QSslError &e : errors) {
            if (!m_check || !m_check(e.certificate())) {
                m_otherCertificate = true;
                return;
            }
        }
        if (m_reply)
            m_reply->ignoreSslErrors();
    });
    connect(m_reply, &QNetworkReply::encrypted, this, [this] {
        if (m_reply && (!m_check || !m_check(m_reply->sslConfiguration().peerCertificate())))
            finish(kOtherCertificate);
    });
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &MjpegStream::onHead);
    connect(m_reply, &QNetworkReply::readyRead, this, &MjpegStream::onBody);
    connect(m_reply, &QNetworkReply::finished, this, &MjpegStream::onFinished);
    m_connectTimer.start(connectLimit);
}

void MjpegStream::close()
{
    m_connectTimer.stop();
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void MjpegStream::onHead()
{
    if (m_answered || !m_reply)
        return;
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return;
    m_answered = true;
    m_connectTimer.stop();
    if (status.toInt() != 200) {
        finish(QStringLiteral("Server error ") + QString::number(status.toInt()));
        return;
    }
    Q_EMIT answered();
}

void MjpegStream::onBody()
{
    onHead();
    QPointer<MjpegStream> self(this);
    while (self && m_reply && m_answered && m_reply->bytesAvailable() > 0) {
        const MjpegParser::Result result = m_parser.feed(m_reply->read(kReadBuffer));
        for (const QByteArray &frame : result.frames) {
            Q_EMIT frameReceived(frame);
            if (!self || !m_reply)
                return; // closed by whoever took the frame
        }
        if (result.error) {
            finish(QStringLiteral("Stream error: ") + *result.error);
            return;
        }
    }
}

void MjpegStream::onFinished()
{
    if (!m_reply)
        return;
    QPointer<MjpegStream> self(this);
    onBody(); // what arrived with the end
    if (!self || !m_reply)
        return;
    const QNetworkReply::NetworkError error = m_reply->error();
    if (!m_answered && m_otherCertificate)
        finish(kOtherCertificate);
    else if (!m_answered)
        finish(QStringLiteral("Cannot connect: %1 (%2)").arg(m_reply->errorString(), place()));
    else if (error == QNetworkReply::NoError || error == QNetworkReply::RemoteHostClosedError)
        finish(QStringLiteral("Stream ended."));
    else
        finish(QStringLiteral("Stream error: ") + m_reply->errorString());
}

void MjpegStream::onConnectLimit()
{
    if (m_reply && !m_answered)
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
