#pragma once
// A per-user key → text store kept in one JSON file (preferences.json).
//
// Reads come from memory. Writes go to a background writer that always writes
// the newest document atomically (QSaveFile), so saves may be coalesced but are
// never reordered: the last change is the one on disk. flush() waits for it.
//
// A file that did not load is never simply written over: before the first write
// replaces it, its bytes are copied beside it as preferences.json.broken-<UTC time>
// (owner-only; the newest kBrokenCopiesKept such copies are kept). When that copy
// cannot be made, the write is refused and fails like any other.
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QPromise>
#include <QString>
#include <QThread>
#include <QWaitCondition>
#include <QCoro/QCoroTask>
#include <optional>

namespace orvane {

class PreferencesStore : public QObject {
    Q_OBJECT
public:
    // `directory` holds preferences.json; empty = $ORVANE_CONFIG_DIR or the app config location.
    explicit PreferencesStore(QString directory = {}, QObject *parent = nullptr);
    ~PreferencesStore() override; // flushes

    static QString defaultDirectory();
    QString filePath() const { return m_path; }

    std::optional<QString> getString(const QString &key) const;
    // Completes once a document holding this value (or a newer one) is on disk.
    // Throws when that write failed.
    QCoro::Task<> setString(const QString &key, const QString &value);
    // Sets the value and hands the document to the writer without waiting.
    void setStringNow(const QString &key, const QString &value);
    // Blocks until everything written so far is on disk.
    void flush();
    // A file that could not be read or parsed at start, or held values that are not
    // texts (the store then starts with the texts it could read and keeps a copy of
    // the file before the first write).
    const QString &loadError() const { return m_loadError; }
    // For a caller whose document in the file did not decode: the file as it is on
    // disk is copied aside before the next write replaces it.
    void keepFileBeforeOverwrite();

    static constexpr int kBrokenCopiesKept = 5;
    static constexpr const char *kBrokenCopyInfix = ".broken-";

private:
    // A save waiting for its document (or a newer one) to reach the disk.
    struct Waiter {
        quint64 version = 0;
        QPromise<void> done;
        QString error;
    };

    void writerLoop();
    void onWritten(quint64 version, const QString &error);
    QList<std::shared_ptr<Waiter>> m_waiters; // main thread only

    QString m_path;
    QString m_loadError;
    QHash<QString, QString> m_values; // main thread only

    // Shared with the writer thread.
    mutable QMutex m_mutex;
    QWaitCondition m_wake;
    QWaitCondition m_idle;
    QHash<QString, QString> m_pendingValues; // encoded on the writer thread
    quint64 m_pendingVersion = 0;
    quint64 m_writtenVersion = 0;
    bool m_keepBeforeWrite = false; // copy the file aside before the next write
    bool m_stopping = false;

    quint64 m_version = 0;
    QThread *m_writer = nullptr;
};

} // namespace orvane
