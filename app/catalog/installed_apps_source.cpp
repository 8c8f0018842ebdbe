#include "catalog/installed_apps_source.h"

#include "catalog/installed_apps.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QPromise>
#include <QSet>
#include <QThreadPool>
#include <memory>

namespace orvane {

namespace {

// The folders whose listings decide the scan's result: the starting folders that
// exist and the sub-folders the walk enters.
QStringList foldersToWatch()
{
#ifdef Q_OS_MACOS
    const QStringList roots = appBundleStartFolders();
    const auto depth = QDirIterator::NoIteratorFlags; // bundles two levels deep: the roots and their children
#else
    const QStringList roots = desktopEntryFolders();
    const auto depth = QDirIterator::Subdirectories; // .desktop files are found at any depth
#endif
    QStringList folders;
    for (const QString &root : roots) {
        if (!QFileInfo(root).isDir())
            continue;
        folders << root;
        QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot, depth);
        while (it.hasNext()) {
            const QString folder = it.next();
#ifdef Q_OS_MACOS
            if (folder.endsWith(QLatin1String(".app")))
                continue; // a bundle's insides do not change the list
#endif
            folders << folder;
        }
    }
    return folders;
}

} // namespace

InstalledAppsSource::Scan installedAppsScan() { return {getInstalledAppsSync(), foldersToWatch(), {}}; }

InstalledAppsSource::InstalledAppsSource(QObject *parent) : InstalledAppsSource(installedAppsScan, parent) {}

InstalledAppsSource::InstalledAppsSource(Scanner scanner, QObject *parent)
    : QObject(parent), m_scanner(std::move(scanner))
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &InstalledAppsSource::rescan);
    connect(&m_folders, &QFileSystemWatcher::directoryChanged, &m_settle, qOverload<>(&QTimer::start));
    connect(&m_watcher, &QFutureWatcherBase::finished, this, &InstalledAppsSource::finished);
}

// The watcher goes with this object, so a scan still running delivers to nobody;
// the pool thread finishes it into a promise it shares.
InstalledAppsSource::~InstalledAppsSource() = default;

void InstalledAppsSource::rescan()
{
    if (isScanning()) {
        m_rescanQueued = true;
        return;
    }
    start();
}

void InstalledAppsSource::start()
{
    auto promise = std::make_shared<QPromise<Scan>>();
    m_watcher.setFuture(promise->future());
    promise->start();
    QThreadPool::globalInstance()->start([promise, scanner = m_scanner] {
        promise->addResult(scanner());
        promise->finish();
    });
    if (!m_scanning) {
        m_scanning = true;
        Q_EMIT scanningChanged();
    }
}

void InstalledAppsSource::finished()
{
    const QFuture<Scan> future = m_watcher.future();
    if (future.resultCount() > 0) {
        m_scan = future.result();
        watch(m_scan.folders);
    }
    if (m_rescanQueued) {
        m_rescanQueued = false;
        start();
    } else {
        m_scanning = false;
        Q_EMIT scanningChanged();
    }
    Q_EMIT scanned();
}

void InstalledAppsSource::watch(const QStringList &folders)
{
    const QStringList watchedList = m_folders.directories();
    const QSet<QString> watched(watchedList.cbegin(), watchedList.cend());
    const QSet<QString> wanted(folders.cbegin(), folders.cend());
    QStringList gone;
    for (const QString &folder : watchedList)
        if (!wanted.contains(folder))
            gone << folder;
    if (!gone.isEmpty())
        m_folders.removePaths(gone);
    QStringList added;
    for (const QString &folder : folders)
        if (!watched.contains(folder))
            added << folder;
    if (!added.isEmpty())
        m_folders.addPaths(added);
}

} // namespace orvane
