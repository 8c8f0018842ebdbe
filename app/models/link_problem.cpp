#include "models/link_problem.h"

namespace orvane {

namespace {

LinkProblemKind kindOf(LinkFailure failure)
{
    switch (failure) {
    case LinkFailure::None: return LinkProblemKind::None;
    case LinkFailure::TimedOut: return LinkProblemKind::TimedOut;
    case LinkFailure::Refused: return LinkProblemKind::Refused;
    case LinkFailure::NoRoute: return LinkProblemKind::NoRoute;
    case LinkFailure::NameNotFound: return LinkProblemKind::NameNotFound;
    case LinkFailure::BlockedHere: return LinkProblemKind::BlockedHere;
    case LinkFailure::NotOrvane: return LinkProblemKind::NotOrvane;
    case LinkFailure::Other: return LinkProblemKind::Other;
    }
    return LinkProblemKind::Other;
}

bool silent(const DiscoverySight &d) { return d.listening && !d.heardAny && d.listeningMs >= kDiscoverySilentAfterMs; }

} // namespace

LinkProblem classifyLinkProblem(LinkFailure failure, const QString &host, int port, const DiscoverySight &discovery,
                                const QString &detail)
{
    LinkProblem problem{.kind = kindOf(failure),
                        .computer = discovery.heardName.value_or(QString()),
                        .host = host,
                        .port = port,
                        .announcedPort = 0,
                        .discoverySilent = silent(discovery),
                        .detail = failure == LinkFailure::Other ? detail : QString()};
    if (problem.kind == LinkProblemKind::None || !discovery.heardName)
        return problem;
    // The computer announces itself from that very address: its network is fine,
    // so the port tried or its firewall is what stands in the way.
    if (discovery.heardPort > 0 && discovery.heardPort != port) {
        problem.kind = LinkProblemKind::WrongPort;
        problem.announcedPort = discovery.heardPort;
    } else if (failure == LinkFailure::TimedOut || failure == LinkFailure::Refused || failure == LinkFailure::NoRoute) {
        problem.kind = LinkProblemKind::AnnouncedButBlocked;
    }
    return problem;
}

std::optional<LinkProblem> silentDiscoveryNote(const QString &computer, const QString &host, int port,
                                               const DiscoverySight &discovery)
{
    if (!silent(discovery))
        return std::nullopt;
    return LinkProblem{.kind = LinkProblemKind::DiscoverySilent,
                       .computer = computer,
                       .host = host,
                       .port = port,
                       .announcedPort = 0,
                       .discoverySilent = true,
                       .detail = {}};
}

LinkProblemText describeLinkProblem(const LinkProblem &p)
{
    const QString who = p.computer.isEmpty() ? QStringLiteral("the computer") : p.computer;
    const QString Who = p.computer.isEmpty() ? QStringLiteral("The computer") : p.computer;
    const QString at = QStringLiteral("%1:%2").arg(p.host).arg(p.port);
    const QString port = QString::number(p.port);
    const QString alsoSilent = p.discoverySilent
        ? QStringLiteral(" The phone has not heard any computer announce itself on this network either.")
        : QString();
    switch (p.kind) {
    case LinkProblemKind::None: return {};
    case LinkProblemKind::TimedOut:
        return {QStringLiteral("No answer from %1 at %2").arg(who, at),
                QStringLiteral("Nothing came back: a firewall on the computer drops the link, or "
                               "the network keeps devices apart.")
                    + alsoSilent,
                QStringLiteral("Check the computer's firewall (its Connection check names what to open), and put "
                               "both on the same Wi-Fi, not a guest network.")};
    case LinkProblemKind::Refused:
        return {QStringLiteral("%1 at %2 turned the link away").arg(Who, at),
                QStringLiteral("Orvane is not running there, or it listens on another port than %1 (a firewall that "
                               "rejects looks the same).")
                    .arg(port),
                QStringLiteral("Start Orvane on the computer, then scan its QR code: it carries the right port.")};
    case LinkProblemKind::NoRoute:
        return {QStringLiteral("No way to %1 at %2").arg(who, at),
                QStringLiteral("The phone finds no route to that address: it is on another network or behind a VPN, "
                               "or a firewall there refuses the link.")
                    + alsoSilent,
                QStringLiteral("Join the computer's Wi-Fi (not a guest network), turn off a VPN on either side, and "
                               "check the address.")};
    case LinkProblemKind::NameNotFound:
        return {QStringLiteral("No computer is called %1").arg(p.host),
                QStringLiteral("The phone could not look up that name on this network."),
                QStringLiteral("Type the computer's IP address instead: its pairing view shows it.")};
    case LinkProblemKind::BlockedHere:
        return {QStringLiteral("This phone keeps the link to %1 from leaving").arg(at),
                QStringLiteral("A firewall or a setting on this phone does not let the connection out."),
                QStringLiteral("Allow Orvane to use the local network in the phone's settings, then try again.")};
    case LinkProblemKind::NotOrvane:
        return {QStringLiteral("Something else answers at %1").arg(at),
                QStringLiteral("A program took the connection on port %1, but it is not Orvane's link: another "
                               "program may hold that port.")
                    .arg(port),
                QStringLiteral("Scan the computer's QR code: it carries the port Orvane listens on.")};
    case LinkProblemKind::WrongPort:
        return {QStringLiteral("%1 listens on port %2, not %3").arg(Who).arg(p.announcedPort).arg(p.port),
                QStringLiteral("%1 announces Orvane at %2 on port %3, but the phone tried port %4.")
                    .arg(Who, p.host)
                    .arg(p.announcedPort)
                    .arg(p.port),
                QStringLiteral("Clear the typed address to use the announced port, or scan the computer's QR code.")};
    case LinkProblemKind::AnnouncedButBlocked:
        return {QStringLiteral("%1 is on this network, but its link on port %2 is closed").arg(Who, port),
                QStringLiteral("The phone hears %1 announce itself from %2, yet port %3 lets nothing in: its "
                               "firewall lets the announcements out but keeps the link out.")
                    .arg(who, p.host, port),
                QStringLiteral("Allow TCP port %1 in the computer's firewall: its Connection check gives the exact "
                               "command.")
                    .arg(port)};
    case LinkProblemKind::DiscoverySilent:
        return {QStringLiteral("Paired with %1 at %2").arg(who, at),
                QStringLiteral("This network does not pass on the computer's announcements (it blocks broadcasts), "
                               "so the phone cannot find it by itself."),
                QStringLiteral("Next time, scan its QR code or type %1.").arg(p.host)};
    case LinkProblemKind::Other:
        return {QStringLiteral("Couldn\u2019t reach %1 at %2").arg(who, at),
                p.detail.isEmpty() ? QStringLiteral("The connection failed.")
                                   : QStringLiteral("The connection failed: %1.").arg(p.detail),
                QStringLiteral("Put both on the same Wi-Fi and run the Connection check on the computer.")};
    }
    return {};
}

} // namespace orvane
