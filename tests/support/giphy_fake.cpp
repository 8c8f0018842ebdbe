/*
 * Answers HTTP requests like a small GIF search service, so that client code can run against a
 * local server. Every request reaches answer(), where a test's own override goes first, then the
 * list and media paths, then a 404. List pages are generated from the query, offset and limit, and
 * their picture links lead back to the same server. Tests steer the results through shared members
 * such as total, withoutOriginal and previewBytes.
 */
#include "support/giphy_fake.h"

#include "models/json.h"

#include <QUrl>

namespace orvane::test {

namespace {
// The smallest GIF: one transparent pixel.
const QByteArray kPixelGif = QByteArray::fromBase64("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7");
} // namespace

GiphyFake::GiphyFake() : gifBytes(kPixelGif), previewBytes{kPixelGif}
{
    // The handler keeps `this`, so the object must stay at its address while the server can still
    // call it.
    http.respond = [this](const RecordedRequest &request) { return answer(request); };
}

// The same query and index always give the same id, so tests can predict it: "cats" and 3 give
// "cats_3", no query gives "trend_3".
QString GiphyFake::gifId(const QString &query, int n)
{
    return (query.isEmpty() ? QStringLiteral("trend") : query) + QStringLiteral("_%1").arg(n);
}

QString GiphyFake::gifTitle(const QString &query, int n)
{
    return (query.isEmpty() ? QStringLiteral("Trending") : query) + QStringLiteral(" GIF %1").arg(n);
}

QUrlQuery GiphyFake::queryOf(const RecordedRequest &request)
{
    // The query stays encoded while it is split, so an escaped & inside a search text does not
    // start a new parameter.
    return QUrlQuery(QUrl(QString::fromLatin1(request.path)).query(QUrl::FullyEncoded));
}

QList<RecordedRequest> GiphyFake::listRequests() const
{
    QList<RecordedRequest> found;
    for (const RecordedRequest &r : http.requests)
        if (r.path.startsWith("/v1/gifs/"))
            found.append(r);
    return found;
}

ScriptedAnswer GiphyFake::answer(const RecordedRequest &request) const
{
    // An override that returns nothing falls through to the normal answers.
    if (override)
        if (auto own = override(request))
            return *own;
    const QUrl url(QString::fromLatin1(request.path));
    const QString path = url.path();
    const QUrlQuery query = queryOf(request);
    // A missing or non-numeric value reads as 0, so a request without a limit gets an empty page.
    const int offset = query.queryItemValue(QStringLiteral("offset")).toInt();
    const int limit = query.queryItemValue(QStringLiteral("limit")).toInt();
    if (path == QLatin1String("/v1/gifs/trending"))
        return {200, listJson(QString(), offset, limit)};
    if (path == QLatin1String("/v1/gifs/search"))
        return {200, listJson(query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), offset, limit)};
    // Must come before the general /media/ check, which would match previews too.
    if (path.startsWith(QLatin1String("/media/preview_"))) {
        // "/media/preview_12.gif" gives "12.gif", then 12. The remainder below cycles through
        // previewBytes, which needs at least one entry.
        const int n = path.section(QLatin1Char('_'), -1).section(QLatin1Char('.'), 0, 0).toInt();
        return {200, previewBytes.at(n % previewBytes.size())};
    }
    if (path.startsWith(QLatin1String("/media/")))
        return {200, gifBytes};
    return {404, "not found"};
}

QByteArray GiphyFake::listJson(const QString &query, int offset, int limit) const
{
    Json data = Json::array();
    // With total 30, offset 25 and limit 10 this lists 25 to 29; an offset past the total lists
    // nothing.
    for (int n = offset; n < std::min(total, offset + limit); ++n) {
        const QString id = gifId(query, n);
        Json images = {
            {"fixed_width_small",
             {{"url", http.url(QStringLiteral("/media/preview_%1.gif").arg(n)).toStdString()}, {"width", "100"}}}};
        if (!withoutOriginal.contains(n))
            images["original"] = {{"url", originalUrl(id).toStdString()}, {"width", "480"}};
        data.push_back({{"type", "gif"}, {"id", toStd(id)}, {"title", toStd(gifTitle(query, n))}, {"images", images}});
    }
    const Json page = {{"data", data},
                       {"pagination", {{"total_count", total}, {"count", data.size()}, {"offset", offset}}},
                       {"meta", {{"status", 200}, {"msg", "OK"}}}};
    return QByteArray::fromStdString(page.dump());
}

} // namespace orvane::test
