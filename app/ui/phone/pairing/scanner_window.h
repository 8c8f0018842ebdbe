#pragma once
// Where the QR scanner looks: the square window on the screen, and the same
// square in the camera picture, which is shown scaled to fill and centred.
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>

namespace orvane::ui {

// The side is 70 % of the width; centred across, 40 above the vertical centre.
QRectF scannerWindow(const QSizeF &screen);

// `window` (in screen coordinates) in the pixels of a `frame` shown cropped to
// fill `screen`; clipped to the frame, empty when they do not meet.
QRect windowInFrame(const QRectF &window, const QSizeF &screen, const QSize &frame);

} // namespace orvane::ui
