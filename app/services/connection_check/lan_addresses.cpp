#include "services/connection_check/lan_addresses.h"

#include <QFile>
#include <QNetworkInterface>

namespace orvane {

QList<LanInterface> lanInterfaces()
{
    QList<LanInterface> found;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces) {
        const auto flags = interface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning)
            || flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        const bool vpn = looksLikeVpn(interface.name(), flags.testFlag(QNetworkInterface::IsPointToPoint));
        const auto entries = interface.addressEntries();
        for (const QNetworkAddressEntry &entry : entries) {
            const QHostAddress ip = entry.ip();
            if (ip.protocol() == QAbstractSocket::IPv4Protocol && !ip.isLoopback())
                found.append({interface.name(), ip.toString(), vpn});
        }
    }
    return found;
}

QStringList lanIpv4Addresses()
{
    QStringList found;
    for (const LanInterface &interface : lanInterfaces())
        found << interface.address;
    found.removeDuplicates();
    return found;
}

bool looksLikeVpn(const QString &interfaceName, bool pointToPoint)
{
    static const char *const prefixes[] = {"tun", "tap", "wg", "ppp", "ipsec", "vti", "tailscale", "zt", "nordlynx"};
    for (const char *prefix : prefixes)
        if (interfaceName.startsWith(QLatin1String(prefix)))
            return true;
    return pointToPoint;
}

std::optional<QString> defaultRouteInterface(const QByteArray &procNetRoute)
{
    // Iface Destination Gateway Flags RefCnt Use Metric Mask …, in hexadecimal.
    std::optional<QString> best;
    qint64 bestMetric = 0;
    const QList<QByteArray> lines = procNetRoute.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].simplified().split(' ');
        if (fields.size() < 8)
            continue;
        bool ok = false;
        const uint flags = fields[3].toUInt(&ok, 16);
        constexpr uint kRouteUp = 0x1;
        if (!ok || !(flags & kRouteUp) || fields[1] != "00000000" || fields[7] != "00000000")
            continue;
        const qint64 metric = fields[6].toLongLong();
        if (!best || metric < bestMetric) {
            best = QString::fromLatin1(fields[0]);
            bestMetric = metric;
        }
    }
    return best;
}

std::optional<QString> defaultRouteInterface()
{
    QFile file(QStringLiteral("/proc/net/route"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return defaultRouteInterface(file.readAll());
}

QString preferredLanAddress(const QList<LanInterface> &interfaces, const std::optional<QString> &defaultInterface)
{
    for (const LanInterface &interface : interfaces)
        if (!interface.vpn && defaultInterface && interface.name == *defaultInterface)
            return interface.address;
    for (const LanInterface &interface : interfaces)
        if (!interface.vpn)
            return interface.address;
    return {};
}

} // namespace orvane
