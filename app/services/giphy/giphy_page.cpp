#include "services/giphy/giphy_page.h"

#include "models/json.h"

#include <QHostAddress>
#include <algorithm>
#include <limits>

namespace orvane {

namespace {

// Small animated renditions first: a page shows a few dozen at once.
constexpr const char *kPreviewRenditions[] = {
    "fixed_width_small",       "fixed_width", "fixed_height_small", "fixed_height",
    "fixed_width_downsampled", "downsized",   "original",
};

int defaultPort(const QUrl &url)
{
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80;
}

// The domain whose hosts a server named `host` may send us to; empty for none.
QString domainOf(const QString &host)
{
    if (host.isEmpty() || !QHostAddress(host).isNull())
        return {};
    const qsizetype dot = host.indexOf(QLatin1Char('.'));
    if (dot <= 0)
        return {};
    const QString parent = host.sliced(dot + 1);
    return parent.contains(QLatin1Char('.')) ? parent : host;
}

QUrl mediaUrl(const Json &rendition, const QUrl &server)
{
    if (!rendition.is_object())
        return {};
    const auto text = rendition.find("url");
    if (text == rendition.end() || !text->is_string())
        return {};
    const std::string &raw = text->get_ref<const std::string &>();
    if (raw.empty() || raw.size() > size_t(GiphyPageLimits::kMaxUrl))
        return {};
    const QUrl url(QString::fromStdString(raw), QUrl::StrictMode);
    return isGiphyMediaUrl(url, server) ? url : QUrl();
}

QUrl renditionUrl(const Json &images, const char *name, const QUrl &server)
{
    const auto found = images.find(name);
    return found == images.end() ? QUrl() : mediaUrl(*found, server);
}

// An entry worth a cell: an id and something to show; nullopt otherwise.
std::optional<GiphyGif> readGif(const Json &entry, const QUrl &server)
{
    if (!entry.is_object())
        return std::nullopt;
    GiphyGif gif;
    gif.id = textOf(entry, "id").left(GiphyPageLimits::kMaxId);
    const auto title = entry.find("title");
    if (title != entry.end() && title->is_string())
        gif.title = toQString(title->get_ref<const std::string &>()).simplified().left(GiphyPageLimits::kMaxTitle);
    const auto images = entry.find("images");
    if (gif.id.isEmpty() || images == entry.end() || !images->is_object())
        return std::nullopt;
    gif.originalUrl = renditionUrl(*images, "original", server);
    for (const char *name : kPreviewRenditions) {
        gif.previewUrl = renditionUrl(*images, name, server);
        if (!gif.previewUrl.isEmpty())
            break;
    }
    if (gif.previewUrl.isEmpty())
        return std::nullopt;
    return gif;
}

int countOf(const Json &pagination, const char *key)
{
    const auto value = pagination.find(key);
    if (value == pagination.end() || !value->is_number_integer())
        return -1;
    return int(std::clamp<qint64>(value->get<qint64>(), -1, std::numeric_limits<int>::max()));
}

} // namespace

bool isGiphyMediaUrl(const QUrl &url, const QUrl &server)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    if (scheme == QLatin1String("http") && server.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)
        return false;
    // QUrl keeps host names in lower case.
    const QString host = url.host();
    const QString serverHost = server.host();
    if (host == serverHost && url.port(defaultPort(url)) == server.port(defaultPort(server)))
        return true;
    const QString domain = domainOf(serverHost);
    if (domain.isEmpty() || url.port(defaultPort(url)) != defaultPort(url))
        return false;
    return host == domain || host.endsWith(QLatin1Char('.') + domain);
}

GiphyPageRead readGiphyPage(const QByteArray &body, int offset, const QUrl &server, GiphyPageLimits limits)
{
    const std::optional<Json> doc = parseJson(body);
    if (!doc)
        return {std::nullopt, QStringLiteral("GIPHY's answer is not valid JSON")};
    const auto data = doc->is_object() ? doc->find("data") : doc->end();
    if (!doc->is_object() || data == doc->end() || !data->is_array())
        return {std::nullopt, QStringLiteral("GIPHY's answer holds no list of GIFs")};

    GiphyPage page;
    page.offset = offset;
    const int read = int(std::min<size_t>(data->size(), size_t(std::max(limits.maxEntries, 0))));
    for (int i = 0; i < read; ++i)
        if (auto gif = readGif((*data)[size_t(i)], server))
            page.gifs.append(*gif);
    // Entries left unread or skipped still count: the next page starts after them.
    page.nextOffset = offset + read;

    const auto pagination = doc->find("pagination");
    const int total = pagination != doc->end() && pagination->is_object() ? countOf(*pagination, "total_count") : -1;
    page.totalCount = std::max(total, page.nextOffset);
    const bool moreListed = total >= 0 ? page.nextOffset < total : read > 0;
    page.hasMore = read > 0 && moreListed && page.nextOffset <= GiphyPageLimits::kMaxOffset;
    return {page, {}};
}

} // namespace orvane
