#pragma once
// What the actions are grouped by in the catalogue palette and the inspector's
// kind lists: seven groups by what they do, in showing order. An entry that names
// a group of its own (`ActionDef::group`, e.g. a plug-in's name) is shown in that
// group, after the built-in ones.
#include "catalog/catalog.h"

#include <QList>
#include <QString>

namespace orvane {

enum class ActionGroup { appsAndLinks, mediaAndSound, keysAndText, system, streamingAndCalls, liveData, automation };

// The built-in groups in showing order, each with its title.
struct ActionGroupTitle {
    ActionGroup group;
    const char *title;
};
inline constexpr ActionGroupTitle kActionGroups[] = {
    {ActionGroup::appsAndLinks, "Apps and links"},
    {ActionGroup::mediaAndSound, "Media and sound"},
    {ActionGroup::keysAndText, "Keys and text"},
    {ActionGroup::system, "System"},
    {ActionGroup::streamingAndCalls, "Streaming and calls"},
    {ActionGroup::liveData, "Live data"},
    {ActionGroup::automation, "Automation"},
};

ActionGroup actionGroupOf(ActionType type);
QString actionGroupTitle(ActionGroup group);

// The title of the group the entry is shown in: its own group's name when it
// names one, else that of its kind's group.
QString groupTitleOf(const ActionDef &def);

// The entries ordered by group (built-in groups first, in their order, then the
// groups entries name themselves, in order of first appearance), keeping the
// entries' order within a group.
QList<ActionDef> groupedByAction(QList<ActionDef> entries);

} // namespace orvane
