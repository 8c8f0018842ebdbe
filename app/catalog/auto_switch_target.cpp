#include "catalog/auto_switch_target.h"

#include "catalog/desktop_entry.h"

#include <QFileInfo>

namespace orvane {

QString autoSwitchTarget(const ActionDef &app, bool macNames)
{
    const QString name = textOf(app.config, "appName", app.label);
    const QString path = textOf(app.config, "appPath");
    if (macNames || !path.endsWith(QLatin1String(".desktop")))
        return name;
    if (const std::optional<DesktopEntry> entry = readDesktopEntry(path); entry && !entry->startupWMClass.isEmpty())
        return entry->startupWMClass;
    return QFileInfo(path).completeBaseName();
}

} // namespace orvane
