#pragma once
// The decoration around a tile's face, the same parts for the desktop's mock-up
// and the phone: corners, fill, gradient, border, shadows, bevel and pattern.
#include <QColor>
#include <QList>
#include <QPointF>
#include <optional>

namespace orvane::ui {

// A box shadow: the face's shape grown by `spread`, moved by `offset`, blurred by
// `blur` (0: a hard edge), drawn behind the face.
struct TileShadow {
    QColor color;
    qreal spread = 0;
    qreal blur = 0;
    QPointF offset;
    bool operator==(const TileShadow &) const = default;
};

// A three-dimensional edge: the top and left sides in one colour, the bottom and
// right in another.
struct TileBevel {
    QColor topLeft;
    QColor bottomRight;
    qreal width = 0;
    bool operator==(const TileBevel &) const = default;
};

// The decoration around a tile's face, the same parts for the mock-up and the phone.
struct TileFrame {
    qreal radius = 0;
    QColor fill = Qt::transparent;
    // A diagonal gradient (top left to bottom right) drawn instead of the fill.
    std::optional<std::pair<QColor, QColor>> gradient;
    QColor borderColor = Qt::transparent;
    qreal borderWidth = 0;
    QList<TileShadow> shadows; // at most two, the first drawn nearest the face
    std::optional<TileBevel> bevel;
    std::optional<int> patternKind; // PatternPainter kind over the face
    QColor patternColor = Qt::transparent;
    bool operator==(const TileFrame &) const = default;
};

// The neo-brutalism colour of a slot: the palette entry at `position` modulo 8
// (never negative); a tile's shadow takes the entry after its own.
QColor neoBrutalismColor(qint64 position);

} // namespace orvane::ui
