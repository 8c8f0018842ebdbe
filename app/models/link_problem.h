#pragma once
// Why the phone could not open the link to a computer, and what it tells its user:
// the socket's failure read together with what discovery heard, in plain words with
// the next step. Nothing here touches the network.
#include <QObject>
#include <QString>
#include <optional>

namespace orvane {

namespace link_problem {
Q_NAMESPACE
// How one attempt to open the link ended, as the phone's socket saw it.
enum class Failure {
    None,
    TimedOut,     // no answer at all within the connect limit (dropped)
    Refused,      // turned away at once: nothing listens there, or a reset
    NoRoute,      // host or network unreachable (another network, a VPN, an ICMP reject)
    NameNotFound, // a typed name that does not resolve
    BlockedHere,  // this device refused to send (its own firewall)
    NotOrvane,    // something took the connection but did not answer as Orvane's link
    Other,
};
Q_ENUM_NS(Failure)

// What the phone says about an attempt.
enum class Kind {
    None,
    TimedOut,
    Refused,
    NoRoute,
    NameNotFound,
    BlockedHere,
    NotOrvane,
    WrongPort,           // discovery names another port than the one tried
    AnnouncedButBlocked, // discovery hears the computer, yet its link port stays closed
    DiscoverySilent,     // a typed address works, but the computer's announcements never arrive
    Other,
};
Q_ENUM_NS(Kind)
} // namespace link_problem

using LinkFailure = link_problem::Failure;
using LinkProblemKind = link_problem::Kind;

// What the phone knew of discovery when an attempt ended.
struct DiscoverySight {
    bool listening = false;           // its discovery socket is bound
    qint64 listeningMs = 0;           // for how long
    bool heardAny = false;            // some computer was heard
    std::optional<QString> heardName; // the computer heard at the address tried, if any
    int heardPort = 0;                // and the link port it announces
};

// Discovery that has listened this long without a word counts as silent.
inline constexpr qint64 kDiscoverySilentAfterMs = 5000;

struct LinkProblem {
    LinkProblemKind kind = LinkProblemKind::None;
    QString computer; // the computer's name when known, else empty
    QString host;
    int port = 0;
    int announcedPort = 0;        // WrongPort: the port discovery names
    bool discoverySilent = false; // nothing heard on discovery either
    QString detail;               // the socket's own words (Other)
    bool operator==(const LinkProblem &) const = default;
};

// The problem an attempt to host:port that ended in `failure` amounts to; kind None
// when it did not fail.
LinkProblem classifyLinkProblem(LinkFailure failure, const QString &host, int port, const DiscoverySight &discovery,
                                const QString &detail = {});
// A successful attempt to a typed address while discovery stayed silent: the
// DiscoverySilent note; none when discovery heard something or has not listened long.
std::optional<LinkProblem> silentDiscoveryNote(const QString &computer, const QString &host, int port,
                                               const DiscoverySight &discovery);

struct LinkProblemText {
    QString title;    // what happened, naming the computer and the port
    QString reason;   // why that usually happens
    QString nextStep; // what to do
    bool operator==(const LinkProblemText &) const = default;
};

LinkProblemText describeLinkProblem(const LinkProblem &problem);

} // namespace orvane
