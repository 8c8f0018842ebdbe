#include "ui/phone/pairing/pairing_link.h"

#include "services/certificate_pin.h"
#include "services/mac_server.h"

#include <QUrl>
#include <QUrlQuery>

namespace orvane::ui {

namespace {

bool isSixAsciiDigits(const QString &text)
{
    if (text.size() != 6)
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

int portOf(const QString &text)
{
    bool ok = false;
    const int port = text.toInt(&ok);
    // A negative or oversized number would send the phone to some other port
    // (QUrl drops it), so it counts as no number at all.
    return ok && port >= 1 && port <= 65535 ? port : int(kLinkPort);
}

std::optional<ScannedPairingLink> readLink(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("orvane") || url.host() != QLatin1String("pair"))
        return std::nullopt;
    const QUrlQuery query(url);
    const QString host = query.queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded);
    const QString code = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
    ScannedPairingLink link{host, std::nullopt, code};
    if (query.hasQueryItem(QStringLiteral("port")))
        link.port = portOf(query.queryItemValue(QStringLiteral("port"), QUrl::FullyDecoded));
    if (query.hasQueryItem(QStringLiteral("fp"))) {
        // A pin that does not read is no pin: rather nothing than a link taken on trust.
        link.fingerprint = readFingerprint(query.queryItemValue(QStringLiteral("fp"), QUrl::FullyDecoded));
        if (!link.fingerprint)
            return std::nullopt;
    }
    return link;
}

} // namespace

ScannedPairing readScannedPairing(const QString &text)
{
    if (const auto link = readLink(text)) {
        // An empty value gives nothing to connect to or to send.
        if (link->host.isEmpty() || link->code.isEmpty())
            return std::monostate{};
        return *link;
    }
    if (isSixAsciiDigits(text))
        return ScannedCode{text};
    return std::monostate{};
}

} // namespace orvane::ui
