#pragma once
// The phone's end of the link: opens the WebSocket to the desktop, pairs, sends
// requests and matches their answers, and hands the desktop's pushes to the handlers
// the store registers per message type.
#include "models/json.h"
#include "models/outcomes.h"
#include "services/protocol.h"

#include <QByteArray>
#include <QHash>
#include <QLatin1String>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QCoro/QCoroTask>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QWebSocket;

namespace orvane {

// How the phone trusts the desktop at the other end of a link it opens.
struct LinkTrust {
    enum class Mode {
        plain,    // ws://, as a desktop that knows no TLS speaks
        firstUse, // wss:// taking the certificate it meets (pairing by a typed code);
                  // a desktop that answers no TLS is paired with over ws:// instead
        pinned,   // wss:// taking only the certificate of `fingerprint`
    };
    Mode mode = Mode::plain;
    QByteArray fingerprint;

    static LinkTrust plain() { return {}; }
    static LinkTrust firstUse() { return {Mode::firstUse, {}}; }
    static LinkTrust pinnedTo(QByteArray fingerprint) { return {Mode::pinned, std::move(fingerprint)}; }
};

// What a phone shows when the desktop at its pinned desktop's place is another one.
inline const QString kIdentityChanged = QStringLiteral("This computer\u2019s identity changed \u2014 pair again");

struct PhoneClientTimeouts {
    std::chrono::milliseconds connect = std::chrono::seconds(6);
    std::chrono::milliseconds pair = std::chrono::seconds(8);
    std::chrono::milliseconds run = std::chrono::seconds(12);
    std::chrono::milliseconds icon = std::chrono::seconds(5);
};

class PhoneClient : public QObject {
    Q_OBJECT
public:
    explicit PhoneClient(PhoneClientTimeouts timeouts = {}, QObject *parent = nullptr);
    ~PhoneClient() override;

    // Handles a message the desktop sends of its own accord ("hello", "deckSync", …).
    using Handler = std::function<void(const Json &message)>;
    // The handler for messages of `type`; types without one are ignored. Answers to
    // this client's own requests ("pairResult", "result", "appIconResult") and "ping"
    // are matched here and never reach the table; "hello" reaches it after macName
    // has taken the desktop's name.
    void handle(QLatin1String type, Handler handler);

    // The outcome's fingerprint is the certificate the link used (none over ws://).
    QCoro::Task<ConnectOutcome> connectAndPair(QString code, Json device, QString host, int port,
                                               LinkTrust trust = LinkTrust::plain());
    // Whether the desktop that greets with this "hello" is the one a token belongs to.
    using DesktopCheck = std::function<bool(const HelloMsg &hello)>;
    // Comes back to a desktop paired before: opens the link, and only when `isOurs`
    // accepts its "hello" sends "resume" with the token (another desktop never sees
    // it, and the store hears that one's "hello" not at all). The answer is a
    // "pairResult" as for a code. With a pinned certificate the token goes only into a
    // link encrypted with that certificate; any other answers with identityChanged.
    QCoro::Task<ConnectOutcome> connectAndResume(QString token, Json device, QString host, int port,
                                                 DesktopCheck isOurs, LinkTrust trust = LinkTrust::plain());
    QCoro::Task<ActionOutcome> runTile(Json tile);
    QCoro::Task<std::optional<QByteArray>> fetchAppIcon(QString appPath);
    void sendRequestSync();
    QCoro::Task<> disconnect();
    void _send(const Json &message);

    bool hasChannel() const;
    QString macName = QStringLiteral("Mac");
    // The desktop's address of the open channel (for the screen stream), empty without one.
    QString peerHost() const;
    // The fingerprint of the open channel's certificate; empty for a plain one or none.
    QByteArray channelFingerprint() const;

    // How opening a link ended.
    struct Opening {
        bool ok = false;
        LinkFailure failure = LinkFailure::Other;
        QString detail; // the socket's words, when it had any
        // Over TLS, a peer that took the connection but not as the trusted desktop:
        // another certificate, or no TLS at all.
        enum class Trust { fine, notTls, otherCertificate };
        Trust trust = Trust::fine;
    };

Q_SIGNALS:
    // The desktop closed the link or it broke; never sent for a close from this side.
    void disconnected();

private:
    // Opens a new link to host:port as the channel, trusting the desktop as told.
    QCoro::Task<Opening> openChannel(QString host, int port, LinkTrust trust);
    // openChannel, and for first use a plain link when the desktop speaks no TLS.
    QCoro::Task<Opening> openTrusted(QString host, int port, LinkTrust trust);
    // Sends "pair" or "resume" on the new channel and waits for the "pairResult".
    QCoro::Task<ConnectOutcome> askToPair(Json request);

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace orvane
