/*
 * Picks the scan at compile time and passes it that platform's default folders.
 */
#include "catalog/installed_apps.h"

namespace orvane {

QList<ActionDef> getInstalledAppsSync()
{
#ifdef Q_OS_MACOS
    return scanAppBundles(appBundleStartFolders());
#else
    return scanDesktopEntries(desktopEntryFolders());
#endif
}

} // namespace orvane
