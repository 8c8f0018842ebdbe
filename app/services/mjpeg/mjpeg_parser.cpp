// The MJPEG body parser: header blocks, Content-Length, frames.
#include "services/mjpeg/mjpeg_parser.h"

namespace orvane {

namespace {

constexpr QByteArrayView kHeaderEnd("\r\n\r\n");
constexpr QByteArrayView kContentLength("content-length:");

// \s as the stream's header text is read, one character per byte (Latin-1):
// tab, line feed, vertical tab, form feed, carriage return, space, no-break space.
bool isSpace(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (u >= 0x09 && u <= 0x0d) || u == 0x20 || u == 0xa0;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool matchesLabelAt(QByteArrayView text, qsizetype at)
{
    if (text.size() - at < kContentLength.size())
        return false;
    for (qsizetype i = 0; i < kContentLength.size(); ++i)
        if (lower(text[at + i]) != kContentLength[i])
            return false;
    return true;
}

} // namespace

std::optional<qsizetype> MjpegParser::contentLength(QByteArrayView text)
{
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (!matchesLabelAt(text, at))
            continue;
        qsizetype i = at + kContentLength.size();
        while (i < text.size() && isSpace(text[i]))
            ++i;
        if (i >= text.size() || !isDigit(text[i]))
            continue;
        qsizetype value = 0;
        for (; i < text.size() && isDigit(text[i]); ++i) {
            value = value * 10 + (text[i] - '0');
            if (value > kMaxPartBytes)
                return kMaxPartBytes + 1;
        }
        return value;
    }
    return std::nullopt;
}

MjpegParser::Result MjpegParser::feed(QByteArrayView chunk)
{
    Result result;
    if (m_error) {
        result.error = m_error;
        return result;
    }
    m_buffer.append(chunk);
    while (true) {
        if (m_expected < 0) {
            const qsizetype end = m_buffer.indexOf(kHeaderEnd, m_searchFrom);
            if (end < 0) {
                if (m_buffer.size() > kMaxHeaderWait) {
                    m_error = QStringLiteral("no part header in %1 bytes").arg(kMaxHeaderWait);
                    m_buffer.clear();
                    result.error = m_error;
                } else {
                    // The separator may straddle this chunk and the next.
                    m_searchFrom = qMax<qsizetype>(0, m_buffer.size() - (kHeaderEnd.size() - 1));
                }
                return result;
            }
            const std::optional<qsizetype> length = contentLength(QByteArrayView(m_buffer).first(end));
            m_buffer.remove(0, end + kHeaderEnd.size());
            m_searchFrom = 0;
            if (!length)
                return result; // a part without a length: the rest waits for the next chunk
            if (*length > kMaxPartBytes) {
                m_error = QStringLiteral("a part over the 32 MiB limit");
                m_buffer.clear();
                result.error = m_error;
                return result;
            }
            m_expected = *length;
        }
        if (m_buffer.size() < m_expected)
            return result;
        result.frames.append(m_buffer.first(m_expected));
        m_buffer.remove(0, m_expected);
        m_expected = -1;
    }
}

} // namespace orvane
