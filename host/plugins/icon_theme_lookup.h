#pragma once
// Application icons by freedesktop theme name, through Qt's own icon-theme lookup
// (QIcon::fromTheme: the theme, the themes it inherits, the fallback theme, hicolor).
// What Qt leaves to the platform theme is filled in here: the user's configured theme
// when Qt has none (headless and offscreen runs have no platform theme), the XDG
// folders to search, a common fallback theme, and the unthemed pixmaps folder.
#include <QImage>
#include <QString>
#include <QStringList>

namespace orvane::host {

// Where the user's desktop keeps its settings, as the environment says.
struct DesktopSettings {
    QString configHome;        // $XDG_CONFIG_HOME or ~/.config
    QString currentDesktop;    // $XDG_CURRENT_DESKTOP
    QStringList iconFolders;   // folders holding icon themes: ~/.icons, then <XDG data dir>/icons
    QStringList pixmapFolders; // unthemed icons
    static DesktopSettings fromEnvironment();
};

// The icon theme the user picked in the desktop's settings: KDE's kdeglobals
// [Icons] Theme=, then GTK's settings.ini gtk-icon-theme-name (4.0, then 3.0).
// Empty when none is configured.
QString configuredIconTheme(const DesktopSettings &settings);

// Points Qt's icon-theme lookup at the user's theme and the usual folders. Keeps a
// theme Qt already has (a platform theme knows best); otherwise takes the configured
// one, or the common fallback. GUI thread only.
void useDesktopIconThemes(const DesktopSettings &settings);

// The icon of that theme name drawn at `size`, or a null image when no theme and no
// pixmap folder has it. GUI thread only (Qt's icon loader is not thread-safe).
QImage themeIconImage(const QString &name, int size);

} // namespace orvane::host
