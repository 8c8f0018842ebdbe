#include "services/actions/integrations/http_call.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QCoro/QCoroNetworkReply>
#include <nlohmann/json.hpp>
#include <memory>

namespace orvane::integrations {

namespace {

// The reply may still be inside its own signal emission when we are done with it.
struct DeleteLater {
    void operator()(QObject *object) const { object->deleteLater(); }
};

bool sameName(const QByteArray &a, const char *b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool hasHeader(const HttpHeaders &headers, const char *name)
{
    for (const auto &[key, value] : headers)
        if (sameName(key, name))
            return true;
    return false;
}

// Without a Content-Type Qt would label any body as a form post (and warn about
// it); JSON is what these endpoints usually expect, plain text otherwise.
QByteArray contentTypeFor(const QByteArray &body)
{
    const auto parsed = nlohmann::json::parse(body.constData(), body.constData() + body.size(), nullptr, false);
    return parsed.is_discarded() ? QByteArrayLiteral("text/plain; charset=utf-8")
                                 : QByteArrayLiteral("application/json");
}

QNetworkReply *start(QNetworkAccessManager &net, const QNetworkRequest &request, const QByteArray &method,
                     const std::optional<QByteArray> &body)
{
    if (!body) {
        if (method == "GET")
            return net.get(request);
        if (method == "HEAD")
            return net.head(request);
        if (method == "DELETE")
            return net.deleteResource(request);
    }
    if (method == "POST")
        return net.post(request, body.value_or(QByteArray()));
    if (method == "PUT")
        return net.put(request, body.value_or(QByteArray()));
    return net.sendCustomRequest(request, method, body.value_or(QByteArray()));
}

} // namespace

std::optional<QUrl> parseUrl(const QString &text)
{
    QUrl url(text);
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    return url;
}

bool isHttpToken(const QByteArray &text)
{
    static const QByteArray extra = QByteArrayLiteral("!#$%&'*+-.^_`|~");
    if (text.isEmpty())
        return false;
    for (char c : text) {
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum && !extra.contains(c))
            return false;
    }
    return true;
}

bool isHeaderValue(const QByteArray &text)
{
    return !text.contains('\r') && !text.contains('\n') && !text.contains('\0');
}

bool isSuccessStatus(int status) { return status >= 200 && status <= 299; }

QCoro::Task<HttpAnswer> sendHttp(QNetworkAccessManager &net, HttpRequest request, HttpLimits limits)
{
    HttpAnswer answer;
    const QString scheme = request.url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        // QNetworkAccessManager would also read and write file:, data: and qrc: URLs.
        answer.error = QStringLiteral("Unsupported URL scheme: %1").arg(request.url.scheme());
        co_return answer;
    }
    if (!isHttpToken(request.method)) {
        answer.error = QStringLiteral("Invalid HTTP method: %1").arg(QString::fromUtf8(request.method));
        co_return answer;
    }

    QNetworkRequest qreq(request.url);
    for (const auto &[name, value] : request.headers) {
        if (!isHttpToken(name) || !isHeaderValue(value)) {
            // The value is not named: it may be a credential.
            answer.error = QStringLiteral("Invalid HTTP header: %1").arg(QString::fromUtf8(name));
            co_return answer;
        }
        qreq.setRawHeader(name, value);
    }
    if (request.body && !request.body->isEmpty() && !hasHeader(request.headers, "Content-Type"))
        qreq.setRawHeader("Content-Type", contentTypeFor(*request.body));
    // Redirects are followed only for reads and only within the origin, so that
    // headers such as Authorization never reach another host.
    const bool safeMethod = request.method == "GET" || request.method == "HEAD";
    qreq.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                      safeMethod ? QNetworkRequest::SameOriginRedirectPolicy : QNetworkRequest::ManualRedirectPolicy);
    // One request per call: the connection is not kept for later ones.
    qreq.setAttribute(QNetworkRequest::ConnectionCacheExpiryTimeoutSecondsAttribute, 0);

    std::unique_ptr<QNetworkReply, DeleteLater> reply(start(net, qreq, request.method, request.body));
    QNetworkReply *raw = reply.get();

    // Keep the first maxBody bytes and drop the rest as it arrives, so memory
    // stays bounded however much the server sends.
    QByteArray body;
    bool truncated = false;
    const qsizetype maxBody = limits.maxBody;
    auto collect = [raw, &body, &truncated, maxBody] {
        if (!raw->isOpen())
            return;
        const QByteArray chunk = raw->readAll();
        const qsizetype room = maxBody - body.size();
        body += chunk.left(room);
        truncated = truncated || chunk.size() > room;
    };
    QObject::connect(raw, &QIODevice::readyRead, raw, collect);

    const bool finished = co_await qCoro(raw).waitForFinished(limits.timeout);
    QObject::disconnect(raw, &QIODevice::readyRead, raw, nullptr);
    if (!finished) {
        raw->abort();
        answer.error = QStringLiteral("Request timed out");
        co_return answer;
    }
    collect();

    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        answer.error = raw->errorString();
        co_return answer;
    }
    answer.status = status.toInt();
    answer.body = body;
    answer.truncated = truncated;
    co_return answer;
}

} // namespace orvane::integrations
