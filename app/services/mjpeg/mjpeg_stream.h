#pragma once
// One HTTP request for the desktop's MJPEG stream: the GET with its connect limit,
// the answer's status, and the frames cut out of the body as it arrives. Every way
// it can end is reported once, as the text the viewer shows. Over https the desktop's
// own certificate is taken only when the caller's check accepts it.
#include "services/mjpeg/mjpeg_parser.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <functional>

class QSslCertificate;

class QNetworkReply;

namespace orvane {

class MjpegStream : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kConnectLimit{5000};

    explicit MjpegStream(QObject *parent = nullptr);
    ~MjpegStream() override;

    // Whether a certificate the desktop presents over https is the one trusted.
    using CertificateCheck = std::function<bool(const QSslCertificate &)>;
    // What the viewer shows when another certificate answers.
    static inline const QString kOtherCertificate = QStringLiteral(
        "Stream error: This computer\u2019s identity changed \u2014 pair again");

    // Sends the GET; the outcome arrives as signals. An https URL needs `check`.
    void open(const QUrl &url, std::chrono::milliseconds connectLimit = kConnectLimit, CertificateCheck check = {});
    // Drops the request or stream at once; no signal follows.
    void close();

Q_SIGNALS:
    void answered(); // status 200: frames follow
    void frameReceived(const QByteArray &jpeg);
    // "Server error 404", "Cannot connect: …", "Stream error: …" or "Stream ended.".
    void ended(const QString &text);

private:
    void onHead();
    void onBody();
    void onFinished();
    void onConnectLimit();
    void finish(const QString &text);
    CertificateCheck m_check;
    bool m_otherCertificate = false; // the desktop presented a certificate the check refused
    // "host:port", named in the connect failures (an old port is then plain to see).
    QString place() const;

    QNetworkAccessManager m_manager;
    QPointer<QNetworkReply> m_reply;
    QTimer m_connectTimer;
    MjpegParser m_parser;
    bool m_answered = false;
    QUrl m_url;
};

} // namespace orvane
