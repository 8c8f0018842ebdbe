#include "net_namespaces.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

namespace orvane::test {

namespace {

int runCommand(const QString &program, const QStringList &args, QString *output = nullptr, const QByteArray &input = {})
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForStarted(5000))
        return -1;
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(15000)) {
        p.kill();
        p.waitForFinished(2000);
        return -1;
    }
    if (output)
        *output = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace

QString NetNamespaces::unavailableReason()
{
    if (::geteuid() != 0)
        return QStringLiteral("network namespaces need root (CI runs as root)");
    if (QStandardPaths::findExecutable(QStringLiteral("ip")).isEmpty())
        return QStringLiteral("ip is not installed (Debian package iproute2)");
    if (QStandardPaths::findExecutable(QStringLiteral("nft")).isEmpty())
        return QStringLiteral("nft is not installed (Debian package nftables)");
    return {};
}

NetNamespaces::NetNamespaces(bool withLan) : m_withLan(withLan)
{
    // Names of this process alone: tests run side by side, each with its own pair.
    const QString tag = QString::number(QCoreApplication::applicationPid());
    desktop = QStringLiteral("orv-desk-") + tag;
    phone = QStringLiteral("orv-phone-") + tag;
    const QString vethDesk = QStringLiteral("vd") + tag, vethPhone = QStringLiteral("vp") + tag;
    QString out;
    const auto step = [&](const QStringList &args) {
        if (runCommand(QStringLiteral("ip"), args, &out) == 0)
            return true;
        error = QStringLiteral("ip %1: %2").arg(args.join(' '), out);
        return false;
    };
    m_ok = step({"netns", "add", desktop}) && run(desktop, {"ip", "link", "set", "lo", "up"}) == 0;
    if (!m_ok || !withLan)
        return;
    m_ok = step({"netns", "add", phone}) && run(phone, {"ip", "link", "set", "lo", "up"}) == 0
        && step({"link", "add", vethDesk, "netns", desktop, "type", "veth", "peer", "name", vethPhone, "netns", phone})
        && run(desktop, {"ip", "addr", "add", desktopAddress + "/24", "brd", "+", "dev", vethDesk}) == 0
        && run(desktop, {"ip", "link", "set", vethDesk, "up"}) == 0
        && run(phone, {"ip", "addr", "add", phoneAddress + "/24", "brd", "+", "dev", vethPhone}) == 0
        && run(phone, {"ip", "link", "set", vethPhone, "up"}) == 0;
}

NetNamespaces::~NetNamespaces()
{
    // Removing a namespace ends its veth end, and with it the pair.
    runCommand(QStringLiteral("ip"), {"netns", "del", desktop});
    if (m_withLan)
        runCommand(QStringLiteral("ip"), {"netns", "del", phone});
}

int NetNamespaces::run(const QString &ns, const QStringList &command, QString *output)
{
    return runCommand(QStringLiteral("ip"), QStringList{"netns", "exec", ns} + command, output);
}

bool NetNamespaces::setDesktopRules(const QString &inputRules, const QString &outputRules)
{
    const QString table = QStringLiteral(
                              "table inet orvane_test {\n"
                              "  chain input {\n    type filter hook input priority 0; policy accept;\n%1\n  }\n"
                              "  chain output {\n    type filter hook output priority 0; policy accept;\n%2\n  }\n"
                              "}\n")
                              .arg(inputRules, outputRules);
    QString out;
    if (runCommand(QStringLiteral("ip"), {"netns", "exec", desktop, "nft", "flush", "ruleset"}, &out) != 0
        || runCommand(QStringLiteral("ip"), {"netns", "exec", desktop, "nft", "-f", "-"}, &out, table.toUtf8()) != 0) {
        error = QStringLiteral("nft: ") + out;
        return false;
    }
    return true;
}

InNamespace::InNamespace(const QString &name)
{
    m_home = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    const int target = ::open(("/run/netns/" + name).toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
    m_ok = m_home >= 0 && target >= 0 && ::setns(target, CLONE_NEWNET) == 0;
    if (target >= 0)
        ::close(target);
}

InNamespace::~InNamespace()
{
    if (m_home >= 0) {
        ::setns(m_home, CLONE_NEWNET);
        ::close(m_home);
    }
}

} // namespace orvane::test
