#pragma once
// The HTTP server through which a running share reaches the phone: "/stream" gets an
// endless multipart/x-mixed-replace response of JPEG parts, anything else a two-byte
// "OK" page. Plain IPv4 sockets; one listener thread accepts, one serial queue serves
// new connections and fans frames out, and each connection has its own sending
// thread so that a slow viewer only ever costs itself frames.
//
// A viewer may ask for a picture size (stream_size.h); images are published per asked
// size, and each viewer is sent those of its own.
//
// Only peers on the allowed list (the addresses holding a paired link connection)
// get the stream; others get the "OK" page as soon as they are accepted, before they
// take a slot. The list starts empty. A request head that is not well formed
// (stream_request.h) gets 400 and is closed.
//
// Running short of descriptors or memory does not end the server: accepting pauses
// and is tried again until it works. Any other accept error does, and is reported.
//
// With the desktop's certificate (setTls), a connection that opens with a TLS
// handshake is served over TLS (https://…/stream), within the same request limit;
// others stay plain.
#include "host/plugins/serial_queue.h"
#include "host/plugins/stream_connection.h"
#include "host/plugins/stream_request.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace orvane::host {

// A start failure: domain "MJPEGServer", code -1 (socket), -2 (bind), -3 (listen).
struct MJPEGServerError : std::runtime_error {
    MJPEGServerError(int code, QString description);
    QString domain = QStringLiteral("MJPEGServer");
    int code;
    QString description;
    // "Error Domain=MJPEGServer Code=-2 \"Failed to bind socket on port 80\""
    QString toString() const;
};

// Protection against misbehaving peers; tests shorten the times.
struct MJPEGServerLimits {
    // Connections at once (their request being read, or watching): from everyone, and from one address.
    size_t maxConnections = 64;
    size_t maxConnectionsPerAddress = 8;
    // A peer gets this long to send its request head.
    std::chrono::milliseconds requestLimit = std::chrono::seconds(5);
    // A viewer that takes no frame for this long while one waits for it is dropped.
    std::chrono::milliseconds stallLimit = std::chrono::seconds(10);
    // How long accepting pauses when the system is short of descriptors or memory.
    std::chrono::milliseconds acceptPause = std::chrono::milliseconds(100);
};

class MJPEGServer {
public:
    static constexpr const char *boundary = "OrvaneFrame";
    using Limits = MJPEGServerLimits;

    // `port` 0 lets the system choose. No socket is opened yet.
    explicit MJPEGServer(quint16 port, Limits limits = {});
    ~MJPEGServer();
    MJPEGServer(const MJPEGServer &) = delete;
    MJPEGServer &operator=(const MJPEGServer &) = delete;

    // Called once, on the listener thread, with why, when the server can accept no
    // more; it then no longer runs. Set before start().
    void setFailureHandler(std::function<void(const QString &why)> handler) { m_onFailure = std::move(handler); }
    // Before start(): the desktop's certificate and key (PEM files). False, and the
    // stream stays plain, when they do not load.
    bool setTls(const QString &certificateFile, const QString &keyFile);
    bool servesTls() const { return m_tls != nullptr; }
    // Binds 0.0.0.0 and starts accepting; throws MJPEGServerError. port() then holds the bound port.
    void start();
    // Publishes one JPEG image for viewers that asked no size; returns at once.
    void pushFrame(const QByteArray &jpeg);
    // One capture's images, one per asked size (an empty size: the display's own), in
    // place of every earlier one; a viewer whose size is not among them gets nothing
    // until the next. Returns at once.
    void pushFrames(const QList<std::pair<QSize, QByteArray>> &jpegs);
    // Sends the newest image to every viewer again, as it was framed; returns at once.
    void repeatLatestFrame();
    // The sizes the current viewers asked for, each once (an empty size for those that
    // asked none); empty while nobody watches.
    QList<QSize> viewerSizes();
    // Called, on a server thread, when a viewer starts watching and there is no image
    // of its size yet. Set before start().
    void setFrameWantedHandler(std::function<void()> handler) { m_onFrameWanted = std::move(handler); }
    // Stops accepting and closes every connection; a stopped server is not started again.
    void stop();

    quint16 port() const { return m_port; }
    bool isRunning() const { return m_isRunning; }

    // IPv4 addresses (host byte order) that may watch. Viewers no longer on the list are closed.
    void setAllowedViewers(const QSet<quint32> &addresses);
    // The port of the desktop's own web page (the browser deck); 0 for none. A page
    // from http:// or https://<host>:<that port>, where host is one the desktop is
    // reached at (ownHostNames) and the one this stream was asked of, may read the
    // stream (CORS), so a paired browser can count and draw its frames; no other page may.
    void setPagePort(quint16 port) { m_pagePort = port; }
    // Connections currently receiving the stream.
    int viewerCount();
    // Accepts that failed for want of descriptors or memory and were tried again.
    quint64 acceptPauses() const { return m_acceptPauses; }

    // The multipart part that carries one image.
    static QByteArray framePart(const QByteArray &jpeg);
    static QByteArray streamHeader(const QByteArray &allowedOrigin = {});
    static QByteArray okPage();
    static QByteArray badRequestPage();
    // The hosts a page of the desktop's own can be at: its LAN addresses, and
    // 127.0.0.1, localhost and [::1].
    static QList<QByteArray> ownHostNames();

private:
    void runServer();
    // On the listener thread: waits out the pause, or less when the server stops.
    void pauseAccepting();
    // On the listener thread: a peer not on the allowed list gets the "OK" page and is closed.
    bool answeredAtAccept(int fd, quint32 peer);
    void handleClient(int fd, quint32 peer);
    void serve(StreamConnection &connection);
    using SizeKey = std::pair<int, int>; // an asked size's width and height; 0, 0 for none
    static SizeKey keyOf(QSize asked) { return asked.isEmpty() ? SizeKey{} : SizeKey{asked.width(), asked.height()}; }
    // The size a new viewer is served at: what it asked, unless too many others are asked already.
    QSize sizeToServe(std::optional<QSize> asked);                        // with m_clientLock held
    void offerToViewers(const StreamConnection::Part &part, QSize asked); // with m_clientLock held
    void reapFinished();                                                  // with m_clientLock held

    quint16 m_port;
    const Limits m_limits;
    std::unique_ptr<SerialQueue> m_queue;
    int m_listenerSocket = -1;
    std::thread m_listenerThread;
    std::atomic<bool> m_isRunning = false;
    std::atomic<quint16> m_pagePort = 0;
    std::atomic<quint64> m_acceptPauses = 0;
    std::function<void(const QString &)> m_onFailure;
    std::function<void()> m_onFrameWanted;
    std::mutex m_pauseLock; // with m_pauseWake, ends a pause when the server stops
    std::condition_variable m_pauseWake;
    std::shared_ptr<SSL_CTX> m_tls; // set before start(), then only read

    std::mutex m_clientLock; // guards the three below
    std::vector<std::unique_ptr<StreamConnection>> m_clientConnections;
    std::map<SizeKey, StreamConnection::Part> m_latestFrames; // the newest images by asked size, already framed
    QSet<quint32> m_allowed;
};

} // namespace orvane::host
