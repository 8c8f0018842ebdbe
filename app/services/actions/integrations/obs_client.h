#pragma once
// One request to OBS Studio over obs-websocket v5 (no authentication):
// Hello → Identify → Identified → Request → RequestResponse.
#include "services/actions/integrations/integrations.h"
#include "services/actions/integrations/obs_command.h"

#include <QObject>
#include <QTimer>
#include <QWebSocket>
#include <chrono>
#include <optional>

namespace orvane::integrations {

struct ObsOptions {
    quint16 port = 4455;
    std::chrono::milliseconds connectLimit{2000};  // to open the WebSocket
    std::chrono::milliseconds exchangeLimit{3000}; // from connected to the response
};

inline constexpr const char *kObsRequestId = "orvane_req";

// Lives for one request. Its outcome is settled exactly once, by whichever
// comes first: the matching response, a stream error, the end of the stream,
// a message it cannot handle, or a time limit.
class ObsClient : public QObject {
    Q_OBJECT
public:
    explicit ObsClient(ObsOptions options = {}, QObject *parent = nullptr);

    QCoro::Task<ActionOutcome> execute(ObsRequest request);

Q_SIGNALS:
    void settled();

private:
    void _onConnected();
    void _onText(const QString &text);
    void _onError(QAbstractSocket::SocketError error);
    void _onDisconnected();
    void _onTimeout();
    void _handle(const QString &text);
    void _send(const Json &message);
    enum class Ending { Close, Abort };
    void _settle(ActionOutcome outcome, Ending ending = Ending::Close);

    ObsOptions _options;
    ObsRequest _request;
    QWebSocket _socket;
    QTimer _timer;
    bool _connected = false;
    std::optional<ActionOutcome> _outcome;
};

// _runObs against a given port and limits (the one-argument form uses the defaults).
QCoro::Task<ActionOutcome> _runObs(Json config, ObsOptions options);

} // namespace orvane::integrations
