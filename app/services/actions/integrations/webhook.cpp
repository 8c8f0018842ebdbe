#include "services/actions/integrations/webhook.h"

#include "models/command_words.h"
#include "services/actions/outcome_text.h"

namespace orvane::integrations {

HttpHeaders webhookHeaders(const QString &headersText)
{
    HttpHeaders headers;
    const auto parsed = parseJson(headersText);
    if (!parsed || !parsed->is_object())
        return headers;
    // Headers accepted before the stop are kept: with "A", "B C" and "D" in that order, the space
    // makes "B C" no token, so only "A" goes out.
    for (const auto &[name, value] : parsed->items()) {
        QByteArray key = QByteArray::fromStdString(name);
        QByteArray text = anyToText(value).toUtf8();
        if (!isHttpToken(key) || !isHeaderValue(text))
            break;
        headers.emplace_back(std::move(key), std::move(text));
    }
    return headers;
}

namespace {

QCoro::Task<ActionOutcome> webhook(QNetworkAccessManager &net, const Json &config, HttpLimits limits)
{
    const QString method = textOf(config, "method", QString::fromLatin1(kDefaultWebhookMethod)).toUpper();
    const QString urlText = textOf(config, "url");
    if (urlText.isEmpty())
        co_return failed(QStringLiteral("No URL specified"));
    const auto url = parseUrl(urlText);
    if (!url)
        co_return failed(QStringLiteral("Invalid URL"));

    HttpRequest request{method.toUtf8(), *url, webhookHeaders(textOf(config, "headers", QStringLiteral("{}"))), {}};
    const QString body = textOf(config, "body");
    const bool carriesBody = method == QLatin1String("POST") || method == QLatin1String("PUT")
        || method == QLatin1String("PATCH");
    if (!body.isEmpty() && carriesBody)
        request.body = body.toUtf8();

    const HttpAnswer answer = co_await sendHttp(net, std::move(request), limits);
    if (!answer.status)
        co_return executionError(answer.error);
    const QString status = QString::number(*answer.status);
    if (isSuccessStatus(*answer.status))
        co_return succeeded(QStringLiteral("Webhook success: ") + status);
    QString responseText = QString::fromUtf8(answer.body); // malformed UTF-8 becomes U+FFFD
    if (answer.truncated)
        responseText += QChar(0x2026);
    co_return failed(QStringLiteral("Webhook failed: HTTP ") + status + QLatin1Char('\n') + responseText);
}

} // namespace

QCoro::Task<ActionOutcome> _runWebhook(QNetworkAccessManager &net, Json config, HttpLimits limits)
{
    // The co_await has to stay inside the try: handing back the inner task would let its
    // exceptions surface outside this handler.
    try {
        co_return co_await webhook(net, config, limits);
    } catch (const std::exception &error) {
        co_return executionError(QString::fromUtf8(error.what()));
    }
}

QCoro::Task<ActionOutcome> _runWebhook(QNetworkAccessManager &net, Json config)
{
    return _runWebhook(net, std::move(config), HttpLimits{});
}

} // namespace orvane::integrations
