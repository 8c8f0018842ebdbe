#pragma once
// What can be known of this machine's firewall without root: ufw's configuration
// under /etc (world-readable, except its rules), and firewalld's answers over the
// system bus (it answers queries from anyone).
#include <QString>
#include <QCoro/QCoroTask>
#include <optional>

namespace orvane {

struct UfwFacts {
    bool installed = false;     // /etc/ufw/ufw.conf exists
    bool enabled = false;       // ENABLED=yes
    QString defaultInput;       // DEFAULT_INPUT_POLICY: "DROP", "REJECT", "ACCEPT"
    bool rulesReadable = false; // user.rules is root's alone
    bool linkAllowed = false;   // a rule lets TCP on the link port in (when readable)
    bool discoveryAllowed = false;
    bool operator==(const UfwFacts &) const = default;
};

// Reads ufw's files under `systemRoot` ("/" on a live system).
UfwFacts readUfw(const QString &systemRoot, quint16 linkPort, quint16 discoveryPort);

// Whether one "### tuple ###" line of user.rules lets `protocol` traffic to `port` in.
bool ufwTupleAllows(const QString &line, const QString &protocol, quint16 port);

struct FirewalldFacts {
    bool running = false; // the service is on the system bus
    QString zone;         // the zone of the interface phones use (or the default zone)
    bool linkOpen = false;
    bool discoveryOpen = false;
    QString error; // the bus's words when a query failed
    bool operator==(const FirewalldFacts &) const = default;
};

// Asks firewalld, when it runs, about the zone of `interfaceName` and the two ports.
QCoro::Task<FirewalldFacts> queryFirewalld(QString interfaceName, quint16 linkPort, quint16 discoveryPort);

// ORVANE_SYSTEM_ROOT (tests point it at a folder of their own), else "/".
QString systemRootFromEnvironment();

} // namespace orvane
