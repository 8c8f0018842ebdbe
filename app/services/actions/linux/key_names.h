#pragma once
// The X keysym name of a tile's key ("," is "comma", "return" is "Return"): what
// xdotool and wtype read, and what xkbcommon turns into a keysym for the portal.
#include "services/actions/action_steps.h"

#include <QList>
#include <QString>

namespace orvane {

// `key` as the executor hands it: lower-cased and trimmed.
QString keysymName(const QString &key);

enum class KeyModifier { super, shift, alt, control };
// A combination's modifiers in the order every Linux way presses them.
QList<KeyModifier> modifiersOf(const Hotkey &key);

} // namespace orvane
