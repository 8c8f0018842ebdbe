#include "services/actions/plugins/installed_plugins.h"

#include "logging.h"

#include <QDebug>
#include <QDir>
#include <QStandardPaths>

namespace orvane::plugins {

namespace {
// Far more than anyone installs; a folder of thousands is not read to the end.
constexpr int kMaxPlugins = 256;

std::optional<PluginScan> &cached()
{
    static std::optional<PluginScan> scan;
    return scan;
}
} // namespace

const PluginManifest *PluginScan::find(const QString &id) const
{
    for (const PluginManifest &plugin : plugins)
        if (plugin.id == id)
            return &plugin;
    return nullptr;
}

QStringList pluginSearchFolders()
{
    QStringList folders;
    for (const QString &folder : qEnvironmentVariable("ORVANE_PLUGIN_DIRS").split(u':', Qt::SkipEmptyParts))
        folders << folder;
    for (const QString &data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders << QDir(data).filePath(QStringLiteral("orvane/plugins"));
    folders.removeDuplicates();
    return folders;
}

PluginScan scanPlugins(const QStringList &searchFolders)
{
    PluginScan scan;
    int seen = 0;
    for (const QString &root : searchFolders) {
        const QDir dir(root);
        for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            if (++seen > kMaxPlugins)
                return scan;
            const QString folder = dir.filePath(name);
            auto read = readPluginManifest(folder);
            if (const QString *error = std::get_if<QString>(&read)) {
                scan.problems.append({folder, *error});
                continue;
            }
            PluginManifest &manifest = std::get<PluginManifest>(read);
            if (scan.find(manifest.id)) {
                // The user's own copy comes first and stays.
                scan.problems.append({folder,
                                      QStringLiteral("the id \"%1\" is taken by a plugin found earlier, in %2")
                                          .arg(manifest.id, scan.find(manifest.id)->folder)});
                continue;
            }
            scan.plugins.append(std::move(manifest));
        }
    }
    return scan;
}

const PluginScan &installedPlugins()
{
    if (!cached()) {
        cached() = scanPlugins(pluginSearchFolders());
        for (const PluginManifest &plugin : cached()->plugins)
            qCInfo(lcActions).noquote()
                << QStringLiteral("Plugin \u201c%1\u201d %2 from %3").arg(plugin.name, plugin.version, plugin.folder);
        for (const PluginProblem &problem : cached()->problems)
            qCWarning(lcActions).noquote()
                << QStringLiteral("Plugin skipped: %1: %2").arg(problem.folder, problem.error);
    }
    return *cached();
}

void rescanInstalledPlugins()
{
    cached().reset();
    installedPlugins();
}

} // namespace orvane::plugins
