#pragma once
// The looks the browser deck draws tiles with, served to it as /deck/looks.json so
// the page keeps no copy: the themes' names, the named tile colours, the emoji
// table, the toggle kinds' faces and each theme's phone frame with the states the
// page draws. Without them the page draws every tile in the default look.
#include "ui/tiles/tile_frame.h"

#include <QByteArray>
#include <nlohmann/json.hpp>

namespace orvane::ui {

// The whole document. Per theme ("looks"): "layout", the "symbol" colour, the
// "frame" at rest and, under "states", what differs from it while "success",
// "failed" (the run's outcome) or "disabled", while "pressed" and with a "picture"
// of the tile's own (a state that changes nothing is left out); the page lays them
// over the frame in that order.
QByteArray webDeckLooksJson();

// A plan as the page paints it: colours as CSS colours, or one of the tile's own as
// {"own": "accent" | "slot" | "nextSlot", "alpha": …} (no alpha: as it is).
nlohmann::ordered_json webDeckFrameJson(const TileFramePlan &plan);

} // namespace orvane::ui
