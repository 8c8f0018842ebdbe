#pragma once
// The desktop's end of the link: WebSocket connections from phones on one port that
// also answers plain HTTP, a "hello" greeting, the pairing gate, and dispatch of each
// message to the store's callbacks.
#include "models/json.h"
#include "models/outcomes.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QCoro/QCoroTask>
#include <chrono>
#include <functional>
#include <optional>

class QWebSocket;
class QWebSocketServer;

namespace orvane {

class HttpFrontDoor;

inline constexpr quint16 kLinkPort = 53117;

// Protection against misbehaving peers.
struct MacServerLimits {
    qint64 maxMessageBytes = 16 * 1024 * 1024;
    int maxUnpaired = 16;
    std::chrono::milliseconds unpairedTimeout = std::chrono::seconds(60);
};

class MacServer : public QObject {
    Q_OBJECT
public:
    using Connection = QWebSocket *;
    using Limits = MacServerLimits;

    struct Callbacks {
        std::function<PairOutcome(const QString &code, const Json &device)> onPair;
        // Throws when the tile does not decode: nothing is answered then.
        std::function<QCoro::Task<RunAnswer>(Json tile)> onRun;
        std::function<void(bool connected, std::optional<QString> deviceName)> onConnectionChanged;
        std::function<void(Connection)> onRequestSync;
        std::function<void(bool wanted)> onScreenShare;
        std::function<void(const Json &message)> onRemoteInput;
        // PNG bytes of an application's icon; none when there is none. Defaults to the
        // host's "orvane/app_icon" channel.
        std::function<QCoro::Task<std::optional<QByteArray>>(QString appPath)> appIcon;
    };

    MacServer(QString macName, std::optional<QString> macAddress, Callbacks callbacks,
              QList<quint16> ports = {kLinkPort, 0}, Limits limits = {}, QObject *parent = nullptr);
    ~MacServer() override;

    // Binds the first port that works and returns it; throws "Could not bind a port for Orvane".
    QCoro::Task<int> start();
    QCoro::Task<> stop();
    // Sends every connection a close frame and stops listening, without waiting.
    void closeNow();

    void broadcast(const QString &text);
    void sendTo(Connection connection, const QString &text);
    bool hasClients() const;

    int port() const { return m_port; }
    const QString &macName() const { return m_macName; }
    const std::optional<QString> &macAddress() const { return m_macAddress; }
    // IPv4 texts of the peers that hold a paired connection.
    QStringList pairedPeerAddresses() const;

Q_SIGNALS:
    void pairedPeersChanged();

private:
    struct Client {
        QPointer<QWebSocket> socket;
        bool paired = false;
    };

    void _handle(QWebSocket *socket);
    void _drop(QWebSocket *socket);
    QCoro::Task<> onMessage(QPointer<QWebSocket> socket, QString frame);
    void handlePair(QWebSocket *socket, const Json &msg);
    QCoro::Task<> handleRun(QPointer<QWebSocket> socket, Json msg);
    QCoro::Task<> handleAppIcon(QPointer<QWebSocket> socket, Json msg);
    Client *find(QWebSocket *socket);
    int unpairedCount() const;

    QString m_macName;
    std::optional<QString> m_macAddress;
    Callbacks m_callbacks;
    QList<quint16> m_ports;
    Limits m_limits;
    int m_port = kLinkPort;
    HttpFrontDoor *m_door = nullptr;
    QWebSocketServer *m_ws = nullptr;
    QList<Client> clients;
};

// The PNG of an application's icon through the host's "orvane/app_icon" channel.
namespace channels {
class ChannelMessenger;
}
// `messenger` null: the process's messenger.
QCoro::Task<std::optional<QByteArray>> appIconFromHost(QString appPath, channels::ChannelMessenger *messenger = nullptr);

} // namespace orvane
