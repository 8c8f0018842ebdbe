#include "services/actions/integrations/obs_endpoint.h"

#include "services/actions/outcome_text.h"

#include <QCryptographicHash>
#include <QHostAddress>
#include <QRegularExpression>

namespace orvane::integrations {

namespace {

// A host name (RFC 1123 labels) or an IP address; nothing that could carry a path,
// a user or another scheme into the URL.
bool usableHost(const QString &host)
{
    if (QHostAddress(host).protocol() != QAbstractSocket::UnknownNetworkLayerProtocol)
        return true;
    static const QRegularExpression name(QStringLiteral("^(?=.{1,253}$)([A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?)("
                                                        "\\.[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*\\.?$"));
    return name.match(host).hasMatch();
}

QByteArray sha256Base64(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toBase64();
}

} // namespace

QUrl ObsEndpoint::url() const
{
    QUrl url;
    url.setScheme(QStringLiteral("ws"));
    url.setHost(host);
    url.setPort(port);
    return url;
}

QString ObsEndpoint::address() const
{
    const bool v6 = QHostAddress(host).protocol() == QAbstractSocket::IPv6Protocol;
    return (v6 ? QLatin1Char('[') + host + QLatin1Char(']') : host) + QLatin1Char(':') + QString::number(port);
}

std::variant<ObsEndpoint, ActionOutcome> obsEndpointFor(const Json &config)
{
    ObsEndpoint endpoint;
    const QString host = textOf(config, "obsHost").trimmed();
    if (!host.isEmpty()) {
        // "[::1]" as people copy it from an address bar.
        const QString bare = host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']'))
            ? host.mid(1, host.size() - 2)
            : host;
        if (!usableHost(bare))
            return failed(QStringLiteral("Invalid OBS host: ") + host.left(64));
        endpoint.host = bare;
    }
    const QString port = textOf(config, "obsPort").trimmed();
    if (!port.isEmpty()) {
        bool ok = false;
        const uint value = port.toUInt(&ok);
        if (!ok || value == 0 || value > 65535)
            return failed(QStringLiteral("Invalid OBS port: ") + port.left(16));
        endpoint.port = quint16(value);
    }
    endpoint.password = textOf(config, "obsPassword");
    return endpoint;
}

QString obsAuthentication(const QString &password, const QString &salt, const QString &challenge)
{
    const QByteArray secret = sha256Base64(password.toUtf8() + salt.toUtf8());
    return QString::fromLatin1(sha256Base64(secret + challenge.toUtf8()));
}

} // namespace orvane::integrations
