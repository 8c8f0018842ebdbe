#include "services/connection_check/connection_check.h"

#include "services/connection_check/firewall_facts.h"
#include "services/connection_check/lan_addresses.h"
#include "services/connection_check/port_owners.h"
#include "services/discovery.h"

#include <QStringList>
#include <QtConcurrent/QtConcurrentRun>
#include <QCoro/QCoroFuture>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orvane {

namespace {

const QString kOrvane = QStringLiteral("orvane");

// What the check reads off the system, all without waiting on another program.
struct Facts {
    QList<LanInterface> interfaces;
    std::optional<QString> defaultInterface;
    int broadcastRoute = 0;
    PortHolder linkHolder;
    QList<quint16> orvanePorts;
    UfwFacts ufw;
};

Facts gather(const ConnectionCheckInputs &in)
{
    Facts f;
    f.interfaces = lanInterfaces();
    f.defaultInterface = defaultRouteInterface();
    f.broadcastRoute = udpRouteError(in.broadcast, in.discoveryPort);
    const PortOwners owners(in.procRoot);
    f.linkHolder = owners.holderOf(in.linkPort);
    if (!in.server)
        f.orvanePorts = owners.portsOf(kOrvane);
    f.ufw = readUfw(in.systemRoot, in.linkPort, in.discoveryPort);
    return f;
}

QString interfaceOf(const QList<LanInterface> &interfaces, const QString &address)
{
    for (const LanInterface &i : interfaces)
        if (i.address == address)
            return i.name;
    return {};
}

QString holderName(const PortHolder &holder)
{
    if (!holder.owner)
        return QStringLiteral("another program (which one needs more rights to see)");
    const QString name = holder.owner->name.isEmpty() ? QStringLiteral("a program") : holder.owner->name;
    return QStringLiteral("%1 (process %2)").arg(name).arg(holder.owner->pid);
}

QString portList(const QList<quint16> &ports)
{
    QStringList texts;
    for (quint16 p : ports)
        texts << QString::number(p);
    return texts.join(QStringLiteral(", "));
}

CheckFinding finding(CheckTopic topic, CheckSeverity severity, QString title, QString detail, QString command = {})
{
    return {topic, severity, std::move(title), std::move(detail), std::move(command)};
}

void judgeAddresses(const ConnectionCheckInputs &in, const Facts &f, ConnectionCheckReport &r)
{
    if (f.interfaces.isEmpty()) {
        r.findings << finding(
            CheckTopic::Addresses, CheckSeverity::Problem, QStringLiteral("No network besides loopback"),
            QStringLiteral("This computer has no address on a local network, so phones can neither "
                           "find it nor reach it. Connect it to the Wi-Fi or network the phone uses."));
        return;
    }
    r.preferredAddress = preferredLanAddress(f.interfaces, f.defaultInterface);
    QStringList others;
    for (const LanInterface &i : f.interfaces)
        if (i.address != r.preferredAddress)
            others << QStringLiteral("%1 (%2%3)").arg(i.address, i.name, i.vpn ? QStringLiteral(", a VPN") : QString());
    const QString where = QStringLiteral("%1 (%2)").arg(r.preferredAddress,
                                                        interfaceOf(f.interfaces, r.preferredAddress));
    if (r.preferredAddress.isEmpty()) {
        r.findings << finding(CheckTopic::Addresses, CheckSeverity::Problem,
                              QStringLiteral("Only VPN addresses: %1").arg(others.join(QStringLiteral(", "))),
                              QStringLiteral("Phones on the local network cannot reach an address inside a VPN. "
                                             "Connect this computer to the phone's Wi-Fi."));
        return;
    }
    const QString detail = others.isEmpty() ? QStringLiteral("It is this computer's only network address.")
                                            : QStringLiteral("Also on: ") + others.join(QStringLiteral(", ")) + '.';
    if (!in.qrAddress.isEmpty() && in.qrAddress != r.preferredAddress) {
        r.findings << finding(
            CheckTopic::Addresses, CheckSeverity::Warning,
            QStringLiteral("Phones should use %1, but the QR code carries %2").arg(where, in.qrAddress),
            detail + QStringLiteral(" A phone that scans the QR code tries %1 first.").arg(in.qrAddress));
        return;
    }
    r.findings << finding(CheckTopic::Addresses, CheckSeverity::Ok, QStringLiteral("Phones should use ") + where,
                          detail);
}

void judgeLinkPort(const ConnectionCheckInputs &in, const Facts &f, ConnectionCheckReport &r)
{
    const quint16 wanted = in.linkPort;
    const auto add = [&](CheckSeverity severity, QString title, QString detail) {
        r.findings << finding(CheckTopic::LinkPort, severity, std::move(title), std::move(detail));
    };
    const QString movedDetail = QStringLiteral(
        "Phones that find this computer by discovery or its QR code follow it there; a typed address needs :%1.");
    if (in.server) {
        if (!in.server->running) {
            add(CheckSeverity::Problem, QStringLiteral("The link server is not running"),
                QStringLiteral("Orvane could not open a port for phones. Restart it, or start it with --port N to "
                               "pick a free port."));
        } else if (in.server->port == wanted) {
            add(CheckSeverity::Ok, QStringLiteral("Listening for phones on port %1").arg(wanted),
                QStringLiteral("TCP port %1, on every address.").arg(wanted));
        } else if (f.linkHolder.listening) {
            add(CheckSeverity::Warning,
                QStringLiteral("Port %1 is taken by %2: Orvane moved to port %3")
                    .arg(QString::number(wanted), holderName(f.linkHolder), QString::number(in.server->port)),
                movedDetail.arg(in.server->port));
        } else {
            add(CheckSeverity::Ok, QStringLiteral("Listening for phones on port %1").arg(in.server->port),
                movedDetail.arg(in.server->port));
        }
        return;
    }
    const bool orvaneHasIt = f.linkHolder.owner && f.linkHolder.owner->name == kOrvane;
    if (orvaneHasIt) {
        add(CheckSeverity::Ok, QStringLiteral("Orvane is listening for phones on port %1").arg(wanted),
            QStringLiteral("TCP port %1 (process %2).").arg(wanted).arg(f.linkHolder.owner->pid));
    } else if (!f.orvanePorts.isEmpty()) {
        const QString taken = f.linkHolder.listening
            ? QStringLiteral(" Port %1 is taken by %2.").arg(QString::number(wanted), holderName(f.linkHolder))
            : QString();
        add(CheckSeverity::Warning, QStringLiteral("Orvane is running, on port %1").arg(portList(f.orvanePorts)),
            movedDetail.arg(f.orvanePorts.first()) + taken);
    } else if (f.linkHolder.listening && f.linkHolder.owner) {
        add(CheckSeverity::Problem,
            QStringLiteral("Port %1 is taken by %2, and Orvane is not running")
                .arg(QString::number(wanted), holderName(f.linkHolder)),
            QStringLiteral("Start Orvane: it takes a free port and tells phones where."));
    } else if (f.linkHolder.listening) {
        add(CheckSeverity::Warning, QStringLiteral("Something listens on port %1").arg(wanted),
            QStringLiteral("Which program it is needs more rights to see; if it is not Orvane, start Orvane: it "
                           "takes a free port."));
    } else {
        add(CheckSeverity::Problem, QStringLiteral("Orvane is not running: nothing listens on port %1").arg(wanted),
            QStringLiteral("Start it with \u201corvane\u201d, or \u201corvane --headless\u201d on a computer without a "
                           "display."));
    }
}

void judgeDiscovery(const ConnectionCheckInputs &in, const Facts &f, ConnectionCheckReport &r)
{
    const QString to = in.broadcast.toString();
    const auto add = [&](CheckSeverity severity, QString title, QString detail) {
        r.findings << finding(CheckTopic::Discovery, severity, std::move(title), std::move(detail));
    };
    const QString byHand = QStringLiteral("Phones will not find this computer by themselves: scan the QR code or "
                                          "type the address on the phone.");
    if (f.interfaces.isEmpty()) {
        add(CheckSeverity::Problem, QStringLiteral("Discovery has no network to announce on"), byHand);
    } else if (f.broadcastRoute != 0) {
        const QString why = f.broadcastRoute == ENETUNREACH
            ? QStringLiteral("There is no route for broadcasts (no default route). ")
            : QString::fromLocal8Bit(std::strerror(f.broadcastRoute)) + QStringLiteral(". ");
        add(CheckSeverity::Problem, QStringLiteral("Discovery cannot send to %1").arg(to), why + byHand);
    } else if (in.broadcast.isLoopback()) {
        add(CheckSeverity::Warning, QStringLiteral("Discovery announces only on this machine (%1)").arg(to),
            QStringLiteral("ORVANE_BROADCAST_ADDR points it there, so phones elsewhere do not hear it."));
    } else {
        add(CheckSeverity::Ok,
            QStringLiteral("Announcing this computer every second (UDP port %1 to %2)")
                .arg(QString::number(in.discoveryPort), to),
            QStringLiteral("A network that blocks broadcasts (many guest and office networks do) still hides it: the "
                           "QR code and the address always work."));
    }
}

void judgeFirewall(const ConnectionCheckInputs &in, const Facts &f, const FirewalldFacts &fw, ConnectionCheckReport &r)
{
    const QString link = QStringLiteral("%1/tcp").arg(in.linkPort);
    const QString discovery = QStringLiteral("%1/udp").arg(in.discoveryPort);
    const auto add = [&](CheckSeverity severity, QString title, QString detail, QString command = {}) {
        r.findings << finding(CheckTopic::Firewall, severity, std::move(title), std::move(detail), std::move(command));
    };
    const QString allowBoth = QStringLiteral(" Allow the link, and discovery's UDP %1 (where phones that run "
                                             "Orvane on Linux listen), with:")
                                  .arg(in.discoveryPort);
    if (f.ufw.enabled) {
        const QString command = QStringLiteral("sudo ufw allow %1 && sudo ufw allow %2").arg(link, discovery);
        const QString policy = f.ufw.defaultInput;
        if (policy == QLatin1String("ACCEPT")) {
            add(CheckSeverity::Ok, QStringLiteral("ufw is on and lets incoming connections in"),
                QStringLiteral("Its default for incoming connections is ACCEPT."));
        } else if (f.ufw.rulesReadable && f.ufw.linkAllowed) {
            add(CheckSeverity::Ok, QStringLiteral("ufw is on and lets port %1 in").arg(link),
                QStringLiteral("Its default for incoming connections is %1; a rule allows the link.").arg(policy));
        } else if (f.ufw.rulesReadable) {
            add(CheckSeverity::Problem, QStringLiteral("ufw is on and keeps phones out"),
                QStringLiteral("Its default for incoming connections is %1, and no rule allows TCP port %2.")
                        .arg(policy)
                        .arg(in.linkPort)
                    + allowBoth,
                command);
        } else {
            add(CheckSeverity::Warning,
                QStringLiteral("ufw is on and turns incoming connections away by default (%1)").arg(policy),
                QStringLiteral("Unless one of its rules allows TCP port %1, phones cannot connect (its rules need "
                               "root to read: sudo ufw status).")
                        .arg(in.linkPort)
                    + allowBoth,
                command);
        }
    }
    if (fw.running) {
        const QString zone = fw.zone.isEmpty() ? QStringLiteral("public") : fw.zone;
        const QString ports = QStringLiteral("--add-port=%1 --add-port=%2").arg(link, discovery);
        const QString command = QStringLiteral("sudo firewall-cmd --zone=%1 %2 && sudo firewall-cmd --zone=%1 "
                                               "--permanent %2")
                                    .arg(zone, ports);
        if (!fw.error.isEmpty()) {
            add(CheckSeverity::Warning, QStringLiteral("firewalld runs, but did not answer"), fw.error, command);
        } else if (fw.linkOpen) {
            add(CheckSeverity::Ok, QStringLiteral("firewalld (zone %1) lets port %2 in").arg(zone, link),
                fw.discoveryOpen ? QStringLiteral("Discovery's port %1 is open too.").arg(discovery)
                                 : QStringLiteral("Discovery's port %1 is closed: phones that run Orvane on Linux "
                                                  "listen on it.")
                                       .arg(discovery));
        } else {
            add(CheckSeverity::Problem, QStringLiteral("firewalld keeps phones out (zone %1)").arg(zone),
                QStringLiteral("TCP port %1 is not open in zone %2. Open the link and discovery with:")
                    .arg(QString::number(in.linkPort), zone),
                command);
        }
    }
    if (!f.ufw.enabled && !fw.running)
        add(CheckSeverity::Ok, QStringLiteral("No ufw or firewalld is turned on"),
            QStringLiteral("Other firewall rules (nftables, iptables) need root to read, and this computer cannot "
                           "test them itself: its own address passes every rule. If phones time out, look at "
                           "\u201csudo nft list ruleset\u201d."));
}

void judgeVpn(const Facts &f, ConnectionCheckReport &r)
{
    QStringList vpns;
    bool holdsDefault = false;
    QString defaultVpn;
    for (const LanInterface &i : f.interfaces) {
        if (!i.vpn)
            continue;
        if (!vpns.contains(i.name))
            vpns << i.name;
    }
    // A tunnel may hold the default route without an IPv4 address of its own.
    if (f.defaultInterface && looksLikeVpn(*f.defaultInterface)) {
        holdsDefault = true;
        defaultVpn = *f.defaultInterface;
    }
    if (holdsDefault) {
        r.findings << finding(CheckTopic::Vpn, CheckSeverity::Warning,
                              QStringLiteral("The default route goes through %1, a VPN").arg(defaultVpn),
                              QStringLiteral("Many VPNs keep local traffic away from this computer: if phones cannot "
                                             "connect, let the VPN allow local network access, or pause it.")
                                  + (r.preferredAddress.isEmpty()
                                         ? QString()
                                         : QStringLiteral(" Phones should still use %1.").arg(r.preferredAddress)));
    } else if (!vpns.isEmpty()) {
        r.findings << finding(CheckTopic::Vpn, CheckSeverity::Ok,
                              QStringLiteral("%1 (a VPN) is up, but does not hold the default route")
                                  .arg(vpns.join(QStringLiteral(", "))),
                              QStringLiteral("Phones on the local network reach this computer past it."));
    } else {
        r.findings << finding(CheckTopic::Vpn, CheckSeverity::Ok, QStringLiteral("No VPN holds the default route"),
                              QString());
    }
}

} // namespace

bool ConnectionCheckReport::hasProblem() const
{
    return std::any_of(findings.cbegin(), findings.cend(),
                       [](const CheckFinding &f) { return f.severity == CheckSeverity::Problem; });
}

QString connectionCheckSummary(const ConnectionCheckReport &report)
{
    const auto problems = std::count_if(report.findings.cbegin(), report.findings.cend(),
                                        [](const CheckFinding &f) { return f.severity == CheckSeverity::Problem; });
    if (problems == 0)
        return QStringLiteral("Nothing found that keeps phones out.");
    return problems == 1 ? QStringLiteral("1 problem found.") : QStringLiteral("%1 problems found.").arg(problems);
}

const CheckFinding *ConnectionCheckReport::find(CheckTopic topic) const
{
    for (const CheckFinding &f : findings)
        if (f.topic == topic)
            return &f;
    return nullptr;
}

ConnectionCheckInputs connectionCheckInputs()
{
    ConnectionCheckInputs in;
    in.systemRoot = systemRootFromEnvironment();
    in.discoveryPort = configuredDiscoveryPort();
    in.broadcast = broadcastAddress();
    return in;
}

int udpRouteError(const QHostAddress &to, quint16 port)
{
    bool isV4 = false;
    const quint32 v4 = to.toIPv4Address(&isV4);
    if (!isV4)
        return EAFNOSUPPORT;
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return errno;
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(v4);
    // A UDP connect only looks the route up and fixes the peer; no datagram leaves.
    const int result = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
    const int error = result == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

QCoro::Task<ConnectionCheckReport> runConnectionCheck(ConnectionCheckInputs inputs)
{
    // The future is made outside the co_await: g++ 12 destroys a temporary lambda
    // inside one twice, and this one holds a copy of the inputs.
    QFuture<Facts> gathering = QtConcurrent::run([inputs] { return gather(inputs); });
    const Facts facts = co_await gathering;
    ConnectionCheckReport report;
    judgeAddresses(inputs, facts, report);
    const QString phonesInterface = interfaceOf(facts.interfaces, report.preferredAddress);
    const FirewalldFacts firewalld = co_await queryFirewalld(phonesInterface, inputs.linkPort, inputs.discoveryPort);
    judgeLinkPort(inputs, facts, report);
    judgeDiscovery(inputs, facts, report);
    judgeFirewall(inputs, facts, firewalld, report);
    judgeVpn(facts, report);
    co_return report;
}

QString connectionCheckText(const ConnectionCheckReport &report)
{
    QString text = QStringLiteral("Orvane connection check\n");
    for (const CheckFinding &f : report.findings) {
        const char *mark = f.severity == CheckSeverity::Ok ? "  ok   "
            : f.severity == CheckSeverity::Warning         ? "  warn "
                                                           : "  FAIL ";
        text += QLatin1String(mark) + f.title + QLatin1Char('\n');
        if (!f.detail.isEmpty())
            text += QStringLiteral("         ") + f.detail + QLatin1Char('\n');
        if (!f.command.isEmpty())
            text += QStringLiteral("         $ ") + f.command + QLatin1Char('\n');
    }
    return text + connectionCheckSummary(report) + QLatin1Char('\n');
}

} // namespace orvane
