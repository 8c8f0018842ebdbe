#include "host/plugins/icon_theme_lookup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

namespace orvane::host {

namespace {

struct ThemeIndex {
    QStringList directories;
    QStringList inherits;
};

// The two keys of [Icon Theme] that the search needs.
ThemeIndex readIndex(const QString &path)
{
    ThemeIndex index;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return index;
    bool inGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == QLatin1String("[Icon Theme]");
            continue;
        }
        if (!inGroup)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QStringList values = line.mid(eq + 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (key == QLatin1String("Directories") || key == QLatin1String("ScaledDirectories"))
            index.directories += values;
        else if (key == QLatin1String("Inherits"))
            index.inherits = values;
    }
    return index;
}

// Bigger is better; scalable beats every fixed size.
int directoryRank(const QString &directory)
{
    if (directory.contains(QLatin1String("scalable")) && !directory.contains(QLatin1String("up-to")))
        return 100000;
    static const QRegularExpression number(QStringLiteral("(\\d+)"));
    const auto match = number.match(directory);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QStringList extensions()
{
    static const QStringList list = [] {
        QStringList l{QStringLiteral("png")};
        if (QImageReader::supportedImageFormats().contains("svg"))
            l << QStringLiteral("svg");
        l << QStringLiteral("xpm");
        return l;
    }();
    return list;
}

QString findInTheme(const QString &name, const QString &theme, const IconThemeSearch &search, QSet<QString> &visited)
{
    if (visited.contains(theme))
        return {};
    visited.insert(theme);
    ThemeIndex index;
    QStringList roots;
    for (const QString &base : search.searchPaths) {
        const QString root = base + QLatin1Char('/') + theme;
        if (!QFileInfo(root).isDir())
            continue;
        roots << root;
        if (index.directories.isEmpty())
            index = readIndex(root + QStringLiteral("/index.theme"));
    }
    QStringList directories = index.directories;
    std::stable_sort(directories.begin(), directories.end(),
                     [](const QString &a, const QString &b) { return directoryRank(a) > directoryRank(b); });
    for (const QString &directory : directories)
        for (const QString &root : roots)
            for (const QString &extension : extensions()) {
                const QString file = root + QLatin1Char('/') + directory + QLatin1Char('/') + name + QLatin1Char('.') + extension;
                if (QFileInfo::exists(file))
                    return file;
            }
    for (const QString &parent : index.inherits)
        if (QString found = findInTheme(name, parent.trimmed(), search, visited); !found.isEmpty())
            return found;
    return {};
}

} // namespace

IconThemeSearch IconThemeSearch::fromQt()
{
    IconThemeSearch search;
    search.searchPaths = QIcon::themeSearchPaths();
    for (const QString &dir : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const QString icons = dir + QStringLiteral("/icons");
        if (!search.searchPaths.contains(icons))
            search.searchPaths << icons;
    }
    for (const QString &theme : {QIcon::themeName(), QIcon::fallbackThemeName(), QStringLiteral("hicolor")})
        if (!theme.isEmpty() && !search.themes.contains(theme))
            search.themes << theme;
    search.pixmapDirs << QStringLiteral("/usr/share/pixmaps");
    return search;
}

QString findIconFile(const QString &name, const IconThemeSearch &search)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return {};
    QSet<QString> visited;
    for (const QString &theme : search.themes)
        if (QString found = findInTheme(name, theme, search, visited); !found.isEmpty())
            return found;
    // Unthemed icons; some entries name them with their extension.
    for (const QString &dir : search.pixmapDirs) {
        const QString exact = dir + QLatin1Char('/') + name;
        if (QFileInfo(exact).isFile())
            return exact;
        for (const QString &extension : extensions()) {
            const QString file = exact + QLatin1Char('.') + extension;
            if (QFileInfo::exists(file))
                return file;
        }
    }
    return {};
}

} // namespace orvane::host
