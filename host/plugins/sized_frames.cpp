#include "host/plugins/sized_frames.h"

#include "host/plugins/stream_size.h"

#include <map>

namespace orvane::host {

std::optional<SizedFrames::Images> SizedFrames::encode(const RawFrame &frame, const QList<QSize> &askedSizes,
                                                       double quality)
{
    const QSize native(frame.width, frame.height);
    const QList<QSize> asked = askedSizes.isEmpty() ? QList<QSize>{QSize()} : askedSizes;
    std::map<std::pair<int, int>, QByteArray> bySize; // what each frame size came out as
    Images images;
    for (const QSize &box : asked) {
        const QSize size = fittedStreamSize(native, box.isEmpty() ? std::nullopt : std::optional<QSize>(box));
        const std::pair<int, int> key{size.width(), size.height()};
        auto done = bySize.find(key);
        if (done == bySize.end()) {
            const auto jpeg = m_encoder.encode(m_scaler.scaled(frame, size), quality);
            if (!jpeg)
                return std::nullopt;
            done = bySize.emplace(key, *jpeg).first;
        }
        images.append({box, done->second});
    }
    return images;
}

} // namespace orvane::host
