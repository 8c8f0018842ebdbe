#include "ui/phone/pairing/manual_address.h"

#include "models/ports.h"

#include <QHostAddress>
#include <QRegularExpression>

namespace orvane::ui {

namespace {

ManualAddressReading fails(const QString &why) { return {std::nullopt, why}; }

// A host name of letters, digits and hyphens in dotted labels, or an IPv4 address.
bool isHostName(const QString &host)
{
    static const QRegularExpression label(QStringLiteral("^(?!-)[A-Za-z0-9-]{1,63}(?<!-)$"));
    if (host.isEmpty() || host.size() > 253)
        return false;
    // Digits and dots are an IPv4 address in all four parts; a short one
    // ("192.168.1", which the system would read as 192.168.0.1) is a typing slip.
    static const QRegularExpression dotted(QStringLiteral("^[0-9.]+$"));
    if (dotted.match(host).hasMatch()) {
        QHostAddress address;
        return host.count(QLatin1Char('.')) == 3 && address.setAddress(host)
            && address.protocol() == QAbstractSocket::IPv4Protocol;
    }
    const QStringList labels = host.split(QLatin1Char('.'));
    return std::all_of(labels.cbegin(), labels.cend(), [](const QString &l) { return label.match(l).hasMatch(); });
}

bool isIpv6(const QString &text)
{
    QHostAddress address;
    return address.setAddress(text) && address.protocol() == QAbstractSocket::IPv6Protocol;
}

std::optional<int> portFrom(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    const int port = text.toInt();
    return port >= 1 && port <= 65535 ? std::optional<int>(port) : std::nullopt;
}

QString badPort(const QString &port)
{
    return port.isEmpty() ? QStringLiteral("Type the port after the \u201C:\u201D, or leave both out.")
                          : QStringLiteral("The port \u201C%1\u201D is not a number from 1 to 65535.").arg(port);
}

QString badHost(const QString &host)
{
    return QStringLiteral("\u201C%1\u201D is not an IP address or host name.").arg(host);
}

} // namespace

ManualAddressReading readManualAddress(const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return {};
    if (text.startsWith(QLatin1Char('['))) {
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        if (close < 0)
            return fails(QStringLiteral("Close the IPv6 address with \u201C]\u201D."));
        const QString host = text.mid(1, close - 1);
        if (!isIpv6(host))
            return fails(QStringLiteral("\u201C%1\u201D is not an IPv6 address.").arg(host));
        const QString rest = text.mid(close + 1);
        if (!rest.isEmpty() && !rest.startsWith(QLatin1Char(':')))
            return fails(QStringLiteral("Only \u201C:\u201D and a port may follow \u201C]\u201D."));
        const QString portText = rest.mid(1);
        const auto port = rest.isEmpty() ? std::optional<int>(kLinkPort) : portFrom(portText);
        if (!port)
            return fails(badPort(portText));
        return {ManualAddress{QLatin1Char('[') + host + QLatin1Char(']'), *port}, {}};
    }
    const qsizetype colons = text.count(QLatin1Char(':'));
    if (colons > 1) {
        // A bare IPv6 address; with a port it needs its brackets.
        if (isIpv6(text))
            return {ManualAddress{QLatin1Char('[') + text + QLatin1Char(']'), kLinkPort}, {}};
        // An address with a port too many ("127.0.0.1:54600:53117").
        const QString host = text.section(QLatin1Char(':'), 0, 0);
        if (isHostName(host) && portFrom(text.section(QLatin1Char(':'), 1, 1)))
            return fails(QStringLiteral("Type one port after the address, as in %1:%2.")
                             .arg(host, text.section(QLatin1Char(':'), 1, 1)));
        return fails(QStringLiteral("Put an IPv6 address in brackets before its port: [fe80::1]:%1").arg(kLinkPort));
    }
    const QString host = text.section(QLatin1Char(':'), 0, 0);
    const QString portText = colons == 1 ? text.section(QLatin1Char(':'), 1) : QString();
    if (host.isEmpty())
        return fails(QStringLiteral("Type the address before the \u201C:\u201D."));
    if (!isHostName(host))
        return fails(badHost(host));
    const auto port = colons == 1 ? portFrom(portText) : std::optional<int>(kLinkPort);
    if (!port)
        return fails(badPort(portText));
    return {ManualAddress{host, *port}, {}};
}

QString manualAddressText(const ManualAddress &address)
{
    return address.port == kLinkPort ? address.host : address.host + QLatin1Char(':') + QString::number(address.port);
}

} // namespace orvane::ui
