/*
 * Gathers the bytes of each connection until a whole request is in, appends it to a public list,
 * sends back the status and body fixed at construction, and closes the connection. All of this
 * runs from Qt signals, so nothing is answered unless the event loop of the owning thread is
 * turning. A test gives the server's URL to the code it drives and reads the list afterwards.
 */
#pragma once
// A one-answer-per-request HTTP server on 127.0.0.1 that records what it was sent.
#include <QByteArray>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

namespace orvane::test {

struct HttpRequestSeen {
    QByteArray method;
    QByteArray path;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // Names match in any letter case, and the first match wins. A missing header and an empty one
    // both give an empty array.
    QByteArray header(const QByteArray &name) const
    {
        for (const auto &[k, v] : headers)
            if (k.compare(name, Qt::CaseInsensitive) == 0)
                return v;
        return {};
    }
};

class FakeHttpServer : public QObject {
public:
    FakeHttpServer(int status = 200, QByteArray body = "ok") : m_status(status), m_body(std::move(body))
    {
        // Port 0 lets the system choose a free port, so several servers can run side by side;
        // url() reports the one chosen.
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, this, [this, s] { read(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QString url(const QString &path = "/") const { return QString("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path); }
    QList<HttpRequestSeen> requests;

private:
    void read(QTcpSocket *s)
    {
        // One readyRead may bring any piece of a request, so the bytes are kept per socket and
        // parsed again from the start on each call.
        QByteArray &buffer = m_buffers[s];
        buffer += s->readAll();
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        HttpRequestSeen r;
        const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
        // The split on '\n' leaves a '\r' at the line end, which trimmed() removes. value() gives
        // an empty array where a part is missing, so a short request line does not index out of
        // range.
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        r.method = first.value(0);
        r.path = first.value(1);
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray name = lines[i].left(colon).trimmed();
            const QByteArray value = lines[i].mid(colon + 1).trimmed();
            r.headers.append({name, value});
            if (name.compare("content-length", Qt::CaseInsensitive) == 0)
                length = value.toLongLong();
        }
        // The body may lag behind the head. With headEnd at 40 and a Content-Length of 7, nothing
        // is recorded before 40 + 4 + 7 = 51 bytes are in.
        if (buffer.size() < headEnd + 4 + length)
            return;
        r.body = buffer.mid(headEnd + 4, length);
        buffer.clear();
        requests.append(r);
        s->write("HTTP/1.1 " + QByteArray::number(m_status) + " X\r\nContent-Length: " +
                 QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body);
        // The close waits until the pending answer has been written out.
        s->disconnectFromHost();
    }

    QTcpServer m_server;
    int m_status;
    QByteArray m_body;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

} // namespace orvane::test
