// `orvane --doctor` in network namespaces the test makes: a desktop with no LAN at
// all, and one with a LAN and a running desktop, under ufw configurations written
// into a system root of the test's own.
#include "net_namespaces.h"
#include "orvane_process.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvane::test;
using namespace std::chrono_literals;

namespace {

struct Doctor {
    int exitCode = -1;
    QString output;
};

// The doctor in namespace `ns` with the environment settings given (VAR=value, or
// -u VAR to unset one).
Doctor runDoctor(NetNamespaces &net, const QString &ns, const QStringList &environment)
{
    Doctor d;
    d.exitCode = net.run(ns, QStringList{"env"} + environment + QStringList{ORVANE_EXE, "--doctor"}, &d.output);
    return d;
}

} // namespace

TEST(Doctor, ADesktopWithoutALanSaysSoAndFails)
{
    if (const QString why = NetNamespaces::unavailableReason(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    NetNamespaces net(/*withLan=*/false);
    ASSERT_TRUE(net.ok()) << net.error.toStdString();
    struct Case {
        const char *name;
        QStringList environment;
        QStringList says;
    };
    const Case cases[] = {
        {"the limited broadcast has no route",
         {"-u", "ORVANE_BROADCAST_ADDR"},
         {"No network besides loopback", "Discovery has no network to announce on",
          "Orvane is not running: nothing listens on port 53117", "problems found"}},
        {"discovery pointed at loopback", {"ORVANE_BROADCAST_ADDR=127.255.255.255"}, {"No network besides loopback"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Doctor d = runDoctor(net, net.desktop, c.environment);
        EXPECT_EQ(d.exitCode, 1) << d.output.toStdString();
        for (const QString &line : c.says)
            EXPECT_TRUE(d.output.contains(line)) << d.output.toStdString() << " lacks " << line.toStdString();
    }
}

TEST(Doctor, NamesUfwAndTheCommandThatOpensTheLink)
{
    if (const QString why = NetNamespaces::unavailableReason(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    NetNamespaces net;
    ASSERT_TRUE(net.ok()) << net.error.toStdString();
    OrvaneProcess desktop;
    desktop.environment.insert("ORVANE_BROADCAST_ADDR", net.broadcast);
    {
        InNamespace inDesktop(net.desktop);
        ASSERT_TRUE(inDesktop.ok());
        ASSERT_TRUE(desktop.start({"--headless", "--port", "53117"})) << desktop.errors().toStdString();
    }
    const QString allow = "sudo ufw allow 53117/tcp && sudo ufw allow 53118/udp";
    const QByteArray enabled = "ENABLED=yes\nLOGLEVEL=low\n";
    const QByteArray dropIn = "IPV6=yes\nDEFAULT_INPUT_POLICY=\"DROP\"\nDEFAULT_OUTPUT_POLICY=\"ACCEPT\"\n";
    const QByteArray allowRule = "*filter\n### tuple ### allow tcp 53117 0.0.0.0/0 any 0.0.0.0/0 in\n"
                                 "-A ufw-user-input -p tcp --dport 53117 -j ACCEPT\nCOMMIT\n";
    const QByteArray sshRule = "*filter\n### tuple ### allow tcp 22 0.0.0.0/0 any 0.0.0.0/0 in\nCOMMIT\n";
    struct Case {
        const char *name;
        QByteArray ufwConf, defaults, rules; // empty: the file is not there
        int exitCode;
        QString says;
        bool showsCommand;
    };
    const Case cases[] = {
        {"no ufw", "", "", "", 0, "No ufw or firewalld is turned on", false},
        {"ufw installed, off", "ENABLED=no\n", dropIn, sshRule, 0, "No ufw or firewalld is turned on", false},
        {"ufw on, its rules unreadable", enabled, dropIn, "", 0,
         "ufw is on and turns incoming connections away by default (DROP)", true},
        {"ufw on, no rule for the link", enabled, dropIn, sshRule, 1, "ufw is on and keeps phones out", true},
        {"ufw on, the link allowed", enabled, dropIn, allowRule, 0, "ufw is on and lets port 53117/tcp in", false},
        {"ufw on, accepting by default", enabled, "DEFAULT_INPUT_POLICY=\"ACCEPT\"\n", "", 0,
         "ufw is on and lets incoming connections in", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        if (!c.ufwConf.isEmpty()) {
            ASSERT_TRUE(writeTextFile(root.filePath("etc/ufw/ufw.conf"), c.ufwConf));
        }
        if (!c.defaults.isEmpty()) {
            ASSERT_TRUE(writeTextFile(root.filePath("etc/default/ufw"), c.defaults));
        }
        if (!c.rules.isEmpty()) {
            ASSERT_TRUE(writeTextFile(root.filePath("etc/ufw/user.rules"), c.rules));
        }
        const Doctor d = runDoctor(net, net.desktop,
                                   {"ORVANE_SYSTEM_ROOT=" + root.path(), "ORVANE_BROADCAST_ADDR=" + net.broadcast});
        EXPECT_EQ(d.exitCode, c.exitCode) << d.output.toStdString();
        EXPECT_TRUE(d.output.contains(c.says)) << d.output.toStdString();
        EXPECT_EQ(d.output.contains(allow), c.showsCommand) << d.output.toStdString();
        // The running desktop and its LAN are found whatever the firewall.
        EXPECT_TRUE(d.output.contains("Phones should use 10.213.7.1 (vd")) << d.output.toStdString();
        EXPECT_TRUE(d.output.contains("Orvane is listening for phones on port 53117")) << d.output.toStdString();
    }

    // The namespaces have a LAN but no default route: the limited broadcast cannot leave.
    const Doctor noRoute = runDoctor(net, net.desktop, {"-u", "ORVANE_BROADCAST_ADDR"});
    EXPECT_EQ(noRoute.exitCode, 1) << noRoute.output.toStdString();
    EXPECT_TRUE(noRoute.output.contains("Discovery cannot send to 255.255.255.255")) << noRoute.output.toStdString();
    EXPECT_TRUE(noRoute.output.contains("no default route")) << noRoute.output.toStdString();
    std::cout << noRoute.output.toStdString();
}
