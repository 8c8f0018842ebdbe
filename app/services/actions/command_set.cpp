#include "services/actions/command_set.h"

#include "logging.h"
#include "services/actions/linux/linux_command_set.h"
#include "services/actions/mac/mac_command_set.h"

#include <QDebug>

namespace orvane {

CommandSet::CommandSet(QString name, Parts parts) : m_name(std::move(name)), m_parts(std::move(parts)) {}

CommandSet::~CommandSet() = default;

std::shared_ptr<CommandSet> makeCommandSet(const QString &name, std::shared_ptr<ProcessRunner> runner)
{
    if (name == QLatin1String("mac"))
        return makeMacCommandSet(std::move(runner));
    if (name == QLatin1String("linux"))
        return makeLinuxCommandSet(std::move(runner));
#ifdef Q_OS_MACOS
    return makeMacCommandSet(std::move(runner));
#else
    return makeLinuxCommandSet(std::move(runner));
#endif
}

std::shared_ptr<CommandSet> makeCommandSet(std::shared_ptr<ProcessRunner> runner)
{
    const QString chosen = qEnvironmentVariable("ORVANE_TOOLS");
    auto tools = makeCommandSet(chosen, std::move(runner));
    if (!chosen.isEmpty() && chosen != tools->name())
        qCWarning(lcActions).noquote() << "Unknown ORVANE_TOOLS value '" + chosen + "', using " + tools->name();
    return tools;
}

} // namespace orvane
