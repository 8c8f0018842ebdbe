/*
 * Turns session, power and brightness requests into runs of desktop programs, all started through
 * m_programs. A session command hands the program's result back to the caller, while a brightness
 * step drops it. Switching dark mode is the one request that takes two runs, because the new value
 * depends on the current one.
 */
#include "services/actions/linux/linux_system_control.h"

namespace orvane {

LinuxSystemControl::LinuxSystemControl(DesktopPrograms programs) : m_programs(std::move(programs)) {}

QCoro::Task<ProcessResult> LinuxSystemControl::systemCommand(SystemCommand command)
{
    const QString systemctl = QStringLiteral("systemctl");
    const QString loginctl = QStringLiteral("loginctl");
    switch (command) {
    case SystemCommand::sleep: co_return co_await m_programs.exec(systemctl, argList(QStringLiteral("suspend")));
    case SystemCommand::lock: co_return co_await m_programs.exec(loginctl, argList(QStringLiteral("lock-session")));
    case SystemCommand::emptyTrash:
        co_return co_await m_programs.exec(QStringLiteral("gio"),
                                           argList(QStringLiteral("trash"), QStringLiteral("--empty")));
    case SystemCommand::screensaver:
        co_return co_await m_programs.exec(QStringLiteral("xdg-screensaver"), argList(QStringLiteral("activate")));
    case SystemCommand::toggleDarkMode: co_return co_await toggleDarkMode();
    case SystemCommand::logout:
        co_return co_await m_programs.exec(
            loginctl,
            argList(QStringLiteral("terminate-session"), kEndOfOptions, qEnvironmentVariable("XDG_SESSION_ID")));
    case SystemCommand::restart: co_return co_await m_programs.exec(systemctl, argList(QStringLiteral("reboot")));
    case SystemCommand::shutdown: co_return co_await m_programs.exec(systemctl, argList(QStringLiteral("poweroff")));
    }
    // Every case above returns, so only a value outside the enum could get here. A new
    // SystemCommand needs its own case.
    Q_UNREACHABLE();
}

// Reads the colour scheme, then writes the opposite. If the read fails, its result is returned and
// nothing is written, so an unknown state is never overwritten.
QCoro::Task<ProcessResult> LinuxSystemControl::toggleDarkMode()
{
    const QString gsettings = QStringLiteral("gsettings");
    const QString schema = QStringLiteral("org.gnome.desktop.interface");
    const QString key = QStringLiteral("color-scheme");
    const ProcessResult current = co_await m_programs.exec(gsettings, argList(QStringLiteral("get"), schema, key));
    if (!current.ok())
        co_return current;
    // gsettings prints a string value with its single quotes and a line end, hence the trim and
    // the quotes in the comparison. 'default' and 'prefer-light' both count as not dark, so either
    // one switches to prefer-dark.
    const bool dark = current.stdOut.trimmed() == QLatin1String("'prefer-dark'");
    co_return co_await m_programs.exec(
        gsettings,
        argList(QStringLiteral("set"), schema, key, dark ? QStringLiteral("default") : QStringLiteral("prefer-dark")));
}

QCoro::Task<> LinuxSystemControl::brightness(BrightnessStep step)
{
    const QString program = QStringLiteral("brightnessctl");
    // No shell is involved, so the asterisk reaches brightnessctl as typed and is matched there
    // against device names. Without this option the program would act on its default device
    // instead of the keyboard light.
    const QString keyboard = QStringLiteral("--device=*::kbd_backlight");
    switch (step) {
    case BrightnessStep::screenUp:
        co_await m_programs.exec(program, argList(QStringLiteral("set"), QStringLiteral("+10%")));
        break;
    case BrightnessStep::screenDown:
        co_await m_programs.exec(program, argList(QStringLiteral("set"), QStringLiteral("10%-")));
        break;
    case BrightnessStep::keyboardUp:
        co_await m_programs.exec(program, argList(keyboard, QStringLiteral("set"), QStringLiteral("+1")));
        break;
    case BrightnessStep::keyboardDown:
        co_await m_programs.exec(program, argList(keyboard, QStringLiteral("set"), QStringLiteral("1-")));
        break;
    }
}

} // namespace orvane
