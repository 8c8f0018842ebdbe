#pragma once
// How a tile of the desktop's phone mock-up looks in each deck theme: corners,
// fill, border, shadows, bevel, pattern and what its face shows, from the theme,
// the slot, the tile's colours and the pointer and drag state.
#include "ui/tiles/tile_theme_frames.h"

#include <QColor>
#include <QObject>

namespace orvane::ui {

// The look's enums; QML reads them on TileLook (TileLook.FullImage).
namespace tile_look {
Q_NAMESPACE

// What stands on the face.
enum class Content {
    FullImage,  // the custom image over the whole face (stream deck)
    StreamDeck, // the symbol above the label (stream deck without an image)
    Image,      // the custom image, centred
    AppIcon,    // the application's icon, the tile's icon as its fallback
    Emoji,      // the emoji for the icon name
    Icon,       // the tile's icon
};
Q_ENUM_NS(Content)

} // namespace tile_look

using TileContent = tile_look::Content;

struct TileLookInput : TileSlotInput {
    QColor accent;
    QColor base;
    bool dropHover = false;   // something is dragged over the slot
    bool selected = false;    // the tile is open in the inspector
    bool pointerOver = false; // the mouse pointer is over the tile
    QString actionType;       // kind name
    QString liveValue;        // liveData under the kind name; "" when none
};

struct TileLook : TileFrame {
    TileContent content = TileContent::Icon;
    // The stream deck face's symbol is the application's icon (else a glowing icon).
    bool streamDeckAppIcon = false;
    QColor symbolColor; // the icon's colour (Icon, and the AppIcon fallback)
    QString shownValue; // the live reading over the label; "" for none
    bool operator==(const TileLook &) const = default;
};

TileLook mockupTileLook(const TileLookInput &input);
} // namespace orvane::ui
