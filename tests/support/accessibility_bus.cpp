#include "support/accessibility_bus.h"

#include "support/test_support.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

namespace orvane::test {

AccessibilityBus::AccessibilityBus()
{
    m_daemon.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
    if (!m_daemon.waitForStarted(5000))
        return;
    QByteArray out;
    for (int i = 0; i < 100 && !out.contains('\n'); ++i) {
        m_daemon.waitForReadyRead(100);
        out += m_daemon.readAllStandardOutput();
    }
    const QString address = QString::fromUtf8(out).trimmed();
    if (address.isEmpty())
        return;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DBUS_SESSION_BUS_ADDRESS", address);
    m_launcher.setProcessEnvironment(env);
    m_launcher.start("/usr/libexec/at-spi-bus-launcher", {"--launch-immediately"});
    if (!m_launcher.waitForStarted(5000))
        return;
    m_address = address;
}

AccessibilityBus::~AccessibilityBus()
{
    for (QProcess *p : {&m_launcher, &m_daemon}) {
        p->terminate();
        if (!p->waitForFinished(3000))
            p->kill();
        p->waitForFinished(3000);
    }
}

QProcessEnvironment AccessibilityBus::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DBUS_SESSION_BUS_ADDRESS", m_address);
    env.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    return env;
}

QList<AccessibleNode> AccessibilityBus::nodes(const QString &program) const
{
    QProcess walk;
    walk.setProcessEnvironment(environment());
    walk.start("/usr/bin/python3", {QStringLiteral(ORVANE_A11Y_NODES_SCRIPT), program});
    if (!walk.waitForFinished(15000)) {
        walk.kill();
        walk.waitForFinished(3000);
        return {};
    }
    QList<AccessibleNode> found;
    for (const QByteArray &line : walk.readAllStandardOutput().split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        if (o.isEmpty())
            continue;
        found.append({o["role"].toString(), o["name"].toString(),
                      QRect(o["x"].toInt(), o["y"].toInt(), o["w"].toInt(), o["h"].toInt())});
    }
    return found;
}

std::optional<AccessibleNode> AccessibilityBus::find(const QString &program, const QString &role, const QString &name,
                                                     int limitMs) const
{
    std::optional<AccessibleNode> hit;
    waitUntil(
        [&] {
            for (const AccessibleNode &n : nodes(program))
                if (n.role == role && n.name == name && !n.box.isEmpty()) {
                    hit = n;
                    return true;
                }
            return false;
        },
        std::chrono::milliseconds(limitMs));
    return hit;
}

void clickCentreOf(const QRect &box)
{
    const QPoint c = box.center();
    QProcess::execute("xdotool", {"mousemove", QString::number(c.x()), QString::number(c.y())});
    QThread::msleep(60); // the press lands on what the pointer is over now
    QProcess::execute("xdotool", {"click", "1"});
}

} // namespace orvane::test
