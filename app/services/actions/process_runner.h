#pragma once
// Starting operating-system programs without blocking the event loop: run and wait
// for the exit, start detached, or start a long-running process that is later
// stopped with an interrupt (screen recording).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QCoro/QCoroTask>
#include <memory>
#include <optional>

namespace orvane {

struct ProcessResult {
    // False when the program could not be started at all; `error` says why.
    bool started = false;
    // Not started because no such program exists (not on the search path).
    bool missing = false;
    QString error;
    // A process killed by a signal reports minus the signal number.
    int exitCode = -1;
    // Output decoded in the system encoding. Only the last kOutputTailBytes of each
    // channel are kept (see OutputTail); a character cut by that is left out.
    QString stdOut;
    QString stdErr;

    bool ok() const { return started && exitCode == 0; }
};

struct RunOptions {
    // Written to the process's standard input, which is then closed.
    std::optional<QByteArray> input;
    // Start and return at once; only `started` (and `error`) are meaningful then.
    bool detached = false;

    // Use these rather than a braced RunOptions{...} inside a co_await expression:
    // GCC 12 destroys such aggregate temporaries twice there.
    static RunOptions withInput(QByteArray bytes)
    {
        RunOptions options;
        options.input = std::move(bytes);
        return options;
    }
    static RunOptions detachedStart()
    {
        RunOptions options;
        options.detached = true;
        return options;
    }
};

// A process that runs until it is interrupted.
class RunningProcess {
public:
    virtual ~RunningProcess() = default;
    // Sends SIGINT and waits for the process to end (at once when it already has).
    virtual QCoro::Task<ProcessResult> interrupt() = 0;
};

struct LongRunStart {
    ProcessResult result;                    // started / missing / error
    std::shared_ptr<RunningProcess> process; // set only when started
};

// An argument list built without a braced list, which GCC 12 mishandles inside
// co_await expressions ("array used as initializer").
template<typename... Parts>
QStringList argList(const Parts &...parts)
{
    QStringList list;
    (list << ... << QString(parts));
    return list;
}

class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;

    virtual QCoro::Task<ProcessResult> run(QString program, QStringList args, RunOptions options = {}) = 0;
    virtual QCoro::Task<LongRunStart> startLong(QString program, QStringList args) = 0;
    // Whether the program can be found (a path, or a name on the search path).
    virtual bool has(const QString &program) const = 0;

    QCoro::Task<ProcessResult> startDetached(QString program, QStringList args)
    {
        return run(std::move(program), std::move(args), RunOptions::detachedStart());
    }
};

} // namespace orvane
