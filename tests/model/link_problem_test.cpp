// What the phone makes of a failed attempt: the socket's failure read with what
// discovery heard, and the words it shows for each.
#include "models/link_problem.h"
#include "support/printers.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

const DiscoverySight kSilent{
    .listening = true, .listeningMs = 8000, .heardAny = false, .heardName = {}, .heardPort = 0};
const DiscoverySight kJustStarted{
    .listening = true, .listeningMs = 1000, .heardAny = false, .heardName = {}, .heardPort = 0};
const DiscoverySight kHeardDesk{
    .listening = true, .listeningMs = 8000, .heardAny = true, .heardName = QString("Desk"), .heardPort = 53117};
const DiscoverySight kHeardDeskElsewhere{
    .listening = true, .listeningMs = 8000, .heardAny = true, .heardName = QString("Desk"), .heardPort = 40001};
const DiscoverySight kHeardAnother{
    .listening = true, .listeningMs = 8000, .heardAny = true, .heardName = {}, .heardPort = 0};
const DiscoverySight kNotListening{};

} // namespace

TEST(LinkProblem, ClassifiesEachFailureWithWhatDiscoveryHeard)
{
    struct Case {
        const char *name;
        LinkFailure failure;
        DiscoverySight discovery;
        LinkProblemKind kind;
        bool silent;
    };
    const Case cases[] = {
        {"no failure", LinkFailure::None, kHeardDesk, LinkProblemKind::None, false},
        {"dropped, discovery silent", LinkFailure::TimedOut, kSilent, LinkProblemKind::TimedOut, true},
        {"dropped, discovery just started", LinkFailure::TimedOut, kJustStarted, LinkProblemKind::TimedOut, false},
        {"dropped, another computer heard", LinkFailure::TimedOut, kHeardAnother, LinkProblemKind::TimedOut, false},
        {"dropped, not listening", LinkFailure::TimedOut, kNotListening, LinkProblemKind::TimedOut, false},
        {"refused", LinkFailure::Refused, kSilent, LinkProblemKind::Refused, true},
        {"no route", LinkFailure::NoRoute, kHeardAnother, LinkProblemKind::NoRoute, false},
        {"name", LinkFailure::NameNotFound, kSilent, LinkProblemKind::NameNotFound, true},
        {"blocked here", LinkFailure::BlockedHere, kSilent, LinkProblemKind::BlockedHere, true},
        {"not orvane", LinkFailure::NotOrvane, kSilent, LinkProblemKind::NotOrvane, true},
        {"heard, dropped", LinkFailure::TimedOut, kHeardDesk, LinkProblemKind::AnnouncedButBlocked, false},
        {"heard, reset", LinkFailure::Refused, kHeardDesk, LinkProblemKind::AnnouncedButBlocked, false},
        {"heard, rejected", LinkFailure::NoRoute, kHeardDesk, LinkProblemKind::AnnouncedButBlocked, false},
        {"heard, something else answers", LinkFailure::NotOrvane, kHeardDesk, LinkProblemKind::NotOrvane, false},
        {"heard on another port", LinkFailure::Refused, kHeardDeskElsewhere, LinkProblemKind::WrongPort, false},
        {"heard on another port, dropped", LinkFailure::TimedOut, kHeardDeskElsewhere, LinkProblemKind::WrongPort,
         false},
        {"other", LinkFailure::Other, kHeardAnother, LinkProblemKind::Other, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const LinkProblem p = classifyLinkProblem(c.failure, "10.0.0.5", 53117, c.discovery, "Bad luck");
        EXPECT_EQ(p.kind, c.kind);
        EXPECT_EQ(p.discoverySilent, c.silent);
        EXPECT_EQ(p.host, "10.0.0.5");
        EXPECT_EQ(p.port, 53117);
        EXPECT_EQ(p.computer, c.discovery.heardName.value_or(QString()));
        EXPECT_EQ(p.announcedPort, c.kind == LinkProblemKind::WrongPort ? 40001 : 0);
        EXPECT_EQ(p.detail, c.failure == LinkFailure::Other ? "Bad luck" : "");
    }
}

TEST(LinkProblem, SilentDiscoveryNoteOnlyWhenNothingWasHeardForAWhile)
{
    EXPECT_FALSE(silentDiscoveryNote("Desk", "10.0.0.5", 53117, kHeardAnother));
    EXPECT_FALSE(silentDiscoveryNote("Desk", "10.0.0.5", 53117, kJustStarted));
    EXPECT_FALSE(silentDiscoveryNote("Desk", "10.0.0.5", 53117, kNotListening));
    const auto note = silentDiscoveryNote("Desk", "10.0.0.5", 53117, kSilent);
    ASSERT_TRUE(note);
    EXPECT_EQ(note->kind, LinkProblemKind::DiscoverySilent);
    EXPECT_EQ(note->computer, "Desk");
}

TEST(LinkProblem, WordsNameTheComputerAndThePortAndSayWhatToDo)
{
    auto problem = [](LinkProblemKind kind, QString computer = {}, bool silent = false) {
        return LinkProblem{.kind = kind,
                           .computer = computer,
                           .host = "10.0.0.5",
                           .port = 53117,
                           .announcedPort = kind == LinkProblemKind::WrongPort ? 40001 : 0,
                           .discoverySilent = silent,
                           .detail = kind == LinkProblemKind::Other ? "Unknown error" : ""};
    };
    struct Case {
        LinkProblem problem;
        QString title;
        QStringList reasonHas;
        QStringList stepHas;
    };
    const Case cases[] = {
        {problem(LinkProblemKind::TimedOut),
         "No answer from the computer at 10.0.0.5:53117",
         {"firewall", "keeps devices apart"},
         {"firewall", "same Wi-Fi", "guest network"}},
        {problem(LinkProblemKind::TimedOut, {}, true),
         "No answer from the computer at 10.0.0.5:53117",
         {"not heard any computer"},
         {"guest network"}},
        {problem(LinkProblemKind::Refused, "Desk"),
         "Desk at 10.0.0.5:53117 turned the link away",
         {"not running", "another port than 53117"},
         {"Start Orvane", "QR code"}},
        {problem(LinkProblemKind::NoRoute),
         "No way to the computer at 10.0.0.5:53117",
         {"another network", "VPN"},
         {"VPN"}},
        {problem(LinkProblemKind::NameNotFound), "No computer is called 10.0.0.5", {"look up"}, {"IP address"}},
        {problem(LinkProblemKind::BlockedHere),
         "This phone keeps the link to 10.0.0.5:53117 from leaving",
         {"this phone"},
         {"settings"}},
        {problem(LinkProblemKind::NotOrvane),
         "Something else answers at 10.0.0.5:53117",
         {"another program"},
         {"QR code"}},
        {problem(LinkProblemKind::WrongPort, "Desk"),
         "Desk listens on port 40001, not 53117",
         {"announces Orvane at 10.0.0.5 on port 40001", "tried port 53117"},
         {"QR code"}},
        {problem(LinkProblemKind::AnnouncedButBlocked, "Desk"),
         "Desk is on this network, but its link on port 53117 is closed",
         {"announce itself from 10.0.0.5", "lets the announcements out but keeps the link out"},
         {"TCP port 53117", "Connection check"}},
        {problem(LinkProblemKind::DiscoverySilent, "Desk"),
         "Paired with Desk at 10.0.0.5:53117",
         {"blocks broadcasts"},
         {"QR code", "10.0.0.5"}},
        {problem(LinkProblemKind::Other),
         "Couldn\u2019t reach the computer at 10.0.0.5:53117",
         {"Unknown error"},
         {"Connection check"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        const LinkProblemText text = describeLinkProblem(c.problem);
        EXPECT_EQ(text.title, c.title);
        for (const QString &part : c.reasonHas)
            EXPECT_TRUE(text.reason.contains(part)) << text.reason.toStdString();
        for (const QString &part : c.stepHas)
            EXPECT_TRUE(text.nextStep.contains(part)) << text.nextStep.toStdString();
    }
    EXPECT_EQ(describeLinkProblem(problem(LinkProblemKind::None)), LinkProblemText{});
}
