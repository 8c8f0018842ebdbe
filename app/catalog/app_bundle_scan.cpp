// The macOS application walk: ".app" bundles in the application folders.
#include "catalog/installed_app_list.h"
#include "catalog/installed_apps.h"

#include <QDir>
#include <QFileInfo>

namespace orvane {

namespace {

// Bundles directly in a start folder (depth 1) and in its sub-folders (depth 2).
constexpr int kMaxDepth = 2;

void scanDir(const QString &folder, int depth, InstalledAppList &apps)
{
    if (depth > kMaxDepth || !QFileInfo(folder).isDir())
        return;
    // Name order keeps the result independent of the file system's own order.
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString path = entry.filePath();
        if (path.endsWith(QLatin1String(".app"))) {
            const QString name = appBundleName(path);
            // The first folder yielding a name keeps it; later copies are not even stat-ed.
            if (!apps.contains(name))
                apps.add(name, path, isSystemBundlePath(path), modifiedMillis(path));
            continue; // a bundle's insides are not applications of their own
        }
        if (entry.isDir())
            scanDir(path, depth + 1, apps);
    }
}

} // namespace

QString appBundleName(const QString &path)
{
    QString name = path;
    while (name.endsWith(QLatin1Char('/')))
        name.chop(1);
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    // Only trailing ".app"s go: "Foo.app.app" is Foo, "My.apple.app" stays My.apple.
    while (name.endsWith(QLatin1String(".app")))
        name.chop(4);
    return name;
}

bool isSystemBundlePath(const QString &path) { return path.startsWith(QLatin1String("/System/")); }

QStringList appBundleStartFolders()
{
    QStringList folders = {QStringLiteral("/Applications"), QStringLiteral("/System/Applications"),
                           QStringLiteral("/System/Applications/Utilities"), QStringLiteral("/Applications/Utilities")};
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty())
        folders << home + QStringLiteral("/Applications");
    return folders;
}

QList<ActionDef> scanAppBundles(const QStringList &startFolders)
{
    InstalledAppList apps;
    for (const QString &folder : startFolders)
        scanDir(folder, 1, apps);
    return apps.toActionDefs();
}

} // namespace orvane
