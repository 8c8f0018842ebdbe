/*
 * Chooses and builds the platform command set. A name, given or taken from ORVANE_TOOLS, is first
 * reduced to "mac" or "linux" by commandSetName, and the matching factory then takes over the
 * process runner.
 */
#include "services/actions/command_set.h"

#include "logging.h"
#include "services/actions/linux/linux_command_set.h"
#include "services/actions/mac/mac_command_set.h"

#include <QDebug>

namespace orvane {

CommandSet::CommandSet(QString name, Parts parts) : m_name(std::move(name)), m_parts(std::move(parts)) {}

CommandSet::~CommandSet() = default;

QString commandSetName(const QString &requested)
{
    // Only these exact words override the platform: "Mac" or an empty name gives "mac" on macOS
    // and "linux" elsewhere.
    if (requested == QLatin1String("mac") || requested == QLatin1String("linux"))
        return requested;
#ifdef Q_OS_MACOS
    return QStringLiteral("mac");
#else
    return QStringLiteral("linux");
#endif
}

QString chosenCommandSetName() { return commandSetName(qEnvironmentVariable("ORVANE_TOOLS")); }

std::shared_ptr<CommandSet> makeCommandSet(const QString &name, std::shared_ptr<ProcessRunner> runner)
{
    if (commandSetName(name) == QLatin1String("mac"))
        return makeMacCommandSet(std::move(runner));
    return makeLinuxCommandSet(std::move(runner));
}

std::shared_ptr<CommandSet> makeCommandSet(std::shared_ptr<ProcessRunner> runner)
{
    // The raw value is kept, not the resolved name, so that the warning below can quote it; an
    // unset variable stays silent.
    const QString chosen = qEnvironmentVariable("ORVANE_TOOLS");
    auto tools = makeCommandSet(chosen, std::move(runner));
    if (!chosen.isEmpty() && chosen != tools->name())
        qCWarning(lcActions).noquote() << "Unknown ORVANE_TOOLS value '" + chosen + "', using " + tools->name();
    return tools;
}

} // namespace orvane
