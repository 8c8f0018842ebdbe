#include "support/service_fakes.h"

#include <QCryptographicHash>
#include <QTcpSocket>
#include <QWebSocket>
#include <stdexcept>

namespace orvane::test {

QByteArray RecordedRequest::header(const char *name) const
{
    // A name sent twice gives its first value. An empty result can also mean an empty value;
    // hasHeader() tells the two apart.
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

bool RecordedRequest::hasHeader(const char *name) const
{
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

HttpFake::HttpFake()
{
    if (!_server.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("HttpFake: cannot listen");
    connect(&_server, &QTcpServer::newConnection, this, [this] {
        // One signal may stand for several waiting sockets, so the queue is drained.
        while (QTcpSocket *socket = _server.nextPendingConnection()) {
            _buffers[socket] = {};
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { _read(socket); });
            // openConnections() counts these map entries. The socket is still emitting this
            // signal, hence deleteLater() rather than delete.
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                _buffers.erase(socket);
                socket->deleteLater();
            });
        }
    });
}

QString HttpFake::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
}

void HttpFake::_read(QTcpSocket *socket)
{
    QByteArray &buffer = _buffers[socket];
    buffer += socket->readAll();
    for (;;) {
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
        RecordedRequest request;
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        request.path = requestLine.value(1);
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray name = lines[i].left(colon).trimmed();
            const QByteArray value = lines[i].mid(colon + 1).trimmed();
            request.headers.append({name, value});
            if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
                length = value.toLongLong();
        }
        if (buffer.size() < headEnd + 4 + length)
            return;
        request.body = buffer.mid(headEnd + 4, length);
        buffer.remove(0, headEnd + 4 + length);
        requests.append(request);

        const ScriptedAnswer answer = respond(request);
        if (answer.silent)
            continue;
        QByteArray out = "HTTP/1.1 " + QByteArray::number(answer.status) + " Scripted\r\n";
        for (const auto &[name, value] : answer.headers)
            out += name + ": " + value + "\r\n";
        out += "Content-Type: text/plain\r\n";
        if (answer.endless) {
            // A little at a time, as the socket drains: a client that stops reading holds it.
            auto more = [socket] {
                if (socket->bytesToWrite() < 256 * 1024)
                    socket->write(QByteArray(256 * 1024, 'g'));
            };
            connect(socket, &QTcpSocket::bytesWritten, socket, more);
            socket->write(out + "Connection: close\r\n\r\n" + answer.body);
            more();
            return;
        }
        if (answer.unsized) {
            out += "Connection: close\r\n\r\n" + answer.body;
            socket->write(out);
            socket->disconnectFromHost();
            return;
        }
        out += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n\r\n";
        out += answer.body;
        socket->write(out);
    }
}

namespace {
const char *const kObsChallenge = "ztTBnnuqrqaKDzRM3xcVdbYm";
const char *const kObsSalt = "PZVbYpvAnZut2SS6JNJytDm9";
} // namespace

ObsFake::ObsFake() : _server(QStringLiteral("obs-fake"), QWebSocketServer::NonSecureMode)
{
    if (!_server.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("ObsFake: cannot listen");
    onIdentify = [this](QWebSocket &client, const Json &identify) {
        if (!password.isEmpty()) {
            // As obs-websocket computes it, written out here rather than borrowed from the client.
            const QByteArray secret =
                QCryptographicHash::hash((password + kObsSalt).toUtf8(), QCryptographicHash::Sha256).toBase64();
            const QByteArray expected =
                QCryptographicHash::hash(secret + QByteArray(kObsChallenge), QCryptographicHash::Sha256).toBase64();
            const Json &d = identify.at("d");
            if (!d.contains("authentication") || d.at("authentication") != expected.toStdString()) {
                client.close(QWebSocketProtocol::CloseCode(4009), QStringLiteral("Authentication failed."));
                return;
            }
        }
        client.sendTextMessage(QStringLiteral(R"({"op":2,"d":{"negotiatedRpcVersion":1}})"));
    };
    onRequest = [](QWebSocket &client, const Json &request) {
        const Json &d = request.at("d");
        client.sendTextMessage(response(d.at("requestId"), d.at("requestType"), true));
    };
    connect(&_server, &QWebSocketServer::newConnection, this, [this] {
        while (QWebSocket *client = _server.nextPendingConnection()) {
            ++connections;
            _clients.append(client);
            connect(client, &QWebSocket::textMessageReceived, this,
                    [this, client](const QString &text) { _onText(*client, text); });
            connect(client, &QWebSocket::disconnected, this, [this, client] {
                _clients.removeAll(client);
                client->deleteLater();
            });
            if (!sendHello)
                continue;
            Json hello = {{"op", 0}, {"d", {{"obsWebSocketVersion", "5.0.0"}, {"rpcVersion", 1}}}};
            if (!password.isEmpty())
                hello["d"]["authentication"] = {{"challenge", kObsChallenge}, {"salt", kObsSalt}};
            client->sendTextMessage(QString::fromStdString(hello.dump()));
        }
    });
}

void ObsFake::_onText(QWebSocket &client, const QString &text)
{
    received.append(text);
    const Json message = Json::parse(text.toStdString());
    const int op = message.value("op", -1);
    if (op == 1 && onIdentify)
        onIdentify(client, message);
    else if (op == 6 && onRequest)
        onRequest(client, message);
}

QString ObsFake::response(const std::string &requestId, const std::string &requestType, bool result,
                          const Json &comment)
{
    Json status = {{"result", result}, {"code", result ? 100 : 600}};
    if (!comment.is_null())
        status["comment"] = comment;
    const Json message = {{"op", 7},
                          {"d", {{"requestType", requestType}, {"requestId", requestId}, {"requestStatus", status}}}};
    return QString::fromStdString(message.dump());
}

quint16 closedPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("closedPort: cannot listen");
    // Read before close(), after which serverPort() gives 0.
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace orvane::test
