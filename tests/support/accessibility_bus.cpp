#include "support/accessibility_bus.h"

#include "support/test_support.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

namespace orvane::test {

AccessibilityBus::AccessibilityBus()
{
    if (!m_session.isRunning())
        return;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DBUS_SESSION_BUS_ADDRESS", m_session.address());
    m_launcher.setProcessEnvironment(env);
    m_launcher.start("/usr/libexec/at-spi-bus-launcher", {"--launch-immediately"});
    if (!m_launcher.waitForStarted(5000))
        return;
    m_address = m_session.address();
}

AccessibilityBus::~AccessibilityBus()
{
    m_launcher.terminate();
    if (!m_launcher.waitForFinished(3000))
        m_launcher.kill();
    m_launcher.waitForFinished(3000);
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
