#include "services/connection_check/firewall_facts.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QCoro/QCoroDBusPendingCall>

namespace orvane {

namespace {

const QString kFirewalld = QStringLiteral("org.fedoraproject.FirewallD1");
const QString kFirewalldPath = QStringLiteral("/org/fedoraproject/FirewallD1");
// firewalld may be slow to answer while it reloads; the check does not wait long.
constexpr int kBusTimeoutMs = 3000;

// KEY=value lines, quotes dropped.
QString configValue(const QString &path, const QString &key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString value;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (!line.startsWith(key + QLatin1Char('=')))
            continue;
        value = line.mid(key.size() + 1).trimmed();
        if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')))
            value = value.mid(1, value.size() - 2);
    }
    return value;
}

bool portMatches(const QString &ports, quint16 port)
{
    if (ports == QLatin1String("any"))
        return true;
    for (const QString &part : ports.split(QLatin1Char(','))) {
        const QStringList range = part.split(QLatin1Char(':'));
        bool lowOk = false, highOk = false;
        const uint low = range.value(0).toUInt(&lowOk);
        const uint high = range.size() == 2 ? range[1].toUInt(&highOk) : low;
        if (lowOk && (range.size() == 1 || highOk) && port >= low && port <= high)
            return true;
    }
    return false;
}

QCoro::Task<QDBusMessage> callBus(QDBusConnection bus, QString service, QString path, QString interface, QString method,
                                  QVariantList args)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    call.setArguments(args);
    const QDBusPendingCall pending = bus.asyncCall(call, kBusTimeoutMs);
    co_return co_await pending;
}

QCoro::Task<QDBusMessage> callFirewalld(QDBusConnection bus, QString interface, QString method, QVariantList args)
{
    return callBus(bus, kFirewalld, kFirewalldPath, std::move(interface), std::move(method), std::move(args));
}

} // namespace

QString systemRootFromEnvironment()
{
    const QString root = qEnvironmentVariable("ORVANE_SYSTEM_ROOT");
    return root.isEmpty() ? QStringLiteral("/") : root;
}

bool ufwTupleAllows(const QString &line, const QString &protocol, quint16 port)
{
    // "### tuple ### allow tcp 53117 0.0.0.0/0 any 0.0.0.0/0 in": action, protocol,
    // destination port, destination, source port, source, direction.
    static const QRegularExpression tuple(QStringLiteral("^###\\s+tuple\\s+###\\s+(.*)$"));
    const QRegularExpressionMatch match = tuple.match(line.trimmed());
    if (!match.hasMatch())
        return false;
    const QStringList f = match.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (f.size() < 7 || f[0] != QLatin1String("allow") || f[6] != QLatin1String("in"))
        return false;
    // "allow tcp 53117" or "allow any 53117"; a profile rule ("53117/tcp" app names) is not read.
    if (f[1] != protocol && f[1] != QLatin1String("any"))
        return false;
    return portMatches(f[2], port);
}

UfwFacts readUfw(const QString &systemRoot, quint16 linkPort, quint16 discoveryPort)
{
    const QDir root(systemRoot);
    UfwFacts facts;
    const QString conf = root.filePath(QStringLiteral("etc/ufw/ufw.conf"));
    facts.installed = QFile::exists(conf);
    if (!facts.installed)
        return facts;
    facts.enabled = configValue(conf, QStringLiteral("ENABLED")).compare(QLatin1String("yes"), Qt::CaseInsensitive)
        == 0;
    facts.defaultInput =
        configValue(root.filePath(QStringLiteral("etc/default/ufw")), QStringLiteral("DEFAULT_INPUT_POLICY")).toUpper();
    if (facts.defaultInput.isEmpty())
        facts.defaultInput = QStringLiteral("DROP"); // ufw's own default
    QFile rules(root.filePath(QStringLiteral("etc/ufw/user.rules")));
    if (!rules.open(QIODevice::ReadOnly))
        return facts;
    facts.rulesReadable = true;
    while (!rules.atEnd()) {
        const QString line = QString::fromUtf8(rules.readLine());
        facts.linkAllowed = facts.linkAllowed || ufwTupleAllows(line, QStringLiteral("tcp"), linkPort);
        facts.discoveryAllowed = facts.discoveryAllowed || ufwTupleAllows(line, QStringLiteral("udp"), discoveryPort);
    }
    return facts;
}

QCoro::Task<FirewalldFacts> queryFirewalld(QString interfaceName, quint16 linkPort, quint16 discoveryPort)
{
    FirewalldFacts facts;
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        co_return facts;
    // Only a service that already runs: asking it directly could start it.
    // (Arguments are built outside the co_await: g++ 12 trips over braced lists in one.)
    const QVariantList nameArgs{kFirewalld};
    const QDBusMessage owned = co_await callBus(
        bus, QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"), nameArgs);
    if (owned.type() != QDBusMessage::ReplyMessage || !owned.arguments().value(0).toBool())
        co_return facts;
    facts.running = true;
    const QString zones = kFirewalld + QStringLiteral(".zone");
    const QVariantList interfaceArgs{interfaceName};
    const QDBusMessage zone = co_await callFirewalld(bus, zones, QStringLiteral("getZoneOfInterface"), interfaceArgs);
    if (zone.type() == QDBusMessage::ReplyMessage)
        facts.zone = zone.arguments().value(0).toString();
    if (facts.zone.isEmpty()) { // not bound to a zone: the default one applies
        const QDBusMessage fallback = co_await callFirewalld(bus, kFirewalld, QStringLiteral("getDefaultZone"),
                                                             QVariantList());
        if (fallback.type() != QDBusMessage::ReplyMessage) {
            facts.error = fallback.errorMessage();
            co_return facts;
        }
        facts.zone = fallback.arguments().value(0).toString();
    }
    if (facts.zone == QLatin1String("trusted")) { // lets everything in
        facts.linkOpen = facts.discoveryOpen = true;
        co_return facts;
    }
    const QVariantList linkArgs{facts.zone, QString::number(linkPort), QStringLiteral("tcp")};
    const QVariantList discoveryArgs{facts.zone, QString::number(discoveryPort), QStringLiteral("udp")};
    const QDBusMessage link = co_await callFirewalld(bus, zones, QStringLiteral("queryPort"), linkArgs);
    const QDBusMessage discovery = co_await callFirewalld(bus, zones, QStringLiteral("queryPort"), discoveryArgs);
    if (link.type() != QDBusMessage::ReplyMessage)
        facts.error = link.errorMessage();
    facts.linkOpen = link.arguments().value(0).toBool();
    facts.discoveryOpen = discovery.arguments().value(0).toBool();
    co_return facts;
}

} // namespace orvane
