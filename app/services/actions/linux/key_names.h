#pragma once
// The X keysym name of a tile's key ("," is "comma", "return" is "Return"): what
// xdotool and wtype read, and what xkbcommon turns into a keysym for the portal.
#include <QString>

namespace orvane {

// `key` as the executor hands it: lower-cased and trimmed.
QString keysymName(const QString &key);

} // namespace orvane
