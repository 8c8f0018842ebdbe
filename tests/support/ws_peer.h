#pragma once
// A WebSocket client for tests: connects to a link server and keeps every message it receives.
#include <QList>
#include <QObject>
#include <QString>
#include <QSslError>
#include <QWebSocket>
#include <nlohmann/json.hpp>
#include <chrono>
#include <optional>

namespace orvane::test {

class WsPeer : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    explicit WsPeer(QObject *parent = nullptr);
    ~WsPeer() override;

    bool open(const QString &url, std::chrono::milliseconds limit = std::chrono::seconds(5));
    // Over wss://, the certificate is taken only when its SHA-256 (of the DER) is this;
    // empty: none is taken.
    QByteArray pin;
    // SHA-256 of the certificate the open link presented; empty over ws://.
    QByteArray peerFingerprint() const;
    // The certificate errors seen while opening (those of a self-signed certificate).
    QList<QSslError> sslErrors;
    void send(const Json &message);
    void sendText(const QString &text);
    void sendBinary(const QByteArray &bytes);

    // Waits for the next unread message (of the type, when given).
    std::optional<Json> next(const QString &type = {}, std::chrono::milliseconds limit = std::chrono::seconds(5));
    // True when no message of the type (or any) arrives within the time.
    bool silentFor(std::chrono::milliseconds time, const QString &type = {});
    bool waitClosed(std::chrono::milliseconds limit = std::chrono::seconds(5));
    bool isOpen() const;

    QList<Json> received;
    // How many frames each received text message came in (same order as `received`).
    QList<int> framesPerMessage;
    QWebSocket socket;

private:
    qsizetype m_read = 0;
    int m_frames = 0;
};

} // namespace orvane::test
