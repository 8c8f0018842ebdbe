#pragma once
// Makes a grab smaller before it is encoded, for a viewer that asked for its screen's
// size: each pixel of the result is the mean of the 2 × 2 grabbed pixels around its
// centre. Only the rows those pixels lie on are read, so a 4K grab for a phone costs
// a fraction of reading the whole grab, and much less than encoding it.
#include "host/plugins/screen_backend.h"

#include <QSize>
#include <vector>

namespace orvane::host {

class FrameScaler {
public:
    // `frame` at `size` (no larger than the frame; the frame itself when it is its
    // size). The result is valid until the next call and keeps the frame's layout.
    RawFrame scaled(const RawFrame &frame, QSize size);

private:
    std::vector<quint32> m_pixels;
    std::vector<int> m_columns; // the left pixel of each result column's pair
    int m_columnsFor = 0;       // the frame width m_columns was made for
    int m_columnsWidth = 0;
};

} // namespace orvane::host
