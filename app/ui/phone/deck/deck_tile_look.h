#pragma once
// How a tile on the phone looks and reads: its state (a run's, or disabled while
// the link is down), the decoration of its deck's theme under the finger, what
// stands in its middle, its lock badge and the name a screen reader gives it.
#include "models/tile_run_state.h"
#include "ui/tiles/tile_theme_frames.h"

#include <QColor>
#include <QObject>
#include <QString>

namespace orvane::ui {

// The look's enums; QML reads them on DeckTileLook (DeckTileLook.Spinner).
namespace deck_tile {
Q_NAMESPACE

// A run's state, or Disabled while the link is down.
enum class State { Idle, Running, Succeeded, Failed, Disabled };
Q_ENUM_NS(State)

// What sits in the tile's middle.
enum class Centre {
    Spinner,         // a run is out
    Check,           // it succeeded
    Cross,           // it failed
    FullImage,       // stream deck: the custom image over the face
    StreamDeck,      // stream deck: the symbol above the label
    StreamDeckValue, // stream deck: a small icon over the live value, above the label
    Image,           // the custom image, centred
    AppIcon,         // the application's icon
    Emoji,           // the emoji for the icon name
    Icon,            // the tile's icon
};
Q_ENUM_NS(Centre)

} // namespace deck_tile

using DeckTileState = deck_tile::State;
using DeckTileCentre = deck_tile::Centre;

struct DeckTileInput : TileSlotInput {
    QColor accent;
    TileRunState runState = TileRunState::Idle;
    bool offline = false; // the link is down
    bool pressed = false; // a finger is on it
    bool requiresConfirmation = false;
    QString actionType; // kind name
    QString liveValue;  // liveData under the kind name; "" when none
    QString label;      // the tile's own label
    QString faceLabel;  // the label its face shows (a plugin's pushed label); "" for the own
};

// The frame (with its gloss) is the theme's for the phone.
struct DeckTileLook : TileFrame {
    DeckTileState state = DeckTileState::Idle;
    QColor accent; // white at 30 % while disabled
    QColor resultColor = Qt::transparent;
    DeckTileCentre centre = DeckTileCentre::Icon;
    bool streamDeckAppIcon = false;
    QColor symbolColor;
    QString shownValue; // the live reading the face shows over its label; "" for none
    bool lockBadge = false;
    qreal opacity = 1;
    qreal scale = 1;
    QString accessibleName; // "Mute Mic, muted", "Hello, running"
    bool operator==(const DeckTileLook &) const = default;
};

DeckTileLook deckTileLook(const DeckTileInput &input);

// The words after a tile's label for a screen reader: its live state or reading,
// then its run state ("muted", "running", "offline"); empty when there is nothing.
QString deckTileStateText(const DeckTileInput &input);

} // namespace orvane::ui
