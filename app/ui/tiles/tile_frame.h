#pragma once
// The decoration around a tile's face, the same parts for the desktop's mock-up
// and the phone: corners, fill, gradient, border, shadows, bevel, pattern and gloss.
// A theme names it as a plan, in colours of the tile's own where it takes them
// (tile_theme_frames.h); painted with the tile's colours, it is a TileFrame.
#include <QColor>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace orvane::ui {

// A colour of a theme's plan: a fixed colour, or one of the tile's own at an alpha
// (none: as it is).
struct TilePaint {
    enum class Source {
        Fixed,
        Accent,   // the tile's accent (the phone's dimmed one while the link is down)
        Base,     // the mock-up's tint, the face's foreground
        Slot,     // the neo-brutalism colour of the tile's slot
        NextSlot, // the one after it
    };
    Source source = Source::Fixed;
    QColor fixed = Qt::transparent;
    std::optional<qreal> alpha;

    TilePaint() = default;
    TilePaint(const QColor &colour) : fixed(colour) {}
    TilePaint(Qt::GlobalColor colour) : fixed(colour) {}
    TilePaint(Source own, std::optional<qreal> ownAlpha) : source(own), alpha(ownAlpha) {}
    bool operator==(const TilePaint &) const = default;
};

// A box shadow: the face's shape grown by `spread`, moved by `offset`, blurred by
// `blur` (0: a hard edge), drawn behind the face.
template<typename Colour>
struct TileShadowOf {
    Colour color;
    qreal spread = 0;
    qreal blur = 0;
    QPointF offset;
    bool operator==(const TileShadowOf &) const = default;
};

// A three-dimensional edge: the top and left sides in one colour, the bottom and
// right in another.
template<typename Colour>
struct TileBevelOf {
    Colour topLeft;
    Colour bottomRight;
    qreal width = 0;
    bool operator==(const TileBevelOf &) const = default;
};

// The type of the line under a tile's symbol: its label, and a live reading over it.
template<typename Colour>
struct TileCaptionOf {
    Colour color = Colour(Qt::white);
    int weight = 600; // QML's font.weight (400 normal, 600 demi-bold, 900 black)
    bool upperCase = false;
    bool monospace = false;
    bool italic = false;
    qreal letterSpacing = 0;
    bool operator==(const TileCaptionOf &) const = default;
};

namespace tile_frame {
Q_NAMESPACE
QML_NAMED_ELEMENT(TileGloss)
// A sheen over the face, under its content (the phone draws it).
enum class Gloss { None, Default, Hologram };
Q_ENUM_NS(Gloss)
} // namespace tile_frame

using TileGloss = tile_frame::Gloss;
// "none", "default" or "hologram".
QString tileGlossName(TileGloss gloss);

// A plan's pattern: always the slot's own kind (patternKindFor its position).
struct SlotPattern {
    bool operator==(const SlotPattern &) const = default;
};

template<typename Colour, typename Pattern>
struct TileFrameOf {
    qreal radius = 0;
    Colour fill = Colour(Qt::transparent);
    // A diagonal gradient (top left to bottom right) drawn instead of the fill.
    std::optional<std::pair<Colour, Colour>> gradient;
    Colour borderColor = Colour(Qt::transparent);
    qreal borderWidth = 0;
    QList<TileShadowOf<Colour>> shadows; // at most two, the first drawn nearest the face
    std::optional<TileBevelOf<Colour>> bevel;
    std::optional<Pattern> patternKind; // PatternPainter kind over the face
    Colour patternColor = Colour(Qt::transparent);
    TileGloss gloss = TileGloss::None;
    TileCaptionOf<Colour> caption;
    bool operator==(const TileFrameOf &) const = default;
};

using TileShadow = TileShadowOf<QColor>;
using TileBevel = TileBevelOf<QColor>;
using TileCaption = TileCaptionOf<QColor>;
using TileFrame = TileFrameOf<QColor, int>;
using TileFramePlan = TileFrameOf<TilePaint, SlotPattern>;

// The neo-brutalism colour of a slot: the palette entry at `position` modulo 8
// (never negative); a tile's shadow takes the entry after its own.
QColor neoBrutalismColor(qint64 position);

// The palette itself, in slot order.
QList<QColor> neoBrutalismPalette();

} // namespace orvane::ui
