#include "store/activity_log.h"

#include "logging.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace orvane {

namespace {
constexpr qsizetype kCompactAt = 2 * kActivityLimit;

// Entries of the log's text, oldest first.
QList<ActionResult> entriesOf(const QByteArray &text)
{
    QList<ActionResult> entries;
    const qsizetype end = text.lastIndexOf('\n') + 1; // what follows the last newline was cut short
    qsizetype start = 0;
    while (start < end) {
        const qsizetype next = text.indexOf('\n', start);
        const auto parsed = parseJson(text.mid(start, next - start));
        start = next + 1;
        if (!parsed || !parsed->is_object())
            continue;
        try {
            entries.append(ActionResult::fromJson(*parsed));
        } catch (const std::exception &) {
            // an entry this version cannot read costs only itself
        }
    }
    return entries;
}
} // namespace

ActivityLog::ActivityLog(QString path) : m_path(std::move(path))
{
    m_syncer = QThread::create([this] { syncLoop(); });
    m_syncer->setObjectName(QStringLiteral("activity-sync"));
    m_syncer->start();
}

ActivityLog::~ActivityLog()
{
    {
        QMutexLocker lock(&m_mutex);
        m_stopping = true;
        m_wake.wakeAll();
    }
    m_syncer->wait();
    delete m_syncer;
    if (m_fd >= 0)
        ::close(m_fd);
}

QString ActivityLog::besidePreferences(const QString &preferencesPath)
{
    return QFileInfo(preferencesPath).absoluteDir().filePath(QLatin1String(kFileName));
}

QList<ActionResult> ActivityLog::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<ActionResult> entries = entriesOf(file.readAll());
    std::reverse(entries.begin(), entries.end());
    return entries;
}

void ActivityLog::append(const ActionResult &entry)
{
    const QByteArray line =
        QByteArray::fromStdString(entry.toJson().dump(-1, ' ', false, Json::error_handler_t::replace)) + '\n';
    QMutexLocker lock(&m_mutex);
    if (!openForAppend())
        return;
    // One write: the line goes down whole or, after a crash in the middle of it, is
    // cut short at the end of the file (mended on the next start).
    const char *data = line.constData();
    qsizetype left = line.size();
    while (left > 0) {
        const ssize_t wrote = ::write(m_fd, data, size_t(left));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            qCWarning(lcStore).noquote() << QStringLiteral("Cannot write the run log: ") + qt_error_string(errno);
            return;
        }
        data += wrote;
        left -= wrote;
    }
    m_recent.append(line);
    if (m_recent.size() > kActivityLimit)
        m_recent.removeFirst();
    ++m_lines;
    m_syncWanted = true;
    m_compactWanted = m_lines >= kCompactAt;
    m_wake.wakeAll();
}

void ActivityLog::flush()
{
    QMutexLocker lock(&m_mutex);
    while (m_syncWanted || m_compactWanted || m_syncing)
        m_idle.wait(&m_mutex);
}

bool ActivityLog::openForAppend()
{
    if (m_fd >= 0)
        return true;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QByteArray existing;
    if (QFile file(m_path); file.open(QIODevice::ReadOnly))
        existing = file.readAll();
    const qsizetype whole = existing.lastIndexOf('\n') + 1;
    m_fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        if (!std::exchange(m_cannotOpen, true)) // said once, not at every run
            qCWarning(lcStore).noquote() << QStringLiteral("Cannot write the run log ") + m_path + QStringLiteral(": ")
                    + qt_error_string(errno);
        return false;
    }
    m_cannotOpen = false;
    if (whole < existing.size() && ::ftruncate(m_fd, whole) != 0) // a line a crash cut short: the next starts clean
        qCWarning(lcStore).noquote() << QStringLiteral("Cannot mend the run log: ") + qt_error_string(errno);
    qsizetype start = 0;
    while (start < whole) {
        const qsizetype next = existing.indexOf('\n', start);
        m_recent.append(existing.mid(start, next + 1 - start));
        start = next + 1;
        ++m_lines;
    }
    while (m_recent.size() > kActivityLimit)
        m_recent.removeFirst();
    return true;
}

void ActivityLog::compact()
{
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcStore).noquote() << QStringLiteral("Cannot compact the run log: ") + file.errorString();
        return;
    }
    for (const QByteArray &line : std::as_const(m_recent))
        file.write(line);
    if (!file.commit()) { // the old file stays as it was: nothing is lost
        qCWarning(lcStore).noquote() << QStringLiteral("Cannot compact the run log: ") + file.errorString();
        return;
    }
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    ::close(m_fd);
    m_fd = -1;
    m_lines = 0;
    m_recent.clear();
    openForAppend();
}

void ActivityLog::syncLoop()
{
    QMutexLocker lock(&m_mutex);
    while (true) {
        while (!m_stopping && !m_syncWanted && !m_compactWanted)
            m_wake.wait(&m_mutex);
        if (!m_syncWanted && !m_compactWanted && m_stopping)
            return;
        if (std::exchange(m_compactWanted, false))
            compact();
        m_syncWanted = false;
        const int fd = m_fd >= 0 ? ::dup(m_fd) : -1;
        m_syncing = true;
        lock.unlock();
        if (fd >= 0) { // appends go on meanwhile
            ::fdatasync(fd);
            ::close(fd);
        }
        lock.relock();
        m_syncing = false;
        m_idle.wakeAll();
    }
}

QList<ActionResult> mergedActivity(const QList<ActionResult> &fromDocument, const QList<ActionResult> &fromLog)
{
    QList<ActionResult> merged = fromLog;
    QSet<QString> ids;
    for (const ActionResult &entry : fromLog)
        ids.insert(entry.id);
    for (const ActionResult &entry : fromDocument)
        if (!ids.contains(entry.id))
            merged.append(entry);
    if (!fromLog.isEmpty())
        std::stable_sort(merged.begin(), merged.end(),
                         [](const ActionResult &a, const ActionResult &b) { return a.startedAt > b.startedAt; });
    return merged;
}

} // namespace orvane
