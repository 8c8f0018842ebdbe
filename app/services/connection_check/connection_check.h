#pragma once
// The desktop's connection check: why phones might not reach this computer, each
// finding with what to do. It reads the machine's own state (addresses, routes,
// listening sockets, firewall configuration); it sends nothing anywhere and needs no
// root. The desktop's views and `orvane --doctor` show its findings.
#include "models/ports.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QCoro/QCoroTask>
#include <optional>

namespace orvane {

namespace connection_check {
Q_NAMESPACE
enum class Severity { Ok, Warning, Problem };
Q_ENUM_NS(Severity)
enum class Topic { Addresses, LinkPort, Discovery, Firewall, Vpn };
Q_ENUM_NS(Topic)
} // namespace connection_check

using CheckSeverity = connection_check::Severity;
using CheckTopic = connection_check::Topic;

struct CheckFinding {
    CheckTopic topic = CheckTopic::Addresses;
    CheckSeverity severity = CheckSeverity::Ok;
    QString title;
    QString detail;
    QString command; // a command that fixes it, to copy; empty when there is none
    bool operator==(const CheckFinding &) const = default;
};

struct ConnectionCheckReport {
    QList<CheckFinding> findings;
    QString preferredAddress; // where phones should connect; empty without a LAN
    bool hasProblem() const;
    const CheckFinding *find(CheckTopic topic) const;
};

struct ConnectionCheckInputs {
    QString systemRoot = QStringLiteral("/"); // where /etc is read from
    QString procRoot = QStringLiteral("/proc");
    quint16 linkPort = kLinkPort; // the port phones try unless told otherwise
    quint16 discoveryPort = kDiscoveryPort;
    QHostAddress broadcast; // where discovery datagrams go
    // Inside the desktop: whether its link server runs, and on which port. Outside it
    // (`--doctor`) none: the check looks for a running Orvane instead.
    struct Server {
        bool running = false;
        quint16 port = 0;
    };
    std::optional<Server> server;
    QString qrAddress; // the address the pairing QR code carries, when known
};

// The inputs of this process: ORVANE_SYSTEM_ROOT, ORVANE_DISCOVERY_PORT, ORVANE_BROADCAST_ADDR.
ConnectionCheckInputs connectionCheckInputs();

// Runs the check: the file reads on a worker thread, firewalld's answers over the bus.
QCoro::Task<ConnectionCheckReport> runConnectionCheck(ConnectionCheckInputs inputs);

// "Nothing found that keeps phones out." or "2 problems found."
QString connectionCheckSummary(const ConnectionCheckReport &report);
// The report as `--doctor` prints it.
QString connectionCheckText(const ConnectionCheckReport &report);

// The route this computer's discovery datagrams would take: 0 when a datagram to `to` could
// leave, else the errno (ENETUNREACH without a route). Only a UDP connect: nothing is sent.
int udpRouteError(const QHostAddress &to, quint16 port);

} // namespace orvane
