/*
 * Awaits programs through the shared ProcessRunner and decides what a failed start means to the
 * caller. exec and execLong turn it into an exception, while query hands the result back as it is.
 * A program that did start is returned whatever its exit code, so callers check ok() themselves.
 */
#include "services/actions/desktop_programs.h"

#include "services/actions/step_failure.h"

#include <stdexcept>

namespace orvane {

DesktopPrograms::DesktopPrograms(std::shared_ptr<ProcessRunner> runner, PackageOf packageOf)
    : m_runner(std::move(runner)), m_packageOf(std::move(packageOf))
{}

QString DesktopPrograms::packageOf(const QString &program) const
{
    // Calling an empty std::function would throw std::bad_function_call, so having no lookup reads
    // as having no known package.
    return m_packageOf ? m_packageOf(program) : QString();
}

QString missingProgramMessage(const QString &program, const QString &package)
{
    return QStringLiteral("Missing program: %1 (install the %2 package)").arg(program, package);
}

QString pathOperand(const QString &path) { return path.startsWith(u'-') ? QStringLiteral("./") + path : path; }

QCoro::Task<ProcessResult> DesktopPrograms::exec(QString program, QStringList args, RunOptions options) const
{
    // program is copied here, not moved, because the failure path below still needs its name.
    ProcessResult result = co_await m_runner->run(program, std::move(args), std::move(options));
    if (result.started)
        co_return result;
    const QString package = packageOf(program);
    if (result.missing && !package.isEmpty())
        throw StepFailure(missingProgramMessage(program, package));
    throw std::runtime_error(result.error.toStdString());
}

QCoro::Task<LongRunStart> DesktopPrograms::execLong(QString program, QStringList args) const
{
    LongRunStart start = co_await m_runner->startLong(program, std::move(args));
    if (start.result.started)
        co_return start;
    const QString package = packageOf(program);
    if (start.result.missing && !package.isEmpty())
        throw StepFailure(missingProgramMessage(program, package));
    throw std::runtime_error(start.result.error.toStdString());
}

QCoro::Task<ProcessResult> DesktopPrograms::query(QString program, QStringList args) const
{
    // No message is built from the name afterwards, so it can be moved.
    co_return co_await m_runner->run(std::move(program), std::move(args));
}

} // namespace orvane
