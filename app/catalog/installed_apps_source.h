#pragma once
// The installed applications for the catalogue palette: scanned off the interface
// thread (the walk blocks on the file system), and scanned again when the
// application folders change, so installs and removals show up while it is open.
#include "catalog/catalog.h"

#include <QFileSystemWatcher>
#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <functional>

namespace orvane {

class InstalledAppsSource : public QObject {
    Q_OBJECT
public:
    // What one scan finds; `folders` are the ones to watch for the next change.
    struct Scan {
        QList<ActionDef> apps;
        QStringList folders;
        // What the source's user makes of the apps on the scan's thread too (the rows
        // of a list model, say: for thousands of applications that takes tens of
        // milliseconds the interface thread need not spend). Null when nothing.
        QVariant prepared;
    };
    using Scanner = std::function<Scan()>;

    // The scanner runs on a pool thread; by default installedAppsScan().
    explicit InstalledAppsSource(QObject *parent = nullptr);
    explicit InstalledAppsSource(Scanner scanner, QObject *parent = nullptr);
    ~InstalledAppsSource() override;

    const QList<ActionDef> &apps() const { return m_scan.apps; }
    const QVariant &prepared() const { return m_scan.prepared; }
    bool isScanning() const { return m_scanning; }

    // Starts a scan; while one is under way, another follows it once it ends.
    void rescan();

    // Quiet time after a folder change before scanning again (changes come in bursts).
    static constexpr int kSettleMs = 300;

Q_SIGNALS:
    // A scan ended (its list may equal the previous one).
    void scanned();
    void scanningChanged();

private:
    void start();
    void finished();
    void watch(const QStringList &folders);

    Scanner m_scanner;
    QFutureWatcher<Scan> m_watcher;
    QFileSystemWatcher m_folders;
    QTimer m_settle;
    Scan m_scan;
    bool m_scanning = false;
    bool m_rescanQueued = false;
};

// getInstalledAppsSync() and the existing folders it reads (with their sub-folders).
InstalledAppsSource::Scan installedAppsScan();

} // namespace orvane
