// Shell commands, refused when they look destructive.
#include "services/actions/action_executor.h"
#include "services/actions/outcome_text.h"

#include "models/bounded_text.h"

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

    // The runner keeps only the output's tail, so a line longer than that has lost its
    // start: long texts keep their end here ("…" + the last characters), the part
    // written last.
    const ProcessResult r = co_await m_tools->launcher().shell(command);
    if (r.exitCode != 0) {
        const QString err = r.stdErr.trimmed();
        co_return failed(err.isEmpty() ? QStringLiteral("Exit ") + QString::number(r.exitCode)
                                       : boundedText(err, TextCut::keepEnd));
    }
    const QString out = r.stdOut.trimmed();
    const QString lastLine = out.mid(out.lastIndexOf(u'\n') + 1);
    co_return succeeded(lastLine.isEmpty() ? QStringLiteral("$ ") + command + QStringLiteral(" → exit 0")
                                           : boundedText(lastLine, TextCut::keepEnd));
}

} // namespace orvane
