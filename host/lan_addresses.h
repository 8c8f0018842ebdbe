#pragma once
#include <QStringList>

namespace orvane {

// The IPv4 addresses phones on the local network can reach this machine at: of
// interfaces that are up and running, loopback left out.
QStringList lanIpv4Addresses();

} // namespace orvane
