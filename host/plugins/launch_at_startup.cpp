#include "host/plugins/launch_at_startup.h"

#include "channels/channel_names.h"
#include "catalog/desktop_entry.h"
#include "host/plugins/channel_args.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace orvane::host {

namespace {
const QString kErrorCode = QStringLiteral("LAUNCH_AT_STARTUP_ERROR");

// The lines that name the program, left out when telling whether an entry is one
// this switch wrote (for whichever copy of the program, in whichever version).
QString withoutProgramLines(const QString &text)
{
    QStringList kept;
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (!line.startsWith(QLatin1String("Exec=")) && !line.startsWith(QLatin1String("TryExec="))
            && !line.startsWith(QLatin1String("Icon=")))
            kept << line;
    return kept.join(QLatin1Char('\n'));
}
} // namespace

QString desktopStringValue(const QString &text)
{
    QString value;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\'))
            value += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            value += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            value += QStringLiteral("\\r");
        else if (c == QLatin1Char('\t'))
            value += QStringLiteral("\\t");
        else
            value += c;
    }
    if (value.startsWith(QLatin1Char(' ')))
        value.replace(0, 1, QStringLiteral("\\s")); // a reader trims the value
    return value;
}

// Two layers of escaping, in this order: /opt/a$b first becomes "/opt/a\$b", quotes included, then
// the backslash is doubled, giving "/opt/a\\$b". A folder named 50% comes out as 50%%.
QString desktopExecArgument(const QString &program)
{
    // Inside double quotes, ", `, $ and \ take a backslash; % is doubled as a field code.
    QString quoted;
    for (const QChar c : program) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    quoted = QLatin1Char('"') + quoted + QLatin1Char('"');
    // Then the value escapes of the file format: every backslash doubled, no raw line breaks.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    // Runs after the doubling, or the backslash added here would be doubled too.
    quoted.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    quoted.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return quoted;
}

LaunchAtStartup::LaunchAtStartup(QString executable) : m_executable(std::move(executable)) {}

QString LaunchAtStartup::entryPath() const
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative value counts as unset, as the XDG base directory rules ask.
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart/orvane.desktop");
}

bool LaunchAtStartup::isEnabled() const
{
    const auto entry = orvane::readDesktopEntry(entryPath());
    return entry && !entry->hidden && !startsAnotherCopy();
}

bool LaunchAtStartup::startsAnotherCopy() const
{
    QFile file(entryPath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(file.readAll());
    const QString wanted = entryText();
    return text != wanted && withoutProgramLines(text) == withoutProgramLines(wanted);
}

QString LaunchAtStartup::entryText() const
{
    const QString program = m_executable.isEmpty() ? QCoreApplication::applicationFilePath() : m_executable;
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Orvane\n"
                          "Comment=Starts Orvane when you log in\n"
                          "Exec=%1\n"
                          "TryExec=%2\n"
                          "Icon=" ORVANE_APP_ID "\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(desktopExecArgument(program), desktopStringValue(program));
}

std::optional<QString> LaunchAtStartup::enable() const
{
    const QString path = entryPath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QStringLiteral("Could not create the folder %1").arg(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // A write error makes commit() fail below. The text goes to a temporary file first, so the old
    // entry then stays as it was.
    file.write(entryText().toUtf8());
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

std::optional<QString> LaunchAtStartup::disable() const
{
    // remove() fails on a missing file; handle() avoids that by calling this after isEnabled() has
    // found the entry.
    QFile file(entryPath());
    if (!file.remove())
        return file.errorString();
    return std::nullopt;
}

void LaunchAtStartup::handle(const QString &method, const QVariant &argument, channels::MethodResult result) const
{
    if (method == channels::names::launchAtStartup::isEnabled) {
        result.success(isEnabled());
        return;
    }
    if (method != channels::names::launchAtStartup::setEnabled) {
        result.notImplemented();
        return;
    }
    const auto wanted = args::boolean(argument, channels::names::launchAtStartup::setEnabledValue);
    if (!wanted) {
        result.success();
        return;
    }
    const bool enabled = isEnabled();
    std::optional<QString> failure;
    if (*wanted && !enabled)
        failure = enable();
    else if (!*wanted && (enabled || startsAnotherCopy()))
        failure = disable();
    if (failure)
        result.error(kErrorCode, *failure);
    else
        result.success();
}

void registerLaunchAtStartup(channels::ChannelMessenger &messenger)
{
    messenger.setHandler(LaunchAtStartup::channelName,
                         [](const QString &method, const QVariant &argument, channels::MethodResult result) {
                             LaunchAtStartup().handle(method, argument, std::move(result));
                         });
}

} // namespace orvane::host
