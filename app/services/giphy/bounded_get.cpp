#include "services/giphy/bounded_get.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QCoro/QCoroNetworkReply>

namespace orvane {

namespace {

// The reply may still be inside its own signal emission when we are done with it.
struct DeleteLater {
    void operator()(QObject *object) const { object->deleteLater(); }
};

bool isWebUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// Network, proxy and protocol failures: whatever status came, the body did not
// arrive whole. HTTP error statuses (content and server errors) are answers.
bool brokenOff(QNetworkReply::NetworkError error)
{
    return error != QNetworkReply::NoError
        && (error < QNetworkReply::ContentAccessDenied || error >= QNetworkReply::ProtocolUnknownError)
        && error < QNetworkReply::InternalServerError;
}

} // namespace

QCoro::Task<BoundedGetAnswer> boundedGet(std::shared_ptr<QNetworkAccessManager> net, QUrl url, BoundedGetLimits limits)
{
    BoundedGetAnswer answer;
    if (!isWebUrl(url)) {
        answer.error = QStringLiteral("Not a web address");
        co_return answer;
    }
    if (limits.allows && !limits.allows(url)) {
        answer.notAllowed = true;
        answer.error = QStringLiteral("Not an address allowed here");
        co_return answer;
    }

    QNetworkRequest request(url);
    // Redirects stay on the same or a safer scheme (never https to http), and
    // within what `allows` lets through.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         limits.allows ? QNetworkRequest::UserVerifiedRedirectPolicy
                                       : QNetworkRequest::NoLessSafeRedirectPolicy);
    std::unique_ptr<QNetworkReply, DeleteLater> reply(net->get(request));
    QNetworkReply *raw = reply.get();
    bool redirectRefused = false;
    if (limits.allows) {
        const bool fromHttps = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
        QObject::connect(raw, &QNetworkReply::redirected, raw,
                         [raw, &redirectRefused, allows = limits.allows, fromHttps](const QUrl &to) {
                             const bool safer = !fromHttps || to.scheme().toLower() == QLatin1String("https");
                             if (isWebUrl(to) && safer && allows(to)) {
                                 Q_EMIT raw->redirectAllowed();
                             } else {
                                 redirectRefused = true;
                                 raw->abort();
                             }
                         });
    }
    if (limits.scope)
        QObject::connect(limits.scope, &QObject::destroyed, raw, [raw] { raw->abort(); });

    // Kept whole or not at all: a picture cut short would be stored broken.
    QByteArray body;
    bool tooLarge = false;
    const qint64 maxBytes = limits.maxBytes;
    auto refuse = [raw, &body, &tooLarge] {
        tooLarge = true;
        body.clear();
        raw->abort();
    };
    auto checkLength = [raw, maxBytes, refuse] {
        const QVariant length = raw->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBytes)
            refuse();
    };
    auto collect = [raw, &body, &tooLarge, maxBytes, refuse] {
        if (tooLarge || !raw->isOpen())
            return;
        body += raw->read(maxBytes + 1 - body.size());
        if (body.size() > maxBytes)
            refuse();
    };
    QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, checkLength);
    QObject::connect(raw, &QIODevice::readyRead, raw, collect);

    const bool finished = co_await qCoro(raw).waitForFinished(limits.timeout);
    QObject::disconnect(raw, nullptr, raw, nullptr);
    if (!finished) {
        raw->abort();
        answer.timedOut = true;
        co_return answer;
    }
    collect();
    if (redirectRefused) {
        answer.notAllowed = true;
        answer.error = QStringLiteral("Redirected to an address not allowed here");
        co_return answer;
    }
    if (tooLarge) {
        answer.tooLarge = true;
        co_return answer;
    }

    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || brokenOff(raw->error())) {
        answer.error = raw->errorString();
        co_return answer;
    }
    answer.status = status.toInt();
    answer.body = body;
    co_return answer;
}

} // namespace orvane
