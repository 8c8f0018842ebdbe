// Launching applications, links, shortcuts and folders.
#include "services/actions/action_executor.h"
#include "services/actions/outcome_text.h"

#include <QFileInfo>

namespace orvane {

QString ActionExecutor::_short(const QString &url)
{
    static const QRegularExpression scheme(QStringLiteral("^https?://"));
    static const QRegularExpression trailingSlash(QStringLiteral("/$"));
    QString shortened = url;
    shortened.remove(scheme);
    shortened.remove(trailingSlash);
    return shortened;
}

QCoro::Task<ActionOutcome> ActionExecutor::_runOpenApp(const Json &config)
{
    const QString name = textOf(config, "appName");
    const ProcessResult r = co_await m_tools->launcher().openApp(name, textOf(config, "appPath"));
    // ok() needs both a successful start and exit code 0, so a missing program and a failing one
    // end in the same message.
    co_return r.ok() ? succeeded(QStringLiteral("Launched ") + name) : failed(QStringLiteral("Couldn’t open ") + name);
}

QCoro::Task<ActionOutcome> ActionExecutor::_runOpenUrl(const Json &config)
{
    const QString url = textOf(config, "url");
    const ProcessResult r = co_await m_tools->launcher().open(url);
    co_return r.ok() ? succeeded(QStringLiteral("Opened ") + _short(url)) : failed(QStringLiteral("Couldn’t open URL"));
}

QCoro::Task<ActionOutcome> ActionExecutor::_runShortcut(const Json &config)
{
    const QString name = textOf(config, "shortcutName");
    const ProcessResult r = co_await m_tools->launcher().runShortcut(name);
    co_return r.ok() ? succeeded(QStringLiteral("Ran Shortcut “") + name + QStringLiteral("”"))
                     : failed(QStringLiteral("Shortcut “") + name + QStringLiteral("” not found"));
}

QCoro::Task<ActionOutcome> ActionExecutor::_runOpenFolder(const Json &config)
{
    const QString path = textOf(config, "folderPath");
    // Tested on its own so that an unset path gets a clearer message than the directory check
    // would give.
    if (path.isEmpty())
        co_return failed(QStringLiteral("Folder path is empty"));
    // QFileInfo follows symbolic links, so a link to a directory passes. It does not expand "~",
    // and it resolves a relative path against the process's working directory. A plain file is
    // turned away here, before open() would launch it in some application.
    if (!QFileInfo(path).isDir())
        co_return failed(QStringLiteral("Directory does not exist"));
    const ProcessResult r = co_await m_tools->launcher().open(path);
    co_return r.ok() ? succeeded(QStringLiteral("Opened folder ") + path)
                     : failed(QStringLiteral("Could not open folder"));
}

} // namespace orvane
