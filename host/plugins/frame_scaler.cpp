#include "host/plugins/frame_scaler.h"

#include <algorithm>
#include <cstring>

namespace orvane::host {

namespace {

// The first of the two source pixels nearest the centre of result pixel `i` (of `to`):
// the centre lies at (i + 0.5) * from / to, the pixel centres at n + 0.5.
int pairStart(int i, int from, int to)
{
    const qint64 start = (qint64(2 * i + 1) * from - to) / (2 * qint64(to));
    return int(std::clamp<qint64>(start, 0, from - 2));
}

quint32 load(const unsigned char *p)
{
    quint32 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The rounded mean of four pixels, all four bytes at once.
quint32 mean(quint32 a, quint32 b, quint32 c, quint32 d)
{
    const quint32 high = ((a >> 2) & 0x3f3f3f3f) + ((b >> 2) & 0x3f3f3f3f) + ((c >> 2) & 0x3f3f3f3f)
        + ((d >> 2) & 0x3f3f3f3f);
    const quint32 low = (a & 0x03030303) + (b & 0x03030303) + (c & 0x03030303) + (d & 0x03030303) + 0x02020202;
    return high + ((low >> 2) & 0x03030303);
}

} // namespace

RawFrame FrameScaler::scaled(const RawFrame &frame, QSize size)
{
    const int width = std::clamp(size.width(), 1, frame.width);
    const int height = std::clamp(size.height(), 1, frame.height);
    if ((width == frame.width && height == frame.height) || frame.width < 2 || frame.height < 2)
        return frame;
    if (m_columnsFor != frame.width || m_columnsWidth != width) {
        m_columns.resize(size_t(width));
        for (int x = 0; x < width; ++x)
            m_columns[size_t(x)] = pairStart(x, frame.width, width) * 4;
        m_columnsFor = frame.width;
        m_columnsWidth = width;
    }
    m_pixels.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const unsigned char *top = frame.pixels + qsizetype(pairStart(y, frame.height, height)) * frame.stride;
        const unsigned char *bottom = top + frame.stride;
        quint32 *out = m_pixels.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x) {
            const int at = m_columns[size_t(x)];
            out[x] = mean(load(top + at), load(top + at + 4), load(bottom + at), load(bottom + at + 4));
        }
    }
    return RawFrame{reinterpret_cast<const unsigned char *>(m_pixels.data()), width, height, width * 4, frame.layout};
}

} // namespace orvane::host
