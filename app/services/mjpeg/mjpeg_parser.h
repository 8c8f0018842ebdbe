#pragma once
// Cuts the JPEG frames out of a multipart MJPEG body by their Content-Length
// headers, chunk by chunk as the bytes arrive. Boundary lines are never read on
// their own: whatever lies between one frame and the next header block becomes the
// start of the next header text, where only the Content-Length value counts.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>

namespace orvane {

class MjpegParser {
public:
    // A part that announces more is refused: a hostile stream must not make the
    // phone allocate without limit.
    static constexpr qsizetype kMaxPartBytes = qsizetype(32) * 1024 * 1024;
    // Bytes waiting for the end of a header block; they may hold a whole skipped
    // part (a header without Content-Length), so the bound is a part's and a bit.
    static constexpr qsizetype kMaxHeaderWait = kMaxPartBytes + 64 * 1024;

    struct Result {
        QList<QByteArray> frames;     // complete frames, in stream order
        std::optional<QString> error; // the stream cannot go on (the parser stays failed)
    };

    Result feed(QByteArrayView chunk);

    // -1 while a header block is expected.
    qsizetype expectedLength() const { return m_expected; }
    qsizetype buffered() const { return m_buffer.size(); }

    // The first "Content-Length:\s*(\d+)" in `text`, ignoring case; nullopt without
    // one. A value past kMaxPartBytes comes back as kMaxPartBytes + 1.
    static std::optional<qsizetype> contentLength(QByteArrayView text);

private:
    QByteArray m_buffer;
    qsizetype m_expected = -1;
    qsizetype m_searchFrom = 0; // where the search for CR LF CR LF goes on
    std::optional<QString> m_error;
};

} // namespace orvane
