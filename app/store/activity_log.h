#pragma once
// The run log on disk: activity.jsonl beside preferences.json, one entry a line,
// appended as runs are logged, so a run writes its own entry and not the whole
// document. The line is written at once (a process killed after it survives), synced
// to the disk by a background thread, and the file is rewritten with its
// kActivityLimit newest entries once it holds twice that many.
//
// The document under "orvane.v1" still carries "activity" as of its last write;
// readers take the union of both (readActivity), newest first.
#include "models/action_result.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QThread>
#include <QWaitCondition>

namespace orvane {

class ActivityLog {
public:
    static constexpr const char *kFileName = "activity.jsonl";

    // `path`: the log file; its folder is made on the first append.
    explicit ActivityLog(QString path);
    ~ActivityLog(); // writes what is waiting
    ActivityLog(const ActivityLog &) = delete;
    ActivityLog &operator=(const ActivityLog &) = delete;

    // The log beside a preferences file.
    static QString besidePreferences(const QString &preferencesPath);
    // The entries in the file, newest first. A line a crash cut short (the last one,
    // without its newline) or one that does not decode is left out.
    static QList<ActionResult> read(const QString &path);
    QList<ActionResult> read() const { return read(m_path); }

    // Writes the entry's line now; the disk sync follows in the background.
    void append(const ActionResult &entry);
    // Blocks until every appended entry is synced to the disk.
    void flush();

private:
    void syncLoop();
    // Opens the file for appending; a last line cut short is cut off first. Under m_mutex.
    bool openForAppend();
    void compact(); // the newest entries only, written anew; under m_mutex

    QString m_path;
    QMutex m_mutex;
    QWaitCondition m_wake;
    QWaitCondition m_idle;
    bool m_syncWanted = false;
    bool m_compactWanted = false;
    bool m_syncing = false;
    bool m_stopping = false;
    QThread *m_syncer = nullptr;
    // Under m_mutex.
    int m_fd = -1;
    bool m_cannotOpen = false;
    QList<QByteArray> m_recent; // the newest lines, oldest first, for compaction
    qsizetype m_lines = 0;      // lines in the file
};

// The activity a store starts with: the document's entries and the log's, each entry
// once (by id), newest first (the document's order as it stands when the log is empty).
QList<ActionResult> mergedActivity(const QList<ActionResult> &fromDocument, const QList<ActionResult> &fromLog);

} // namespace orvane
