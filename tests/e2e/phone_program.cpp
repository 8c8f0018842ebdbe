#include "phone_program.h"

#include "support/accessibility_bus.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>

namespace orvane::test {

bool screenIsLive(const AccessibilityBus &bus, std::chrono::milliseconds limit)
{
    return waitUntil(
        [&] {
            for (const AccessibleNode &node : bus.nodes("orvane"))
                if (node.role == "label" && node.name.startsWith("Live · ") && node.name != "Live · 0 fps")
                    return true;
            return false;
        },
        limit);
}

PhoneProgram::PhoneProgram(QProcessEnvironment env, const QStringList &arguments)
{
    env.insert("ORVANE_CONFIG_DIR", m_config.path());
    env.insert("ORVANE_BROADCAST_ADDR", "127.255.255.255");
    env.insert("QT_QPA_PLATFORM", "xcb");
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(ORVANE_EXE, QStringList{"--phone"} + arguments);
}

PhoneProgram::~PhoneProgram()
{
    m_process.kill();
    m_process.waitForFinished(5000);
}

QByteArray PhoneProgram::preferences() const
{
    QFile file(QDir(m_config.path()).filePath("phone/preferences.json"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace orvane::test
