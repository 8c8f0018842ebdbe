#pragma once
// A private D-Bus session with the accessibility bus on it, so a test can find another
// program's controls by role and name (as a screen reader does) and press them with the
// real pointer. Programs started with environment() expose their accessible tree here.
#include "support/private_session_bus.h"

#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <optional>

namespace orvane::test {

struct AccessibleNode {
    QString role; // AT-SPI's role name: "push button", "label", "heading", …
    QString name;
    QRect box; // screen pixels
};

class AccessibilityBus {
public:
    AccessibilityBus();
    ~AccessibilityBus();
    AccessibilityBus(const AccessibilityBus &) = delete;
    AccessibilityBus &operator=(const AccessibilityBus &) = delete;

    bool isRunning() const { return !m_address.isEmpty(); }
    // The system environment plus the bus and Qt's switch that turns accessibility on.
    QProcessEnvironment environment() const;

    // Every named node of the running program (by its program name, e.g. "orvane").
    QList<AccessibleNode> nodes(const QString &program) const;
    // The first node of that role and name, waiting up to the limit for it to appear.
    std::optional<AccessibleNode> find(const QString &program, const QString &role, const QString &name,
                                       int limitMs = 15000) const;

private:
    PrivateSessionBus m_session; // started first, stopped last
    QProcess m_launcher;
    QString m_address;
};

// Moves the real pointer to the box's centre and clicks (xdotool).
void clickCentreOf(const QRect &box);

} // namespace orvane::test
