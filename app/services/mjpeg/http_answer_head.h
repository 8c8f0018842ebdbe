#pragma once
// The head of the stream server's HTTP/1.x answer (status line and header block),
// read as its bytes arrive. The server is not trusted: a head that has not ended
// within kMaxBytes is refused, so an endless one cannot grow the phone. Interim
// (1xx) heads are passed over, within the same byte budget.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace orvane {

class HttpAnswerHead {
public:
    static constexpr qsizetype kMaxBytes = 64 * 1024;

    struct Result {
        bool done = false;            // the head has ended; status() and the rest are read
        QByteArray body;              // bytes after the head that came with its end
        std::optional<QString> error; // not an answer we read (the reader stays failed)
    };

    Result feed(QByteArrayView chunk);

    int status() const { return m_status; }
    // The body's length when the answer gives one; nullopt: it ends with the connection.
    std::optional<qint64> contentLength() const { return m_contentLength; }
    bool chunked() const { return m_chunked; }
    qsizetype buffered() const { return m_buffer.size(); }

private:
    // Reads one complete head (without its blank line); false when it is not HTTP.
    bool read(QByteArrayView head);

    QByteArray m_buffer;
    qsizetype m_searchFrom = 0; // where the search for the blank line goes on
    qsizetype m_used = 0;       // bytes of interim heads already passed over
    int m_status = 0;
    std::optional<qint64> m_contentLength;
    bool m_chunked = false;
    bool m_done = false;
    std::optional<QString> m_error;
};

} // namespace orvane
