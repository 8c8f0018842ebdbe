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

bool pressControl(const AccessibilityBus &bus, const QString &role, const QString &name, int limitMs)
{
    const auto node = bus.find("orvane", role, name, limitMs);
    if (node)
        clickCentreOf(node->box);
    return node.has_value();
}

std::string phoneShows(const AccessibilityBus &bus, PhoneProgram &phone)
{
    std::string text = phone.output().toStdString();
    for (const auto &node : bus.nodes("orvane"))
        text += "\n  " + node.role.toStdString() + " \"" + node.name.toStdString() + "\"";
    return text;
}

bool Controls::shows(const QString &role, const QString &name, int limitMs) const
{
    return m_bus.find("orvane", role, name, limitMs).has_value();
}

testing::AssertionResult Controls::passOnboarding()
{
    for (const char *button : {"Next", "Next", "Get Started"})
        if (!press("push button", button))
            return testing::AssertionFailure() << "no \"" << button << "\": " << shown();
    return testing::AssertionSuccess();
}

testing::AssertionResult Controls::connectToTypedAddress(const AccessibilityBus &bus, const QString &address)
{
    if (auto onboarded = passOnboarding(); !onboarded)
        return onboarded;
    for (const char *button : {"Pair with computer", "Connect via IP Address"})
        if (!press("push button", button))
            return testing::AssertionFailure() << "no \"" << button << "\": " << shown();
    const auto field = bus.find("orvane", "text", "IP address");
    if (!field)
        return testing::AssertionFailure() << "no address field: " << shown();
    clickCentreOf(field->box);
    QProcess::execute("xdotool", {"key", "ctrl+a"});
    QProcess::execute("xdotool", {"type", address});
    if (!press("push button", "OK"))
        return testing::AssertionFailure() << "no \"OK\": " << shown();
    return testing::AssertionSuccess();
}

} // namespace orvane::test
