#pragma once
// The desktop's end of the link: WebSocket connections from phones on one port that
// also answers plain HTTP, each of them plain or over TLS, a "hello" greeting, the
// pairing gate, and dispatch of each paired phone's message to the handler registered
// for its type.
#include "models/json.h"
#include "models/outcomes.h"
#include "models/ports.h"
#include "services/protocol.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QString>
#include <QCoro/QCoroTask>
#include <chrono>
#include <functional>
#include <optional>

class QSslSocket;
class QTimer;
class QWebSocket;
class QWebSocketServer;

namespace orvane {

class HttpFrontDoor;

// Protection against misbehaving peers.
struct MacServerLimits {
    qint64 maxMessageBytes = 16 * 1024 * 1024;
    // Unpaired connections at once: from everyone, and from one address.
    int maxUnpaired = 16;
    int maxUnpairedPerAddress = 4;
    // Paired links at once. A device record holds one (its newest link replaces an
    // older one), so this only backs that up. Each link is a descriptor: with the
    // unpaired ones, the HTTP heads and the stream's viewers that makes at most
    // 16 + 32 + 64 + 64 = 176 sockets, well inside the default limit of 1024.
    int maxPaired = 64;
    std::chrono::milliseconds unpairedTimeout = std::chrono::seconds(60);
    // Messages go to a connection's socket while less than socketWindowBytes waits
    // there; after that they wait in the connection's own queue, where the newest
    // "deckSync" (or "liveData") takes the place of one still waiting. Everything
    // else that waits is capped: a connection past maxQueuedBytes is dropped, and so
    // is one that takes nothing for stalledTimeout while messages wait for it (a
    // phone asleep, or gone without a close).
    qint64 socketWindowBytes = 1024 * 1024;
    qint64 maxQueuedBytes = 4 * 1024 * 1024;
    std::chrono::milliseconds stalledTimeout = std::chrono::seconds(10);
};

// Who sent a "pair" or "resume": the IPv4 text of the phone's address, and whether its
// link is TLS with the desktop's certificate.
struct LinkPeer {
    QString address;
    bool encrypted = false;
};

class MacServer : public QObject {
    Q_OBJECT
public:
    using Connection = QWebSocket *;
    using Limits = MacServerLimits;

    // The connection mechanics the store decides on: the pairing gate and the link state.
    struct Callbacks {
        std::function<PairOutcome(const QString &code, const Json &device, const LinkPeer &peer)> onPair;
        // A phone paired before, back with its resume token instead of a code.
        std::function<PairOutcome(const QString &token, const Json &device, const LinkPeer &peer)> onResume;
        // A phone handed a resume token spoke afterwards, so it holds that token.
        std::function<void(const QString &deviceId)> onTokenHeld;
        std::function<void(bool connected, std::optional<QString> deviceName)> onConnectionChanged;
        // A paired phone took a new name ("renameDevice").
        std::function<void(const QString &deviceId, const QString &name)> onRenamed;
    };

    // What a message gets back: encoded messages for the phone that sent it, in
    // order (usually one, or none; a deck switch answers its result and "forceDeck").
    struct Reply {
        QList<QString> messages;
        Reply() = default;
        Reply(std::nullopt_t) {}
        Reply(QString message) : messages{std::move(message)} {}
        Reply(QList<QString> list) : messages(std::move(list)) {}
    };
    // Handles one message from a paired phone. Each frame runs on its own, so a handler
    // that waits holds back no other; its reply goes to the sender if still connected.
    // A handler that throws sends nothing. Keep handlers plain functions that return a
    // member coroutine (or replyNow): a lambda coroutine's captures die with the table.
    using Handler = std::function<QCoro::Task<Reply>(Json message)>;
    static QCoro::Task<Reply> replyNow(Reply reply = std::nullopt);

    MacServer(QString macName, std::optional<QString> macAddress, Callbacks callbacks,
              QList<quint16> ports = {kLinkPort, 0}, Limits limits = {}, QObject *parent = nullptr);
    ~MacServer() override;

    // Binds the first port that works and returns it; throws "Could not bind a port for Orvane".
    QCoro::Task<int> start();
    QCoro::Task<> stop();
    // Sends every connection a close frame and stops listening, without waiting.
    void closeNow();

    // Sends to every paired phone. A message that carries a whole state ("deckSync",
    // "liveData") goes only to phones whose last one of that kind differs: sending a
    // phone the decks it holds costs megabytes with images and changes nothing.
    void broadcast(const QString &text);
    // Sends to one connection, always (a phone that asks gets its answer).
    void sendTo(Connection connection, const QString &text);
    // The decks after a change, to every paired phone that does not hold them yet: the
    // whole "deckSync" to phones that know only it, and to phones that speak patches
    // the "deckPatch" from the decks they hold, else the decks with pictures by hash.
    // Both come from the decks' source; the whole text only when a phone needs it.
    void broadcastDecks();
    // The decks as they are now: the whole "deckSync", and what phones that speak
    // patches get. "requestSync" is answered from them, whole or by hash.
    struct DecksSource {
        std::function<QString()> whole;
        std::function<DeckTexts()> texts;
        // The live states ("liveData"), or empty: a phone that syncs sees the faces at
        // once (a plugin's count, a CPU reading) rather than at their next change.
        std::function<QString()> live;
    };
    void setDecksSource(DecksSource source) { m_decksSource = std::move(source); }
    bool hasClients() const;

    // The handler for messages of `type` from paired phones ("ping", "pair" and
    // "resume" are the server's own). Messages of a type without a handler are ignored.
    void handle(QLatin1String type, Handler handler);

    // Closes the links of a device record (a phone the user forgot, or paired again).
    void closeDevice(const QString &deviceId);
    // Sent in "hello" from now on, so phones know this desktop again at a new address.
    void setDesktopId(const QString &id) { m_desktopId = id; }
    // Sent in "hello" from now on ("mac", "linux"): phones name the desktop by it.
    void setDesktopOs(const QString &os) { m_desktopOs = os; }
    // The browser deck's /deck/looks.json (see WebDeckPages).
    void setWebDeckLooks(QByteArray looks) { m_webDeckLooks = std::move(looks); }
    // Before start(): connections that open with a TLS handshake get this configuration
    // (the desktop's certificate): wss:// for the link, https:// for the pages. Plain
    // ws:// and http:// keep working beside it.
    void setTls(std::optional<QSslConfiguration> configuration) { m_tls = std::move(configuration); }

    int port() const { return m_port; }
    const QString &macName() const { return m_macName; }
    const std::optional<QString> &macAddress() const { return m_macAddress; }
    // IPv4 texts of the peers that hold a paired connection.
    QStringList pairedPeerAddresses() const;
    // Whether the paired link of a device record is TLS; none when it holds no link.
    std::optional<bool> isEncrypted(const QString &deviceId) const;

Q_SIGNALS:
    void pairedPeersChanged();

private:
    struct Client {
        QPointer<QWebSocket> socket;
        // The TLS socket under `socket`, for a link over TLS: what waits in it encrypted
        // counts against the socket window as well.
        QPointer<QSslSocket> tls;
        bool paired = false;
        QString deviceId;           // the device record it paired as
        bool tokenUnsure = false;   // handed a resume token, not yet known to hold it
        QList<QString> waiting;     // in order, for when the socket's queue goes down
        qsizetype waitingBytes = 0; // of the waiting messages that carry no whole state
        QPointer<QTimer> stalled;   // runs while messages wait and nothing is taken
        // Per whole-state kind, the digest of the last such message handed to it.
        QHash<QString, QByteArray> sentStates;
        bool patches = false; // it said it speaks "deckPatch"
        QString decksDigest;  // the decks it was last handed, when it does
    };

    void _handle(QWebSocket *socket);
    void _drop(QWebSocket *socket);
    QCoro::Task<> onMessage(QPointer<QWebSocket> socket, QString frame);
    void handlePair(QWebSocket *socket, const Json &msg);
    void handleResume(QWebSocket *socket, const Json &msg);
    LinkPeer linkPeer(QWebSocket *socket);
    // False, with the answer sent, when pairing `socket` would pass maxPaired.
    bool roomToPair(QWebSocket *socket);
    // Answers a pairing attempt; a successful one pairs the connection.
    void settle(QWebSocket *socket, const PairOutcome &outcome, const Json &device);
    // Closes the paired links of `deviceId` other than `keep`, which leave the list at once.
    void closeLinks(const QString &deviceId, QWebSocket *keep, const QString &why);
    QCoro::Task<> dispatch(QPointer<QWebSocket> socket, QString type, Json msg);
    // The decks for one phone; `always`: also when it holds them (it asked).
    void sendDecks(Client &client, const DeckTexts &texts, bool always);
    Client *find(QWebSocket *socket);
    // Unpaired connections, all of them or those from one address.
    int unpairedCount(const std::optional<QHostAddress> &from = std::nullopt) const;
    // Notes that `client` was handed `text`; false when it already had that state.
    static bool noteState(Client &client, QStringView kind, const QByteArray &digest);
    // Sends, or queues behind what the socket still holds (see MacServerLimits).
    void deliver(QWebSocket *socket, const QString &text);
    // What the connection's sockets still hold to send, encrypted or not.
    static qint64 unsent(const Client &client);
    // The TLS sockets handed to the WebSocket server, until it hands them back upgraded.
    void noteUpgrade(QTcpSocket *socket);
    QPointer<QSslSocket> takeUpgraded(const QWebSocket *socket);
    QHash<QString, QPointer<QSslSocket>> m_upgrading; // by "address port"
    // Hands waiting messages to the socket as its queue goes down.
    void flushWaiting(QWebSocket *socket);
    // Closes a connection that does not keep up; it leaves the list once callers are done.
    void cutOff(QWebSocket *socket, const char *why);

    QString m_macName;
    std::optional<QString> m_macAddress;
    QString m_desktopId;
    QString m_desktopOs;
    QByteArray m_webDeckLooks;
    std::optional<QSslConfiguration> m_tls;
    Callbacks m_callbacks;
    QHash<QString, Handler> m_handlers;
    DecksSource m_decksSource;
    QList<quint16> m_ports;
    Limits m_limits;
    int m_port = kLinkPort;
    HttpFrontDoor *m_door = nullptr;
    QWebSocketServer *m_ws = nullptr;
    QList<Client> clients;
};

} // namespace orvane
