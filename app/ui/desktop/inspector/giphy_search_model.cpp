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
const QString kNotAKey = QStringLiteral("That is not a GIPHY API key (20 or more letters, digits, - and _)");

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
    connect(&m_previews, &GiphyPreviews::shown, this,
            [this](const QString &id, const QUrl &file) { setPreview(id, PreviewState::Shown, file); });
    connect(&m_previews, &GiphyPreviews::dropped, this,
            [this](const QString &id) { setPreview(id, PreviewState::Dropped); });
    connect(&m_previews, &GiphyPreviews::failed, this, [this](const QString &id, const QString &reason) {
        if (!m_previewFailureLogged) {
            m_previewFailureLogged = true;
            qCInfo(lcUi).noquote() << QStringLiteral("GIF preview not shown: ")
                    + GiphyClient::withoutKey(reason, m_apiKey.current());
        }
        setPreview(id, PreviewState::Failed);
    });
}

int GiphySearchModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant GiphySearchModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    const GiphyGif &gif = row.gif;
    switch (role) {
    case GifIdRole: return gif.id;
    case TitleRole: return gif.title;
    case PreviewSourceRole: return row.previewFile;
    case PreviewStateRole: return QVariant::fromValue(row.preview);
    case CanPickRole: return gif.canPick();
    case NameRole: return gif.title.isEmpty() ? QStringLiteral("GIF") : gif.title;
    default: return {};
    }
}

QHash<int, QByteArray> GiphySearchModel::roleNames() const
{
    return {{GifIdRole, "gifId"},
            {TitleRole, "title"},
            {PreviewSourceRole, "previewSource"},
            {PreviewStateRole, "previewState"},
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
    else
        resumePreviews();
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
    if (row < 0 || row >= m_rows.size() || !m_rows.at(row).gif.canPick() || m_downloading)
        return;
    setError({});
    download(m_rows.at(row).gif);
}

void GiphySearchModel::stop()
{
    m_typing.stop();
    ++m_listTicket;
    ++m_pickTicket;
    m_previews.cancel();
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
    QList<GiphyGif> fresh;
    QSet<QString> added;
    for (const GiphyGif &gif : page.gifs) {
        if (!m_rowOf.contains(gif.id) && !added.contains(gif.id)) {
            added.insert(gif.id);
            fresh.append(gif);
        }
    }
    if (!fresh.isEmpty()) {
        beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + fresh.size() - 1));
        for (const GiphyGif &gif : fresh) {
            m_rowOf.insert(gif.id, int(m_rows.size()));
            m_rows.append({gif});
        }
        endInsertRows();
        for (const GiphyGif &gif : fresh)
            m_previews.load(gif.id, gif.previewUrl);
    }
    m_nextOffset = page.nextOffset;
    m_hasMore = page.hasMore;
    m_fetched = true;
    Q_EMIT listChanged();
}

void GiphySearchModel::clearRows()
{
    m_previews.clear();
    m_previewFailureLogged = false;
    beginResetModel();
    m_rows.clear();
    m_rowOf.clear();
    endResetModel();
    m_nextOffset = 0;
    m_hasMore = false;
    m_fetched = false;
    Q_EMIT listChanged();
}

void GiphySearchModel::setPreview(const QString &id, PreviewState state, const QUrl &file)
{
    const auto found = m_rowOf.constFind(id);
    if (found == m_rowOf.constEnd())
        return;
    Row &row = m_rows[*found];
    row.preview = state;
    row.previewFile = file;
    const QModelIndex at = index(*found);
    Q_EMIT dataChanged(at, at, {PreviewSourceRole, PreviewStateRole});
}

void GiphySearchModel::resumePreviews()
{
    if (m_previews.running() > 0 || m_previews.waiting() > 0)
        return;
    for (const Row &row : std::as_const(m_rows))
        if (row.preview == PreviewState::Waiting)
            m_previews.load(row.gif.id, row.gif.previewUrl);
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
