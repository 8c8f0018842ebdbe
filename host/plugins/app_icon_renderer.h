#pragma once
// Draws an application's icon as a 128 × 128 PNG. Works on QImage only, so it runs
// on any thread.
#include "host/plugins/icon_theme_lookup.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace orvane::host {

inline constexpr int kAppIconSize = 128;

// The icon image of the application at `appPath` (a .desktop entry: its Icon=, a theme
// name or a path). Anything that names no icon, or names one that cannot be read,
// gives the generic application icon.
QImage appIconImage(const QString &appPath, const IconThemeSearch &search);

// The image scaled into a 128 × 128 square (aspect kept, centred) as PNG; empty when
// encoding fails.
QByteArray renderIconPng(const QImage &icon);

} // namespace orvane::host
