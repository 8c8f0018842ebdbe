#pragma once
// This machine's IPv4 addresses on local networks, which interface holds the default
// route, and which address phones should use. Read from the system; sends nothing.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace orvane {

struct LanInterface {
    QString name;    // "eth0", "wlan0", "wg0"
    QString address; // dotted IPv4
    bool vpn = false;
    bool operator==(const LanInterface &) const = default;
};

// Interfaces that are up and running with an IPv4 address, loopback left out.
QList<LanInterface> lanInterfaces();

// The IPv4 addresses phones on the local network can reach this machine at: of
// interfaces that are up and running, loopback left out.
QStringList lanIpv4Addresses();

// A tunnel by its name (tun*, tap*, wg*, ppp*, …) or its point-to-point link.
bool looksLikeVpn(const QString &interfaceName, bool pointToPoint = false);

// The interface of the IPv4 default route with the lowest metric in the text of
// /proc/net/route; none without a default route.
std::optional<QString> defaultRouteInterface(const QByteArray &procNetRoute);
// The same, read from this machine's /proc/net/route.
std::optional<QString> defaultRouteInterface();

// Where phones should connect: the address on the default route's interface unless
// that is a VPN, else the first address that is not a VPN's; empty without one.
QString preferredLanAddress(const QList<LanInterface> &interfaces, const std::optional<QString> &defaultInterface);

} // namespace orvane
