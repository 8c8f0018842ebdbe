#pragma once
// In-process stand-ins for the outside services the integrations talk to, on loopback:
// an HTTP endpoint that records requests and answers as scripted, and an
// obs-websocket v5 server.
#include "models/json.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QTcpServer>
#include <QWebSocketServer>
#include <functional>
#include <map>

class QTcpSocket;
class QWebSocket;

namespace orvane::test {

struct RecordedRequest {
    QByteArray method;
    QByteArray path;
    QList<QPair<QByteArray, QByteArray>> headers; // in the order sent
    QByteArray body;

    // Case-insensitive lookup; empty when absent.
    QByteArray header(const char *name) const;
    bool hasHeader(const char *name) const;
};

struct ScriptedAnswer {
    int status = 200;
    QByteArray body = "ok";
    QList<QPair<QByteArray, QByteArray>> headers;
    bool silent = false;  // read the request, never answer
    bool unsized = false; // no Content-Length: the body ends when the connection closes
    bool endless = false; // no Content-Length, and after `body` filler for as long as the client reads
};

class HttpFake : public QObject {
public:
    HttpFake();
    quint16 port() const { return _server.serverPort(); }
    QString url(const QString &path = QStringLiteral("/")) const;
    int openConnections() const { return int(_buffers.size()); }

    QList<RecordedRequest> requests;
    std::function<ScriptedAnswer(const RecordedRequest &)> respond = [](const RecordedRequest &) {
        return ScriptedAnswer{};
    };

private:
    void _read(QTcpSocket *socket);
    // Before the server: its sockets report their end into this map while it goes away.
    std::map<QTcpSocket *, QByteArray> _buffers;
    QTcpServer _server;
};

class ObsFake : public QObject {
public:
    ObsFake();
    quint16 port() const { return _server.serverPort(); }
    int openConnections() const { return int(_clients.size()); }

    int connections = 0;
    QStringList received; // text messages from the client, in order
    bool sendHello = true;
    // Set: Hello asks for it, and the default Identify handler closes with
    // 4009 (authentication failed) unless the answer to its challenge is right.
    QString password;
    // Called for Identify (op 1); the default answers Identified.
    std::function<void(QWebSocket &, const Json &identify)> onIdentify;
    // Called for Request (op 6); the default answers success for its requestId.
    std::function<void(QWebSocket &, const Json &request)> onRequest;

    static QString response(const std::string &requestId, const std::string &requestType, bool result,
                            const Json &comment = nullptr);

private:
    void _onText(QWebSocket &client, const QString &text);
    QList<QWebSocket *> _clients; // before the server, as in HttpFake
    QWebSocketServer _server;
};

// A loopback port with nothing listening on it.
quint16 closedPort();

} // namespace orvane::test
