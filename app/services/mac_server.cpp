#include "services/mac_server.h"

#include "logging.h"
#include "models/bounded_text.h"
#include "services/http_front_door.h"
#include "services/protocol.h"
#include "services/web_deck_pages.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>
#include <QCoro/QCoroSignal>
#include <algorithm>
#include <stdexcept>

namespace orvane {

namespace {
const QByteArray kPlainBody = "Orvane companion is running.";
const QString kTooManyLinks = QStringLiteral("Too many phones are connected.");

// "deckSync" or "liveData" for a message that carries the whole of that state (a newer
// one makes an older one pointless), empty for any other. Messages are compact JSON
// with "type" first, as dumpJson writes them.
QStringView stateKind(const QString &text)
{
    static const QString prefix = QStringLiteral("{\"type\":\"");
    if (!text.startsWith(prefix))
        return {};
    // Only the start of the text is looked at, so a large message is never parsed here. In
    // {"type":"deckSync", the prefix takes 9 characters, the kind the next 8, and the closing
    // quote must sit at index 17; a longer type that merely begins with "deckSync" fails that last
    // test. The result points into `text` and must not outlive it.
    const QStringView kind = QStringView(text).sliced(prefix.size()).left(8);
    const bool whole = kind == MsgType::deckSync || kind == MsgType::liveData;
    return whole && text.size() > prefix.size() + 8 && text.at(prefix.size() + 8) == QLatin1Char('"') ? kind
                                                                                                      : QStringView();
}

// Identifies a state message's content; the desktop's own text, so no adversary.
QByteArray digestOf(const QString &text)
{
    // Hashes the UTF-16 units as they lie in memory, without converting them. The digests are
    // compared only with each other, so the byte order does not matter.
    const QByteArrayView bytes(reinterpret_cast<const char *>(text.constData()),
                               text.size() * qsizetype(sizeof(QChar)));
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

QString peerIpv4(const QWebSocket *socket)
{
    bool ok = false;
    // An IPv4 address mapped into IPv6 also converts, so it gets the same text as the plain one; a
    // real IPv6 address keeps its own text.
    const quint32 v4 = socket->peerAddress().toIPv4Address(&ok);
    return ok ? QHostAddress(v4).toString() : socket->peerAddress().toString();
}
} // namespace

MacServer::MacServer(QString macName, std::optional<QString> macAddress, Callbacks callbacks, QList<quint16> ports,
                     Limits limits, QObject *parent)
    : QObject(parent), m_macName(std::move(macName)), m_macAddress(std::move(macAddress)),
      m_callbacks(std::move(callbacks)), m_ports(std::move(ports)), m_limits(limits)
{}

QCoro::Task<MacServer::Reply> MacServer::replyNow(Reply reply) { co_return reply; }

// A second handler for the same type replaces the first.
void MacServer::handle(QLatin1String type, Handler handler) { m_handlers.insert(QString(type), std::move(handler)); }

MacServer::~MacServer()
{
    // Going away is not a connection change the store should hear of.
    for (const Client &c : std::as_const(clients)) {
        if (c.socket) {
            // Disconnected first, because abort() can emit disconnected(), which would run _drop()
            // and change the list being walked.
            c.socket->disconnect(this);
            c.socket->abort();
        }
    }
}

QCoro::Task<int> MacServer::start()
{
    m_ws = new QWebSocketServer(QStringLiteral("Orvane"), QWebSocketServer::NonSecureMode, this);
    connect(m_ws, &QWebSocketServer::newConnection, this, [this] {
        while (QWebSocket *socket = m_ws->nextPendingConnection())
            _handle(socket);
    });
    m_door = new HttpFrontDoor(
        kPlainBody,
        [this](QTcpSocket *socket) {
            noteUpgrade(socket);
            m_ws->handleConnection(socket);
        },
        this);
    m_door->setRoute([this](const QByteArray &head, bool encrypted) {
        return WebDeckPages::answer(head, m_webDeckLooks, encrypted);
    });
    m_door->setTls(m_tls);
    for (quint16 candidate : m_ports) {
        if (m_door->listen(QHostAddress::AnyIPv4, candidate)) {
            m_port = m_door->port();
            co_return m_port;
        }
    }
    throw std::runtime_error("Could not bind a port for Orvane");
}

namespace {
QString placeOf(const QHostAddress &address, quint16 port)
{
    return address.toString() + QLatin1Char(' ') + QString::number(port);
}
} // namespace

void MacServer::noteUpgrade(QTcpSocket *socket)
{
    m_upgrading.removeIf([](const auto &entry) { return entry.value().isNull(); });
    if (auto *tls = qobject_cast<QSslSocket *>(socket))
        m_upgrading.insert(placeOf(tls->peerAddress(), tls->peerPort()), tls);
}

QPointer<QSslSocket> MacServer::takeUpgraded(const QWebSocket *socket)
{
    return m_upgrading.take(placeOf(socket->peerAddress(), socket->peerPort()));
}

qint64 MacServer::unsent(const Client &client)
{
    // Over TLS, what the WebSocket wrote is encrypted at once and waits below it.
    return client.socket->bytesToWrite() + (client.tls ? client.tls->encryptedBytesToWrite() : 0);
}

std::optional<bool> MacServer::isEncrypted(const QString &deviceId) const
{
    for (const Client &c : clients)
        if (c.paired && c.socket && c.deviceId == deviceId)
            return !c.tls.isNull();
    return std::nullopt;
}

void MacServer::_handle(QWebSocket *socket)
{
    socket->setParent(this);
    const QPointer<QSslSocket> tls = takeUpgraded(socket);
    // Qt's own limits are ~2 GiB; a larger message closes the connection.
    socket->setMaxAllowedIncomingMessageSize(quint64(m_limits.maxMessageBytes));
    socket->setMaxAllowedIncomingFrameSize(quint64(m_limits.maxMessageBytes));
    socket->setOutgoingFrameSize(quint64(m_limits.maxMessageBytes)); // one message, one frame (Qt splits at 512 KiB)
    // One address gets a share of the unpaired slots, so a single host cannot keep
    // every new phone from reaching the pairing step.
    const bool full = unpairedCount() >= m_limits.maxUnpaired;
    if (full || unpairedCount(socket->peerAddress()) >= m_limits.maxUnpairedPerAddress) {
        if (full)
            qCInfo(lcLink).noquote() << "Refusing link connection: too many unpaired connections";
        else
            qCInfo(lcLink).noquote() << "Refusing link connection: too many unpaired connections from"
                                     << peerIpv4(socket);
        socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("Too many unpaired connections"));
        socket->deleteLater();
        return;
    }
    clients.append(Client{socket, tls, false});

    connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString &frame) {
        onMessage(socket, frame); // each frame runs on its own; a slow run holds back nothing
    });
    connect(socket, &QWebSocket::disconnected, this, [this, socket] { _drop(socket); });
    connect(socket, &QWebSocket::bytesWritten, this, [this, socket] { flushWaiting(socket); });
    connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            [socket](QAbstractSocket::SocketError) { socket->abort(); });

    // A connection that never pairs does not get to stay.
    QPointer<QWebSocket> guard(socket);
    QTimer::singleShot(m_limits.unpairedTimeout, socket, [this, guard] {
        Client *c = guard ? find(guard) : nullptr;
        if (c && !c->paired)
            guard->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("Pairing timed out"));
    });

    sendTo(socket, dumpJson(Msg::hello(m_macName, m_macAddress, m_desktopId, m_desktopOs)));
}

void MacServer::_drop(QWebSocket *socket)
{
    // Read before the removal below, which takes the flag away with the entry.
    const bool wasPaired = find(socket) && find(socket)->paired;
    const qsizetype before = clients.size();
    // Entries whose socket has already been deleted are swept out as well.
    clients.removeIf([socket](const Client &c) { return c.socket == socket || !c.socket; });
    socket->deleteLater();
    // Nothing removed means the connection was already taken out, so nobody is told twice.
    if (before == clients.size())
        return;
    if (wasPaired)
        Q_EMIT pairedPeersChanged();
    // Reported only when the list is empty: of two paired phones, the first to leave causes just
    // pairedPeersChanged().
    if (clients.isEmpty() && m_callbacks.onConnectionChanged)
        m_callbacks.onConnectionChanged(false, std::nullopt);
}

// The pointer leads into `clients` and goes stale when entries are added or removed, so look it up
// again after a wait or anything else that may change the list.
MacServer::Client *MacServer::find(QWebSocket *socket)
{
    for (Client &c : clients)
        if (c.socket == socket)
            return &c;
    return nullptr;
}

int MacServer::unpairedCount(const std::optional<QHostAddress> &from) const
{
    int n = 0;
    for (const Client &c : clients)
        n += c.socket && !c.paired && (!from || c.socket->peerAddress() == *from);
    return n;
}

QCoro::Task<> MacServer::onMessage(QPointer<QWebSocket> socket, QString frame)
{
    auto incoming = parsePhoneMessage(frame);
    if (!incoming || !socket)
        co_return;
    Client *client = find(socket);
    if (!client)
        co_return;
    const QString &type = incoming->type;
    // Anything the phone sends on a resumed link, a ping too, shows it read the answer
    // that carried its token; a new "pair" or "resume" settles the link afresh.
    if (client->paired && client->tokenUnsure && type != MsgType::pair && type != MsgType::resume) {
        client->tokenUnsure = false;
        if (m_callbacks.onTokenHeld)
            m_callbacks.onTokenHeld(client->deviceId);
    }
    if (type == MsgType::ping) {
        sendTo(socket, dumpJson(Msg::pong()));
        co_return;
    }
    if (type == MsgType::pair) {
        handlePair(socket, incoming->body);
        co_return;
    }
    if (type == MsgType::resume) {
        handleResume(socket, incoming->body);
        co_return;
    }
    if (!client->paired) // nothing else is honoured before pairing
        co_return;
    if (type == MsgType::requestSync && m_decksSource.texts) {
        sendDecks(*client, m_decksSource.texts(), /*always=*/true);
        if (const QString live = m_decksSource.live ? m_decksSource.live() : QString(); !live.isEmpty())
            sendTo(socket, live);
        co_return;
    }
    if (type == MsgType::renameDevice) { // about the device this link paired as
        if (const auto name = readRenameDevice(incoming->body); name && m_callbacks.onRenamed)
            m_callbacks.onRenamed(client->deviceId, *name);
        co_return;
    }
    co_await dispatch(socket, type, std::move(incoming->body));
}

QCoro::Task<> MacServer::dispatch(QPointer<QWebSocket> socket, QString type, Json msg)
{
    const auto entry = m_handlers.constFind(type);
    if (entry == m_handlers.cend())
        co_return;
    const Handler handler = *entry; // the table may change while this one waits
    QPointer<MacServer> self(this);
    Reply reply;
    try {
        reply = co_await handler(std::move(msg));
    } catch (const std::exception &e) {
        // E.g. a tile that does not decode: no answer, and the phone waits out its
        // time-out. The log says why, with the type only: the message may carry a token.
        qCWarning(lcLink).noquote()
            << QStringLiteral("No answer to a \"%1\" message: %2").arg(type, boundedText(QString::fromUtf8(e.what())));
        co_return;
    }
    if (!self || !socket)
        co_return;
    for (const QString &text : reply.messages)
        sendTo(socket, text);
}

void MacServer::handlePair(QWebSocket *socket, const Json &msg)
{
    auto request = readPair(msg);
    if (!request || !m_callbacks.onPair || !roomToPair(socket))
        return;
    settle(socket, m_callbacks.onPair(request->code, request->device, linkPeer(socket)), request->device);
}

void MacServer::handleResume(QWebSocket *socket, const Json &msg)
{
    auto request = readResume(msg);
    if (!request || !m_callbacks.onResume || !roomToPair(socket))
        return;
    settle(socket, m_callbacks.onResume(request->token, request->device, linkPeer(socket)), request->device);
}

LinkPeer MacServer::linkPeer(QWebSocket *socket)
{
    const Client *client = find(socket);
    return LinkPeer{peerIpv4(socket), client && client->tls};
}

bool MacServer::roomToPair(QWebSocket *socket)
{
    const Client *client = find(socket);
    const auto paired = std::count_if(clients.cbegin(), clients.cend(),
                                      [](const Client &c) { return c.paired && c.socket; });
    if (!client || client->paired || paired < m_limits.maxPaired)
        return true;
    sendTo(socket, dumpJson(Msg::pairResult(false, kTooManyLinks, m_macName, m_macAddress)));
    return false;
}

void MacServer::settle(QWebSocket *socket, const PairOutcome &outcome, const Json &device)
{
    if (outcome.ok) // one link per device record: the newest, as an older one may be dead
        closeLinks(outcome.deviceId, socket, QStringLiteral("This phone connected again"));
    Client *client = find(socket);
    if (outcome.ok && client) {
        client->paired = true;
        client->deviceId = outcome.deviceId;
        client->tokenUnsure = outcome.resumeToken.has_value();
        client->patches = speaksDeckPatches(device);
        client->decksDigest.clear();
        Q_EMIT pairedPeersChanged();
    }
    sendTo(socket, dumpJson(Msg::pairResult(outcome.ok, outcome.error, m_macName, m_macAddress, outcome.resumeToken)));
    if (outcome.ok && m_callbacks.onConnectionChanged)
        m_callbacks.onConnectionChanged(true, deviceName(device));
}

void MacServer::closeDevice(const QString &deviceId)
{
    closeLinks(deviceId, nullptr, QStringLiteral("This phone was removed"));
}

void MacServer::closeLinks(const QString &deviceId, QWebSocket *keep, const QString &why)
{
    QList<QWebSocket *> closing;
    for (const Client &c : std::as_const(clients))
        if (c.paired && c.socket && c.socket != keep && !deviceId.isEmpty() && c.deviceId == deviceId)
            closing.append(c.socket);
    if (closing.isEmpty())
        return;
    // Out of the list at once, they count against no limit and get nothing more while
    // their close takes its time; one that never finishes closing is cut off.
    clients.removeIf([&closing](const Client &c) { return closing.contains(c.socket.data()); });
    for (QWebSocket *socket : std::as_const(closing)) {
        socket->disconnect(this);
        connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(m_limits.stalledTimeout, socket, [socket] { socket->abort(); });
        socket->close(QWebSocketProtocol::CloseCodeNormal, why);
    }
    Q_EMIT pairedPeersChanged();
    if (clients.isEmpty() && m_callbacks.onConnectionChanged)
        m_callbacks.onConnectionChanged(false, std::nullopt);
}

void MacServer::broadcast(const QString &text)
{
    const QStringView kind = stateKind(text);
    // Computed once and compared with each paired phone's last digest, so the text is not hashed
    // again per phone.
    const QByteArray digest = kind.isEmpty() ? QByteArray() : digestOf(text);
    for (Client &c : clients)
        if (c.paired && (kind.isEmpty() || noteState(c, kind, digest)))
            deliver(c.socket, text);
}

void MacServer::broadcastDecks()
{
    if (!m_decksSource.texts)
        return;
    const DeckTexts texts = m_decksSource.texts();
    for (qsizetype i = 0; i < clients.size(); ++i) // delivering may cut a phone off, never remove it
        if (clients[i].paired)
            sendDecks(clients[i], texts, /*always=*/false);
}

void MacServer::sendDecks(Client &client, const DeckTexts &texts, bool always)
{
    // The digest names the decks, pictures and all (by their hashes): whole syncs are
    // told apart by it too, never by hashing their megabytes again.
    if (!client.patches) {
        if (noteState(client, QString(MsgType::deckSync), texts.digest.toLatin1()) || always)
            deliver(client.socket, m_decksSource.whole());
        return;
    }
    const QString held = std::exchange(client.decksDigest, texts.digest);
    if (held == texts.digest && !always)
        return;
    const bool patchable = !always && !texts.patch.isEmpty() && held == texts.base;
    deliver(client.socket, patchable ? texts.patch : texts.light);
}

void MacServer::sendTo(Connection connection, const QString &text)
{
    const QStringView kind = stateKind(text);
    // The result is ignored because a direct answer goes out even when unchanged. Noting it still
    // matters: a later broadcast of the same state then skips this phone.
    if (Client *client = find(connection); client && !kind.isEmpty())
        noteState(*client, kind, digestOf(text));
    deliver(connection, text);
}

bool MacServer::noteState(Client &client, QStringView kind, const QByteArray &digest)
{
    // A kind not sent before starts with an empty digest, which no SHA-1 result equals, so the
    // first state of each kind goes out. The note is made when the text is handed to deliver(),
    // even if it then waits in the queue.
    QByteArray &last = client.sentStates[kind.toString()];
    if (last == digest)
        return false;
    last = digest;
    return true;
}

void MacServer::deliver(QWebSocket *socket, const QString &text)
{
    if (!socket || !socket->isValid())
        return;
    Client *client = find(socket);
    if (!client || (client->waiting.isEmpty() && unsent(*client) < m_limits.socketWindowBytes)) {
        socket->sendTextMessage(text);
        return;
    }
    // The socket holds enough already. A message that carries a whole state takes the
    // place of an older one of its kind still waiting (in place, so whatever came after
    // that one still comes after a state at least as new); others queue up, capped.
    const QStringView kind = stateKind(text);
    if (!kind.isEmpty()) {
        for (QString &older : client->waiting) {
            if (stateKind(older) == kind) {
                older = text;
                return;
            }
        }
    } else {
        client->waitingBytes += text.size();
    }
    client->waiting.append(text);
    if (client->waitingBytes > m_limits.maxQueuedBytes) {
        cutOff(socket, "too much is waiting for it");
        return;
    }
    if (!client->stalled) {
        client->stalled = new QTimer(socket);
        client->stalled->setSingleShot(true);
        connect(client->stalled, &QTimer::timeout, this, [this, socket] { cutOff(socket, "it takes nothing"); });
    }
    if (!client->stalled->isActive())
        client->stalled->start(m_limits.stalledTimeout);
}

void MacServer::flushWaiting(QWebSocket *socket)
{
    Client *client = find(socket);
    if (!client || client->waiting.isEmpty())
        return;
    if (client->stalled)
        client->stalled->start(m_limits.stalledTimeout); // it took something
    while (!client->waiting.isEmpty() && unsent(*client) < m_limits.socketWindowBytes) {
        const QString text = client->waiting.takeFirst();
        if (stateKind(text).isEmpty())
            client->waitingBytes -= text.size();
        socket->sendTextMessage(text);
    }
    if (client->waiting.isEmpty() && client->stalled)
        client->stalled->stop();
}

void MacServer::cutOff(QWebSocket *socket, const char *why)
{
    qCInfo(lcLink).noquote() << "Dropping link connection from" << peerIpv4(socket) << "-" << why;
    // Callers may be walking the list of clients: the socket is cut off now (aborting
    // discards what it holds) and taken out of the list once they are done.
    socket->disconnect(this);
    socket->abort();
    if (Client *client = find(socket)) {
        client->waiting.clear();
        client->waitingBytes = 0;
    }
    // The disconnected() link to _drop() was cut above, so the removal has to be queued by hand.
    QMetaObject::invokeMethod(
        this, [this, socket] { _drop(socket); }, Qt::QueuedConnection);
}

// Counts unpaired connections too.
bool MacServer::hasClients() const { return !clients.isEmpty(); }

QStringList MacServer::pairedPeerAddresses() const
{
    QStringList addresses;
    for (const Client &c : clients)
        if (c.paired && c.socket)
            addresses.append(peerIpv4(c.socket));
    addresses.removeDuplicates();
    return addresses;
}

QCoro::Task<> MacServer::stop()
{
    QPointer<MacServer> self(this);
    // The list is emptied before the first wait: late frames then find no client, and the loop
    // walks its own copy whatever connects meanwhile.
    const QList<Client> open = clients;
    clients.clear();
    for (const Client &c : open) {
        if (!c.socket)
            continue;
        QPointer<QWebSocket> socket = c.socket;
        socket->disconnect(this);
        socket->close();
        // Connections are waited for one after another, up to two seconds each, so three phones
        // that do not respond can take six seconds.
        if (socket && socket->state() != QAbstractSocket::UnconnectedState)
            co_await qCoro(socket.data(), &QWebSocket::disconnected, std::chrono::seconds(2));
        if (socket)
            socket->deleteLater();
    }
    // Also closes connections that arrived during the waits, since the door was still listening.
    if (self)
        closeNow();
}

void MacServer::closeNow()
{
    for (const Client &c : std::as_const(clients)) {
        if (c.socket) {
            c.socket->disconnect(this);
            c.socket->close();
        }
    }
    // The store hears nothing of this. The sockets remain children of the server.
    clients.clear();
    if (m_door)
        m_door->close();
    if (m_ws)
        m_ws->close();
}

} // namespace orvane
