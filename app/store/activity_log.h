#pragma once
// The run log on disk: activity.jsonl beside preferences.json, one entry a line,
// appended as runs are logged, so a run writes its own entry and not the whole
// document. A background writer appends in order and syncs each batch; the file is
// rewritten with its kActivityLimit newest entries once it holds twice that many.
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

    // Hands the entry to the writer; on disk soon, after every entry appended before it.
    void append(const ActionResult &entry);
    // Blocks until every appended entry is on disk.
    void flush();

private:
    void writerLoop();
    // Opens the file for appending; a last line cut short is cut off first.
    bool openForAppend();
    void compact(); // the newest entries only, written anew

    QString m_path;
    QMutex m_mutex;
    QWaitCondition m_wake;
    QWaitCondition m_idle;
    QByteArray m_pending; // lines not yet written
    bool m_writing = false;
    bool m_stopping = false;
    QThread *m_writer = nullptr;
    // Writer thread only.
    int m_fd = -1;
    QList<QByteArray> m_recent; // the newest lines, oldest first, for compaction
    qsizetype m_lines = 0;      // lines in the file
};

// The activity a store starts with: the document's entries and the log's, each entry
// once (by id), newest first (the document's order as it stands when the log is empty).
QList<ActionResult> mergedActivity(const QList<ActionResult> &fromDocument, const QList<ActionResult> &fromLog);

} // namespace orvane
