#pragma once
// The brightness of a video frame as an image, which is all a QR reader needs:
// the Y plane of YUV frames as it is (no colour conversion), other formats
// converted. Safe off the UI thread.
#include <QImage>

class QVideoFrame;

namespace orvane::ui {

// A null image when the frame cannot be read.
QImage lumaOf(QVideoFrame frame);

} // namespace orvane::ui
