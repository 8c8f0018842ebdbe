#include "host/plugins/icon_theme_lookup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QStandardPaths>

namespace orvane::host {

namespace {

// Themes that most applications' generic icons can be found in, in order.
const QStringList kCommonFallbackThemes{QStringLiteral("Adwaita"), QStringLiteral("breeze")};

// `key` as "Section/name". Read afresh every time: QSettings keeps a process-wide
// cache that can miss a rewrite within the same second when the size is unchanged.
QString iniValue(const QString &file, const QString &key)
{
    constexpr qint64 kMaxSettingsBytes = 1024 * 1024; // desktop settings files are small
    const qsizetype slash = key.indexOf(QLatin1Char('/'));
    const QString section = QLatin1Char('[') + key.left(slash) + QLatin1Char(']');
    const QString name = key.mid(slash + 1);
    QFile in(file);
    if (!QFileInfo(file).isFile() || !in.open(QIODevice::ReadOnly))
        return {};
    bool inSection = false;
    const QStringList lines = QString::fromUtf8(in.read(kMaxSettingsBytes)).split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inSection = line == section;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (inSection && equals > 0 && line.left(equals).trimmed() == name)
            return line.mid(equals + 1).trimmed();
    }
    return {};
}

bool themeInstalled(const QString &theme)
{
    for (const QString &folder : QIcon::themeSearchPaths())
        if (QFileInfo::exists(folder + QLatin1Char('/') + theme + QStringLiteral("/index.theme")))
            return true;
    return false;
}

QString firstInstalledFallback()
{
    for (const QString &theme : kCommonFallbackThemes)
        if (themeInstalled(theme))
            return theme;
    return {};
}

// Some entries name an unthemed icon with its extension ("foo.png"); Qt's fallback
// search only tries the bare name.
QImage pixmapWithExtension(const QString &name)
{
    if (QFileInfo(name).suffix().isEmpty())
        return {};
    for (const QString &folder : QIcon::fallbackSearchPaths())
        if (const QString file = folder + QLatin1Char('/') + name; QFileInfo(file).isFile())
            return QImage(file);
    return {};
}

} // namespace

DesktopSettings DesktopSettings::fromEnvironment()
{
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (configHome.isEmpty())
        configHome = QDir::homePath() + QStringLiteral("/.config");
    DesktopSettings settings{configHome, qEnvironmentVariable("XDG_CURRENT_DESKTOP"), {}, {}};
    settings.iconFolders << QDir::homePath() + QStringLiteral("/.icons");
    for (const QString &dir : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        settings.iconFolders << dir + QStringLiteral("/icons");
    settings.pixmapFolders << QStringLiteral("/usr/share/pixmaps");
    return settings;
}

QString configuredIconTheme(const DesktopSettings &settings)
{
    const QString kde = iniValue(settings.configHome + QStringLiteral("/kdeglobals"), QStringLiteral("Icons/Theme"));
    if (settings.currentDesktop.contains(QLatin1String("KDE"), Qt::CaseInsensitive) && !kde.isEmpty())
        return kde;
    for (const char *gtk : {"/gtk-4.0/settings.ini", "/gtk-3.0/settings.ini"})
        if (QString theme = iniValue(settings.configHome + QLatin1String(gtk),
                                     QStringLiteral("Settings/gtk-icon-theme-name"));
            !theme.isEmpty())
            return theme;
    return kde;
}

void useDesktopIconThemes(const DesktopSettings &settings)
{
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString &folder : settings.iconFolders)
        if (!paths.contains(folder))
            paths << folder;
    QIcon::setThemeSearchPaths(paths);

    const QString fallback = firstInstalledFallback();
    if (QIcon::fallbackThemeName().isEmpty() || !themeInstalled(QIcon::fallbackThemeName()))
        QIcon::setFallbackThemeName(fallback);

    // Qt appends the fallback theme to a theme without parents, but never to hicolor
    // itself, so "no theme" starts the search at the fallback (which ends at hicolor).
    const QString current = QIcon::themeName();
    if (current.isEmpty() || current == QLatin1String("hicolor")) {
        const QString configured = configuredIconTheme(settings);
        const bool usable = !configured.isEmpty() && configured != QLatin1String("hicolor")
            && themeInstalled(configured);
        const QString theme = usable ? configured : fallback;
        QIcon::setThemeName(theme.isEmpty() ? QStringLiteral("hicolor") : theme);
    }

    QStringList pixmaps = QIcon::fallbackSearchPaths();
    for (const QString &folder : settings.pixmapFolders)
        if (!pixmaps.contains(folder))
            pixmaps << folder;
    QIcon::setFallbackSearchPaths(pixmaps);
}

QImage themeIconImage(const QString &name, int size)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return {};
    const QIcon icon = QIcon::fromTheme(name);
    if (!icon.isNull()) {
        // Not upscaled by Qt: the renderer scales whatever size the theme has.
        const QImage image = icon.pixmap(QSize(size, size)).toImage();
        if (!image.isNull())
            return image;
    }
    return pixmapWithExtension(name);
}

} // namespace orvane::host
