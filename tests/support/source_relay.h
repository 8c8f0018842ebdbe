#pragma once
// A one-connection TCP relay on 127.0.0.1 whose own connection to the server starts
// from a chosen loopback address (all of 127/8 is loopback on Linux). A client that
// cannot bind its socket, such as QWebSocket, reaches the server as that address
// through it. The relay can also stop taking what the server sends, like a phone
// that fell asleep without closing its connection.
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <chrono>
#include <memory>

#include "support/ws_peer.h"

namespace orvane::test {

// A raw connection from the loopback address `from` to the server on 127.0.0.1 that
// sends `bytes` once connected; a connection the server refuses comes back unconnected.
std::unique_ptr<QTcpSocket> rawFrom(const QHostAddress &from, int port, const QByteArray &bytes = {});

class SourceRelay : public QObject {
    Q_OBJECT
public:
    SourceRelay(const QHostAddress &from, quint16 serverPort, QObject *parent = nullptr);
    ~SourceRelay() override;

    // "ws://127.0.0.1:<relay port>" for the one client the relay takes.
    QString url() const;
    // What the server sends is no longer read: it piles up in the kernel, then on the server's side.
    void stopReading();
    void resumeReading();
    // The server closed or reset its side.
    bool serverClosed() const { return m_serverClosed; }

private:
    void accept();
    void pump();

    QHostAddress m_from;
    quint16 m_serverPort;
    QTcpServer m_listener;
    QPointer<QTcpSocket> m_client;
    std::unique_ptr<QTcpSocket> m_server;
    bool m_reading = true;
    bool m_serverClosed = false;
};

// A WebSocket peer that reaches the server from another loopback address.
struct PeerAt {
    PeerAt(const QHostAddress &from, quint16 serverPort) : relay(from, serverPort) {}
    // Waits until the link is open or was closed again (a refused peer); true when open.
    bool open(std::chrono::milliseconds limit = std::chrono::seconds(5));
    SourceRelay relay;
    WsPeer peer;
};

} // namespace orvane::test
