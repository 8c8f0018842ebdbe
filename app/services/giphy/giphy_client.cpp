#include "services/giphy/giphy_client.h"

#include "services/giphy/bounded_get.h"

#include <QNetworkAccessManager>
#include <QRegularExpression>

namespace orvane {

namespace {

const QString kServiceUrl = QStringLiteral("https://api.giphy.com");

QString statusError(int status)
{
    if (status == 401 || status == 403)
        return QStringLiteral("GIPHY refused the API key (HTTP %1)").arg(status);
    if (status == 429)
        return QStringLiteral("GIPHY's request limit for this key is used up for now (HTTP 429)");
    return QStringLiteral("GIPHY answered HTTP %1").arg(status);
}

QCoro::Task<GiphyPageResult> fetchPage(std::shared_ptr<QNetworkAccessManager> net, QUrl url, QString key,
                                       GiphyLimits limits, int offset)
{
    GiphyPageResult result;
    if (key.isEmpty()) {
        result.error = QStringLiteral("No GIPHY API key");
        co_return result;
    }
    const BoundedGetAnswer answer = co_await boundedGet(net, url, {limits.maxListBytes, limits.listTimeout});
    if (answer.timedOut) {
        result.error = QStringLiteral("GIPHY did not answer in time");
    } else if (answer.tooLarge) {
        result.error = QStringLiteral("GIPHY's answer is too large");
    } else if (!answer.status) {
        result.error = QStringLiteral("Cannot reach GIPHY: ") + GiphyClient::withoutKey(answer.error, key);
    } else if (!answer.ok()) {
        result.error = statusError(*answer.status);
        result.keyRefused = *answer.status == 401 || *answer.status == 403;
    } else {
        GiphyPageRead read = readGiphyPage(answer.body, offset, limits.page);
        if (read.page)
            result.page = *read.page;
        result.error = read.error;
    }
    co_return result;
}

QCoro::Task<GiphyDownload> fetchGif(std::shared_ptr<QNetworkAccessManager> net, QUrl url, QString key,
                                    GiphyLimits limits)
{
    GiphyDownload result;
    const BoundedGetAnswer answer = co_await boundedGet(net, url, {limits.maxDownloadBytes, limits.downloadTimeout});
    if (answer.timedOut) {
        result.error = QStringLiteral("The GIF download did not finish in time");
    } else if (answer.tooLarge) {
        result.tooLarge = true;
        result.error = QStringLiteral("The GIF is larger than %1 bytes").arg(limits.maxDownloadBytes);
    } else if (!answer.status) {
        result.error = QStringLiteral("The GIF could not be downloaded: ") + GiphyClient::withoutKey(answer.error, key);
    } else if (!answer.ok()) {
        result.error = QStringLiteral("The GIF could not be downloaded (HTTP %1)").arg(*answer.status);
    } else if (answer.body.isEmpty()) {
        result.error = QStringLiteral("The GIF download was empty");
    } else {
        result.bytes = answer.body;
    }
    co_return result;
}

} // namespace

QUrl GiphyClient::baseUrlFromEnvironment()
{
    const QString fromEnv = qEnvironmentVariable("ORVANE_GIPHY_URL").trimmed();
    return QUrl(fromEnv.isEmpty() ? kServiceUrl : fromEnv);
}

GiphyClient::GiphyClient(QUrl baseUrl, GiphyLimits limits)
    // Deleted later: the last request to let go of it may be inside one of its
    // replies' signals.
    : m_net(new QNetworkAccessManager, [](QNetworkAccessManager *net) { net->deleteLater(); }),
      m_base(std::move(baseUrl)), m_limits(limits)
{}

QUrl GiphyClient::listUrl(const char *path, QList<std::pair<QString, QString>> parameters, int offset) const
{
    QUrl url = m_base;
    QString basePath = url.path();
    while (basePath.endsWith(QLatin1Char('/')))
        basePath.chop(1);
    url.setPath(basePath + QLatin1String(path));
    // Each value percent-encoded in full: QUrlQuery would leave a typed "+" as it
    // is, which the server reads as a space.
    QByteArray query;
    auto add = [&query](const QString &name, const QString &value) {
        if (!query.isEmpty())
            query += '&';
        query += name.toLatin1() + '=' + QUrl::toPercentEncoding(value);
    };
    add(QStringLiteral("api_key"), m_key);
    for (const auto &[name, value] : parameters)
        add(name, value);
    add(QStringLiteral("limit"), QString::number(m_limits.pageSize));
    add(QStringLiteral("offset"), QString::number(offset));
    add(QStringLiteral("rating"), QStringLiteral("g"));
    url.setQuery(QString::fromLatin1(query));
    return url;
}

QCoro::Task<GiphyPageResult> GiphyClient::search(const QString &query, int offset) const
{
    const QString text = query.simplified().left(GiphyLimits::kMaxQuery);
    return fetchPage(m_net, listUrl("/v1/gifs/search", {{QStringLiteral("q"), text}}, offset), m_key, m_limits, offset);
}

QCoro::Task<GiphyPageResult> GiphyClient::trending(int offset) const
{
    return fetchPage(m_net, listUrl("/v1/gifs/trending", {}, offset), m_key, m_limits, offset);
}

QCoro::Task<GiphyDownload> GiphyClient::download(const QUrl &url) const
{
    return fetchGif(m_net, url, m_key, m_limits);
}

QString GiphyClient::withoutKey(QString text, const QString &key)
{
    static const QRegularExpression parameter(QStringLiteral("(api_key=)[^&#\\s]*"),
                                              QRegularExpression::CaseInsensitiveOption);
    text.replace(parameter, QStringLiteral("\\1<hidden>"));
    if (!key.isEmpty()) {
        text.replace(key, QStringLiteral("<hidden>"));
        text.replace(QString::fromLatin1(QUrl::toPercentEncoding(key)), QStringLiteral("<hidden>"));
    }
    return text;
}

} // namespace orvane
