#include "services/actions/integrations/obs_client.h"

#include "services/actions/outcome_text.h"

#include <QCoro/QCoroSignal>
#include <memory>
#include <stdexcept>

namespace orvane::integrations {

namespace {

// OBS messages are small; Qt's default limits (about 2 GiB) are not.
constexpr qint64 kMaxIncoming = 1 << 20;

const QString kCouldNotConnect = QStringLiteral(
    "Could not connect to OBS. Ensure OBS is running and WebSockets (port 4455, no password) is enabled.");

enum ObsOp { Hello = 0, Identify = 1, Identified = 2, Request = 6, RequestResponse = 7 };

} // namespace

ObsClient::ObsClient(ObsOptions options, QObject *parent) : QObject(parent), _options(options)
{
    _timer.setSingleShot(true);
    _timer.setTimerType(Qt::PreciseTimer); // a coarse timer may fire 5 % early
    _socket.setMaxAllowedIncomingFrameSize(kMaxIncoming);
    _socket.setMaxAllowedIncomingMessageSize(kMaxIncoming);
}

QCoro::Task<ActionOutcome> ObsClient::execute(ObsRequest request)
{
    _request = std::move(request);
    connect(&_socket, &QWebSocket::connected, this, &ObsClient::_onConnected);
    connect(&_socket, &QWebSocket::textMessageReceived, this, &ObsClient::_onText);
    connect(&_socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, &ObsClient::_onError);
    connect(&_socket, &QWebSocket::disconnected, this, &ObsClient::_onDisconnected);
    connect(&_timer, &QTimer::timeout, this, &ObsClient::_onTimeout);

    _timer.start(_options.connectLimit);
    _socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(_options.port)));
    if (!_outcome)
        co_await qCoro(this, &ObsClient::settled);
    co_return *_outcome;
}

void ObsClient::_onConnected()
{
    _connected = true;
    _timer.start(_options.exchangeLimit);
}

void ObsClient::_onText(const QString &text)
{
    try {
        _handle(text);
    } catch (const std::exception &error) {
        _settle(failed(QStringLiteral("OBS communication error: ") + QString::fromUtf8(error.what())));
    }
}

void ObsClient::_handle(const QString &text)
{
    const std::optional<Json> parsed = parseJson(text); // nesting is bounded as for the link
    if (!parsed)
        throw std::runtime_error("message is not JSON");
    const Json &message = *parsed;
    if (!message.is_object())
        throw std::runtime_error("message is not a JSON object");
    const auto op = message.find("op");
    if (op == message.end() || !op->is_number_integer())
        return;

    switch (op->get<int>()) {
    case Hello: _send(Json{{"op", int(Identify)}, {"d", {{"rpcVersion", 1}}}}); return;
    case Identified:
        _send(Json{{"op", int(Request)},
                   {"d",
                    {{"requestType", toStd(_request.requestType)},
                     {"requestId", kObsRequestId},
                     {"requestData", _request.requestData}}}});
        return;
    case RequestResponse: {
        const auto d = message.find("d");
        if (d == message.end() || d->is_null())
            return;
        if (!d->is_object())
            throw std::runtime_error("\"d\" is not an object");
        const auto id = d->find("requestId");
        if (id == d->end() || *id != kObsRequestId)
            return; // an answer to someone else's request
        const Json &status = d->at("requestStatus");
        if (!status.is_object())
            throw std::runtime_error("\"requestStatus\" is not an object");
        const auto result = status.find("result");
        if (result != status.end() && *result == true) {
            _settle(
                succeeded(QStringLiteral("OBS: executed ") + _request.requestType + QStringLiteral(" successfully")));
            return;
        }
        _settle(failed(QStringLiteral("OBS error: ") + textOf(status, "comment", QStringLiteral("Unknown error"))));
        return;
    }
    default: return; // events and anything newer than this client
    }
}

void ObsClient::_send(const Json &message) { _socket.sendTextMessage(dumpJson(message)); }

void ObsClient::_onError(QAbstractSocket::SocketError error)
{
    if (!_connected) {
        _settle(failed(kCouldNotConnect), Ending::Abort);
        return;
    }
    // A peer that simply goes away has closed the stream rather than broken it.
    if (error == QAbstractSocket::RemoteHostClosedError)
        return _onDisconnected();
    _settle(failed(QStringLiteral("OBS connection error: ") + _socket.errorString()), Ending::Abort);
}

void ObsClient::_onDisconnected()
{
    _settle(failed(_connected ? QStringLiteral("OBS connection closed prematurely") : kCouldNotConnect), Ending::Abort);
}

void ObsClient::_onTimeout()
{
    _settle(failed(_connected ? QStringLiteral("OBS command timed out") : kCouldNotConnect));
}

void ObsClient::_settle(ActionOutcome outcome, Ending ending)
{
    if (_outcome)
        return;
    _outcome = std::move(outcome);
    _timer.stop();
    disconnect(&_socket, nullptr, this, nullptr);
    // A broken or closed stream cannot carry a closing handshake any more.
    if (ending == Ending::Close && _socket.state() == QAbstractSocket::ConnectedState)
        _socket.close();
    else
        _socket.abort();
    // The awaiting coroutine resumes through a queued connection, never from
    // inside one of the socket's own signals.
    Q_EMIT settled();
}

QCoro::Task<ActionOutcome> _runObs(Json config, ObsOptions options)
{
    try {
        auto request = obsRequestFor(config);
        if (auto *refused = std::get_if<ActionOutcome>(&request))
            co_return *refused;
        // Deleted later: the last signal it handled may still be on the stack.
        std::unique_ptr<ObsClient, void (*)(ObsClient *)> client(new ObsClient(options),
                                                                 [](ObsClient *c) { c->deleteLater(); });
        co_return co_await client->execute(std::get<ObsRequest>(std::move(request)));
    } catch (const std::exception &error) {
        co_return executionError(QString::fromUtf8(error.what()));
    }
}

QCoro::Task<ActionOutcome> _runObs(Json config) { return _runObs(std::move(config), ObsOptions{}); }

} // namespace orvane::integrations
