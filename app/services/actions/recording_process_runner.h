#pragma once
// A process runner that starts nothing: it records every call and answers from a
// script of canned results. Used to check the exact programs, arguments and
// standard input a command set issues, and what the executor makes of each answer.
#include "services/actions/process_runner.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <functional>

namespace orvane {

struct RecordedCall {
    QString program;
    QStringList args;
    std::optional<QByteArray> input;
    bool detached = false;
    bool longRunning = false;

    bool operator==(const RecordedCall &) const = default;
};

struct CannedResult {
    int exitCode = 0;
    QString stdOut;
    QString stdErr;
};

class RecordingProcessRunner : public ProcessRunner {
public:
    // Answer for every call of the program (unless a more specific answer applies).
    void answer(const QString &program, CannedResult result);
    // Answer for calls of the program with exactly these arguments.
    void answer(const QString &program, const QStringList &args, CannedResult result);
    // One-time answers for the program's next calls, used in order before the others.
    void queue(const QString &program, CannedResult result);
    // The program is not installed: calls report it missing and has() is false.
    void setMissing(const QString &program, bool missing = true);
    // Calls of the program fail to start with this error (program present but broken).
    void setStartError(const QString &program, const QString &error);

    const QList<RecordedCall> &calls() const { return m_calls; }
    // Only the calls of one program.
    QList<RecordedCall> callsOf(const QString &program) const;
    // How many long-running processes were interrupted.
    int interrupts() const { return *m_interrupts; }
    void clearCalls();

    QCoro::Task<ProcessResult> run(QString program, QStringList args, RunOptions options = {}) override;
    QCoro::Task<LongRunStart> startLong(QString program, QStringList args) override;
    bool has(const QString &program) const override;

private:
    ProcessResult resultFor(const QString &program, const QStringList &args);
    std::optional<ProcessResult> notStarted(const QString &program) const;

    QList<RecordedCall> m_calls;
    QHash<QString, CannedResult> m_byProgram;
    QList<std::tuple<QString, QStringList, CannedResult>> m_byArgs;
    QHash<QString, QList<CannedResult>> m_queued;
    QSet<QString> m_missing;
    QHash<QString, QString> m_startErrors;
    std::shared_ptr<int> m_interrupts = std::make_shared<int>(0);
};

} // namespace orvane
