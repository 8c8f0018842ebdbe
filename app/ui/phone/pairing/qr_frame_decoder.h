#pragma once
// Reads QR codes out of one camera picture, looking only inside the scanner's
// window. Pure and thread-safe: the scanner runs it off the UI thread.
#include <QImage>
#include <QRect>
#include <QString>

namespace orvane::ui {

// Pictures are scaled down to at most this many pixels a side before decoding,
// so a huge frame costs no more than a camera's ordinary one.
inline constexpr int kMaxDecodeSide = 1280;

// The text of the first QR code inside `window` that has one; "" when none.
QString decodeQrText(const QImage &picture, const QRect &window);

} // namespace orvane::ui
