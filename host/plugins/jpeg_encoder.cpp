/*
 * Compresses raw frames to JPEG through one TurboJPEG handle and an output buffer reused between
 * calls. encode() checks its input, grows the buffer when a frame needs more room, compresses into
 * it and returns a copy. A failure leaves its reason in m_lastError, which a later success does
 * not clear.
 */
#include "host/plugins/jpeg_encoder.h"

#include <turbojpeg.h>
#include <algorithm>
#include <cmath>

namespace orvane::host {

JpegEncoder::JpegEncoder() : m_handle(tjInitCompress()) {}

JpegEncoder::~JpegEncoder()
{
    if (m_buffer)
        tjFree(m_buffer);
    if (m_handle)
        tjDestroy(m_handle);
}

std::optional<QByteArray> JpegEncoder::encode(const RawFrame &frame, double quality)
{
    if (!m_handle) {
        m_lastError = QStringLiteral("TurboJPEG could not be initialised");
        return std::nullopt;
    }
    if (!frame.pixels || frame.width <= 0 || frame.height <= 0) {
        m_lastError = QStringLiteral("empty image");
        return std::nullopt;
    }
    // 0.6 gives 60, 0.001 rounds to 0 and is raised to 1, and NaN or infinity falls back to 60.
    const int percent = std::isfinite(quality) ? std::clamp(int(std::lround(quality * 100)), 1, 100) : 60;
    const int format = frame.layout == RawFrame::Layout::BGRX ? TJPF_BGRX : TJPF_XRGB;
    // One worst-case buffer per frame size, so no frame pays for an allocation.
    const unsigned long needed = tjBufSize(frame.width, frame.height, TJSAMP_420);
    if (needed > m_capacity) {
        if (m_buffer)
            tjFree(m_buffer);
        m_buffer = tjAlloc(int(needed));
        // Zero after a failed allocation makes the next call try again.
        m_capacity = m_buffer ? needed : 0;
        if (!m_buffer) {
            m_lastError = QStringLiteral("out of memory");
            return std::nullopt;
        }
    }
    unsigned long size = m_capacity;
    // TJFLAG_NOREALLOC keeps TurboJPEG from replacing m_buffer, so m_capacity stays true; size
    // comes back as the JPEG's length.
    if (tjCompress2(m_handle, frame.pixels, frame.width, frame.stride, frame.height, format, &m_buffer, &size,
                    TJSAMP_420, percent, TJFLAG_FASTDCT | TJFLAG_NOREALLOC)
        != 0) {
        m_lastError = QString::fromUtf8(tjGetErrorStr2(m_handle));
        return std::nullopt;
    }
    return QByteArray(reinterpret_cast<const char *>(m_buffer), qsizetype(size));
}

} // namespace orvane::host
