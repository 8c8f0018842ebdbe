#pragma once
// A stand-in for the GIPHY web service on loopback: search and trending lists of
// made-up GIFs, paged by the request's offset and limit, and the GIFs themselves.
#include "support/service_fakes.h"

#include <QUrlQuery>
#include <functional>
#include <optional>

namespace orvane::test {

class GiphyFake {
public:
    GiphyFake();

    // What ORVANE_GIPHY_URL names.
    QString baseUrl() const { return http.url(QString()); }
    // The n-th GIF of a list ("cats" search, or "" for trending).
    static QString gifId(const QString &query, int n);
    static QString gifTitle(const QString &query, int n);
    // The full-size rendition every GIF of the lists points at.
    QString originalUrl(const QString &id) const { return http.url(QStringLiteral("/media/") + id + ".gif"); }

    // The parameters of a recorded request.
    static QUrlQuery queryOf(const RecordedRequest &request);
    QList<RecordedRequest> listRequests() const;

    HttpFake http;
    int total = 30;                 // GIFs in every list
    QList<int> withoutOriginal{4};  // positions in a list whose entry has no full-size rendition
    QByteArray gifBytes;            // served for every full-size rendition
    QList<QByteArray> previewBytes; // served for the previews, in turn
    // An answer of its own for a request, instead of the lists and GIFs above.
    std::function<std::optional<ScriptedAnswer>(const RecordedRequest &)> override;

private:
    ScriptedAnswer answer(const RecordedRequest &request) const;
    QByteArray listJson(const QString &query, int offset, int limit) const;
};

} // namespace orvane::test
