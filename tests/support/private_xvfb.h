#pragma once
// An X server of the test's own: tests that need a screen nobody else draws on (a
// still screen, say) cannot share the suite's display with tests running beside them.
// DISPLAY points at it while it lives; X connections made meanwhile go to it.
#include <QByteArray>
#include <QProcess>

namespace orvane::test {

class PrivateXvfb {
public:
    PrivateXvfb();
    ~PrivateXvfb();
    bool isRunning() const { return !m_display.isEmpty(); }

private:
    QProcess m_server;
    QByteArray m_display;
    QByteArray m_previousDisplay;
};

} // namespace orvane::test
