#pragma once
// The GIF picker's state: the GIPHY list shown (trending or a search, a page at a
// time), each cell's preview (GiphyPreviews), the API key setting, and the download
// of the GIF picked. The sheet draws it; every rule (what to fetch, what to show,
// what can be picked) lives here.
#include "services/giphy/giphy_client.h"
#include "ui/desktop/inspector/giphy_api_key.h"
#include "ui/desktop/inspector/giphy_previews.h"

#include <QAbstractListModel>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace orvane::ui {

class GiphySearchModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    // The search text of the list shown; "" while it shows the trending GIFs.
    Q_PROPERTY(QString query READ query NOTIFY listChanged)
    // "Trending", or what the list is a search for.
    Q_PROPERTY(QString heading READ heading NOTIFY listChanged)
    Q_PROPERTY(int count READ count NOTIFY listChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY busyChanged)
    Q_PROPERTY(bool downloading READ downloading NOTIFY busyChanged)
    Q_PROPERTY(bool canLoadMore READ canLoadMore NOTIFY listChanged)
    // Why the last request failed; "" when it did not.
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    // What an empty list means ("" while there is nothing to say).
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY listChanged)
    Q_PROPERTY(bool hasKey READ hasKey NOTIFY keyChanged)
    // The key form is shown: no key yet, the service refused it, or the user asked.
    Q_PROPERTY(bool keyFormShown READ keyFormShown NOTIFY keyChanged)
    Q_PROPERTY(QString keyHelp READ keyHelp NOTIFY keyChanged)
    // Where a key is had (GIPHY's developer dashboard).
    Q_PROPERTY(QUrl keyPageUrl READ keyPageUrl CONSTANT)
    // The key field's placeholder; a saved key itself is never shown.
    Q_PROPERTY(QString keyPlaceholder READ keyPlaceholder NOTIFY keyChanged)
public:
    enum Role {
        GifIdRole = Qt::UserRole + 1,
        TitleRole,
        PreviewSourceRole, // the preview's local file while it is Shown, else empty
        PreviewStateRole,
        CanPickRole,
        NameRole, // what a screen reader calls the cell: its title, or "GIF"
    };
    Q_ENUM(Role)

    // A cell's preview. Failed: refused (too large, too slow, not a GIF of a sane
    // size, not on GIPHY's hosts) or not reached; Dropped: let go for newer ones
    // over the list's budget. Either way the GIF can still be picked.
    enum class PreviewState { Waiting, Shown, Failed, Dropped };
    Q_ENUM(PreviewState)

    static constexpr std::chrono::milliseconds kTypingPause{400};

    explicit GiphySearchModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString query() const { return m_query; }
    QString heading() const;
    int count() const { return int(m_rows.size()); }
    bool loading() const { return m_loading; }
    bool downloading() const { return m_downloading; }
    bool canLoadMore() const { return m_hasMore && !m_loading && m_errorText.isEmpty(); }
    QString errorText() const { return m_errorText; }
    QString emptyText() const;
    bool hasKey() const { return !m_apiKey.current().isEmpty(); }
    bool keyFormShown() const { return !hasKey() || m_keyRefused || m_editingKey; }
    QString keyHelp() const;
    static QUrl keyPageUrl() { return QUrl(QStringLiteral("https://developers.giphy.com/dashboard/")); }
    QString keyPlaceholder() const;

    // Keeps a typed key (empty: forget it) and shows the list again with it.
    // False, with the reason in errorText, when the text cannot be a key.
    Q_INVOKABLE bool setApiKey(const QString &text);
    Q_INVOKABLE void editKey();
    Q_INVOKABLE void closeKeyForm();
    // The sheet opens: shows the list for `text` unless one is shown already.
    Q_INVOKABLE void begin(const QString &text);
    Q_INVOKABLE void showTrending();
    // Shows the search for `text` at once; an empty text shows the trending list.
    Q_INVOKABLE void search(const QString &text);
    // The same after a pause in typing.
    Q_INVOKABLE void searchSoon(const QString &text);
    Q_INVOKABLE void loadMore();
    // Downloads the row's full-size GIF; `picked` follows when it arrived whole.
    Q_INVOKABLE void pick(int row);
    // The sheet closed: answers still on their way are dropped.
    Q_INVOKABLE void stop();

    // The previews' downloads and files (tests look at them).
    const GiphyPreviews &previews() const { return m_previews; }

Q_SIGNALS:
    void listChanged();
    void busyChanged();
    void errorTextChanged();
    void keyChanged();
    // The picked GIF's bytes, within the tile picture limit.
    void picked(const QByteArray &bytes);

private:
    struct Row {
        GiphyGif gif;
        PreviewState preview = PreviewState::Waiting;
        QUrl previewFile;
    };

    QCoro::Task<> fetch(QString query, int offset);
    QCoro::Task<> download(GiphyGif gif);
    void showPage(const GiphyPage &page);
    void clearRows();
    void setLoading(bool loading);
    void setDownloading(bool downloading);
    void setError(const QString &error);
    void fail(const QString &error);
    void setPreview(const QString &id, PreviewState state, const QUrl &file = {});
    // The previews given up when the sheet closed, asked for again.
    void resumePreviews();

    GiphyApiKey m_apiKey;
    GiphyClient m_client;
    GiphyPreviews m_previews{m_client};
    QList<Row> m_rows;
    QHash<QString, int> m_rowOf;         // GIF id → row
    bool m_previewFailureLogged = false; // one line per list is enough
    QString m_query;
    QString m_pendingQuery;
    QTimer m_typing;
    int m_nextOffset = 0;
    bool m_hasMore = false;
    bool m_fetched = false; // the shown list came back (possibly empty)
    bool m_loading = false;
    bool m_downloading = false;
    bool m_keyRefused = false;
    bool m_editingKey = false;
    QString m_errorText;
    // Each request takes a ticket; an answer whose ticket is no longer the newest
    // is dropped (a newer search, or the sheet closed).
    quint64 m_listTicket = 0;
    quint64 m_pickTicket = 0;
};

} // namespace orvane::ui
