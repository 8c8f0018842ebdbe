#pragma once
// A stand-in for the desktop's MJPEG stream server on loopback: answers "/stream"
// with the status it is told, then (for 200) parts of one JPEG every few
// milliseconds; or accepts and never answers; or answers with a head that never
// ends; or goes away.
#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace orvane::test {

class FakeMjpegServer : public QObject {
public:
    explicit FakeMjpegServer(QObject *parent = nullptr);
    ~FakeMjpegServer() override;

    quint16 port() const { return m_server.serverPort(); }
    // A JPEG of `size` in one colour.
    static QByteArray jpeg(QSize size, QColor colour);

    int status = 200;
    bool silent = false; // accept and never answer
    QByteArray frame;    // the part body sent (default: a 320 x 180 JPEG)
    int intervalMs = 40;
    // Over 0: the answer's head never ends; after its status line, this many bytes of
    // header lines go out every interval (while less than 4 MiB waits in the socket).
    int endlessHeadBytes = 0;

    int streamsServed() const { return m_served; }
    // The request line of every stream asked for, in order ("GET /stream HTTP/1.1").
    QList<QByteArray> requestLines;
    // Connections accepted that the client has not closed yet.
    int openConnections() const;
    // Bytes of endless heads written so far.
    qint64 headBytesSent() const { return m_headBytes; }
    // Ends every open stream (the server closes the connections).
    void closeStreams();
    // Stops listening and ends every stream: the port goes away.
    void stop();
    bool listen(quint16 port = 0);

private:
    void onConnection();
    void serve(QTcpSocket *socket);
    void pushFrames();

    QTcpServer m_server;
    QList<QPointer<QTcpSocket>> m_streams;
    QList<QPointer<QTcpSocket>> m_waiting;
    QList<QPointer<QTcpSocket>> m_endless;
    QTimer m_timer;
    int m_served = 0;
    qint64 m_headBytes = 0;
};

} // namespace orvane::test
