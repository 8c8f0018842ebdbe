#pragma once
// The X keysym that types a character: shared by every backend that types text by keysym
// (XTest, the Wayland portal, wlroots' virtual keyboard).
#include <QtGlobal>

namespace orvane::host {

// Return, Tab and BackSpace for their control characters; Latin-1 as itself; any other
// character as its Unicode keysym (0x01000000 | code point). 0 for characters that
// cannot be typed (other controls, surrogates, beyond Unicode).
quint32 keysymForCharacter(char32_t c);

} // namespace orvane::host
