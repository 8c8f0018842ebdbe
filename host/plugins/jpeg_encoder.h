#pragma once
// JPEG encoding of raw display grabs through TurboJPEG (4:2:0, fast DCT).
#include "host/plugins/screen_backend.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace orvane::host {

class JpegEncoder {
public:
    JpegEncoder();
    ~JpegEncoder();
    JpegEncoder(const JpegEncoder &) = delete;
    JpegEncoder &operator=(const JpegEncoder &) = delete;

    // `quality` is the compression factor 0..1. Nothing on failure (see lastError()).
    std::optional<QByteArray> encode(const RawFrame &frame, double quality);
    QString lastError() const { return m_lastError; }

private:
    void *m_handle = nullptr;
    unsigned char *m_buffer = nullptr; // reused between frames
    unsigned long m_capacity = 0;
    QString m_lastError;
};

} // namespace orvane::host
