#pragma once
// One HTTP request for the desktop's MJPEG stream: the GET with its connect limit,
// the answer's status, and the frames cut out of the body as it arrives. Every way
// it can end is reported once, as the text the viewer shows. Over https the desktop's
// own certificate is taken only when the caller's check accepts it.
//
// It speaks HTTP/1.1 over its own socket rather than through QNetworkAccessManager,
// which reads an answer's head without limit and keeps reading after an abort: here
// the head is bounded (HttpAnswerHead), and close() closes the connection at once.
// http and https URLs only; no proxy, no redirect followed (a 3xx is a server error).
#include "services/mjpeg/http_answer_head.h"
#include "services/mjpeg/mjpeg_parser.h"

#include <QAbstractSocket>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <functional>
#include <optional>

class QSslCertificate;
class QSslError;
class QSslSocket;

namespace orvane {

class MjpegStream : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kConnectLimit{5000};

    // Whether a certificate the desktop presents over https is the one trusted.
    using CertificateCheck = std::function<bool(const QSslCertificate &)>;
    // What the viewer shows when another certificate answers.
    static inline const QString kOtherCertificate = QStringLiteral(
        "Stream error: This computer\u2019s identity changed \u2014 pair again");

    explicit MjpegStream(QObject *parent = nullptr);
    ~MjpegStream() override;

    // Sends the GET; the outcome arrives as signals. An https URL needs `check`.
    void open(const QUrl &url, std::chrono::milliseconds connectLimit = kConnectLimit, CertificateCheck check = {});
    // Closes the connection at once (nothing more is read); no signal follows.
    void close();

Q_SIGNALS:
    void answered(); // status 200: frames follow
    void frameReceived(const QByteArray &jpeg);
    // "Server error 404", "Cannot connect: …", "Stream error: …" or "Stream ended.".
    void ended(const QString &text);

private:
    void onConnected();
    void onSslErrors(const QList<QSslError> &errors);
    void onEncrypted();
    void sendRequest();
    void onReadable();
    void onHead();
    void onBody(QByteArray bytes);
    void onSocketEnd();
    void onConnectLimit();
    void finish(const QString &text);
    // "host:port", named in the connect failures (an old port is then plain to see).
    QString place() const;

    QPointer<QSslSocket> m_socket;
    QTimer m_connectTimer;
    HttpAnswerHead m_head;
    MjpegParser m_parser;
    bool m_answered = false;
    std::optional<qint64> m_bodyLeft; // of an answer that gives its length
    QUrl m_url;
    CertificateCheck m_check;
    bool m_otherCertificate = false; // the desktop presented a certificate the check refused
};

} // namespace orvane
