#include "ui/common/icon_fonts.h"

#include "icons.h"
#include "logging.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QRawFont>
#include <QRegularExpression>

namespace orvane::ui {

namespace {

const QString kRegular = QStringLiteral("regular");

QString firstExistingDir(const QStringList &candidates)
{
    for (const QString &dir : candidates)
        if (!dir.isEmpty() && QFileInfo(dir).isDir())
            return dir;
    return {};
}

// woff2 first; woff when the FreeType build lacks Brotli.
QString styledFontFile(const QString &dir, const QString &baseName)
{
    for (const char *ext : {".woff2", ".woff"}) {
        const QString path = QDir(dir).filePath(QStringLiteral("iconfont/") + baseName + QLatin1String(ext));
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

} // namespace

IconFontPaths defaultIconFontPaths()
{
    const QString xdgCache = qEnvironmentVariable("XDG_CACHE_HOME");
    const QString home = QDir::homePath();
    return {
        QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"),
        QStringLiteral("/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss"),
        firstExistingDir({qEnvironmentVariable("ORVANE_ICON_FONT_DIR"),
                          xdgCache.isEmpty() ? QString() : xdgCache + QStringLiteral("/orvane/material-icons"),
                          home + QStringLiteral("/.cache/orvane/material-icons")}),
    };
}

QHash<QString, char32_t> readCodepointMap(const QString &path)
{
    QHash<QString, char32_t> map;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return map;
    static const QRegularExpression entry(QStringLiteral("\"([a-z0-9_]+)\"\\s*:\\s*([0-9a-fA-F]{1,6})\\b"));
    const QString text = QString::fromUtf8(file.readAll());
    for (auto it = entry.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        map.insert(match.captured(1), char32_t(match.captured(2).toUInt(nullptr, 16)));
    }
    return map;
}

IconFonts &IconFonts::instance()
{
    static IconFonts fonts(defaultIconFontPaths());
    return fonts;
}

IconFonts::IconFonts(const IconFontPaths &paths)
{
    loadStyle(kRegular, paths.regularFont, readCodepointMap(paths.regularCodepoints));
    if (paths.styledDir.isEmpty())
        return;
    const auto styled = readCodepointMap(QDir(paths.styledDir).filePath(QStringLiteral("css/_codepoints.scss")));
    loadStyle(QStringLiteral("rounded"), styledFontFile(paths.styledDir, QStringLiteral("material-icons-round")),
              styled);
    loadStyle(QStringLiteral("outlined"), styledFontFile(paths.styledDir, QStringLiteral("material-icons-outlined")),
              styled);
    loadStyle(QStringLiteral("sharp"), styledFontFile(paths.styledDir, QStringLiteral("material-icons-sharp")), styled);
}

void IconFonts::loadStyle(const QString &style, const QString &fontFile, const QHash<QString, char32_t> &codepoints)
{
    if (fontFile.isEmpty() || codepoints.isEmpty())
        return;
    const int id = QFontDatabase::addApplicationFont(fontFile);
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        qCWarning(lcUi).noquote() << "Icon font not loaded: " + fontFile;
        return;
    }
    // Keep only the code points the font really has, so a gap falls back to Regular.
    const QRawFont raw(fontFile, 24);
    Style loaded{families.first(), {}};
    for (auto it = codepoints.cbegin(); it != codepoints.cend(); ++it)
        if (!raw.isValid() || raw.supportsCharacter(uint(it.value())))
            loaded.codepoints.insert(it.key(), it.value());
    m_styles.insert(style, loaded);
}

IconGlyph IconFonts::glyph(const QString &glyphName) const
{
    const GlyphParts parts = splitGlyph(glyphName);
    auto lookup = [&](const QString &style) -> std::optional<IconGlyph> {
        const auto it = m_styles.constFind(style);
        if (it == m_styles.cend())
            return std::nullopt;
        const auto cp = it->codepoints.constFind(parts.base);
        if (cp == it->codepoints.cend())
            return std::nullopt;
        const char32_t ch = cp.value();
        return IconGlyph{it->family, QString::fromUcs4(&ch, 1)};
    };
    if (auto styled = lookup(parts.style))
        return *styled;
    if (auto regular = lookup(kRegular))
        return *regular;
    // A name no font knows: the "zap" glyph, so a tile never goes blank.
    const GlyphParts bolt = splitGlyph(iconFor(QString()));
    if (parts.base != bolt.base)
        return glyph(bolt.base);
    return {};
}

IconGlyph IconFonts::forIcon(const QString &iconName) const { return glyph(iconFor(iconName)); }

} // namespace orvane::ui
