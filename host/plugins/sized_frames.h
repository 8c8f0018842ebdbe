#pragma once
// One grab encoded once for each picture size the viewers asked for: sizes that come
// out the same share one encoding, and the display's own size is encoded only when a
// viewer asked for no size (or nobody watches yet, so that the first viewer finds an
// image waiting).
#include "host/plugins/frame_scaler.h"
#include "host/plugins/jpeg_encoder.h"

#include <QByteArray>
#include <QList>
#include <QSize>
#include <optional>
#include <utility>

namespace orvane::host {

class SizedFrames {
public:
    using Images = QList<std::pair<QSize, QByteArray>>; // asked size (empty: none), JPEG

    // Nothing when an encoding failed (see lastError()).
    std::optional<Images> encode(const RawFrame &frame, const QList<QSize> &askedSizes, double quality);
    QString lastError() const { return m_encoder.lastError(); }

private:
    JpegEncoder m_encoder;
    FrameScaler m_scaler;
};

} // namespace orvane::host
