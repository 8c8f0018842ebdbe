#pragma once
// An HTTP client for the MJPEG stream on loopback that cuts the multipart response
// into its JPEG parts. Waiting spins the event loop, so a capture timer keeps running.
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QTcpSocket>
#include <memory>

namespace orvane::test {

class StreamClient {
public:
    // Connects to 127.0.0.1:port from `from` and sends `request`. With `pin` (the
    // SHA-256 of a certificate) it talks TLS, taking only that certificate.
    explicit StreamClient(quint16 port, QByteArray request = "GET /stream HTTP/1.1\r\nHost: mac\r\n\r\n",
                          QHostAddress from = QHostAddress::LocalHost, QByteArray pin = {});
    // Over TLS: the handshake finished.
    bool encrypted() const { return m_encrypted; }

    bool connected() const { return m_connected; }
    const QByteArray &received() const { return m_received; }
    bool closedByPeer() const { return m_closed; }

    // The response head (through the blank line), empty until it is complete.
    QByteArray head() const;
    // Every complete part's image, in order; `malformed` is set by a part that breaks the framing.
    QList<QByteArray> parts(bool *malformed = nullptr) const;

    bool waitForParts(int count, int ms = 10000);
    bool waitForClose(int ms = 10000);
    bool waitForBytes(int count, int ms = 10000);

private:
    std::unique_ptr<QTcpSocket> m_socket;
    QByteArray m_received;
    bool m_connected = false;
    bool m_encrypted = false;
    bool m_closed = false;
};

// Breaks the listening socket on `port` in this process, as a failing network stack
// would: its accept then fails for good. False when no such socket is open.
bool breakListener(quint16 port);

} // namespace orvane::test
