#pragma once
// Each deck theme's decoration of a tile, for every surface that draws one: the
// desktop's phone mock-up and the phone (whose plans the browser deck is served as
// well). One case per theme gives both, so a theme's two looks are read side by side.
#include "models/tile_run_state.h"
#include "ui/tiles/deck_themes.h"
#include "ui/tiles/tile_frame.h"

namespace orvane::ui {

enum class TileSurface { Mockup, Phone };

// What both surfaces' looks are worked out from, besides their own states.
struct TileSlotInput {
    DeckTheme theme = DeckTheme::Default;
    qint64 position = 0;
    bool hasCustomImage = false;
    bool hasAppPath = false; // an openApp tile naming its application
};

// Where a tile is drawn and in which state. A surface's own states stay false on
// the other.
struct TileFrameState {
    TileSurface surface = TileSurface::Phone;
    bool hasCustomImage = false;
    // The mock-up's.
    bool dropHover = false;   // something is dragged over the slot
    bool selected = false;    // the tile is open in the inspector
    bool pointerOver = false; // the mouse pointer is over it
    // The phone's.
    bool pressed = false;            // a finger is on it
    bool disabled = false;           // the link is down: no shadows, and no press
    QColor result = Qt::transparent; // a run's outcome colour while it shows
    bool lit() const { return dropHover || selected || pointerOver; }
};

// How the face is laid out: the symbol (or a picture, an application's icon) in the
// middle, the emoji for the icon name, or the stream deck's symbol above the label.
enum class TileFaceLayout { Symbol, Emoji, StreamDeck };

struct TileThemePlan {
    TileFramePlan frame;
    TileFaceLayout layout = TileFaceLayout::Symbol;
    TilePaint symbol = TilePaint(TilePaint::Source::Accent, std::nullopt); // the icon's colour
    bool operator==(const TileThemePlan &) const = default;
};

TileThemePlan tileThemePlan(DeckTheme theme, const TileFrameState &state);

// The colour a run's outcome shows in; transparent while idle or running.
QColor runOutcomeColour(TileRunState run);

// The tile's own colours a plan is painted with.
struct TileOwnColours {
    QColor accent;
    QColor base;
    qint64 position = 0;
};

// A plan's colour on a surface. The mock-up sets an own colour's alpha; the phone
// scales it, as its accent is already dimmed while the link is down.
QColor paintColour(const TilePaint &paint, const TileOwnColours &own, TileSurface surface);
// The caption is made readable (kTextContrast) on the face it stands on.
TileFrame paintFrame(const TileFramePlan &plan, const TileOwnColours &own, TileSurface surface);

// The colour the face shows at its middle, where the symbol and caption stand: its
// fill (or gradient) over what the surface shows behind the tile.
QColor faceBackdrop(const TileFrame &frame, TileSurface surface);

} // namespace orvane::ui
