#include "services/actions/linux/linux_key_input.h"

#include "services/actions/linux/call_app_keys.h"
#include "services/actions/linux/key_names.h"
#include "services/actions/linux/linux_command_set.h"
#include "services/actions/step_failure.h"

#include <QHash>

namespace orvane {

namespace {

// xdotool's name for a key combination, e.g. "super+shift+comma".
QString xdotoolCombo(const Hotkey &key)
{
    static const QHash<KeyModifier, QString> names = {{KeyModifier::super, QStringLiteral("super")},
                                                      {KeyModifier::shift, QStringLiteral("shift")},
                                                      {KeyModifier::alt, QStringLiteral("alt")},
                                                      {KeyModifier::control, QStringLiteral("ctrl")}};
    QStringList parts;
    for (KeyModifier m : modifiersOf(key))
        parts << names.value(m);
    parts << keysymName(key.key);
    return parts.join(u'+');
}

} // namespace

LinuxKeyInput::LinuxKeyInput(DesktopPrograms programs) : m_programs(std::move(programs)) {}

QCoro::Task<ProcessResult> LinuxKeyInput::xdotool(QStringList args)
{
    return m_programs.exec(QStringLiteral("xdotool"), std::move(args));
}

QCoro::Task<> LinuxKeyInput::paste(QString text)
{
    co_await m_programs.exec(QStringLiteral("xclip"),
                             argList(QStringLiteral("-selection"), QStringLiteral("clipboard")),
                             RunOptions::withInput(text.toUtf8()));
    co_await xdotool(argList(QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("ctrl+v")));
}

QCoro::Task<ProcessResult> LinuxKeyInput::hotkey(Hotkey key)
{
    // --clearmodifiers lifts modifiers the user is still holding, which would otherwise join the
    // combination. The end-of-options mark keeps a key name that passed through unchanged from
    // being read as an option.
    return xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), kEndOfOptions, xdotoolCombo(key)});
}

QCoro::Task<> LinuxKeyInput::dictation()
{
    throw StepFailure(QStringLiteral("Dictation is not available on this system"));
    // Never reached, but it makes this function a coroutine: the exception is then kept in the
    // task and thrown when the caller awaits it.
    co_return;
}

QCoro::Task<ProcessResult> LinuxKeyInput::discord(DiscordCommand command)
{
    return pressInWindow(QStringLiteral("discord"), kDiscordName, xdotoolCombo(discordKeys(command)));
}

QCoro::Task<ProcessResult> LinuxKeyInput::zoom(ZoomCommand command)
{
    return pressInWindow(QStringLiteral("zoom"), kZoomName, xdotoolCombo(zoomKeys(command)));
}

QCoro::Task<ProcessResult> LinuxKeyInput::pressInWindow(QString windowClass, QString appName, QString combo)
{
    // One xdotool call chains three commands, and windowactivate works on what search found.
    // --sync waits until the window is really active; without it the keys could go to the window
    // that had the focus before.
    ProcessResult r = co_await xdotool(argList(QStringLiteral("search"), QStringLiteral("--class"), windowClass,
                                               QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                                               QStringLiteral("key"), QStringLiteral("--clearmodifiers"), combo));
    // Answer the way the mac script does: "success", or the reason on standard output.
    if (r.exitCode == 0)
        r.stdOut = QStringLiteral("success");
    else if (r.stdErr.trimmed().isEmpty()) // search found no window and said nothing
        r.stdOut = appName + QStringLiteral(" is not running");
    else
        r.stdOut = r.stdErr.trimmed();
    // Only standard output is rewritten. The exit code and standard error stay as xdotool left
    // them, so callers can still test for failure.
    co_return r;
}

} // namespace orvane
