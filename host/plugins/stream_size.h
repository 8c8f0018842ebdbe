#pragma once
// The picture size a viewer may ask for: "/stream?size=<width>x<height>" (its screen's
// pixels). The frame it gets fits inside that box with the display's aspect kept and
// is never larger than the display. Viewers that ask nothing, or ask in a form not
// understood, get the display's own size.
#include <QByteArrayView>
#include <QSize>
#include <optional>

namespace orvane::host {

struct StreamSizeLimits {
    // An asked side is raised to this at least, so a frame stays worth looking at.
    static constexpr int minSide = 64;
    // More digits than this is not a screen's size.
    static constexpr int maxDigits = 5;
    // Distinct asked sizes a capture encodes for at once; a viewer asking yet another
    // one gets the display's size until one of those viewers has gone.
    static constexpr int maxSizes = 4;
};

// The box asked by a request target's query, bounded; none when there is no "size"
// parameter, when it is given more than once, or when it is not two decimal numbers
// joined by an "x".
std::optional<QSize> askedStreamSize(QByteArrayView target);

// The frame size for a display of `native` pixels and a viewer's `box`: inside the
// box, aspect kept (to the nearest pixel), never larger than `native`.
QSize fittedStreamSize(QSize native, std::optional<QSize> box);

} // namespace orvane::host
