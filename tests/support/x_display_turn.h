#pragma once
// Tests that move the pointer or the keyboard focus of the shared X display take
// turns through a lock file per display, so parallel test programs cannot steal
// each other's clicks and keys.
#include <QDir>
#include <QLockFile>

namespace orvane::test {

class XDisplayTurn {
public:
    XDisplayTurn()
        : m_lock(QDir::tempPath() + QStringLiteral("/orvane-key-window-")
                 + qEnvironmentVariable("DISPLAY").remove(QLatin1Char(':')) + QStringLiteral(".lock"))
    {
        m_lock.setStaleLockTime(0);
        m_hasTurn = m_lock.tryLock(60 * 1000);
    }
    bool hasTurn() const { return m_hasTurn; }

private:
    QLockFile m_lock;
    bool m_hasTurn = false;
};

} // namespace orvane::test
