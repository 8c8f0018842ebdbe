#pragma once
// The plugins installed for this user: every folder under orvane/plugins/ in the
// user's and the system's data folders ($XDG_DATA_HOME, $XDG_DATA_DIRS), and first
// the folders ORVANE_PLUGIN_DIRS names (a source tree's examples, tests). A folder
// whose manifest is off is listed with what is wrong; it never stops the others.
#include "services/actions/plugins/plugin_manifest.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace orvane::plugins {

struct PluginProblem {
    QString folder;
    QString error;
};

struct PluginScan {
    QList<PluginManifest> plugins; // by id, the first folder's wins
    QList<PluginProblem> problems;

    const PluginManifest *find(const QString &id) const;
};

// The folders searched, in order.
QStringList pluginSearchFolders();

PluginScan scanPlugins(const QStringList &searchFolders);

// The process's scan, made on first use (and logged then).
const PluginScan &installedPlugins();
// Scans again (tests that install plugins while running).
void rescanInstalledPlugins();

} // namespace orvane::plugins
