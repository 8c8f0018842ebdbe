// What a firewall between phone and desktop does to pairing, and what the phone says
// about it: the real headless desktop in one network namespace, the real phone store
// and link client in another, nftables rules in the desktop's that drop, reject or
// reset the link port, or drop only discovery.
#include "net_namespaces.h"
#include "orvane_process.h"
#include "store/app_store.h"
#include "store/preferences_store.h"
#include "support/test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono_literals;

namespace {

const QString kDropLink = "ip saddr 10.213.7.2 tcp dport 53117 drop";
// firewalld's default zone turns what it does not allow away like this.
const QString kRejectLink = "ip saddr 10.213.7.2 tcp dport 53117 reject with icmpx type admin-prohibited";
// ufw's "reject" for TCP.
const QString kResetLink = "ip saddr 10.213.7.2 tcp dport 53117 reject with tcp reset";
// The desktop's announcements never leave: what a network that blocks broadcasts does.
const QString kDropDiscovery = "udp dport 53118 drop";

struct FaultCase {
    const char *name;
    QString inputRules;
    QString outputRules;
    bool paired;
    LinkProblemKind kind;
    QStringList titleHas; // the phone's words name the computer and the port
};

void PrintTo(const FaultCase &c, std::ostream *os) { *os << c.name; }

class FirewallFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FirewallFaults, ThePhoneSaysWhyAndWhatToDo)
{
    if (const QString why = NetNamespaces::unavailableReason(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const FaultCase &c = GetParam();
    NetNamespaces net;
    ASSERT_TRUE(net.ok()) << net.error.toStdString();
    ASSERT_TRUE(net.setDesktopRules(c.inputRules, c.outputRules)) << net.error.toStdString();

    OrvaneProcess desktop;
    desktop.writeDocument(kOneTileDocument);
    desktop.environment.insert("ORVANE_BROADCAST_ADDR", net.broadcast);
    desktop.environment.insert("ORVANE_DISCOVERY_PORT", "53118");
    {
        InNamespace inDesktop(net.desktop);
        ASSERT_TRUE(inDesktop.ok());
        ASSERT_TRUE(desktop.start({"--headless", "--pair", "--port", "53117"})) << desktop.errors().toStdString();
    }
    const QString code = desktop.nextPairingCode();
    ASSERT_FALSE(code.isEmpty()) << desktop.output().toStdString();

    InNamespace inPhone(net.phone);
    ASSERT_TRUE(inPhone.ok());
    QTemporaryDir phoneDir;
    PreferencesStore prefs(phoneDir.path());
    AppStoreEnvironment env;
    env.prefs = &prefs;
    env.discoveryPort = 53118;
    env.phoneTimeouts.connect = 4s; // a rejected SYN takes about two seconds to fail
    AppStore phone(false, env);
    ASSERT_TRUE(waitUntil([&] { return phone.ready; }));
    // Discovery speaks once a second: heard within a few, or silent long enough to count.
    waitUntil([&] { return phone.foundMac.has_value(); }, 3s);
    if (!phone.foundMac) {
        ASSERT_TRUE(waitUntil([&] { return phone.discoverySight({}).listeningMs > kDiscoverySilentAfterMs; }, 8s));
    }

    // The phone pairs at the address a QR code or a person gives it.
    const PairOutcome outcome = test::waitFor(phone.submitPairing(code, net.desktopAddress, 53117));
    EXPECT_EQ(outcome.ok, c.paired) << outcome.error.value_or("").toStdString();
    if (c.kind == LinkProblemKind::None) {
        EXPECT_FALSE(phone.linkProblem) << describeLinkProblem(*phone.linkProblem).title.toStdString();
        return;
    }
    ASSERT_TRUE(phone.linkProblem);
    EXPECT_EQ(phone.linkProblem->kind, c.kind);
    const LinkProblemText text = describeLinkProblem(*phone.linkProblem);
    for (const QString &part : c.titleHas)
        EXPECT_TRUE(text.title.contains(part)) << text.title.toStdString() << " lacks " << part.toStdString();
    EXPECT_FALSE(text.reason.isEmpty());
    EXPECT_FALSE(text.nextStep.isEmpty());
    std::cout << "  phone says: " << text.title.toStdString() << " | " << text.reason.toStdString() << " | "
              << text.nextStep.toStdString() << "\n";
}

const QStringList kNamesIt{"Desk", "53117"};
const QStringList kNamesAddress{"10.213.7.1:53117"};

INSTANTIATE_TEST_SUITE_P(
    Rules, FirewallFaults,
    ::testing::Values(
        FaultCase{"NothingInTheWay", "", "", true, LinkProblemKind::None, {}},
        FaultCase{"DropHeard", kDropLink, "", false, LinkProblemKind::AnnouncedButBlocked, kNamesIt},
        FaultCase{"RejectHeard", kRejectLink, "", false, LinkProblemKind::AnnouncedButBlocked, kNamesIt},
        FaultCase{"ResetHeard", kResetLink, "", false, LinkProblemKind::AnnouncedButBlocked, kNamesIt},
        FaultCase{"DropSilent", kDropLink, kDropDiscovery, false, LinkProblemKind::TimedOut, kNamesAddress},
        FaultCase{"RejectSilent", kRejectLink, kDropDiscovery, false, LinkProblemKind::NoRoute, kNamesAddress},
        FaultCase{"ResetSilent", kResetLink, kDropDiscovery, false, LinkProblemKind::Refused, kNamesAddress},
        FaultCase{"DiscoveryOnlyDropped",
                  "",
                  kDropDiscovery,
                  true,
                  LinkProblemKind::DiscoverySilent,
                  {"Desk", "10.213.7.1:53117"}}),
    [](const ::testing::TestParamInfo<FaultCase> &param) { return std::string(param.param.name); });

} // namespace
