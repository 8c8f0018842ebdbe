#pragma once
// One HTTP exchange for the integrations: bounded in time and in the bytes kept,
// and nothing left open afterwards (reply deleted, connection not kept alive).
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QCoro/QCoroTask>
#include <chrono>
#include <optional>
#include <utility>
#include <vector>

class QNetworkAccessManager;

namespace orvane::integrations {

struct HttpLimits {
    // Long enough for a slow hub, short enough that a silent host fails the run
    // before the phone stops waiting for its result (12 s).
    std::chrono::milliseconds timeout{10'000};
    // Response bytes kept; a larger answer is cut so it cannot bloat the outcome
    // message that travels to the phone and into the activity log.
    qsizetype maxBody = 64 * 1024;
};

using HttpHeaders = std::vector<std::pair<QByteArray, QByteArray>>;

struct HttpRequest {
    QByteArray method;
    QUrl url;
    HttpHeaders headers;
    std::optional<QByteArray> body; // nullopt: the request carries no body
};

struct HttpAnswer {
    std::optional<int> status; // set whenever the server answered
    QByteArray body;           // at most HttpLimits::maxBody bytes
    bool truncated = false;
    QString error; // why there is no status
};

// A URL from configuration text; nullopt when it does not parse or has no scheme.
std::optional<QUrl> parseUrl(const QString &text);

// RFC 9110 token (method and header names) and a header value without line
// breaks or NUL: anything else could smuggle extra lines into the request.
bool isHttpToken(const QByteArray &text);
bool isHeaderValue(const QByteArray &text);

bool isSuccessStatus(int status);

// Sends the request and waits for the answer. Never throws on network trouble:
// a refused connection, a time-out or a non-HTTP URL come back as `error`.
QCoro::Task<HttpAnswer> sendHttp(QNetworkAccessManager &net, HttpRequest request, HttpLimits limits);

} // namespace orvane::integrations
