// The stream answer's HTTP head: status, body length, transfer coding.
#include "services/mjpeg/http_answer_head.h"

#include <QList>
#include <limits>
#include <utility>

namespace orvane {

namespace {

constexpr QByteArrayView kContentLength("content-length");
constexpr QByteArrayView kTransferEncoding("transfer-encoding");

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Where the blank line that ends a head ends (lines end in LF or CR LF); -1 while
// it has not arrived. `from` moves on to where the search goes on next time.
qsizetype headEnd(QByteArrayView bytes, qsizetype &from)
{
    for (qsizetype i = from; i < bytes.size(); ++i) {
        if (bytes[i] != '\n')
            continue;
        if (i + 1 >= bytes.size() || (bytes[i + 1] == '\r' && i + 2 >= bytes.size())) {
            from = i; // decided by the next chunk
            return -1;
        }
        if (bytes[i + 1] == '\n')
            return i + 2;
        if (bytes[i + 1] == '\r' && bytes[i + 2] == '\n')
            return i + 3;
    }
    from = bytes.size();
    return -1;
}

// A header value of digits; nullopt for anything else. Values past what a body
// could hold are clamped: the body then ends with the connection all the same.
std::optional<qint64> digits(QByteArrayView text)
{
    if (text.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (const char c : text) {
        if (!isDigit(c))
            return std::nullopt;
        if (value < std::numeric_limits<qint64>::max() / 10 - 1)
            value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

HttpAnswerHead::Result HttpAnswerHead::feed(QByteArrayView chunk)
{
    Result result;
    if (m_error || m_done) {
        result.error = m_error;
        result.body = chunk.toByteArray();
        return result;
    }
    m_buffer.append(chunk);
    while (true) {
        const qsizetype end = headEnd(m_buffer, m_searchFrom);
        if ((end < 0 ? m_used + m_buffer.size() : m_used + end) > kMaxBytes) {
            m_error = QStringLiteral("an HTTP head over the 64 KiB limit");
            m_buffer.clear();
            result.error = m_error;
            return result;
        }
        if (end < 0)
            return result;
        if (!read(QByteArrayView(m_buffer).first(end))) {
            m_error = QStringLiteral("not an HTTP answer");
            m_buffer.clear();
            result.error = m_error;
            return result;
        }
        m_buffer.remove(0, end);
        m_searchFrom = 0;
        // 101 switches protocols: no stream follows, so it is the answer.
        if (m_status >= 100 && m_status <= 199 && m_status != 101) {
            m_used += end;
            continue;
        }
        m_done = true;
        result.done = true;
        result.body = std::exchange(m_buffer, {});
        return result;
    }
}

bool HttpAnswerHead::read(QByteArrayView head)
{
    m_contentLength.reset();
    m_chunked = false;
    bool lengthSeen = false; // the first Content-Length counts, even when it is no number
    const QList<QByteArray> lines = head.toByteArray().split('\n');
    // "HTTP/1.x 200 …"
    const QByteArray statusLine = lines.value(0).trimmed();
    if (!statusLine.startsWith("HTTP/1.") || statusLine.size() < 12 || statusLine[8] != ' ' || !isDigit(statusLine[9])
        || !isDigit(statusLine[10]) || !isDigit(statusLine[11]) || (statusLine.size() > 12 && statusLine[12] != ' '))
        return false;
    m_status = (statusLine[9] - '0') * 100 + (statusLine[10] - '0') * 10 + (statusLine[11] - '0');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.first(colon).trimmed().toLower();
        const QByteArray value = line.sliced(colon + 1).trimmed();
        if (name == kContentLength && !lengthSeen) {
            lengthSeen = true;
            m_contentLength = digits(value);
        } else if (name == kTransferEncoding && value.toLower().contains("chunked")) {
            m_chunked = true;
        }
    }
    return true;
}

} // namespace orvane
