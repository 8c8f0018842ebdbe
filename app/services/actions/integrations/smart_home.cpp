#include "services/actions/integrations/smart_home.h"

#include "models/command_words.h"
#include "services/actions/outcome_text.h"

namespace orvane::integrations {

namespace {

// Carries the texts along with the request so that the sending step needs no provider checks. A
// 404 reads "Smart Home failed: HTTP 404" for Home Assistant and "Smart Home: IFTTT failed (HTTP
// 404)" for IFTTT.
struct SmartHomeCall {
    HttpRequest request;
    QString succeededText;
    QString failedPrefix; // followed by the status
    QString failedSuffix;
};

// POST {base}/api/services/{domain}/{command} with the entity, e.g. light.kitchen → light/turn_on.
std::optional<SmartHomeCall> homeAssistantCall(QString base, const QString &token, const QString &entity,
                                               const QString &command)
{
    // Without this, a base ending in "/" would give a path starting with "//api".
    if (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    // The part before the first dot; an entity without a dot is used whole as the domain.
    const QString domain = entity.section(QLatin1Char('.'), 0, 0);
    const auto url = parseUrl(base + QStringLiteral("/api/services/") + domain + QLatin1Char('/') + command);
    if (!url)
        return std::nullopt;
    const Json body = {{"entity_id", toStd(entity)}};
    HttpRequest request{"POST",
                        *url,
                        {{"Authorization", "Bearer " + token.toUtf8()}, {"Content-Type", "application/json"}},
                        dumpJson(body).toUtf8()};
    return SmartHomeCall{std::move(request), QStringLiteral("Smart Home: HA command succeeded"),
                         QStringLiteral("Smart Home failed: HTTP "), QString()};
}

QCoro::Task<ActionOutcome> smartHome(QNetworkAccessManager &net, const Json &config, HttpLimits limits)
{
    const SmartHomeProvider provider =
        kSmartHomeProviders.from(textOf(config, kSmartHomeProviders.key, kSmartHomeProviders.absentWord()))
            .value_or(SmartHomeProvider::webhook);
    const QString urlText = textOf(config, "smartHomeUrl");
    const QString token = textOf(config, "smartHomeToken");
    const QString entity = textOf(config, "smartHomeEntity");
    const QString command = textOf(config, "smartHomeCommand", QStringLiteral("toggle"));

    if (urlText.isEmpty())
        co_return failed(QStringLiteral("URL is empty"));
    const auto url = parseUrl(urlText);
    if (!url)
        co_return failed(QStringLiteral("Invalid URL"));

    SmartHomeCall call;
    if (provider == SmartHomeProvider::homeAssistant) {
        auto ha = homeAssistantCall(urlText, token, entity, command);
        if (!ha)
            co_return failed(QStringLiteral("Invalid service URL"));
        call = std::move(*ha);
    } else if (provider == SmartHomeProvider::ifttt) {
        call = {{"POST", *url, {}, std::nullopt},
                QStringLiteral("Smart Home: IFTTT triggered"),
                QStringLiteral("Smart Home: IFTTT failed (HTTP "),
                QStringLiteral(")")};
    } else {
        // A generic endpoint: the token field carries an optional JSON body.
        std::optional<QByteArray> body;
        if (!token.isEmpty())
            body = token.toUtf8();
        call = {{"POST", *url, {{"Content-Type", "application/json"}}, body},
                QStringLiteral("Smart Home: Request sent"),
                QStringLiteral("Smart Home: Webhook failed (HTTP "),
                QStringLiteral(")")};
    }

    // The response body is of no interest here.
    limits.maxBody = 0;
    const HttpAnswer answer = co_await sendHttp(net, std::move(call.request), limits);
    if (!answer.status)
        co_return failed(QStringLiteral("Smart Home error: ") + answer.error);
    if (isSuccessStatus(*answer.status))
        co_return succeeded(call.succeededText);
    co_return failed(call.failedPrefix + QString::number(*answer.status) + call.failedSuffix);
}

} // namespace

QCoro::Task<ActionOutcome> _runSmartHome(QNetworkAccessManager &net, Json config, HttpLimits limits)
{
    try {
        // Awaiting inside the try is what lets the catch see exceptions from smartHome. It also
        // keeps config alive in this frame while smartHome holds a reference to it.
        co_return co_await smartHome(net, config, limits);
    } catch (const std::exception &error) {
        co_return failed(QStringLiteral("Smart Home error: ") + QString::fromUtf8(error.what()));
    }
}

QCoro::Task<ActionOutcome> _runSmartHome(QNetworkAccessManager &net, Json config)
{
    return _runSmartHome(net, std::move(config), HttpLimits{});
}

} // namespace orvane::integrations
