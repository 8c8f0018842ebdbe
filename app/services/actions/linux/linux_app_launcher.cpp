#include "services/actions/linux/linux_app_launcher.h"

#include "catalog/installed_apps.h"
#include "services/actions/step_failure.h"

#include <QFileInfo>

namespace orvane {

namespace {

// A result that reads as a failed step without any program having run.
ProcessResult notDone(const QString &reason)
{
    ProcessResult r;
    r.started = true;
    r.exitCode = 1;
    r.stdErr = reason;
    return r;
}

// Scans the folders anew on each call, so a newly installed application is found without a
// restart. Case is ignored ("firefox" finds "Firefox"), and the first match wins.
std::optional<QString> installedDesktopEntry(const QString &name)
{
    for (const ActionDef &app : scanDesktopEntries(desktopEntryFolders()))
        if (app.label.compare(name, Qt::CaseInsensitive) == 0)
            return textOf(app.config, "appPath");
    return std::nullopt;
}

} // namespace

// An empty std::function tests false, which is how a missing finder is replaced by the folder
// scan.
LinuxAppLauncher::LinuxAppLauncher(DesktopPrograms programs, AppFinder findApp)
    : m_programs(std::move(programs)), m_findApp(findApp ? std::move(findApp) : AppFinder(installedDesktopEntry))
{}

QCoro::Task<ProcessResult> LinuxAppLauncher::openApp(QString appName, QString appPath)
{
    // gio launch reads "--" as a file name: paths go in their "./" form instead.
    const QString gio = QStringLiteral("gio");
    if (appPath.endsWith(QLatin1String(".desktop")))
        co_return co_await m_programs.exec(gio, argList(QStringLiteral("launch"), pathOperand(appPath)));
    if (const auto entry = m_findApp(appName))
        co_return co_await m_programs.exec(gio, argList(QStringLiteral("launch"), pathOperand(*entry)));
    // A program whose package is known is started even when missing: the step then
    // names the package to install.
    if (!appName.isEmpty() && (m_programs.runner().has(appName) || !m_programs.packageOf(appName).isEmpty()))
        co_return co_await m_programs.exec(appName, {}, RunOptions::detachedStart());
    co_return notDone(QStringLiteral("No application named ") + appName);
}

QCoro::Task<ProcessResult> LinuxAppLauncher::open(QString target)
{
    // xdg-open refuses "--" and anything else that starts with "-"; no link does.
    return m_programs.exec(QStringLiteral("xdg-open"), {pathOperand(target)});
}

QString LinuxAppLauncher::shortcutsFolder()
{
    // With XDG_CONFIG_HOME unset or empty and HOME at /home/ann, the result is
    // /home/ann/.config/orvane/shortcuts.
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = qEnvironmentVariable("HOME") + QStringLiteral("/.config");
    return config + QStringLiteral("/orvane/shortcuts");
}

QCoro::Task<ProcessResult> LinuxAppLauncher::runShortcut(QString name)
{
    // The name must stay a file inside the shortcuts folder.
    if (name.isEmpty() || name.contains(u'/') || name == QLatin1String(".") || name == QLatin1String(".."))
        co_return notDone(QStringLiteral("Not a shortcut name"));
    // The name is joined on unchanged, so it must equal the script's file name, including an
    // extension if it has one.
    const QString path = shortcutsFolder() + u'/' + name;
    const QFileInfo script(path);
    if (!script.isFile() || !script.isExecutable())
        co_return notDone(QStringLiteral("No such shortcut"));
    co_return co_await m_programs.exec(path, {});
}

QCoro::Task<ProcessResult> LinuxAppLauncher::shell(QString command)
{
    // The end-of-options mark lets a command that begins with "-" still be read as the command
    // string. The shell interprets the text, so pipes and variables work.
    return m_programs.exec(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), kEndOfOptions, command});
}

QCoro::Task<QString> LinuxAppLauncher::launchCamera()
{
    // The list is in order of preference. The name of the program chosen is returned to the
    // caller.
    for (const QString &program : {QStringLiteral("cheese"), QStringLiteral("guvcview"), QStringLiteral("kamoso")}) {
        if (!m_programs.runner().has(program))
            continue;
        co_await m_programs.exec(program, {}, RunOptions::detachedStart());
        co_return program;
    }
    throw StepFailure(QStringLiteral("No camera application found"));
}

QCoro::Task<> LinuxAppLauncher::openClock()
{
    const QString clock = QStringLiteral("gnome-clocks");
    if (!m_programs.runner().has(clock))
        throw StepFailure(QStringLiteral("No clock application found"));
    co_await m_programs.exec(clock, {}, RunOptions::detachedStart());
}

} // namespace orvane
