// Shell commands, refused when they look destructive.
#include "services/actions/action_executor.h"

namespace orvane {

const QRegularExpression &ActionExecutor::_danger()
{
    // Searched anywhere in the command, not anchored: "pseudo ls" is refused too.
    static const QRegularExpression pattern(QStringLiteral(R"(rm\s+-rf|sudo\s|:\(\)\s*\{|mkfs|dd\s+if=|>\s*/dev/)"));
    return pattern;
}

QCoro::Task<ActionOutcome> ActionExecutor::_runShell(const Json &config)
{
    const QString command = textOf(config, "command");
    if (_danger().match(command).hasMatch())
        co_return failed(QStringLiteral("Blocked: command matched a dangerous pattern"));

    const ProcessResult r = co_await m_tools->shell(command);
    const QString out = r.stdOut.trimmed();
    if (r.exitCode != 0) {
        const QString err = r.stdErr.trimmed();
        co_return failed(err.isEmpty() ? QStringLiteral("Exit ") + QString::number(r.exitCode) : err);
    }
    const QString lastLine = out.split(u'\n').last();
    co_return succeeded(lastLine.isEmpty() ? QStringLiteral("$ ") + command + QStringLiteral(" → exit 0") : lastLine);
}

} // namespace orvane
