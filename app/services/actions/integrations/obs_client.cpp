#include "services/actions/integrations/obs_client.h"

#include "services/actions/outcome_text.h"

#include <QCoro/QCoroSignal>
#include <memory>
#include <stdexcept>

namespace orvane::integrations {

namespace {

// OBS messages are small; Qt's default limits (about 2 GiB) are not. A scene
// collection with hundreds of inputs still lists in well under this.
constexpr qint64 kMaxIncoming = 1 << 20;

enum ObsOp { Hello = 0, Identify = 1, Identified = 2, Request = 6, RequestResponse = 7 };
// The close code obs-websocket ends a connection with after a wrong password.
constexpr int kAuthenticationFailed = 4009;
// The request status of a scene or input that does not exist.
constexpr int kResourceNotFound = 600;

const QString kPasswordWhere = QStringLiteral("OBS \u203A Tools \u203A WebSocket Server Settings");

} // namespace

ObsClient::ObsClient(ObsEndpoint endpoint, ObsOptions options, QObject *parent)
    : QObject(parent), _endpoint(std::move(endpoint)), _options(options)
{
    _timer.setSingleShot(true);
    _timer.setTimerType(Qt::PreciseTimer); // a coarse timer may fire 5 % early
    _socket.setMaxAllowedIncomingFrameSize(kMaxIncoming);
    _socket.setMaxAllowedIncomingMessageSize(kMaxIncoming);
}

QCoro::Task<ObsReply> ObsClient::call(ObsRequest request)
{
    _request = std::move(request);
    connect(&_socket, &QWebSocket::connected, this, &ObsClient::_onConnected);
    connect(&_socket, &QWebSocket::textMessageReceived, this, &ObsClient::_onText);
    connect(&_socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, &ObsClient::_onError);
    connect(&_socket, &QWebSocket::disconnected, this, &ObsClient::_onDisconnected);
    connect(&_timer, &QTimer::timeout, this, &ObsClient::_onTimeout);

    _timer.start(_options.connectLimit);
    _socket.open(_endpoint.url());
    if (!_outcome)
        co_await qCoro(this, &ObsClient::settled);
    co_return ObsReply{*_outcome, _data};
}

QString ObsClient::_couldNotConnect() const
{
    return QStringLiteral("Could not connect to OBS at %1. Ensure OBS is running and its WebSocket server is "
                          "enabled (%2).")
        .arg(_endpoint.address(), kPasswordWhere);
}

void ObsClient::_onConnected()
{
    _connected = true;
    // Restarting the timer replaces the connect limit. With the defaults, a connection made after
    // 1.5 s still gets the full 3 s for the exchange, so it may end 4.5 s after the start.
    _timer.start(_options.exchangeLimit);
}

void ObsClient::_onText(const QString &text)
{
    // Exceptions must not leave a slot and pass through Qt's event handling, so JSON errors become
    // the outcome here.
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

    const auto d = message.find("d");
    const bool hasD = d != message.end() && !d->is_null();
    if (hasD && !d->is_object())
        throw std::runtime_error("\"d\" is not an object");
    switch (op->get<int>()) {
    case Hello: _identify(hasD ? *d : Json::object()); return;
    case Identified:
        _send(Json{{"op", int(Request)},
                   {"d",
                    {{"requestType", toStd(_request.requestType)},
                     {"requestId", kObsRequestId},
                     {"requestData", _request.requestData}}}});
        return;
    case RequestResponse:
        if (hasD)
            _answered(*d);
        return;
    default: return; // events and anything newer than this client
    }
}

void ObsClient::_identify(const Json &hello)
{
    Json identify{{"rpcVersion", 1}};
    const auto auth = hello.find("authentication");
    if (auth != hello.end() && !auth->is_null()) {
        if (!auth->is_object())
            throw std::runtime_error("\"authentication\" is not an object");
        if (_endpoint.password.isEmpty())
            return _settle(
                failed(QStringLiteral("OBS asks for a password: enter the one shown in %1").arg(kPasswordWhere)));
        identify["authentication"] = toStd(
            obsAuthentication(_endpoint.password, textOf(*auth, "salt"), textOf(*auth, "challenge")));
        _sentPassword = true;
    }
    _send(Json{{"op", int(Identify)}, {"d", identify}});
}

void ObsClient::_answered(const Json &d)
{
    const auto id = d.find("requestId");
    if (id == d.end() || *id != kObsRequestId)
        return; // an answer to someone else's request
    const Json &status = d.at("requestStatus");
    if (!status.is_object())
        throw std::runtime_error("\"requestStatus\" is not an object");
    const auto result = status.find("result");
    if (result != status.end() && *result == true) {
        const auto data = d.find("responseData");
        if (data != d.end() && data->is_object())
            _data = *data;
        _settle(succeeded(QStringLiteral("OBS: executed ") + _request.requestType + QStringLiteral(" successfully")));
        return;
    }
    const auto code = status.find("code");
    if (!_request.notFound.isEmpty() && code != status.end() && *code == kResourceNotFound)
        return _settle(failed(QStringLiteral("OBS error: ") + _request.notFound));
    _settle(failed(QStringLiteral("OBS error: ") + textOf(status, "comment", QStringLiteral("Unknown error"))));
}

void ObsClient::_send(const Json &message) { _socket.sendTextMessage(dumpJson(message)); }

void ObsClient::_onError(QAbstractSocket::SocketError error)
{
    if (!_connected) {
        _settle(failed(_couldNotConnect()), Ending::Abort);
        return;
    }
    // A peer that simply goes away has closed the stream rather than broken it.
    if (error == QAbstractSocket::RemoteHostClosedError)
        return _onDisconnected();
    _settle(failed(QStringLiteral("OBS connection error: ") + _socket.errorString()), Ending::Abort);
}

void ObsClient::_onDisconnected()
{
    if (_sentPassword && int(_socket.closeCode()) == kAuthenticationFailed)
        return _settle(failed(QStringLiteral("OBS refused the password: check it against %1").arg(kPasswordWhere)),
                       Ending::Abort);
    _settle(failed(_connected ? QStringLiteral("OBS connection closed prematurely") : _couldNotConnect()),
            Ending::Abort);
}

void ObsClient::_onTimeout()
{
    _settle(failed(_connected ? QStringLiteral("OBS command timed out") : _couldNotConnect()));
}

void ObsClient::_settle(ActionOutcome outcome, Ending ending)
{
    // Several handlers can report the same ending, for example an error followed by a disconnect;
    // only the first one counts.
    if (_outcome)
        return;
    _outcome = std::move(outcome);
    _timer.stop();
    // Must come before close() or abort(), whose own disconnected signal would otherwise call back
    // into this object.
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

QCoro::Task<ObsReply> obsCall(Json config, ObsRequest request, ObsOptions options)
{
    try {
        auto endpoint = obsEndpointFor(config);
        if (auto *refused = std::get_if<ActionOutcome>(&endpoint))
            co_return ObsReply{*refused};
        // Deleted later: the last signal it handled may still be on the stack.
        std::unique_ptr<ObsClient, void (*)(ObsClient *)> client(
            new ObsClient(std::get<ObsEndpoint>(std::move(endpoint)), options), [](ObsClient *c) { c->deleteLater(); });
        co_return co_await client->call(std::move(request));
    } catch (const std::exception &error) {
        co_return ObsReply{executionError(QString::fromUtf8(error.what()))};
    }
}

QCoro::Task<ActionOutcome> _runObs(Json config, ObsOptions options)
{
    auto request = obsRequestFor(config);
    if (auto *refused = std::get_if<ActionOutcome>(&request))
        co_return *refused;
    ObsReply reply = co_await obsCall(std::move(config), std::get<ObsRequest>(std::move(request)), options);
    co_return reply.outcome;
}

// A plain forwarder, not a coroutine: config moves into the frame of the task it returns.
QCoro::Task<ActionOutcome> _runObs(Json config) { return _runObs(std::move(config), ObsOptions{}); }

} // namespace orvane::integrations
