#pragma once
// A minimal reader for freedesktop .desktop files: the [Desktop Entry] group
// and the few keys the application scan and the app-icon lookup need.
#include <QString>
#include <optional>

namespace orvane {

struct DesktopEntry {
    QString path;           // the file read
    QString type;           // Type=, e.g. "Application"
    QString name;           // Name= (the unlocalised one)
    QString icon;           // Icon=: a theme name or an absolute path
    QString exec;           // Exec=, escapes decoded, field codes left as written
    QString startupWMClass; // StartupWMClass=: the class (Wayland: app id) its windows carry
    bool noDisplay = false;
    bool hidden = false;
};

// nullopt when the file cannot be read or has no [Desktop Entry] group.
// Other groups (actions), comments, localised keys and unknown keys are ignored;
// of a repeated key the first value counts.
std::optional<DesktopEntry> readDesktopEntry(const QString &path);

// Decodes the string escapes of a value: \s \n \t \r \\ (others are kept as written).
QString unescapeDesktopValue(const QString &raw);

} // namespace orvane
