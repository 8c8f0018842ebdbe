#pragma once
// One request to OBS Studio over obs-websocket v5, with the password when the
// server asks for one: Hello → Identify → Identified → Request → RequestResponse.
#include "services/actions/integrations/integrations.h"
#include "services/actions/integrations/obs_command.h"
#include "services/actions/integrations/obs_endpoint.h"

#include <QObject>
#include <QTimer>
#include <QWebSocket>
#include <chrono>
#include <optional>

namespace orvane::integrations {

struct ObsOptions {
    std::chrono::milliseconds connectLimit{2000};  // to open the WebSocket
    std::chrono::milliseconds exchangeLimit{3000}; // from connected to the response
};

inline constexpr const char *kObsRequestId = "orvane_req";

// The outcome of a request and, when it succeeded, the response's "responseData".
struct ObsReply {
    ActionOutcome outcome;
    Json data = Json::object();
};

// Lives for one request. Its outcome is settled exactly once, by whichever
// comes first: the matching response, a stream error, the end of the stream,
// a message it cannot handle, or a time limit.
class ObsClient : public QObject {
    Q_OBJECT
public:
    explicit ObsClient(ObsEndpoint endpoint, ObsOptions options = {}, QObject *parent = nullptr);

    QCoro::Task<ObsReply> call(ObsRequest request);

Q_SIGNALS:
    void settled();

private:
    void _onConnected();
    void _onText(const QString &text);
    void _onError(QAbstractSocket::SocketError error);
    void _onDisconnected();
    void _onTimeout();
    void _handle(const QString &text);
    void _identify(const Json &hello);
    void _answered(const Json &d);
    void _send(const Json &message);
    QString _couldNotConnect() const;
    enum class Ending { Close, Abort };
    void _settle(ActionOutcome outcome, Ending ending = Ending::Close);

    ObsEndpoint _endpoint;
    ObsOptions _options;
    ObsRequest _request;
    QWebSocket _socket;
    QTimer _timer;
    bool _connected = false;
    bool _sentPassword = false;
    std::optional<ActionOutcome> _outcome;
    Json _data = Json::object();
};

// One request to the endpoint of the tile's configuration (no outcome is raised).
QCoro::Task<ObsReply> obsCall(Json config, ObsRequest request, ObsOptions options = {});

// _runObs with given limits (the one-argument form uses the defaults).
QCoro::Task<ActionOutcome> _runObs(Json config, ObsOptions options);

} // namespace orvane::integrations
