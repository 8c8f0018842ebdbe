#pragma once
// The installed applications as ready-made "Launch" catalogue entries.
#include "catalog/catalog.h"

#include <QList>
#include <QStringList>

namespace orvane {

// One openApp entry per distinct application name, sorted by lower-cased name.
// Blocking file-system walk; never fails (what cannot be read is left out).
// macOS: the ".app" bundle walk; elsewhere: the .desktop scan.
QList<ActionDef> getInstalledAppsSync();

// --- macOS bundles ---------------------------------------------------------

// "/Applications", "/System/Applications", "/System/Applications/Utilities",
// "/Applications/Utilities", then HOME + "/Applications" when HOME is set and not empty.
QStringList appBundleStartFolders();

// Walks each start folder two levels deep for "*.app" entries; the first
// folder yielding a name keeps it.
QList<ActionDef> scanAppBundles(const QStringList &startFolders);

// "Foo.app" and "Foo.app.app" → "Foo"; "" when nothing is left.
QString appBundleName(const QString &path);

// A bundle that ships with the system: its path begins with "/System".
bool isSystemBundlePath(const QString &path);

// --- freedesktop .desktop files --------------------------------------------

// $XDG_DATA_HOME/applications, each $XDG_DATA_DIRS/applications, then the
// flatpak export folders (user, system), in that order and without repeats.
QStringList desktopEntryFolders();

// Application entries from the folders (searched recursively), earlier folders
// taking precedence; entries marked Hidden or NoDisplay are left out.
QList<ActionDef> scanDesktopEntries(const QStringList &folders);

// An entry installed by the distribution: its file lies under /usr.
bool isSystemDesktopPath(const QString &path);

} // namespace orvane
