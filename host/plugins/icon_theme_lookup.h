#pragma once
// Finds the file of a named icon in the freedesktop icon themes by plain file-system
// search, so that it can run on a worker thread (QIcon's theme loader is a shared,
// unguarded cache of the GUI thread). Where to look is taken from QIcon once, on the
// GUI thread.
#include <QString>
#include <QStringList>

namespace orvane::host {

struct IconThemeSearch {
    QStringList searchPaths; // folders holding theme folders (…/icons)
    QStringList themes;      // in order of preference; "hicolor" last
    QStringList pixmapDirs;  // unthemed icons (/usr/share/pixmaps)

    // Qt's current icon theme settings. GUI thread only.
    static IconThemeSearch fromQt();
};

// The best file for the icon name: scalable first, then the largest size; empty when
// no theme or pixmap folder has it. Thread-safe.
QString findIconFile(const QString &name, const IconThemeSearch &search);

} // namespace orvane::host
