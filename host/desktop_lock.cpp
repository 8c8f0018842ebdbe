#include "desktop_lock.h"

#include "logging.h"
#include "store/preferences_store.h"

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace orvane {

DesktopLock::DesktopLock(const QString &configDir)
    : m_path(QDir(configDir).filePath(QStringLiteral("desktop.lock"))), m_configDir(configDir)
{
    QDir().mkpath(configDir);
    // O_CLOEXEC: the programs tiles start must not inherit the lock and keep it after we end.
    m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0) {
        m_problem = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            m_heldElsewhere = true;
            char text[32] = {};
            if (::pread(m_fd, text, sizeof text - 1, 0) > 0)
                m_holderPid = QByteArray(text).trimmed().toLongLong();
        } else {
            m_problem = QString::fromLocal8Bit(std::strerror(error));
        }
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    // Only for the message a refused desktop prints; the flock is what counts.
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    if (::ftruncate(m_fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(m_fd, pid.constData(), size_t(pid.size()), 0);
    }
}

DesktopLock::~DesktopLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString DesktopLock::refusal() const
{
    const QString who = m_holderPid > 0 ? QStringLiteral("Another Orvane desktop (process %1)").arg(m_holderPid)
                                        : QStringLiteral("Another Orvane desktop");
    return QStringLiteral("%1 already uses the configuration in %2.\n"
                          "One configuration serves phones from one desktop: stop that one first "
                          "(the user service: systemctl --user stop orvane-headless), or give this one "
                          "its own folder with ORVANE_CONFIG_DIR.")
        .arg(who, QDir::toNativeSeparators(m_configDir));
}

std::unique_ptr<DesktopLock> lockDesktopConfiguration(const std::function<void(const QString &)> &tellUser)
{
    auto lock = std::make_unique<DesktopLock>(PreferencesStore::defaultDirectory());
    if (!lock->acquired()) {
        QTextStream(stderr) << lock->refusal() << "\n";
        if (tellUser)
            tellUser(lock->refusal());
        return nullptr;
    }
    if (!lock->problem().isEmpty())
        qCWarning(lcHost).noquote() << QStringLiteral("Could not lock %1 (%2): a second desktop on this configuration "
                                                      "would not be stopped")
                                           .arg(lock->path(), lock->problem());
    return lock;
}

} // namespace orvane
