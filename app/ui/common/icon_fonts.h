#pragma once
// Material Icons fonts and the glyph-name → character lookup.
//
// Regular comes from the system package (font and its scss code-point map).
// Round, Outlined and Sharp come from the `material-icons` npm package that
// scripts/install-deps unpacks into a cache folder (iconfont/*.woff2 and
// css/_codepoints.scss). Glyphs are drawn by code point, not by ligature: a code
// point lookup either finds the glyph or falls back to Regular, whereas a
// ligature that the font lacks would be drawn as its letters.
#include <QHash>
#include <QString>

namespace orvane::ui {

struct IconGlyph {
    QString family; // font family to draw with; empty when no icon font could be loaded
    QString text;   // the glyph's character
    bool operator==(const IconGlyph &) const = default;
};

struct IconFontPaths {
    QString regularFont;       // MaterialIcons-Regular.ttf
    QString regularCodepoints; // scss map "name": hex, for the Regular font
    QString styledDir;         // unpacked npm package (iconfont/, css/); may be empty or absent
};

// The system font and the first existing cache folder of: $ORVANE_ICON_FONT_DIR,
// $XDG_CACHE_HOME/orvane/material-icons, ~/.cache/orvane/material-icons.
IconFontPaths defaultIconFontPaths();

class IconFonts {
public:
    // The process's fonts, loaded from defaultIconFontPaths() on first use.
    static IconFonts &instance();

    // Loads what exists; missing files only shrink what can be drawn.
    explicit IconFonts(const IconFontPaths &paths);

    // A glyph name with its style suffix ("play_arrow_rounded") to what to draw.
    // A style that is not loaded, or lacks the glyph, draws the Regular glyph.
    IconGlyph glyph(const QString &glyphName) const;
    // An icon name as stored on tiles ("play"), through the icon table.
    IconGlyph forIcon(const QString &iconName) const;

    bool hasStyle(const QString &style) const { return m_styles.contains(style); }

private:
    struct Style {
        QString family;
        QHash<QString, char32_t> codepoints;
    };
    void loadStyle(const QString &style, const QString &fontFile, const QHash<QString, char32_t> &codepoints);

    QHash<QString, Style> m_styles; // "regular", "rounded", "outlined", "sharp"
};

// Reads a scss code-point map (lines like `"play_arrow": e037,`).
QHash<QString, char32_t> readCodepointMap(const QString &path);

} // namespace orvane::ui
