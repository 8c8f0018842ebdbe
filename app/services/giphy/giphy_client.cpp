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

// Requests to GIPHY, and redirects of them, stay on its hosts.
std::function<bool(const QUrl &)> onServer(const QUrl &server)
{
    return [server](const QUrl &url) { return isGiphyMediaUrl(url, server); };
}

QCoro::Task<GiphyPageResult> fetchPage(std::shared_ptr<QNetworkAccessManager> net, QUrl url, QString key,
                                       GiphyLimits limits, int offset, QUrl server)
{
    GiphyPageResult result;
    if (key.isEmpty()) {
        result.error = QStringLiteral("No GIPHY API key");
        co_return result;
    }
    // Named, not a temporary of the co_await: g++ 12 destroys such temporaries twice.
    const BoundedGetLimits get{limits.maxListBytes, limits.listTimeout, onServer(server), {}};
    const BoundedGetAnswer answer = co_await boundedGet(net, url, get);
    if (answer.timedOut) {
        result.error = QStringLiteral("GIPHY did not answer in time");
    } else if (answer.tooLarge) {
        result.error = QStringLiteral("GIPHY's answer is too large");
    } else if (answer.notAllowed) {
        result.error = QStringLiteral("GIPHY redirected the list away from its servers");
    } else if (!answer.status) {
        result.error = QStringLiteral("Cannot reach GIPHY: ") + GiphyClient::withoutKey(answer.error, key);
    } else if (!answer.ok()) {
        result.error = statusError(*answer.status);
        result.keyRefused = *answer.status == 401 || *answer.status == 403;
    } else {
        GiphyPageRead read = readGiphyPage(answer.body, offset, server, limits.page);
        if (read.page)
            result.page = *read.page;
        result.error = read.error;
    }
    co_return result;
}

// A GIF or a preview ("GIF", "preview" in the texts).
QCoro::Task<GiphyDownload> fetchMedia(std::shared_ptr<QNetworkAccessManager> net, QUrl url, QString key, QUrl server,
                                      BoundedGetLimits limits, QString what)
{
    GiphyDownload result;
    limits.allows = onServer(server);
    const BoundedGetAnswer answer = co_await boundedGet(net, url, limits);
    if (answer.timedOut) {
        result.error = QStringLiteral("The %1 download did not finish in time").arg(what);
    } else if (answer.tooLarge) {
        result.tooLarge = true;
        result.error = QStringLiteral("The %1 is larger than %2 bytes").arg(what).arg(limits.maxBytes);
    } else if (answer.notAllowed) {
        result.error = QStringLiteral("The %1 is not on GIPHY's servers").arg(what);
    } else if (!answer.status) {
        result.error = QStringLiteral("The %1 could not be downloaded: ").arg(what)
            + GiphyClient::withoutKey(answer.error, key);
    } else if (!answer.ok()) {
        result.error = QStringLiteral("The %1 could not be downloaded (HTTP %2)").arg(what).arg(*answer.status);
    } else if (answer.body.isEmpty()) {
        result.error = QStringLiteral("The %1 download was empty").arg(what);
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
    return fetchPage(m_net, listUrl("/v1/gifs/search", {{QStringLiteral("q"), text}}, offset), m_key, m_limits, offset,
                     m_base);
}

QCoro::Task<GiphyPageResult> GiphyClient::trending(int offset) const
{
    return fetchPage(m_net, listUrl("/v1/gifs/trending", {}, offset), m_key, m_limits, offset, m_base);
}

QCoro::Task<GiphyDownload> GiphyClient::download(const QUrl &url) const
{
    return fetchMedia(m_net, url, m_key, m_base, {m_limits.maxDownloadBytes, m_limits.downloadTimeout, {}, {}},
                      QStringLiteral("GIF"));
}

QCoro::Task<GiphyDownload> GiphyClient::preview(const QUrl &url, QObject *scope) const
{
    return fetchMedia(m_net, url, m_key, m_base, {m_limits.maxPreviewBytes, m_limits.previewTimeout, {}, scope},
                      QStringLiteral("preview"));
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
