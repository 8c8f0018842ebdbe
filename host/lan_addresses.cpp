/*
 * Walks the machine's network interfaces and collects their IPv4 addresses as text, in the order
 * Qt lists them.
 */
#include "lan_addresses.h"

#include <QNetworkInterface>

namespace orvane {

QStringList lanIpv4Addresses()
{
    QStringList found;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces) {
        const auto flags = interface.flags();
        // One missing flag is enough to skip the interface: a port that is up but has no cable is
        // not running.
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning)
            || flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        const auto entries = interface.addressEntries();
        for (const QNetworkAddressEntry &entry : entries) {
            const QHostAddress ip = entry.ip();
            if (ip.protocol() == QAbstractSocket::IPv4Protocol && !ip.isLoopback())
                found << ip.toString();
        }
    }
    // Keeps the first of equal addresses.
    found.removeDuplicates();
    return found;
}

} // namespace orvane
