#include "ui/desktop/inspector/giphy_search_model.h"

#include "logging.h"
#include "store/app_store.h"
#include "store/tile_picture.h"
#include "ui/bridge/process_store.h"

#include <QSet>

namespace orvane::ui {

namespace {

const QString kKeyHelp = QStringLiteral(
    "Searching GIPHY needs an API key. Get a free key from https://developers.giphy.com/dashboard/, "
    "then paste it here or set GIPHY_API_KEY.");
const QString kKeyRefusedHelp = QStringLiteral(
    "GIPHY refused the API key. Paste a key from https://developers.giphy.com/dashboard/.");
const QString kNotAKey = QStringLiteral("That is not a GIPHY API key (letters, digits, - and _ only)");

GiphyLimits pickerLimits()
{
    GiphyLimits limits;
    // The download becomes the tile's picture, which has its own limit.
    limits.maxDownloadBytes = TilePictureLimits::kMaxBytes;
    return limits;
}

PreferencesStore *processPreferences()
{
    AppStore *store = processStore();
    return store ? &store->prefs() : nullptr;
}

} // namespace

GiphySearchModel::GiphySearchModel(QObject *parent)
    : QAbstractListModel(parent), m_apiKey(processPreferences()),
      m_client(GiphyClient::baseUrlFromEnvironment(), pickerLimits())
{
    m_client.setApiKey(m_apiKey.current());
    m_typing.setSingleShot(true);
    m_typing.setInterval(kTypingPause);
    connect(&m_typing, &QTimer::timeout, this, [this] { search(m_pendingQuery); });
}

int GiphySearchModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant GiphySearchModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const GiphyGif &gif = m_rows.at(index.row());
    switch (role) {
    case GifIdRole: return gif.id;
    case TitleRole: return gif.title;
    case PreviewUrlRole: return gif.previewUrl;
    case CanPickRole: return gif.canPick();
    case NameRole: return gif.title.isEmpty() ? QStringLiteral("GIF") : gif.title;
    default: return {};
    }
}

QHash<int, QByteArray> GiphySearchModel::roleNames() const
{
    return {{GifIdRole, "gifId"},
            {TitleRole, "title"},
            {PreviewUrlRole, "previewUrl"},
            {CanPickRole, "canPick"},
            {NameRole, "name"}};
}

QString GiphySearchModel::heading() const
{
    return m_query.isEmpty() ? QStringLiteral("Trending") : QStringLiteral("Results for \u201C%1\u201D").arg(m_query);
}

QString GiphySearchModel::emptyText() const
{
    if (!m_fetched || m_loading || !m_rows.isEmpty() || !m_errorText.isEmpty())
        return {};
    return m_query.isEmpty() ? QStringLiteral("No trending GIFs right now")
                             : QStringLiteral("No GIFs found for \u201C%1\u201D").arg(m_query);
}

QString GiphySearchModel::keyHelp() const { return m_keyRefused ? kKeyRefusedHelp : kKeyHelp; }

QString GiphySearchModel::keyPlaceholder() const
{
    return m_apiKey.hasTyped() ? QStringLiteral("A key is saved; paste another to replace it")
                               : QStringLiteral("Paste your GIPHY API key");
}

bool GiphySearchModel::setApiKey(const QString &text)
{
    if (!m_apiKey.keep(text)) {
        setError(kNotAKey);
        return false;
    }
    m_client.setApiKey(m_apiKey.current());
    m_keyRefused = false;
    m_editingKey = false;
    Q_EMIT keyChanged();
    setError({});
    search(m_query);
    return true;
}

void GiphySearchModel::editKey()
{
    m_editingKey = true;
    Q_EMIT keyChanged();
}

void GiphySearchModel::closeKeyForm()
{
    m_editingKey = false;
    Q_EMIT keyChanged();
}

void GiphySearchModel::begin(const QString &text)
{
    if (m_rows.isEmpty() || !m_errorText.isEmpty() || text.simplified() != m_query)
        search(text);
}

void GiphySearchModel::showTrending() { search(QString()); }

void GiphySearchModel::search(const QString &text)
{
    m_typing.stop();
    const QString query = text.simplified().left(GiphyLimits::kMaxQuery);
    m_query = query;
    clearRows();
    setError({});
    if (!hasKey()) {
        // Nothing to ask without a key: the key form says what to do.
        ++m_listTicket;
        setLoading(false);
        return;
    }
    fetch(query, 0);
}

void GiphySearchModel::searchSoon(const QString &text)
{
    m_pendingQuery = text;
    m_typing.start();
}

void GiphySearchModel::loadMore()
{
    if (!canLoadMore() || !hasKey())
        return;
    fetch(m_query, m_nextOffset);
}

void GiphySearchModel::pick(int row)
{
    if (row < 0 || row >= m_rows.size() || !m_rows.at(row).canPick() || m_downloading)
        return;
    setError({});
    download(m_rows.at(row));
}

void GiphySearchModel::stop()
{
    m_typing.stop();
    ++m_listTicket;
    ++m_pickTicket;
    setLoading(false);
    setDownloading(false);
}

QCoro::Task<> GiphySearchModel::fetch(QString query, int offset)
{
    const quint64 ticket = ++m_listTicket;
    setLoading(true);
    QPointer<GiphySearchModel> self(this);
    // Not one co_await over a conditional expression: g++ 12 destroys its task too early.
    GiphyPageResult result;
    if (query.isEmpty())
        result = co_await m_client.trending(offset);
    else
        result = co_await m_client.search(query, offset);
    if (!self || ticket != m_listTicket)
        co_return;
    setLoading(false);
    if (!result.ok()) {
        if (result.keyRefused && !m_keyRefused) {
            m_keyRefused = true;
            Q_EMIT keyChanged();
        }
        fail(result.error);
        co_return;
    }
    showPage(result.page);
}

QCoro::Task<> GiphySearchModel::download(GiphyGif gif)
{
    const quint64 ticket = ++m_pickTicket;
    setDownloading(true);
    QPointer<GiphySearchModel> self(this);
    const GiphyDownload result = co_await m_client.download(gif.originalUrl);
    if (!self || ticket != m_pickTicket)
        co_return;
    setDownloading(false);
    if (result.tooLarge || result.bytes.size() > TilePictureLimits::kMaxBytes) {
        fail(kPictureTooLarge);
        co_return;
    }
    if (!result.ok()) {
        fail(result.error);
        co_return;
    }
    Q_EMIT picked(result.bytes);
}

void GiphySearchModel::showPage(const GiphyPage &page)
{
    // Lists shift between pages (trending most of all): a GIF already shown is not
    // shown twice.
    QSet<QString> shown;
    for (const GiphyGif &gif : m_rows)
        shown.insert(gif.id);
    QList<GiphyGif> fresh;
    for (const GiphyGif &gif : page.gifs) {
        if (!shown.contains(gif.id)) {
            shown.insert(gif.id);
            fresh.append(gif);
        }
    }
    if (!fresh.isEmpty()) {
        beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + fresh.size() - 1));
        m_rows.append(fresh);
        endInsertRows();
    }
    m_nextOffset = page.nextOffset;
    m_hasMore = page.hasMore;
    m_fetched = true;
    Q_EMIT listChanged();
}

void GiphySearchModel::clearRows()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
    m_nextOffset = 0;
    m_hasMore = false;
    m_fetched = false;
    Q_EMIT listChanged();
}

void GiphySearchModel::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    Q_EMIT busyChanged();
    Q_EMIT listChanged(); // canLoadMore and emptyText follow
}

void GiphySearchModel::setDownloading(bool downloading)
{
    if (m_downloading == downloading)
        return;
    m_downloading = downloading;
    Q_EMIT busyChanged();
}

void GiphySearchModel::setError(const QString &error)
{
    if (m_errorText == error)
        return;
    m_errorText = error;
    Q_EMIT errorTextChanged();
    Q_EMIT listChanged();
}

void GiphySearchModel::fail(const QString &error)
{
    // The client's texts carry no key; this keeps it that way whatever they quote.
    const QString shown = GiphyClient::withoutKey(error, m_apiKey.current());
    qCWarning(lcUi).noquote() << QStringLiteral("Error fetching Giphy: ") + shown;
    setError(shown);
}

} // namespace orvane::ui
