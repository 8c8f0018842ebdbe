/*
 * Answers process calls from prepared results without starting anything. Both run() and
 * startLong() log the call first, then check whether the program is set as missing or failing to
 * start, and only then report a start. run() looks for its result in the queue, then among the
 * exact-argument answers, then in the program's general answer, and falls back to exit code 0 with
 * empty output. Long-running processes count their interrupts in a counter shared with the runner.
 */
#include "services/actions/recording_process_runner.h"

namespace orvane {

namespace {

ProcessResult fromCanned(const CannedResult &canned)
{
    ProcessResult r;
    r.started = true;
    r.exitCode = canned.exitCode;
    r.stdOut = canned.stdOut;
    r.stdErr = canned.stdErr;
    return r;
}

class RecordedRunningProcess : public RunningProcess {
public:
    // Shared ownership keeps the counter alive whichever of the runner and the process is
    // destroyed first.
    explicit RecordedRunningProcess(std::shared_ptr<int> interrupts) : m_interrupts(std::move(interrupts)) {}
    QCoro::Task<ProcessResult> interrupt() override
    {
        // Counts calls, not processes: interrupting the same process twice adds two.
        ++*m_interrupts;
        co_return fromCanned({});
    }

private:
    std::shared_ptr<int> m_interrupts;
};

} // namespace

void RecordingProcessRunner::answer(const QString &program, CannedResult result)
{
    // A second general answer for the same program replaces the first, whereas exact-argument
    // answers pile up and are searched from the newest.
    m_byProgram.insert(program, std::move(result));
}

void RecordingProcessRunner::answer(const QString &program, const QStringList &args, CannedResult result)
{
    m_byArgs.append({program, args, std::move(result)});
}

void RecordingProcessRunner::queue(const QString &program, CannedResult result)
{
    m_queued[program].append(std::move(result));
}

void RecordingProcessRunner::setMissing(const QString &program, bool missing)
{
    if (missing)
        m_missing.insert(program);
    else
        m_missing.remove(program);
}

void RecordingProcessRunner::setStartError(const QString &program, const QString &error)
{
    // An empty error text still makes the start fail, because notStarted() looks for the key and
    // not for a message.
    m_startErrors.insert(program, error);
}

QList<RecordedCall> RecordingProcessRunner::callsOf(const QString &program) const
{
    QList<RecordedCall> out;
    for (const RecordedCall &call : m_calls)
        if (call.program == program)
            out.append(call);
    return out;
}

// Prepared answers, queues and missing programs survive this. The counter is zeroed in place, so
// processes already handed out go on counting into the same one.
void RecordingProcessRunner::clearCalls()
{
    m_calls.clear();
    *m_interrupts = 0;
}

// Start errors play no part here: such a program is present, it just does not start.
bool RecordingProcessRunner::has(const QString &program) const { return !m_missing.contains(program); }

std::optional<ProcessResult> RecordingProcessRunner::notStarted(const QString &program) const
{
    ProcessResult r;
    // Missing takes precedence over a start error when both are set. In either case `started`
    // stays false and the exit code stays -1.
    if (m_missing.contains(program)) {
        r.missing = true;
        r.error = QStringLiteral("No such program: ") + program;
        return r;
    }
    if (m_startErrors.contains(program)) {
        r.error = m_startErrors.value(program);
        return r;
    }
    return std::nullopt;
}

ProcessResult RecordingProcessRunner::resultFor(const QString &program, const QStringList &args)
{
    // Taking the answer removes it. With exit code 1 queued once and a general answer of 0, the
    // first call yields 1 and the second 0.
    if (auto it = m_queued.find(program); it != m_queued.end() && !it->isEmpty())
        return fromCanned(it->takeFirst());
    // The newest matching answer wins, so a test can override an earlier one.
    for (auto it = m_byArgs.crbegin(); it != m_byArgs.crend(); ++it)
        if (std::get<0>(*it) == program && std::get<1>(*it) == args)
            return fromCanned(std::get<2>(*it));
    if (auto it = m_byProgram.constFind(program); it != m_byProgram.constEnd())
        return fromCanned(*it);
    return fromCanned({});
}

QCoro::Task<ProcessResult> RecordingProcessRunner::run(QString program, QStringList args, RunOptions options)
{
    // Logged before the start checks, so calls that fail to start appear in calls() too.
    m_calls.append({program, args, options.input, options.detached, false});
    if (auto failed = notStarted(program))
        co_return *failed;
    ProcessResult r = resultFor(program, args);
    // A detached start only tells that the program started, so the prepared exit code and output
    // are dropped. A queued answer has been used up all the same.
    if (options.detached) {
        r.exitCode = 0;
        r.stdOut.clear();
        r.stdErr.clear();
    }
    co_return r;
}

QCoro::Task<LongRunStart> RecordingProcessRunner::startLong(QString program, QStringList args)
{
    m_calls.append({program, args, std::nullopt, false, true});
    if (auto failed = notStarted(program))
        co_return LongRunStart{*failed, nullptr};
    // Prepared answers are not consulted for long runs; a program that is neither missing nor
    // failing starts with exit code 0.
    co_return LongRunStart{fromCanned({}), std::make_shared<RecordedRunningProcess>(m_interrupts)};
}

} // namespace orvane
