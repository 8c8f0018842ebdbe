#pragma once
// Draws an application's icon as a 128 × 128 PNG. Theme icons are looked up on the
// GUI thread (Qt's icon loader); reading files and encoding work on QImage only and
// run on any thread.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace orvane::host {

inline constexpr int kAppIconSize = 128;

// What the application at `appPath` (a .desktop entry) shows, resolved as far as the
// GUI thread must: a theme icon already drawn, or the file an absolute Icon= names,
// and the generic icon for when neither gives an image.
struct AppIconSource {
    QImage themed;
    QString file;
    QImage generic;
};

// GUI thread only.
AppIconSource appIconSource(const QString &appPath);

// The icon image from a source: the themed image, else the file's image, else the
// generic one. Any thread.
QImage appIconImage(const AppIconSource &source);

// The image scaled into a 128 × 128 square (aspect kept, centred) as PNG; empty when
// encoding fails.
QByteArray renderIconPng(const QImage &icon);

} // namespace orvane::host
