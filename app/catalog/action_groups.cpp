#include "catalog/action_groups.h"

#include <algorithm>

namespace orvane {

ActionGroup actionGroupOf(ActionType type)
{
    using T = ActionType;
    using G = ActionGroup;
    switch (type) {
    case T::openApp:
    case T::openUrl:
    case T::meeting:
    case T::openFolder:
    case T::switchPage: return G::appsAndLinks;
    case T::media:
    case T::volumeUp:
    case T::volumeDown:
    case T::muteSystem:
    case T::muteMic:
    case T::spotify: return G::mediaAndSound;
    case T::hotkey:
    case T::snippet:
    case T::dictation: return G::keysAndText;
    case T::brightnessUp:
    case T::brightnessDown:
    case T::kbBrightnessUp:
    case T::kbBrightnessDown:
    case T::screenshot:
    case T::systemAction:
    case T::timer: return G::system;
    case T::obs:
    case T::toggleRecording:
    case T::toggleCamera:
    case T::zoom:
    case T::discord: return G::streamingAndCalls;
    case T::statCpu:
    case T::statBattery: return G::liveData;
    case T::shell:
    case T::shortcut:
    case T::macro:
    case T::delay:
    case T::webhook:
    case T::smartHome:
    case T::plugin: return G::automation;
    }
    return G::automation;
}

QString actionGroupTitle(ActionGroup group)
{
    for (const ActionGroupTitle &entry : kActionGroups)
        if (entry.group == group)
            return QString::fromUtf8(entry.title);
    return {};
}

QString groupTitleOf(const ActionDef &def)
{
    return def.group.isEmpty() ? actionGroupTitle(actionGroupOf(def.type)) : def.group;
}

QList<ActionDef> groupedByAction(QList<ActionDef> entries)
{
    QStringList order;
    for (const ActionGroupTitle &entry : kActionGroups)
        order.append(QString::fromUtf8(entry.title));
    for (const ActionDef &def : entries)
        if (!order.contains(groupTitleOf(def)))
            order.append(groupTitleOf(def));
    std::stable_sort(entries.begin(), entries.end(), [&](const ActionDef &a, const ActionDef &b) {
        return order.indexOf(groupTitleOf(a)) < order.indexOf(groupTitleOf(b));
    });
    return entries;
}

} // namespace orvane
