#pragma once
// One TCP port for plain HTTP, WebSocket and both over TLS: looks at each new
// connection's first byte (0x16 opens a TLS handshake, which is then answered with the
// desktop's certificate), reads (without consuming) its request head, hands WebSocket
// upgrades on, and answers every other request itself: with the page a route gives
// for it, else with a fixed plain-text page.
#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QSet>
#include <QSslConfiguration>
#include <functional>
#include <optional>

class QTcpServer;
class QTcpSocket;

namespace orvane {

class HttpFrontDoor : public QObject {
    Q_OBJECT
public:
    // `upgrade` takes ownership of sockets that ask for a WebSocket upgrade; over TLS
    // the socket is a QSslSocket, already encrypted.
    HttpFrontDoor(QByteArray plainBody, std::function<void(QTcpSocket *)> upgrade, QObject *parent = nullptr);
    ~HttpFrontDoor() override;

    // Answers plain requests whose head it knows (the whole response); none → the plain
    // page. `encrypted`: the request came over TLS.
    using Route = std::function<std::optional<QByteArray>(const QByteArray &head, bool encrypted)>;
    void setRoute(Route route) { m_route = std::move(route); }
    // Connections that open with a TLS handshake are served with this configuration
    // (the desktop's certificate and key). Without one, every connection is plain and a
    // handshake is read as a request head that never ends.
    void setTls(std::optional<QSslConfiguration> configuration) { m_tls = std::move(configuration); }

    bool listen(const QHostAddress &address, quint16 port);
    quint16 port() const;
    bool isListening() const;
    // Stops listening and closes every connection still being read.
    void close();

    // A request head larger than this is refused (connection closed).
    static constexpr qsizetype kMaxHeadBytes = 16 * 1024;
    // A client that has not finished its request head by then is dropped; over TLS
    // the handshake counts in this time too.
    static constexpr int kHeadTimeoutMs = 10'000;
    // Connections still sending their request head (or their TLS handshake, or not even
    // their first byte), from everyone and from one address; more are refused at once.
    // The share keeps one host from locking the others out.
    static constexpr int kMaxPendingHeads = 32;
    static constexpr int kMaxPendingHeadsPerAddress = 8;
    // Routed answers (a page can be large) still being sent: at most this many at once,
    // each given this long to be taken, so clients that do not read hold no memory.
    static constexpr int kMaxRoutedAnswers = 32;
    static constexpr int kRoutedAnswerTimeoutMs = 30'000;

private:
    class Arrival;
    void onDescriptor(qintptr descriptor);
    // The first byte of `arrival` is there (or it went away): a socket of the right kind.
    void onFirstByte(Arrival *arrival);
    void inspect(QTcpSocket *socket, const QHostAddress &peer);
    void answerPlain(QTcpSocket *socket, const QByteArray &head);
    // A connection's head is read (or it went away): it no longer counts.
    void release(const QHostAddress &peer);

    QTcpServer *m_server = nullptr;
    QSet<Arrival *> m_arrivals; // accepted, first byte not yet seen
    int m_pendingHeads = 0;
    int m_routedAnswers = 0;
    QHash<QHostAddress, int> m_pendingHeadsFrom; // only addresses with a head still pending
    QByteArray m_plainBody;
    std::function<void(QTcpSocket *)> m_upgrade;
    Route m_route;
    std::optional<QSslConfiguration> m_tls;
};

// True when the request head asks for a WebSocket upgrade.
bool isWebSocketUpgrade(const QByteArray &head);

} // namespace orvane
