#pragma once
// Icon names (as stored on tiles and decks) to Material Icons glyph names.
#include <QList>
#include <QString>
#include <utility>

namespace orvane {

// The glyph for an icon name, with its style suffix (e.g. "play_arrow_rounded").
// Names outside the table, and the empty name, give the "zap" glyph "bolt".
QString iconFor(const QString &name);

// Every icon name of the table with its glyph (for clients that draw icons themselves).
QList<std::pair<QString, QString>> iconGlyphs();

// A glyph name split into the font's ligature name and the font style to draw it with.
struct GlyphParts {
    QString base;  // e.g. "play_arrow"
    QString style; // "regular", "rounded", "outlined" or "sharp"

    bool operator==(const GlyphParts &) const = default;
};

// "play_arrow_rounded" → {"play_arrow", "rounded"}; "bolt" → {"bolt", "regular"}.
// Only the style suffixes count: "mail_outline" or "nightlight_round" are
// regular glyphs whose names merely end in a similar word.
GlyphParts splitGlyph(const QString &glyph);

} // namespace orvane
