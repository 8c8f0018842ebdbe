#pragma once
// The palette's plugin sections: under each installed plugin's name, its actions as
// entries to drag onto a slot, and the plugin folders that could not be read with
// what is wrong with them.
#include "catalog/catalog.h"
#include "services/actions/plugins/installed_plugins.h"

#include <QVariantList>

namespace orvane::ui {

// A catalogue entry for a plugin's action: kind `plugin`, the plugin and action
// named in its configuration with the fields' defaults (and the action's picture
// as the tile's custom picture).
ActionDef pluginActionDef(const plugins::PluginManifest &plugin, const plugins::PluginAction &action);

// [{title, entries: [{entryKey, label, icon, picture, actionJson}]}] for the plugins
// with an action whose label holds `query` (lower-cased; empty: all).
QVariantList pluginSections(const plugins::PluginScan &scan, const QString &query);
// [{folder, error}] for every plugin folder that was skipped.
QVariantList pluginProblems(const plugins::PluginScan &scan);

} // namespace orvane::ui
