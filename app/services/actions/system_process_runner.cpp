#include "services/actions/system_process_runner.h"

#include "logging.h"
#include "services/actions/tool_output.h"

#include <QDebug>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QCoro/QCoroProcess>
#include <QCoro/QCoroSignal>

#include <csignal>

namespace orvane {

namespace {

// A path names a file; a bare name is looked up on the search path.
bool exists(const QString &program)
{
    if (program.contains(QLatin1Char('/')))
        return QFileInfo::exists(program);
    return !QStandardPaths::findExecutable(program).isEmpty();
}

ProcessResult missingProgram(const QString &program)
{
    ProcessResult r;
    r.missing = true;
    r.error = QStringLiteral("No such program: ") + program;
    return r;
}

ProcessResult notStarted(const QProcess &process)
{
    ProcessResult r;
    r.error = process.errorString();
    return r;
}

// Both output channels, read as data arrives so that a process writing without end
// (`yes`) costs a bounded tail, not everything it wrote. The tails must outlive the
// connections, which end with the process.
struct OutputTails {
    OutputTail out;
    OutputTail err;

    void follow(QProcess &process)
    {
        QObject::connect(&process, &QProcess::readyReadStandardOutput, &process,
                         [this, &process] { out.add(process.readAllStandardOutput()); });
        QObject::connect(&process, &QProcess::readyReadStandardError, &process,
                         [this, &process] { err.add(process.readAllStandardError()); });
    }
};

// Exit code and output of a process that has ended.
ProcessResult finished(QProcess &process, OutputTails tails = {})
{
    tails.out.add(process.readAllStandardOutput());
    tails.err.add(process.readAllStandardError());
    ProcessResult r;
    r.started = true;
    r.exitCode = process.exitStatus() == QProcess::CrashExit ? -process.exitCode() : process.exitCode();
    r.stdOut = tails.out.text();
    r.stdErr = tails.err.text();
    return r;
}

// True once running, false when starting failed. (QCoro's waitForStarted only
// listens for success and would sit out its whole time-out on a failure.)
QCoro::Task<bool> untilStarted(QProcess &process)
{
    while (process.state() == QProcess::Starting)
        co_await qCoro(&process, &QProcess::stateChanged);
    co_return process.state() == QProcess::Running;
}

QCoro::Task<> untilFinished(QProcess &process)
{
    // The finished signal is only delivered through the event loop, so checking the
    // state first and then waiting cannot miss it.
    if (process.state() != QProcess::NotRunning)
        co_await qCoro(&process, &QProcess::finished);
}

class SystemRunningProcess : public RunningProcess {
public:
    SystemRunningProcess(std::unique_ptr<QProcess> process, std::chrono::milliseconds grace)
        : m_process(std::move(process)), m_grace(grace)
    {}

    ~SystemRunningProcess() override
    {
        // Quitting while recording: let the recorder finish its file instead of killing it.
        if (m_process && m_process->state() != QProcess::NotRunning) {
            ::kill(pid_t(m_process->processId()), SIGINT);
            m_process->waitForFinished(5000);
        }
    }

    QCoro::Task<ProcessResult> interrupt() override
    {
        if (m_process->state() != QProcess::NotRunning) {
            ::kill(pid_t(m_process->processId()), SIGINT);
            // A recorder may finish its file and then wait for a frame that a still screen
            // never sends (wf-recorder): the stop must not wait for it for ever.
            if (!co_await qCoro(m_process.get()).waitForFinished(m_grace)) {
                qCWarning(lcActions).noquote() << m_process->program()
                        + QStringLiteral(" did not end %1 ms after the interrupt: killed")
                              .arg(std::chrono::duration_cast<std::chrono::milliseconds>(m_grace).count());
                m_process->kill();
            }
        }
        co_await untilFinished(*m_process);
        co_return finished(*m_process);
    }

private:
    std::unique_ptr<QProcess> m_process;
    std::chrono::milliseconds m_grace;
};

} // namespace

bool SystemProcessRunner::has(const QString &program) const
{
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable();
    }
    return !QStandardPaths::findExecutable(program).isEmpty();
}

QCoro::Task<ProcessResult> SystemProcessRunner::run(QString program, QStringList args, RunOptions options)
{
    // A file that exists but cannot be run is left to QProcess, which says why.
    if (!exists(program))
        co_return missingProgram(program);

    if (options.detached) {
        QProcess process;
        process.setProgram(program);
        process.setArguments(args);
        process.setStandardInputFile(QProcess::nullDevice());
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        if (!process.startDetached())
            co_return notStarted(process);
        ProcessResult r;
        r.started = true;
        r.exitCode = 0;
        co_return r;
    }

    OutputTails tails; // before the process: destroyed after it
    QProcess process;
    process.setProgram(program);
    process.setArguments(args);
    if (!options.input)
        process.setStandardInputFile(QProcess::nullDevice());
    tails.follow(process);
    process.start();
    if (!co_await untilStarted(process))
        co_return notStarted(process);
    if (options.input) {
        process.write(*options.input);
        process.closeWriteChannel();
    }
    co_await untilFinished(process);
    co_return finished(process, std::move(tails));
}

QCoro::Task<LongRunStart> SystemProcessRunner::startLong(QString program, QStringList args)
{
    if (!exists(program))
        co_return LongRunStart{missingProgram(program), nullptr};

    auto process = std::make_unique<QProcess>();
    process->setProgram(program);
    process->setArguments(args);
    process->setStandardInputFile(QProcess::nullDevice());
    // Nobody reads a recorder's chatter; an unread pipe would fill up and stall it.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start();
    if (!co_await untilStarted(*process))
        co_return LongRunStart{notStarted(*process), nullptr};

    ProcessResult started;
    started.started = true;
    started.exitCode = 0;
    co_return LongRunStart{started, std::make_shared<SystemRunningProcess>(std::move(process), m_interruptGrace)};
}

} // namespace orvane
