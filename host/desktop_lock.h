#pragma once
// One desktop per configuration folder. Two desktops on one folder (the user service
// and the windowed desktop, say) would both serve phones, the second on another port,
// announce the same desktop id and overwrite each other's preferences. The first one
// holds an flock on <config>/desktop.lock; the kernel drops it when that process ends,
// however it ends, so a crash leaves nothing stale behind.
#include <QString>
#include <functional>
#include <memory>

namespace orvane {

class DesktopLock {
public:
    // Tries once, without waiting, on `configDir` (made when missing).
    explicit DesktopLock(const QString &configDir);
    ~DesktopLock();
    DesktopLock(const DesktopLock &) = delete;
    DesktopLock &operator=(const DesktopLock &) = delete;

    // False only when another live process holds the lock.
    bool acquired() const { return !m_heldElsewhere; }
    // The holder's process id as it wrote it (0 when unreadable).
    qint64 holderPid() const { return m_holderPid; }
    // Why no lock could be taken although nobody else holds one (a file system
    // without locks, a folder we cannot write): the desktop starts unguarded.
    QString problem() const { return m_problem; }
    QString path() const { return m_path; }

    // The message for a desktop that must not start.
    QString refusal() const;

private:
    QString m_path;
    QString m_configDir;
    int m_fd = -1;
    bool m_heldElsewhere = false;
    qint64 m_holderPid = 0;
    QString m_problem;
};

// The lock on this process's configuration folder ($ORVANE_CONFIG_DIR or
// ~/.config/orvane). Null when another desktop holds it, after saying so on standard
// error and to `tellUser` (the windowed desktop's dialog) when given.
std::unique_ptr<DesktopLock> lockDesktopConfiguration(const std::function<void(const QString &)> &tellUser = {});

// The exit status of a desktop refused for that reason (the user unit does not
// restart on it).
inline constexpr int kExitAnotherDesktop = 3;

} // namespace orvane
