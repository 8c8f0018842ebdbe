// A stand-in MJPEG stream server on loopback for the viewer tests.
#include "support/fake_mjpeg_server.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <algorithm>

namespace orvane::test {

FakeMjpegServer::FakeMjpegServer(QObject *parent) : QObject(parent)
{
    frame = jpeg(QSize(320, 180), QColor(0x22, 0x66, 0xaa));
    connect(&m_server, &QTcpServer::newConnection, this, &FakeMjpegServer::onConnection);
    connect(&m_timer, &QTimer::timeout, this, &FakeMjpegServer::pushFrames);
    listen();
}

FakeMjpegServer::~FakeMjpegServer() { stop(); }

bool FakeMjpegServer::listen(quint16 port)
{
    const bool ok = m_server.listen(QHostAddress::LocalHost, port);
    m_timer.start(intervalMs);
    return ok;
}

QByteArray FakeMjpegServer::jpeg(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 80);
    return bytes;
}

void FakeMjpegServer::onConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        m_waiting << socket;
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            if (socket->property("head").toByteArray().contains("\r\n\r\n"))
                return;
            const QByteArray head = socket->property("head").toByteArray() + socket->readAll();
            socket->setProperty("head", head);
            if (head.contains("\r\n\r\n")) {
                requestLines << head.left(head.indexOf("\r\n"));
                serve(socket);
            }
        });
    }
}

void FakeMjpegServer::serve(QTcpSocket *socket)
{
    if (silent)
        return;
    if (status != 200) {
        socket->write("HTTP/1.1 " + QByteArray::number(status)
                      + " Nope\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    if (endlessHeadBytes > 0) {
        socket->write("HTTP/1.1 200 OK\r\n");
        m_endless << socket;
        return;
    }
    ++m_served;
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: multipart/x-mixed-replace; boundary=OrvaneFrame\r\n"
                  "Cache-Control: no-cache\r\nConnection: keep-alive\r\n\r\n");
    m_streams << socket;
}

int FakeMjpegServer::openConnections() const
{
    return int(std::count_if(m_waiting.cbegin(), m_waiting.cend(), [](const QPointer<QTcpSocket> &socket) {
        return socket && socket->state() == QAbstractSocket::ConnectedState;
    }));
}

void FakeMjpegServer::pushFrames()
{
    if (endlessHeadBytes > 0) {
        // Header lines of up to 1000 bytes each, never the empty line that would end them.
        QByteArray lines;
        while (lines.size() < endlessHeadBytes) {
            const qsizetype pad = std::clamp<qsizetype>(endlessHeadBytes - lines.size() - 9, 1, 1000);
            lines += "X-Pad: " + QByteArray(pad, 'a') + "\r\n";
        }
        for (const QPointer<QTcpSocket> &socket : std::as_const(m_endless))
            if (socket && socket->state() == QAbstractSocket::ConnectedState
                && socket->bytesToWrite() < 4 * 1024 * 1024)
                m_headBytes += socket->write(lines);
    }
    const QByteArray part = "--OrvaneFrame\r\nContent-Type: image/jpeg\r\nContent-Length: "
        + QByteArray::number(frame.size()) + "\r\n\r\n" + frame + "\r\n";
    for (const QPointer<QTcpSocket> &socket : std::as_const(m_streams))
        if (socket && socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 4 * 1024 * 1024)
            socket->write(part);
}

void FakeMjpegServer::closeStreams()
{
    for (const QPointer<QTcpSocket> &socket : std::as_const(m_streams))
        if (socket)
            socket->disconnectFromHost();
    m_streams.clear();
}

void FakeMjpegServer::stop()
{
    m_timer.stop();
    m_server.close();
    closeStreams();
    for (const QPointer<QTcpSocket> &socket : std::as_const(m_waiting))
        if (socket)
            socket->abort();
    m_waiting.clear();
    m_endless.clear();
}

} // namespace orvane::test
