#include "services/actions/command_set.h"

#include "services/actions/linux_command_set.h"
#include "services/actions/mac_command_set.h"
#include "services/actions/step_failure.h"

#include <QDebug>
#include <stdexcept>

namespace orvane {

CommandSet::CommandSet(std::shared_ptr<ProcessRunner> runner) : m_runner(std::move(runner)) {}

CommandSet::~CommandSet() = default;

QString CommandSet::packageOf(const QString &) const { return {}; }

QString missingProgramMessage(const QString &program, const QString &package)
{
    return QStringLiteral("Missing program: %1 (install the %2 package)").arg(program, package);
}

QString pathOperand(const QString &path)
{
    return path.startsWith(u'-') ? QStringLiteral("./") + path : path;
}

QCoro::Task<ProcessResult> CommandSet::exec(QString program, QStringList args, RunOptions options)
{
    ProcessResult result = co_await m_runner->run(program, std::move(args), std::move(options));
    if (result.started)
        co_return result;
    const QString package = packageOf(program);
    if (result.missing && !package.isEmpty())
        throw StepFailure(missingProgramMessage(program, package));
    throw std::runtime_error(result.error.toStdString());
}

QCoro::Task<LongRunStart> CommandSet::execLong(QString program, QStringList args)
{
    LongRunStart start = co_await m_runner->startLong(program, std::move(args));
    if (start.result.started)
        co_return start;
    const QString package = packageOf(program);
    if (start.result.missing && !package.isEmpty())
        throw StepFailure(missingProgramMessage(program, package));
    throw std::runtime_error(start.result.error.toStdString());
}

QCoro::Task<ProcessResult> CommandSet::query(QString program, QStringList args)
{
    co_return co_await m_runner->run(std::move(program), std::move(args));
}

std::shared_ptr<CommandSet> makeCommandSet(const QString &name, std::shared_ptr<ProcessRunner> runner)
{
    if (name == QLatin1String("mac"))
        return std::make_shared<MacCommandSet>(std::move(runner));
    if (name == QLatin1String("linux"))
        return std::make_shared<LinuxCommandSet>(std::move(runner));
#ifdef Q_OS_MACOS
    return std::make_shared<MacCommandSet>(std::move(runner));
#else
    return std::make_shared<LinuxCommandSet>(std::move(runner));
#endif
}

std::shared_ptr<CommandSet> makeCommandSet(std::shared_ptr<ProcessRunner> runner)
{
    const QString chosen = qEnvironmentVariable("ORVANE_TOOLS");
    auto tools = makeCommandSet(chosen, std::move(runner));
    if (!chosen.isEmpty() && chosen != tools->name())
        qWarning().noquote() << "Unknown ORVANE_TOOLS value '" + chosen + "', using " + tools->name();
    return tools;
}

} // namespace orvane
