#include "host/plugins/stream_size.h"

#include <algorithm>
#include <cmath>

namespace orvane::host {

namespace {

std::optional<int> side(QByteArrayView digits)
{
    if (digits.isEmpty() || digits.size() > StreamSizeLimits::maxDigits)
        return std::nullopt;
    int value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value == 0)
        return std::nullopt;
    return std::max(value, StreamSizeLimits::minSide);
}

} // namespace

std::optional<QSize> askedStreamSize(QByteArrayView target)
{
    const qsizetype question = target.indexOf('?');
    if (question < 0)
        return std::nullopt;
    std::optional<QByteArrayView> value;
    QByteArrayView query = target.sliced(question + 1);
    while (!query.isEmpty()) {
        const qsizetype amp = query.indexOf('&');
        const QByteArrayView pair = amp < 0 ? query : query.first(amp);
        query = amp < 0 ? QByteArrayView() : query.sliced(amp + 1);
        if (!pair.startsWith("size="))
            continue;
        if (value)
            return std::nullopt; // asked twice: neither is taken
        value = pair.sliced(5);
    }
    if (!value)
        return std::nullopt;
    const qsizetype x = value->indexOf('x');
    if (x < 0)
        return std::nullopt;
    const auto width = side(value->first(x));
    const auto height = side(value->sliced(x + 1));
    if (!width || !height)
        return std::nullopt;
    return QSize(*width, *height);
}

QSize fittedStreamSize(QSize native, std::optional<QSize> box)
{
    if (!box || native.isEmpty() || (box->width() >= native.width() && box->height() >= native.height()))
        return native;
    const double scale = std::min(double(box->width()) / native.width(), double(box->height()) / native.height());
    const auto scaled = [scale](int n) { return std::max(1, int(std::lround(n * scale))); };
    return {std::min(native.width(), scaled(native.width())), std::min(native.height(), scaled(native.height()))};
}

} // namespace orvane::host
