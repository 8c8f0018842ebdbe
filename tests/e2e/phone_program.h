#pragma once
// The real phone program (`orvane --phone`) in its window on the test's display, with
// its own config folder.
#include <QProcess>
#include <gtest/gtest.h>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <string>

namespace orvane::test {

class AccessibilityBus;

// Waits until the phone's screen view counts frames arriving ("Live · N fps", N > 0).
bool screenIsLive(const AccessibilityBus &bus, std::chrono::milliseconds limit);

class PhoneProgram {
public:
    // `arguments` follow --phone (a pairing link, say).
    explicit PhoneProgram(QProcessEnvironment env, const QStringList &arguments = {});
    ~PhoneProgram();
    bool started() { return m_process.waitForStarted(10000); }
    qint64 processId() const { return m_process.processId(); }
    // What it printed since the last call.
    QString output() { return QString::fromUtf8(m_process.readAll()); }
    QString configDir() const { return m_config.path(); }
    // Its preferences file as it last wrote it (where it keeps its link to the desktop).
    QByteArray preferences() const;

private:
    QTemporaryDir m_config;
    QProcess m_process;
};

// Presses the phone's control of that role and name, as a screen reader finds it, with
// the real pointer; false when it does not show within the limit.
bool pressControl(const AccessibilityBus &bus, const QString &role, const QString &name, int limitMs = 15000);
// What the phone shows (and printed), for a control that is missing.
std::string phoneShows(const AccessibilityBus &bus, PhoneProgram &phone);

// The phone program's controls as a screen reader finds them, pressed with the real pointer.
class Controls {
public:
    Controls(const AccessibilityBus &bus, PhoneProgram &phone) : m_bus(bus), m_phone(phone) {}

    bool press(const QString &role, const QString &name, int limitMs = 15000)
    {
        return pressControl(m_bus, role, name, limitMs);
    }
    bool shows(const QString &role, const QString &name, int limitMs = 15000) const;
    std::string shown() { return phoneShows(m_bus, m_phone); }
    // The three slides of a first start.
    testing::AssertionResult passOnboarding();
    // From a first start to "Connect via IP Address" with `address` typed and confirmed.
    testing::AssertionResult connectToTypedAddress(const AccessibilityBus &bus, const QString &address);

private:
    const AccessibilityBus &m_bus;
    PhoneProgram &m_phone;
};

} // namespace orvane::test
