// Typing text, key combinations and dictation.
#include "services/actions/action_executor.h"
#include "services/actions/outcome_text.h"

namespace orvane {

QCoro::Task<ActionOutcome> ActionExecutor::_runSnippet(const Json &config)
{
    const QString text = textOf(config, "text");
    co_await m_tools->input().paste(text);
    // Counted in UTF-16 code units, as the phone counts them.
    co_return succeeded(QStringLiteral("Pasted %1 characters").arg(text.size()));
}

QCoro::Task<ActionOutcome> ActionExecutor::_runHotkey(const Json &config)
{
    Hotkey key;
    key.key = textOf(config, "hotkeyKey").toLower().trimmed();
    if (key.key.isEmpty())
        co_return failed(QStringLiteral("No key specified"));
    // Only a real boolean true counts; the text "true" does not.
    auto isSet = [&](const char *name) {
        const auto it = config.find(name);
        return it != config.end() && it->is_boolean() && it->get<bool>();
    };
    key.command = isSet("hotkeyCmd");
    key.shift = isSet("hotkeyShift");
    key.option = isSet("hotkeyOpt");
    key.control = isSet("hotkeyCtrl");

    const ProcessResult r = co_await m_tools->input().hotkey(key);
    co_return r.ok() ? succeeded(QStringLiteral("Triggered hotkey"))
                     : failed(QStringLiteral("Failed to run hotkey: ") + r.stdErr.trimmed());
}

QCoro::Task<ActionOutcome> ActionExecutor::_runDictation()
{
    co_await m_tools->input().dictation();
    co_return succeeded(QStringLiteral("Triggered Dictation"));
}

} // namespace orvane
