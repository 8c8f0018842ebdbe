#pragma once
// A D-Bus session daemon of the test's own, so nothing reaches the machine's session.
#include <QProcess>
#include <QString>

namespace orvane::test {

class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus &) = delete;
    PrivateSessionBus &operator=(const PrivateSessionBus &) = delete;

    bool isRunning() const { return !m_address.isEmpty(); }
    QString address() const { return m_address; } // for DBUS_SESSION_BUS_ADDRESS

private:
    QProcess m_daemon;
    QString m_address;
};

} // namespace orvane::test
