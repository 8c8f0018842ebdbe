// The Linux application scan: freedesktop .desktop files.
#include "catalog/desktop_entry.h"
#include "catalog/installed_app_list.h"
#include "catalog/installed_apps.h"

#include <QDir>
#include <QDirIterator>
#include <QSet>

namespace orvane {

namespace {

QString xdgDataHome()
{
    const QString set = qEnvironmentVariable("XDG_DATA_HOME");
    if (QDir::isAbsolutePath(set))
        return set;
    return qEnvironmentVariable("HOME") + QStringLiteral("/.local/share");
}

QStringList xdgDataDirs()
{
    QStringList dirs;
    for (const QString &dir : qEnvironmentVariable("XDG_DATA_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(dir)) // relative entries are invalid and ignored
            dirs << dir;
    if (dirs.isEmpty())
        dirs = {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    return dirs;
}

// The .desktop files below a folder as (desktop-file id, path), in id order.
// The id is the path relative to the folder with "/" turned into "-".
QList<std::pair<QString, QString>> desktopFilesIn(const QString &folder)
{
    QList<std::pair<QString, QString>> files;
    const QDir root(folder);
    QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.append({root.relativeFilePath(path).replace(QLatin1Char('/'), QLatin1Char('-')), path});
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

bool isSystemDesktopPath(const QString &path) { return path.startsWith(QLatin1String("/usr/")); }

QStringList desktopEntryFolders()
{
    const QString dataHome = xdgDataHome();
    QStringList bases = {dataHome};
    bases << xdgDataDirs();
    bases << dataHome + QStringLiteral("/flatpak/exports/share") << QStringLiteral("/var/lib/flatpak/exports/share");
    QStringList folders;
    for (const QString &base : bases) {
        const QString folder = QDir::cleanPath(base + QStringLiteral("/applications"));
        if (!folders.contains(folder))
            folders << folder;
    }
    return folders;
}

QList<ActionDef> scanDesktopEntries(const QStringList &folders)
{
    InstalledAppList apps;
    // A desktop-file id found in an earlier folder overrides the same id later on,
    // so a user's copy marked NoDisplay or Hidden hides the system one.
    QSet<QString> claimedIds;
    for (const QString &folder : folders) {
        for (const auto &[id, path] : desktopFilesIn(folder)) {
            if (claimedIds.contains(id))
                continue;
            const std::optional<DesktopEntry> entry = readDesktopEntry(path);
            if (!entry)
                continue; // unreadable: leave the id to a later folder
            claimedIds.insert(id);
            if (entry->type != QLatin1String("Application") || entry->noDisplay || entry->hidden)
                continue;
            apps.add(entry->name, path, isSystemDesktopPath(path), modifiedMillis(path));
        }
    }
    return apps.toActionDefs();
}

} // namespace orvane
