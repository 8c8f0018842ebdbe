#pragma once
// How a tile of the desktop's phone mock-up looks in each deck theme: corners,
// fill, border, shadows, bevel, pattern and what its face shows, from the theme,
// the slot, the tile's colours and the pointer and drag state.
#include "ui/deck_themes.h"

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

// What stands on the face.
enum class TileContent {
    FullImage,  // the custom image over the whole face (stream deck)
    StreamDeck, // the symbol above the label (stream deck without an image)
    Image,      // the custom image, centred
    AppIcon,    // the application's icon, the tile's icon as its fallback
    Emoji,      // the emoji for the icon name
    Icon,       // the tile's icon
};

struct TileLookInput {
    DeckTheme theme = DeckTheme::Default;
    qint64 position = 0;
    QColor accent;
    QColor base;
    bool dropHover = false;   // something is dragged over the slot
    bool selected = false;    // the tile is open in the inspector
    bool pointerOver = false; // the mouse pointer is over the tile
    bool hasCustomImage = false;
    bool hasAppPath = false; // an openApp tile naming its application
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

struct TileLook : TileFrame {
    TileContent content = TileContent::Icon;
    // The stream deck face's symbol is the application's icon (else a glowing icon).
    bool streamDeckAppIcon = false;
    QColor symbolColor; // the icon's colour (Icon, and the AppIcon fallback)
    bool operator==(const TileLook &) const = default;
};

TileLook mockupTileLook(const TileLookInput &input);

// The neo-brutalism colour of a slot: the palette entry at `position` modulo 8
// (never negative); a tile's shadow takes the entry after its own.
QColor neoBrutalismColor(qint64 position);

} // namespace orvane::ui
