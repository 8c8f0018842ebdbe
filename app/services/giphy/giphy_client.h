#pragma once
// The GIPHY web service (API v1): search and trending lists, a page at a time, the
// previews the list shows and the download of a picked GIF. Every failure comes back
// as a text fit to show and to log; none of them carries the API key. Previews and
// GIFs are fetched only from the hosts a list answer may name (isGiphyMediaUrl), and
// no request is redirected anywhere else.
#include "services/giphy/giphy_page.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QCoro/QCoroTask>
#include <chrono>
#include <memory>

class QNetworkAccessManager;

namespace orvane {

struct GiphyLimits {
    int pageSize = 24;                             // entries asked for per page
    GiphyPageLimits page;                          // entries read per answer
    qint64 maxListBytes = 4 * 1024 * 1024;         // a page of 50 is well under 1 MiB
    std::chrono::milliseconds listTimeout{15'000}; // per page
    qint64 maxDownloadBytes = 2 * 1024 * 1024;     // callers pass the tile picture limit
    std::chrono::milliseconds downloadTimeout{30'000};
    qint64 maxPreviewBytes = 2 * 1024 * 1024; // GIPHY's small renditions are a few hundred KB
    std::chrono::milliseconds previewTimeout{15'000};
    static constexpr int kMaxQuery = 50; // the service's own limit on a search text
};

struct GiphyPageResult {
    GiphyPage page;          // valid when `error` is empty
    QString error;           // without the key
    bool keyRefused = false; // the service turned the key down (HTTP 401 or 403)

    bool ok() const { return error.isEmpty(); }
};

struct GiphyDownload {
    QByteArray bytes;      // the whole body, when `error` is empty
    QString error;         // without the key
    bool tooLarge = false; // over the limit: refused, nothing kept

    bool ok() const { return error.isEmpty(); }
};

class GiphyClient {
public:
    // ORVANE_GIPHY_URL when set (tests point it at a local stand-in), else the service.
    static QUrl baseUrlFromEnvironment();

    explicit GiphyClient(QUrl baseUrl = baseUrlFromEnvironment(), GiphyLimits limits = {});

    void setApiKey(const QString &key) { m_key = key; }
    const GiphyLimits &limits() const { return m_limits; }

    // The requests run to their end even when the client goes away meanwhile.
    QCoro::Task<GiphyPageResult> search(const QString &query, int offset) const;
    QCoro::Task<GiphyPageResult> trending(int offset) const;
    QCoro::Task<GiphyDownload> download(const QUrl &url) const;
    // A list entry's preview, within maxPreviewBytes and previewTimeout; given up at
    // once when `scope` goes away.
    QCoro::Task<GiphyDownload> preview(const QUrl &url, QObject *scope = nullptr) const;

    // `text` with every trace of `key` replaced (as typed, percent-encoded, or as an
    // api_key parameter of a URL), for texts that may quote a request's URL.
    static QString withoutKey(QString text, const QString &key);

private:
    QUrl listUrl(const char *path, QList<std::pair<QString, QString>> parameters, int offset) const;

    std::shared_ptr<QNetworkAccessManager> m_net;
    QUrl m_base;
    GiphyLimits m_limits;
    QString m_key;
};

} // namespace orvane
