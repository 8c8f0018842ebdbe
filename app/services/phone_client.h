#pragma once
// The phone's end of the link: opens the WebSocket to the desktop, pairs, sends
// requests and matches their answers, and hands the desktop's pushes to the store.
#include "models/json.h"
#include "models/outcomes.h"

#include <QByteArray>
#include <QHash>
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

struct PhoneClientCallbacks {
    std::function<void(QString name, std::optional<QString> macAddress)> onHello;
    std::function<void()> onDisconnected;
    std::function<void(Json decks, QString activeDeckId)> onDeckSync;
    std::function<void(QString deckId)> onForceDeck;
    std::function<void(QMap<QString, QString> data)> onLiveData;
    std::function<void(int port, int width, int height)> onScreenShareStarted;
    std::function<void()> onScreenShareStopped;
};

struct PhoneClientTimeouts {
    std::chrono::milliseconds connect = std::chrono::seconds(6);
    std::chrono::milliseconds pair = std::chrono::seconds(8);
    std::chrono::milliseconds run = std::chrono::seconds(12);
    std::chrono::milliseconds icon = std::chrono::seconds(5);
};

class PhoneClient : public QObject {
    Q_OBJECT
public:
    explicit PhoneClient(PhoneClientCallbacks callbacks, PhoneClientTimeouts timeouts = {}, QObject *parent = nullptr);
    ~PhoneClient() override;

    QCoro::Task<ConnectOutcome> connectAndPair(QString code, Json device, QString host, int port);
    QCoro::Task<ActionOutcome> runTile(Json tile);
    QCoro::Task<std::optional<QByteArray>> fetchAppIcon(QString appPath);
    void sendRequestSync();
    QCoro::Task<> disconnect();
    void _send(const Json &message);

    bool hasChannel() const;
    QString macName = QStringLiteral("Mac");
    // The desktop's address of the open channel (for the screen stream), empty without one.
    QString peerHost() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace orvane
