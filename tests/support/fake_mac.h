#pragma once
// A desktop whose every answer the test controls, on a real loopback WebSocket
// server: for the phone's side of the link against what no real desktop would send.
// By default it greets with "hello" and answers "pair" (ok for kCode); a test may
// replace the answerer, which sees every message the phone sends.
#include "models/json.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QWebSocket>
#include <QWebSocketServer>
#include <functional>
#include <optional>
#include <string>

namespace orvane::test {

class FakeMac {
public:
    static inline const QString kCode = QStringLiteral("123456");
    static inline const QString kAddress = QStringLiteral("aa:bb:cc:dd:ee:ff");

    FakeMac();
    ~FakeMac();

    int port() const { return server.serverPort(); }
    void sendTo(QWebSocket *socket, const Json &msg) { socket->sendTextMessage(dumpJson(msg)); }
    void send(const Json &msg) { sendTo(peers.last(), msg); }
    void sendText(const QString &text) { peers.last()->sendTextMessage(text); }

    // The first received message of the type not taken before.
    std::optional<Json> next(const std::string &type);

    QWebSocketServer server{QStringLiteral("FakeMac"), QWebSocketServer::NonSecureMode};
    QList<QWebSocket *> peers;
    QList<Json> received;
    QSet<qsizetype> taken;
    QList<QWebSocketProtocol::CloseCode> closeCodes;
    bool greet = true;
    // Who its "hello" and default "pairResult" say it is.
    QString name = QStringLiteral("Studio");
    QString address = kAddress;
    QString desktopId;
    std::function<void(QWebSocket *, const Json &)> answer;
};

} // namespace orvane::test
