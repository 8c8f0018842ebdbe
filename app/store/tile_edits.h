#pragma once
// The inspector's edits of one tile as plain functions: each gives the edited copy
// and leaves the stored tile alone, so the caller decides when it reaches the store.
#include "models/tile.h"

#include <QString>

namespace orvane {

// The tile turned into another kind: its configuration becomes the kind's catalogue
// default (a custom picture goes with the old configuration); the look, sound and
// confirmation stay.
Tile withActionType(const Tile &tile, ActionType type);

// The tile with one configuration key set; the other keys are kept.
Tile withConfigValue(const Tile &tile, const std::string &key, Json value);

// The tile without its custom picture.
Tile withoutCustomImage(const Tile &tile);

// A number field's text as stored: the whole number it spells, or 0 when it spells
// none ("12a", "", "1.5", or beyond 64 bits).
qint64 wholeNumberOrZero(const QString &text);

// ---- macro steps: lists of {"type": kind name, "config": map} ----

// A macro's steps; anything but a list counts as none.
Json macroSteps(const Json &actionConfig);

// A step's kind; a missing or unknown type counts as openApp.
ActionType stepType(const Json &step);

// The throwaway tile a step's nested form edits.
Tile stepTile(const Json &step);

// New lists (the given one is never changed); an index out of range changes nothing.
Json stepsWithKind(const Json &steps, int index, ActionType type); // config becomes the kind's default
Json stepsWithConfig(const Json &steps, int index, const Json &config);
Json stepsWithout(const Json &steps, int index);
Json stepsWithNewStep(const Json &steps); // appends an openApp step with its default

} // namespace orvane
