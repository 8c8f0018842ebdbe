#pragma once
// One HTTP GET from a server we do not trust: refused past a byte limit (by its
// Content-Length or as the body streams in) and given up after a time-out, so a
// hostile or broken server can neither fill memory nor keep a caller waiting.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QCoro/QCoroTask>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace orvane {

struct BoundedGetLimits {
    qint64 maxBytes = 0;
    std::chrono::milliseconds timeout{15'000};
    // When set, the URL and every redirect must pass it; a redirect that does not
    // ends the request. Unset, redirects only keep to the same or a safer scheme.
    std::function<bool(const QUrl &)> allows;
    // When set, the request is given up as soon as this object goes away.
    QPointer<QObject> scope;
};

struct BoundedGetAnswer {
    std::optional<int> status; // set whenever the server answered in full
    QByteArray body;           // empty unless the whole body arrived within the limit
    bool tooLarge = false;     // the body was (or announced itself) over the limit
    bool timedOut = false;
    bool notAllowed = false; // the URL, or a redirect, did not pass `allows`
    QString error;           // Qt's reason when there is no status (may name the URL)

    bool ok() const { return status && *status >= 200 && *status <= 299; }
};

// Only http and https URLs are fetched: a file: or qrc: URL from a server's answer
// must not read local files. `net` is held until the request has ended, so the
// caller may go away meanwhile.
QCoro::Task<BoundedGetAnswer> boundedGet(std::shared_ptr<QNetworkAccessManager> net, QUrl url, BoundedGetLimits limits);

} // namespace orvane
