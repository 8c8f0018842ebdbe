/*
 * Acts on the login session and the machine, choosing for each command between an AppleScript text
 * and a system program. Session commands return the result of the program that was run, while
 * brightness steps wait for the script and return nothing.
 */
#include "services/actions/mac/mac_system_control.h"

#include "services/actions/mac/mac_command_set.h"

namespace orvane {

MacSystemControl::MacSystemControl(DesktopPrograms programs) : m_programs(std::move(programs)) {}

QCoro::Task<ProcessResult> MacSystemControl::systemCommand(SystemCommand command)
{
    switch (command) {
    case SystemCommand::sleep: return osascript(m_programs, kSystemEvents + QStringLiteral("sleep"));
    case SystemCommand::lock: return m_programs.exec(QStringLiteral("pmset"), {QStringLiteral("displaysleepnow")});
    case SystemCommand::emptyTrash:
        return osascript(m_programs, QStringLiteral("tell application \"Finder\" to empty trash"));
    case SystemCommand::screensaver:
        return m_programs.exec(QStringLiteral("open"), {QStringLiteral("-a"), QStringLiteral("ScreenSaverEngine")});
    case SystemCommand::toggleDarkMode:
        // The script reads the present mode and inverts it in one go, so no state is kept here and
        // a second call restores the first mode.
        return osascript(m_programs,
                         kSystemEvents
                             + QStringLiteral("tell appearance preferences to set dark mode to not dark mode"));
    case SystemCommand::logout: return osascript(m_programs, kSystemEvents + QStringLiteral("log out"));
    case SystemCommand::restart: return osascript(m_programs, kSystemEvents + QStringLiteral("restart"));
    case SystemCommand::shutdown: return osascript(m_programs, kSystemEvents + QStringLiteral("shut down"));
    }
    // Each case returns, so a new enumerator must be given one: arriving here is undefined
    // behaviour.
    Q_UNREACHABLE();
}

QCoro::Task<> MacSystemControl::brightness(BrightnessStep step)
{
    // Hardware key codes of the brightness keys.
    int code = 0;
    switch (step) {
    case BrightnessStep::screenUp: code = 144; break;
    case BrightnessStep::screenDown: code = 145; break;
    case BrightnessStep::keyboardUp: code = 97; break;
    case BrightnessStep::keyboardDown: code = 96; break;
    }
    // A step up of the screen gives: tell application "System Events" to key code 144. This
    // presses the key once, so the size of the step is the system's.
    co_await osascript(m_programs, kSystemEvents + QStringLiteral("key code ") + QString::number(code));
}

} // namespace orvane
