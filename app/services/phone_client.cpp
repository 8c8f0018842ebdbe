#include "services/phone_client.h"

#include "ids.h"
#include "logging.h"
#include "services/certificate_pin.h"
#include "services/mac_server.h"
#include "services/phone_waiter.h"
#include "services/protocol.h"

#include <QDebug>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QSslSocket>
#include <QUrl>
#include <QWebSocket>
#include <algorithm>

namespace orvane {

namespace {
// The client does not know what the desktop runs: its own texts say "computer".
const QString kNotConnected = QStringLiteral("Not connected to the computer");
const QString kRunTimedOut = QStringLiteral("Timed out waiting for the computer");
const QString kNoPairAnswer = QStringLiteral("The computer didn’t respond. Check the code and Wi-Fi.");
const QString kUnreachable = QStringLiteral("Couldn’t reach the computer at %1:%2");
const QString kIconSuffix = QStringLiteral("_icon");
const QString kNotOurMac = QStringLiteral("Another computer answers at %1:%2");

// The largest message a desktop sends is a "deckSync" with pictures, each at most
// 2.7 MB as Base64 (TilePictureLimits): a deck of eight is 21 MiB, the decks of a
// real set are far less. Twice the desktop's own cap on what phones send it (16 MiB,
// MacServerLimits), and half of what the phone keeps of pictures in all, so a sync
// it takes always fits there.
constexpr quint64 kMaxIncomingBytes = 32ull * 1024 * 1024;
// How long a closing handshake may take before the socket is simply dropped.
constexpr std::chrono::milliseconds kCloseLimit{2000};

ConnectOutcome unreachable(const QString &host, int port, const PhoneClient::Opening &opening)
{
    return ConnectOutcome{.error = kUnreachable.arg(host).arg(port),
                          .macAddress = std::nullopt,
                          .macName = QStringLiteral("Mac"),
                          .ok = false,
                          .failure = opening.failure,
                          .failureDetail = opening.detail};
}

// A link that did not open, by what its socket went through: a connection that got
// as far as sending the upgrade reached some program; one that never did stopped
// on the way, and the socket's error says where.
LinkFailure failureOf(bool timedOut, bool reachedPeer, QAbstractSocket::SocketError error)
{
    if (reachedPeer)
        return LinkFailure::NotOrvane;
    if (timedOut)
        return LinkFailure::TimedOut;
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError: return LinkFailure::Refused;
    case QAbstractSocket::NetworkError: return LinkFailure::NoRoute; // EHOSTUNREACH, ENETUNREACH
    case QAbstractSocket::HostNotFoundError: return LinkFailure::NameNotFound;
    case QAbstractSocket::SocketAccessError: return LinkFailure::BlockedHere; // EACCES, EPERM
    case QAbstractSocket::SocketTimeoutError: return LinkFailure::TimedOut;
    default: return LinkFailure::Other;
    }
}

ConnectOutcome noPairAnswer() { return ConnectOutcome{kNoPairAnswer, std::nullopt, QStringLiteral("Mac"), false}; }

ConnectOutcome identityChanged()
{
    ConnectOutcome outcome{kIdentityChanged, std::nullopt, QStringLiteral("Mac"), false};
    outcome.identityChanged = true;
    return outcome;
}

// The certificate a peer presented, as its certificate errors name it.
QSslCertificate presentedIn(const QList<QSslError> &errors)
{
    for (const QSslError &e : errors)
        if (!e.certificate().isNull())
            return e.certificate();
    return QSslCertificate();
}

void cancel(QList<QMetaObject::Connection> &connections)
{
    for (const auto &c : std::as_const(connections))
        QObject::disconnect(c);
    // Emptied so that a second call on the same list does nothing.
    connections.clear();
}

const auto kSocketError = qOverload<QAbstractSocket::SocketError>(&QWebSocket::error);
} // namespace

struct PhoneClient::Private {
    PhoneClient *q;
    PhoneClientTimeouts timeouts;
    QHash<QString, PhoneClient::Handler> handlers;

    QPointer<QWebSocket> channel;
    QByteArray channelFingerprint; // of the channel's certificate; empty when plain
    // The channel's own signal connections, kept so they can be cut before the socket is closed on
    // purpose.
    QList<QMetaObject::Connection> frameListener;
    // Waiters by request id; an entry leaves when its answer arrives or its wait times out.
    QHash<QString, PhoneWaiter<ActionOutcome>> pendingRuns;
    QHash<QString, PhoneWaiter<std::optional<QByteArray>>> pendingIcons;
    std::optional<PhoneWaiter<ConnectOutcome>> pairWaiter;
    // The "hello" of the link being opened or in use, and a wait for it.
    std::optional<HelloMsg> hello;
    // Set only while connectAndResume() waits for a greeting that has not come yet.
    std::optional<PhoneWaiter<bool>> helloWaiter;
    // While resuming, the store hears "hello" only once it is the right desktop's.
    bool holdHello = false;
    std::optional<Json> heldHello;

    qint64 lastRequestMicros = 0;
    quint64 attempt = 0; // the newest connectAndPair; an older one still opening gives way

    // The clock in microseconds, bumped past the last id handed out so that two
    // requests started within one microsecond never share an id.
    QString nextRequestId()
    {
        // If the last id was 500 and the clock still reads 500, the next is 501. A clock set back
        // also goes on counting up from the last id.
        lastRequestMicros = std::max(nowMicros(), lastRequestMicros + 1);
        return QString::number(lastRequestMicros);
    }

    QWebSocket *newSocket()
    {
        auto *socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, q);
        socket->setMaxAllowedIncomingMessageSize(kMaxIncomingBytes);
        socket->setMaxAllowedIncomingFrameSize(kMaxIncomingBytes);
        // One message, one frame (Qt splits at 512 KiB); the desktop takes messages up to its cap.
        socket->setOutgoingFrameSize(quint64(MacServerLimits{}.maxMessageBytes));
        return socket;
    }

    // Frames are listened to from the start: "hello" may arrive with the handshake answer.
    QList<QMetaObject::Connection> listen(QWebSocket *socket)
    {
        // An error and a disconnect both end in _onDone(), which may therefore be called twice for
        // one socket; the second call finds that it is no longer the channel.
        return {
            QObject::connect(socket, &QWebSocket::textMessageReceived, q,
                             [this](const QString &frame) { _onData(frame); }),
            QObject::connect(socket, &QWebSocket::disconnected, q, [this, socket] { _onDone(socket); }),
            QObject::connect(socket, kSocketError, q,
                             [this, socket](QAbstractSocket::SocketError) { _onDone(socket); }),
        };
    }

    void dropSocket(QWebSocket *socket, QList<QMetaObject::Connection> &listener)
    {
        cancel(listener);
        socket->abort();
        socket->deleteLater();
    }

    void _onDone(QWebSocket *socket)
    {
        if (!socket || socket != channel)
            return; // still opening (the opener decides), or already handled
        cancel(frameListener);
        channel = nullptr;
        channelFingerprint.clear();
        socket->abort();
        socket->deleteLater();
        if (helloWaiter) {
            helloWaiter->complete(false);
            helloWaiter.reset();
        }
        Q_EMIT q->disconnected();
    }

    void _onData(const QString &frame)
    {
        auto incoming = parseIncoming(frame);
        if (!incoming)
            return;
        const QString &type = incoming->type;
        const Json &msg = incoming->body;

        if (type == MsgType::pairResult) {
            auto result = readPairResult(msg);
            // An answer without a name keeps the one already known.
            q->macName = result.name.value_or(q->macName);
            if (pairWaiter) {
                pairWaiter->complete(ConnectOutcome{result.error, result.macAddress, q->macName, result.ok,
                                                    result.resumeToken, hello ? hello->desktopId : std::nullopt});
                pairWaiter.reset();
            }
        } else if (type == MsgType::result) {
            auto result = readResult(msg);
            if (auto it = pendingRuns.find(result.requestId); it != pendingRuns.end()) {
                // Copied and removed before completing, so code that resumes and starts another
                // request finds the table settled, and the iterator is not used after a change.
                auto waiter = *it;
                pendingRuns.erase(it);
                waiter.complete(ActionOutcome{result.message, result.status});
            }
        } else if (type == MsgType::appIconResult) {
            // An unreadable answer completes nothing; the request then ends by its timeout.
            auto result = readAppIconResult(msg);
            if (!result)
                return;
            if (auto it = pendingIcons.find(result->requestId); it != pendingIcons.end()) {
                auto waiter = *it;
                pendingIcons.erase(it);
                waiter.complete(result->iconBytes);
            }
        } else if (type == MsgType::ping) {
            q->_send(Msg::pong());
        } else {
            if (type == MsgType::hello) {
                // Stored and announced to the waiter even when held back, because
                // connectAndResume() needs it to judge the desktop. Only the name and the handlers
                // have to wait.
                hello = readHello(msg);
                if (helloWaiter) {
                    helloWaiter->complete(true);
                    helloWaiter.reset();
                }
                if (holdHello) {
                    heldHello = msg;
                    return;
                }
                q->macName = hello->name;
            }
            dispatch(type, msg);
        }
    }

    void dispatch(const QString &type, const Json &msg)
    {
        // A type without a handler is dropped.
        if (const auto entry = handlers.constFind(type); entry != handlers.cend()) {
            const PhoneClient::Handler handler = *entry; // the table may change meanwhile
            handler(msg);
        }
    }
};

PhoneClient::PhoneClient(PhoneClientTimeouts timeouts, QObject *parent)
    : QObject(parent), d(std::make_unique<Private>(Private{.q = this, .timeouts = timeouts}))
{}

void PhoneClient::handle(QLatin1String type, Handler handler) { d->handlers.insert(QString(type), std::move(handler)); }

PhoneClient::~PhoneClient()
{
    // Going away is not the desktop hanging up: the store is not told.
    cancel(d->frameListener);
    if (d->channel)
        d->channel->abort();
}

bool PhoneClient::hasChannel() const { return !d->channel.isNull(); }

QString PhoneClient::peerHost() const
{
    if (!d->channel)
        return {};
    bool isV4 = false;
    const quint32 v4 = d->channel->peerAddress().toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : d->channel->peerAddress().toString();
}

// Without a channel the message is dropped without notice, so a caller waiting for an answer runs
// into its timeout.
void PhoneClient::_send(const Json &message)
{
    if (d->channel)
        d->channel->sendTextMessage(dumpJson(message));
}

void PhoneClient::sendRequestSync() { _send(Msg::requestSync()); }

QByteArray PhoneClient::channelFingerprint() const { return d->channel ? d->channelFingerprint : QByteArray(); }

QCoro::Task<PhoneClient::Opening> PhoneClient::openChannel(QString host, int port, LinkTrust trust)
{
    QPointer<PhoneClient> self(this);
    co_await disconnect();
    if (!self)
        co_return Opening{};
    const quint64 attempt = ++d->attempt;
    d->hello.reset();
    d->heldHello.reset();

    const bool tls = trust.mode != LinkTrust::Mode::plain;
    QWebSocket *socket = d->newSocket();
    QList<QMetaObject::Connection> listener = d->listen(socket);
    PhoneWaiter<bool> opened;
    // The upgrade request leaves only once the TCP connection (and TLS) stands.
    auto reachedPeer = std::make_shared<bool>(false);
    auto lastError = std::make_shared<QAbstractSocket::SocketError>(QAbstractSocket::UnknownSocketError);
    auto sawOther = std::make_shared<bool>(false);
    QList<QMetaObject::Connection> opening{
        connect(socket, &QWebSocket::bytesWritten, this, [reachedPeer] { *reachedPeer = true; }),
        connect(socket, &QWebSocket::connected, this, [opened] { opened.complete(true); }),
        connect(socket, &QWebSocket::disconnected, this, [opened] { opened.complete(false); }),
        connect(socket, kSocketError, this,
                [opened, lastError](QAbstractSocket::SocketError error) {
                    *lastError = error;
                    opened.complete(false);
                }),
    };
    if (tls) {
        // The desktop signs its own certificate, so its errors (self-signed, a name
        // that is not the address) are expected: they are let pass only for the pinned
        // certificate, or for any on first use, which is then what gets pinned.
        opening.append(
            connect(socket, &QWebSocket::sslErrors, this, [socket, trust, sawOther](const QList<QSslError> &errors) {
                const QByteArray presented = certificateFingerprint(presentedIn(errors));
                if (trust.mode == LinkTrust::Mode::firstUse && !presented.isEmpty())
                    socket->ignoreSslErrors();
                else if (!presented.isEmpty() && presented == trust.fingerprint)
                    socket->ignoreSslErrors();
                else
                    *sawOther = true;
            }));
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setProtocol(QSsl::TlsV1_2OrLater);
        configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
        socket->setSslConfiguration(configuration);
    }
    socket->open(QUrl(QString::fromLatin1(tls ? "wss://%1:%2" : "ws://%1:%2").arg(host).arg(port)));
    // Over TLS, whether the peer took the TCP connection: one that did and then gave no
    // TLS is something else than the desktop, one that did not is only away (asleep, off).
    auto reachedTcp = std::make_shared<bool>(false);
    if (auto *transport = tls ? socket->findChild<QSslSocket *>() : nullptr)
        opening.append(connect(transport, &QSslSocket::connected, this, [reachedTcp] { *reachedTcp = true; }));
    const std::optional<bool> answer = co_await opened.wait(d->timeouts.connect);
    if (!self)
        co_return Opening{};
    cancel(opening);
    const bool isOpen = answer.value_or(false);
    // A newer attempt started meanwhile, or the desktop hung up before we got here.
    if (!isOpen || attempt != d->attempt || socket->state() != QAbstractSocket::ConnectedState) {
        Opening failed{.ok = false,
                       .failure = failureOf(!answer, *reachedPeer || *reachedTcp || isOpen, socket->error()),
                       .detail = answer ? socket->errorString() : QString()};
        d->dropSocket(socket, listener);
        // Something took the connection but gave no TLS (or not to the end): not the
        // desktop that signs with this certificate, or one that knows no TLS.
        const bool answeredOtherwise = *reachedTcp || *lastError == QAbstractSocket::SslHandshakeFailedError;
        if (*sawOther)
            failed.trust = Opening::Trust::otherCertificate;
        else if (tls && answeredOtherwise)
            failed.trust = Opening::Trust::notTls;
        co_return failed;
    }
    QByteArray fingerprint;
    if (tls) {
        // Whatever passed the handshake, only the pinned certificate carries on.
        fingerprint = certificateFingerprint(socket->sslConfiguration().peerCertificate());
        const bool taken = trust.mode == LinkTrust::Mode::firstUse ? !fingerprint.isEmpty()
                                                                   : fingerprint == trust.fingerprint;
        if (!taken) {
            d->dropSocket(socket, listener);
            co_return Opening{.ok = false,
                              .failure = LinkFailure::NotOrvane,
                              .detail = {},
                              .trust = Opening::Trust::otherCertificate};
        }
    }
    d->channel = socket;
    d->channelFingerprint = fingerprint;
    d->frameListener = std::move(listener);
    co_return Opening{.ok = true, .failure = LinkFailure::None, .detail = {}};
}

QCoro::Task<PhoneClient::Opening> PhoneClient::openTrusted(QString host, int port, LinkTrust trust)
{
    QPointer<PhoneClient> self(this);
    const Opening opening = co_await openChannel(host, port, trust);
    if (!self || opening.trust != Opening::Trust::notTls || trust.mode != LinkTrust::Mode::firstUse)
        co_return opening;
    qCInfo(lcLink).noquote() << "The Mac at" << host + QLatin1Char(':') + QString::number(port)
                             << "speaks no TLS: pairing over an unencrypted link";
    co_return co_await openChannel(host, port, LinkTrust::plain());
}

QCoro::Task<ConnectOutcome> PhoneClient::askToPair(Json request)
{
    PhoneWaiter<ConnectOutcome> waiter;
    // In place before the request goes out, so that the answer finds it. The stored copy and the
    // one awaited below stand for the same wait.
    d->pairWaiter = waiter;
    _send(request);
    // Running out of time does not close the channel.
    auto answer = co_await waiter.wait(d->timeouts.pair);
    if (answer)
        co_return *answer;
    co_return noPairAnswer();
}

QCoro::Task<ConnectOutcome> PhoneClient::connectAndPair(QString code, Json device, QString host, int port,
                                                        LinkTrust trust)
{
    QPointer<PhoneClient> self(this);
    d->holdHello = false;
    const Opening opening = co_await openTrusted(host, port, trust);
    if (!self)
        co_return unreachable(host, port, opening);
    if (opening.trust == Opening::Trust::otherCertificate
        || (opening.trust == Opening::Trust::notTls && trust.mode == LinkTrust::Mode::pinned))
        co_return identityChanged();
    if (!opening.ok)
        co_return unreachable(host, port, opening);
    const QByteArray fingerprint = d->channelFingerprint;
    ConnectOutcome outcome = co_await askToPair(Msg::pair(code, device));
    outcome.fingerprint = fingerprint;
    co_return outcome;
}

QCoro::Task<ConnectOutcome> PhoneClient::connectAndResume(QString token, Json device, QString host, int port,
                                                          DesktopCheck isOurs, LinkTrust trust)
{
    QPointer<PhoneClient> self(this);
    d->holdHello = true;
    const Opening opening = co_await openChannel(host, port, trust);
    if (!self)
        co_return unreachable(host, port, opening);
    if (!opening.ok) {
        d->holdHello = false;
        // Another certificate, or none, where the pinned desktop should be: the token
        // stays with the phone, and the person is told.
        if (opening.trust != Opening::Trust::fine)
            co_return identityChanged();
        co_return unreachable(host, port, opening);
    }
    if (!d->hello) { // it often comes with the handshake, else just after
        PhoneWaiter<bool> greeted;
        d->helloWaiter = greeted;
        co_await greeted.wait(d->timeouts.pair);
        if (!self)
            co_return noPairAnswer();
        d->helloWaiter.reset();
    }
    d->holdHello = false;
    if (!d->hello || !d->channel) {
        co_await disconnect();
        co_return noPairAnswer();
    }
    if (!isOurs(*d->hello)) {
        co_await disconnect();
        co_return ConnectOutcome{kNotOurMac.arg(host).arg(port), std::nullopt, QStringLiteral("Mac"), false};
    }
    macName = d->hello->name;
    if (auto held = std::exchange(d->heldHello, std::nullopt))
        d->dispatch(QString(MsgType::hello), *held);
    const QByteArray fingerprint = d->channelFingerprint;
    ConnectOutcome outcome = co_await askToPair(Msg::resume(token, device));
    outcome.fingerprint = fingerprint;
    co_return outcome;
}

QCoro::Task<ActionOutcome> PhoneClient::runTile(Json tile)
{
    if (!d->channel)
        co_return ActionOutcome{kNotConnected, kOffline};
    QPointer<PhoneClient> self(this);
    const QString requestId = d->nextRequestId();
    PhoneWaiter<ActionOutcome> waiter;
    // Filed before sending, so the answer cannot come back to an empty table.
    d->pendingRuns.insert(requestId, waiter);
    _send(Msg::run(requestId, tile));

    auto outcome = co_await waiter.wait(d->timeouts.run);
    if (outcome)
        co_return *outcome;
    if (self)
        d->pendingRuns.remove(requestId); // a late "result" then finds nothing
    co_return ActionOutcome{kRunTimedOut, kFailed};
}

QCoro::Task<std::optional<QByteArray>> PhoneClient::fetchAppIcon(QString appPath)
{
    if (!d->channel)
        co_return std::nullopt;
    QPointer<PhoneClient> self(this);
    // The suffix keeps icon ids apart from run ids: 501 becomes "501_icon".
    const QString requestId = d->nextRequestId() + kIconSuffix;
    PhoneWaiter<std::optional<QByteArray>> waiter;
    d->pendingIcons.insert(requestId, waiter);
    _send(Msg::getAppIcon(requestId, appPath));

    // Two layers of optional: the outer is empty when time ran out, the inner when the desktop
    // answered without an icon. The caller gets nullopt for both.
    auto bytes = co_await waiter.wait(d->timeouts.icon);
    if (bytes)
        co_return *bytes;
    if (self)
        d->pendingIcons.remove(requestId);
    co_return std::nullopt;
}

QCoro::Task<> PhoneClient::disconnect()
{
    // The listener goes first, so closing from this side never sends disconnected().
    cancel(d->frameListener);
    QPointer<QWebSocket> socket = d->channel;
    d->channel = nullptr;
    d->channelFingerprint.clear();
    if (!socket)
        co_return;
    if (socket->state() != QAbstractSocket::UnconnectedState) {
        PhoneWaiter<bool> closed;
        connect(socket, &QWebSocket::disconnected, socket, [closed] { closed.complete(true); });
        socket->close(QWebSocketProtocol::CloseCodeNormal);
        co_await closed.wait(kCloseLimit);
    }
    if (socket) {
        socket->abort();
        socket->deleteLater();
    }
}

} // namespace orvane
