#include "host/plugins/mjpeg_server.h"

#include "host/plugins/stream_size.h"
#include "services/connection_check/lan_addresses.h"
#include "logging.h"

#include <QDebug>
#include <QFile>
#include <QHostAddress>
#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <pthread.h>
#include <set>
#include <sys/socket.h>
#include <unistd.h>

namespace orvane::host {

MJPEGServerError::MJPEGServerError(int code_, QString description_)
    : std::runtime_error(description_.toStdString()), code(code_), description(std::move(description_))
{}

QString MJPEGServerError::toString() const
{
    return QStringLiteral("Error Domain=%1 Code=%2 \"%3\"").arg(domain).arg(code).arg(description);
}

MJPEGServer::MJPEGServer(quint16 port, Limits limits)
    : m_port(port), m_limits(limits), m_queue(std::make_unique<SerialQueue>("orvane.mjpeg"))
{}

MJPEGServer::~MJPEGServer()
{
    stop();
    // m_queue is declared ahead of the lock and the lists, so implicit destruction would tear
    // those down first.
    m_queue.reset(); // before the members its items use
}

QByteArray MJPEGServer::okPage() { return QByteArrayLiteral("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nOK"); }

QByteArray MJPEGServer::streamHeader(const QByteArray &allowedOrigin)
{
    const QByteArray cors = allowedOrigin.isEmpty()
        ? QByteArray()
        : "Access-Control-Allow-Origin: " + allowedOrigin + "\r\nVary: Origin\r\n";
    return QByteArrayLiteral("HTTP/1.1 200 OK\r\n") + "Content-Type: multipart/x-mixed-replace; boundary="
        + QByteArray(boundary) + "\r\nCache-Control: no-cache\r\nConnection: keep-alive\r\n" + cors + "\r\n";
}

QByteArray MJPEGServer::badRequestPage()
{
    return QByteArrayLiteral("HTTP/1.1 400 Bad Request\r\nContent-Length: 11\r\nConnection: close\r\n\r\nBad Request");
}

QList<QByteArray> MJPEGServer::ownHostNames()
{
    QList<QByteArray> names{"127.0.0.1", "localhost", "[::1]"};
    for (const QString &address : lanIpv4Addresses())
        names.append(address.toLatin1());
    return names;
}

// Content-Length counts the image alone, not the CRLF that separates it from the next boundary.
// For a 5000-byte image, reserve() asks for the header plus 5002 bytes.
QByteArray MJPEGServer::framePart(const QByteArray &jpeg)
{
    QByteArray part = "--" + QByteArray(boundary)
        + "\r\nContent-Type: image/jpeg\r\nContent-Length: " + QByteArray::number(jpeg.size()) + "\r\n\r\n";
    part.reserve(part.size() + jpeg.size() + 2);
    part += jpeg;
    part += "\r\n";
    return part;
}

bool MJPEGServer::setTls(const QString &certificateFile, const QString &keyFile)
{
    std::shared_ptr<SSL_CTX> context(SSL_CTX_new(TLS_server_method()), SSL_CTX_free);
    if (!context || SSL_CTX_set_min_proto_version(context.get(), TLS1_2_VERSION) != 1
        || SSL_CTX_use_certificate_chain_file(context.get(), QFile::encodeName(certificateFile).constData()) != 1
        || SSL_CTX_use_PrivateKey_file(context.get(), QFile::encodeName(keyFile).constData(), SSL_FILETYPE_PEM) != 1
        || SSL_CTX_check_private_key(context.get()) != 1) {
        qCWarning(lcHost).noquote() << "MJPEGServer: the desktop's certificate does not load; the stream stays plain";
        return false;
    }
    // A frame is written as it fits the socket: what is left goes again from elsewhere.
    SSL_CTX_set_mode(context.get(), SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    m_tls = std::move(context);
    return true;
}

void MJPEGServer::start()
{
    if (m_isRunning || m_listenerSocket >= 0)
        return;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw MJPEGServerError(-1, QStringLiteral("Failed to create socket"));
    m_listenerSocket = fd;
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);

    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(m_port);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) < 0) {
        ::close(fd);
        m_listenerSocket = -1;
        throw MJPEGServerError(-2, QStringLiteral("Failed to bind socket on port %1").arg(m_port));
    }
    socklen_t length = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        m_port = ntohs(address.sin_port);
    if (::listen(fd, 64) < 0) {
        ::close(fd);
        m_listenerSocket = -1;
        throw MJPEGServerError(-3, QStringLiteral("Failed to listen on port %1").arg(m_port));
    }
    m_isRunning = true;
    m_listenerThread = std::thread([this] {
        pthread_setname_np(pthread_self(), "Orvane.MJPEG");
        runServer();
    });
}

namespace {

enum class AcceptFailure {
    retry, // the one connection failed: Linux hands its pending network error to accept
    pause, // the system is short of descriptors or memory for now
    fatal, // the listener itself is broken
};

AcceptFailure acceptFailureOf(int error)
{
    switch (error) {
    case EMFILE:
    case ENFILE:
    case ENOBUFS:
    case ENOMEM: return AcceptFailure::pause;
    case EINTR:
    case EAGAIN:
    case ECONNABORTED:
    case EPROTO:
    case EPERM:
    case ETIMEDOUT:
    case ENETDOWN:
    case ENETUNREACH:
    case ENONET:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENOPROTOOPT:
    case EOPNOTSUPP: return AcceptFailure::retry;
    default: return AcceptFailure::fatal;
    }
}

} // namespace

void MJPEGServer::runServer()
{
    const int listener = m_listenerSocket;
    quint64 pausedInARow = 0;
    while (m_isRunning) {
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        const int fd = ::accept4(listener, reinterpret_cast<sockaddr *>(&peer), &length, SOCK_CLOEXEC);
        if (fd < 0) {
            const int error = errno;
            if (!m_isRunning)
                return; // stop() shut the listener down
            switch (acceptFailureOf(error)) {
            case AcceptFailure::retry: continue;
            case AcceptFailure::pause:
                // The connection waits in the backlog meanwhile; it is taken once there is room.
                if (pausedInARow++ == 0)
                    qCWarning(lcHost).noquote()
                        << QStringLiteral("MJPEGServer: cannot accept (%1), trying again every %2 ms")
                               .arg(qt_error_string(error))
                               .arg(m_limits.acceptPause.count());
                ++m_acceptPauses;
                pauseAccepting();
                continue;
            case AcceptFailure::fatal: break;
            }
            const QString why = QStringLiteral("Stopped accepting connections: %1").arg(qt_error_string(error));
            qCWarning(lcHost).noquote() << "MJPEGServer:" << why;
            m_isRunning = false;
            if (m_onFailure)
                m_onFailure(why);
            return;
        }
        if (pausedInARow > 0) {
            qCInfo(lcHost).noquote() << QStringLiteral("MJPEGServer: accepting again after %1 tries").arg(pausedInARow);
            pausedInARow = 0;
        }
        const quint32 address = ntohl(peer.sin_addr.s_addr);
        if (answeredAtAccept(fd, address))
            continue;
        m_queue->submit([this, fd, address] { handleClient(fd, address); });
    }
}

void MJPEGServer::pauseAccepting()
{
    std::unique_lock lock(m_pauseLock);
    m_pauseWake.wait_for(lock, m_limits.acceptPause, [this] { return !m_isRunning; });
}

// True means the descriptor has been answered and closed here; false leaves it open for the
// caller. The lock covers the lookup, not the socket calls.
bool MJPEGServer::answeredAtAccept(int fd, quint32 peer)
{
    {
        std::lock_guard lock(m_clientLock);
        if (m_allowed.contains(peer))
            return false;
    }
    // Never a slot, a thread or a wait: peers that are not paired cannot crowd out those that are.
    qCInfo(lcHost).noquote() << "MJPEGServer: stream refused to" << QHostAddress(peer).toString();
    const QByteArray page = okPage();
    ::send(fd, page.constData(), size_t(page.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
    ::shutdown(fd, SHUT_WR);
    // Reading what already arrived lets the close end with a FIN, not a reset that
    // could cost the peer the page; a few reads at most.
    char buffer[4096];
    for (int i = 0; i < 16 && ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) > 0; ++i) {}
    ::close(fd);
    return true;
}

// Finished connections are reaped first so that they do not count against the limits. With the
// defaults, a ninth connection from one address, or a sixty-fifth in all, is closed without an
// answer. The m_isRunning test catches clients still queued when stop() ran.
void MJPEGServer::handleClient(int fd, quint32 peer)
{
    std::lock_guard lock(m_clientLock);
    reapFinished();
    const auto fromPeer = size_t(std::count_if(m_clientConnections.cbegin(), m_clientConnections.cend(),
                                               [peer](const auto &c) { return c->peer() == peer; }));
    if (!m_isRunning || m_clientConnections.size() >= m_limits.maxConnections
        || fromPeer >= m_limits.maxConnectionsPerAddress) {
        ::close(fd);
        return;
    }
    auto connection = std::make_unique<StreamConnection>(fd, peer);
    // The lock is still held, so serve() on the connection's thread cannot mark a viewer before
    // the connection is in the list.
    connection->start([this](StreamConnection &c) { serve(c); });
    m_clientConnections.push_back(std::move(connection));
}

void MJPEGServer::serve(StreamConnection &connection)
{
    // The first byte, a TLS handshake and the head share the request limit.
    const auto deadline = std::chrono::steady_clock::now() + m_limits.requestLimit;
    const auto left = [deadline] {
        return std::max(
            std::chrono::milliseconds(0),
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()));
    };
    if (m_tls) {
        const std::optional<char> first = connection.peekFirstByte(left());
        if (!first || (*first == 0x16 && !connection.startTls(m_tls.get(), left())))
            return;
    }
    const std::optional<StreamRequest> request = parseStreamRequest(connection.readRequestHead(left()));
    if (!request) {
        connection.sendAll(badRequestPage(), m_limits.stallLimit);
        return;
    }
    bool allowed = false;
    {
        std::lock_guard lock(m_clientLock);
        allowed = m_allowed.contains(connection.peer());
    }
    const bool wantsStream = request->wantsStream();
    if (wantsStream && !allowed)
        qCInfo(lcHost).noquote() << "MJPEGServer: stream refused to" << QHostAddress(connection.peer()).toString();
    if (!wantsStream || !allowed) {
        connection.sendAll(okPage(), m_limits.stallLimit);
        return;
    }
    const quint16 pagePort = m_pagePort;
    const QByteArray origin = pagePort && !request->origin.isEmpty()
        ? allowedPageOrigin(*request, pagePort, ownHostNames())
        : QByteArray();
    if (!connection.sendAll(streamHeader(origin), m_limits.stallLimit))
        return;
    bool wantsFrame = false;
    {
        std::lock_guard lock(m_clientLock);
        if (!m_isRunning)
            return;
        connection.setAskedSize(sizeToServe(askedStreamSize(request->target)));
        connection.markViewer();
        const auto latest = m_latestFrames.find(keyOf(connection.askedSize()));
        if (latest != m_latestFrames.end())
            connection.offer(latest->second);
        else
            wantsFrame = true;
    }
    if (wantsFrame && m_onFrameWanted)
        m_onFrameWanted();
    connection.pumpParts(m_limits.stallLimit);
}

void MJPEGServer::pushFrame(const QByteArray &jpeg) { pushFrames({{QSize(), jpeg}}); }

void MJPEGServer::pushFrames(const QList<std::pair<QSize, QByteArray>> &jpegs)
{
    m_queue->submit([this, jpegs] {
        std::map<SizeKey, StreamConnection::Part> parts;
        for (const auto &[asked, jpeg] : jpegs)
            parts[keyOf(asked)] = std::make_shared<const QByteArray>(framePart(jpeg));
        std::lock_guard lock(m_clientLock);
        m_latestFrames = std::move(parts);
        reapFinished();
        for (const auto &[key, part] : m_latestFrames)
            offerToViewers(part, QSize(key.first, key.second));
    });
}

void MJPEGServer::repeatLatestFrame()
{
    m_queue->submit([this] {
        std::lock_guard lock(m_clientLock);
        reapFinished();
        for (const auto &[key, part] : m_latestFrames)
            offerToViewers(part, QSize(key.first, key.second));
    });
}

QSize MJPEGServer::sizeToServe(std::optional<QSize> asked)
{
    if (!asked)
        return {};
    std::set<SizeKey> others;
    for (const auto &connection : m_clientConnections)
        if (connection->isViewer() && !connection->finished() && !connection->askedSize().isEmpty())
            others.insert(keyOf(connection->askedSize()));
    if (!others.contains(keyOf(*asked)) && others.size() >= size_t(StreamSizeLimits::maxSizes))
        return {};
    return *asked;
}

void MJPEGServer::offerToViewers(const StreamConnection::Part &part, QSize asked)
{
    const SizeKey key = keyOf(asked);
    for (const auto &connection : m_clientConnections)
        if (connection->isViewer() && keyOf(connection->askedSize()) == key)
            connection->offer(part);
}

QList<QSize> MJPEGServer::viewerSizes()
{
    std::lock_guard lock(m_clientLock);
    std::set<SizeKey> keys;
    for (const auto &connection : m_clientConnections)
        if (connection->isViewer() && !connection->finished())
            keys.insert(keyOf(connection->askedSize()));
    QList<QSize> sizes;
    for (const SizeKey &key : keys)
        sizes.append(key == SizeKey{} ? QSize() : QSize(key.first, key.second));
    return sizes;
}

void MJPEGServer::reapFinished()
{
    std::erase_if(m_clientConnections, [](const auto &c) { return c->finished(); });
}

void MJPEGServer::setAllowedViewers(const QSet<quint32> &addresses)
{
    std::lock_guard lock(m_clientLock);
    m_allowed = addresses;
    // close() leaves the connection in the list; a later reapFinished() removes it once it reports
    // finished().
    for (const auto &connection : m_clientConnections)
        if (connection->isViewer() && !m_allowed.contains(connection->peer()))
            connection->close();
}

int MJPEGServer::viewerCount()
{
    std::lock_guard lock(m_clientLock);
    int count = 0;
    // A finished connection can stay listed until the next reap, hence the second test.
    for (const auto &connection : m_clientConnections)
        if (connection->isViewer() && !connection->finished())
            ++count;
    return count;
}

void MJPEGServer::stop()
{
    m_isRunning = false;
    {
        std::lock_guard lock(m_pauseLock); // a pause that checked before the store above is waiting now
    }
    m_pauseWake.notify_all();
    std::vector<std::unique_ptr<StreamConnection>> closing;
    {
        std::lock_guard lock(m_clientLock);
        closing.swap(m_clientConnections);
    }
    for (const auto &connection : closing)
        connection->close();
    closing.clear(); // waits for each connection's thread, then closes its descriptor

    if (m_listenerSocket >= 0) {
        // Closing alone does not wake a blocked accept on Linux; shutting down does.
        ::shutdown(m_listenerSocket, SHUT_RDWR);
        if (m_listenerThread.joinable())
            m_listenerThread.join();
        ::close(m_listenerSocket);
        m_listenerSocket = -1;
    }
}

} // namespace orvane::host
