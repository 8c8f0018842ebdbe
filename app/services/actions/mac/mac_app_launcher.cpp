/*
 * Opens applications and links, and runs shortcuts and shell commands on macOS, by passing each
 * request to a system program through m_programs.
 */
#include "services/actions/mac/mac_app_launcher.h"

namespace orvane {

MacAppLauncher::MacAppLauncher(DesktopPrograms programs) : m_programs(std::move(programs)) {}

// The path is ignored, as macOS finds the application by its name.
QCoro::Task<ProcessResult> MacAppLauncher::openApp(QString appName, QString)
{
    // The name is the argument of -a, never read as an option itself.
    return m_programs.exec(QStringLiteral("open"), {QStringLiteral("-a"), appName});
}

QCoro::Task<ProcessResult> MacAppLauncher::open(QString target)
{
    return m_programs.exec(QStringLiteral("open"), {pathOperand(target)});
}

QCoro::Task<ProcessResult> MacAppLauncher::runShortcut(QString name)
{
    return m_programs.exec(QStringLiteral("shortcuts"), {QStringLiteral("run"), kEndOfOptions, name});
}

QCoro::Task<ProcessResult> MacAppLauncher::shell(QString command)
{
    // zsh receives the command as one argument and does all splitting and expansion itself.
    return m_programs.exec(QStringLiteral("/bin/zsh"), {QStringLiteral("-c"), kEndOfOptions, command});
}

QCoro::Task<QString> MacAppLauncher::launchCamera()
{
    // Photo Booth comes with macOS, so no alternatives are tried.
    co_await m_programs.exec(QStringLiteral("open"), argList(QStringLiteral("-a"), QStringLiteral("Photo Booth")));
    co_return QStringLiteral("Photo Booth");
}

QCoro::Task<> MacAppLauncher::openClock()
{
    co_await m_programs.exec(QStringLiteral("open"), argList(QStringLiteral("-a"), QStringLiteral("Clock")));
}

} // namespace orvane
