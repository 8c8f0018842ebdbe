/*
 * Keeps applications in the order found, with a hash from name to position to spot repeats, and
 * sorts a copy when the catalogue entries are made.
 */
#include "catalog/installed_app_list.h"

#include <QFileInfo>
#include <algorithm>

namespace orvane {

void InstalledAppList::add(const QString &name, const QString &path, bool isSystem, qint64 modified)
{
    if (name.isEmpty() || _byName.contains(name))
        return;
    // The size before the append is the new element's position, so this line must come first.
    _byName.insert(name, _apps.size());
    _apps.append({name, path, isSystem, modified});
}

QList<ActionDef> InstalledAppList::toActionDefs() const
{
    QList<App> sorted = _apps;
    std::sort(sorted.begin(), sorted.end(), [](const App &a, const App &b) {
        const QString la = a.name.toLower();
        const QString lb = b.name.toLower();
        // Names are unique, so the second comparison settles ties such as "mail" and "Mail"
        // ("Mail" first) and the result does not depend on the order found.
        return la != lb ? la < lb : a.name < b.name;
    });
    QList<ActionDef> defs;
    defs.reserve(sorted.size());
    for (const App &app : sorted) {
        Json config = {{"appName", toStd(app.name)},
                       {"appPath", toStd(app.path)},
                       {"isSystem", app.isSystem},
                       {"modified", app.modified}};
        defs.append(ActionDef{ActionType::openApp, app.name, QStringLiteral("Launch ") + app.name,
                              QStringLiteral("appWindow"), QStringLiteral("blue"), std::move(config)});
    }
    return defs;
}

qint64 modifiedMillis(const QString &path)
{
    const QDateTime time = QFileInfo(path).lastModified();
    return time.isValid() ? time.toMSecsSinceEpoch() : 0;
}

} // namespace orvane
