// libFuzzer target: a stream body cut into chunks as the input says goes through the
// MJPEG parser. Nothing may crash or hang, a frame is never longer than a part may
// be, and what the parser holds stays within its bound.
#include "services/mjpeg/mjpeg_parser.h"

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>

using namespace orvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first byte picks the chunk length (1..256), so splits land everywhere.
    if (size == 0)
        return 0;
    const size_t chunk = size_t(data[0]) + 1;
    MjpegParser parser;
    for (size_t at = 1; at < size; at += chunk) {
        const size_t length = std::min(chunk, size - at);
        const MjpegParser::Result result = parser.feed(
            QByteArrayView(reinterpret_cast<const char *>(data + at), qsizetype(length)));
        for (const QByteArray &frame : result.frames)
            if (frame.size() > MjpegParser::kMaxPartBytes)
                std::abort();
        if (parser.buffered() > MjpegParser::kMaxHeaderWait + qsizetype(chunk))
            std::abort();
        if (result.error)
            break;
    }
    return 0;
}
