// Delays and macros (several actions in a row).
#include "services/actions/action_executor.h"
#include "services/actions/outcome_text.h"

#include "catalog/catalog.h"

#include <QTimer>
#include <QCoro/QCoroTimer>
#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace orvane {

QCoro::Task<ActionOutcome> ActionExecutor::_runDelay(const Json &config)
{
    bool ok = false;
    // Text that is not a whole number, such as "1.5" or "", and a number too large for 64 bits
    // clear `ok` and fall back to one second.
    qint64 ms = textOf(config, "ms", QStringLiteral("1000")).trimmed().toLongLong(&ok);
    if (!ok)
        ms = 1000;
    // No upper bound; a timer takes at most about 24 days at once, so long waits go in parts.
    constexpr qint64 longestPart = qint64(24) * 24 * 60 * 60 * 1000;
    // 30 days are 2,592,000,000 ms: the first pass waits 2,073,600,000 (24 days), the second the
    // remaining 518,400,000 (6 days). Zero or a negative value skips the loop and finishes at
    // once.
    for (qint64 left = ms; left > 0; left -= longestPart) {
        // A precise timer: a coarse one may end a few per cent early.
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        timer.setSingleShot(true);
        timer.start(std::chrono::milliseconds(std::min(left, longestPart)));
        co_await qCoro(timer).waitForTimeout();
    }
    co_return succeeded(QStringLiteral("Delayed for %1 ms").arg(ms));
}

QCoro::Task<ActionOutcome> ActionExecutor::_runMacro(const Json &config)
{
    Json steps = Json::array();
    if (!field::isMissing(config, "actions")) {
        steps = config.at("actions");
        if (!steps.is_array())
            throw std::runtime_error("the macro's actions are not a list");
    }
    if (steps.empty())
        co_return succeeded(QStringLiteral("Macro finished (no actions)"));

    int number = 0;
    for (const Json &step : steps) {
        // Counted before any step is skipped, so the number in a message is the position in the
        // list: if step 2 is skipped and the next one fails, the text says "Step 3".
        ++number;
        if (!step.is_object())
            continue;
        const ActionType kind = actionTypeFromString(textOf(step, "type", QStringLiteral("openApp")));
        // Steps go back through run(), so skipping macros here also keeps the recursion from going
        // deeper.
        if (kind == ActionType::macro) // macros do not nest
            continue;
        Json stepConfig = Json::object();
        if (!field::isMissing(step, "config")) {
            stepConfig = step.at("config");
            if (!stepConfig.is_object())
                throw std::runtime_error(
                    QStringLiteral("step %1 has a config that is not a map").arg(number).toStdString());
        }

        ActionOutcome outcome;
        // Without a gate no step is refused. A refused step is a failed outcome and ends the macro
        // like any other failure.
        if (m_gate && !m_gate(kind)) {
            outcome = failed(QStringLiteral("Permission denied for ") + actionDef(kind).label);
        } else {
            // run() works on a tile, so the step is wrapped in a throwaway one. Only the action
            // type and the config come from the step; the other values are fixed fillers.
            Tile temp;
            temp.id = QStringLiteral("temp");
            temp.label = QStringLiteral("temp");
            temp.icon = QStringLiteral("zap");
            temp.color = QStringLiteral("ink");
            temp.actionType = kind;
            temp.actionConfig = std::move(stepConfig);
            outcome = co_await run(temp);
        }
        // The first failure ends the macro. Later steps do not run, and the effects of earlier
        // ones stay.
        if (outcome.status == kFailed)
            co_return failed(QStringLiteral("Step %1 failed: ").arg(number) + outcome.message);
    }
    co_return succeeded(QStringLiteral("Ran %1 actions").arg(steps.size()));
}

} // namespace orvane
