#include "services/giphy/giphy_page.h"

#include "models/json.h"

#include <algorithm>
#include <limits>

namespace orvane {

namespace {

// Small animated renditions first: a page shows a few dozen at once.
constexpr const char *kPreviewRenditions[] = {
    "fixed_width_small",       "fixed_width", "fixed_height_small", "fixed_height",
    "fixed_width_downsampled", "downsized",   "original",
};

QUrl webUrl(const Json &rendition)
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
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return url;
}

QUrl renditionUrl(const Json &images, const char *name)
{
    const auto found = images.find(name);
    return found == images.end() ? QUrl() : webUrl(*found);
}

// An entry worth a cell: an id and something to show; nullopt otherwise.
std::optional<GiphyGif> readGif(const Json &entry)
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
    gif.originalUrl = renditionUrl(*images, "original");
    for (const char *name : kPreviewRenditions) {
        gif.previewUrl = renditionUrl(*images, name);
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

GiphyPageRead readGiphyPage(const QByteArray &body, int offset, GiphyPageLimits limits)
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
        if (auto gif = readGif((*data)[size_t(i)]))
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
