// The stream answer's HTTP head over the ways it can arrive: its status, body length
// and coding, the body bytes that came with it, interim heads, and its byte limit.
#include "services/mjpeg/http_answer_head.h"

#include <QList>
#include <gtest/gtest.h>

using namespace orvane;

namespace {

constexpr qsizetype kLimit = HttpAnswerHead::kMaxBytes;

// A head of exactly `size` bytes: status line, one padding header, blank line.
QByteArray headOf(qsizetype size, const QByteArray &status = "HTTP/1.1 200 OK")
{
    const QByteArray start = status + "\r\nX-Pad: ";
    const QByteArray end = "\r\n\r\n";
    return start + QByteArray(size - start.size() - end.size(), 'p') + end;
}

// Feeds `bytes` in pieces of `cut` bytes (0: whole) and collects what came back.
struct Fed {
    bool done = false;
    QByteArray body; // after the head, with its end and past it
    QString error;
};
Fed feedAll(HttpAnswerHead &head, const QByteArray &bytes, qsizetype cut)
{
    Fed fed;
    const qsizetype step = cut > 0 ? cut : bytes.size();
    for (qsizetype at = 0; at < bytes.size(); at += step) {
        const HttpAnswerHead::Result r = head.feed(QByteArrayView(bytes).sliced(at, std::min(step, bytes.size() - at)));
        EXPECT_FALSE(r.done && fed.done) << "the end is told once";
        if (r.done || fed.done)
            fed.body += r.body;
        fed.done = fed.done || r.done;
        if (r.error && fed.error.isEmpty())
            fed.error = *r.error;
    }
    return fed;
}

const QByteArray kStream = "HTTP/1.1 200 OK\r\nContent-Type: multipart/x-mixed-replace; boundary=OrvaneFrame\r\n"
                           "Cache-Control: no-cache\r\n\r\n--OrvaneFrame\r\n";

TEST(AnswerHead, IsReadAsItArrives)
{
    struct Case {
        const char *what;
        QByteArray bytes;
        qsizetype cut;
        int status;
        std::optional<qint64> length;
        bool chunked;
        QByteArray body;
    };
    const QList<Case> cases = {
        {"stream", kStream, 0, 200, std::nullopt, false, "--OrvaneFrame\r\n"},
        {"byte by byte", kStream, 1, 200, std::nullopt, false, "--OrvaneFrame\r\n"},
        {"bare line feeds", "HTTP/1.0 404 Not Found\nContent-Length: 9\n\nnot found", 3, 404, 9, false, "not found"},
        {"length and coding in any case",
         "HTTP/1.1 200 OK\r\ncOnTeNt-LeNgTh:  12 \r\nTRANSFER-ENCODING: gzip, Chunked\r\n\r\n",
         0,
         200,
         12,
         true,
         {}},
        {"the first length counts, and a bad one is none",
         "HTTP/1.1 200 OK\r\nContent-Length: x1\r\nContent-Length: 5\r\n\r\n",
         0,
         200,
         std::nullopt,
         false,
         {}},
        {"interim heads are passed over",
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 103 Early Hints\r\nLink: x\r\n\r\nHTTP/1.1 503 Busy\r\n\r\n",
         7,
         503,
         std::nullopt,
         false,
         {}},
        {"switching protocols is the answer", "HTTP/1.1 101 Switching\r\n\r\n", 0, 101, std::nullopt, false, {}},
        {"at the limit", headOf(kLimit) + "body", 4096, 200, std::nullopt, false, "body"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        HttpAnswerHead head;
        const Fed fed = feedAll(head, c.bytes, c.cut);
        EXPECT_TRUE(fed.done);
        EXPECT_EQ(fed.error, "");
        EXPECT_EQ(head.status(), c.status);
        EXPECT_EQ(head.contentLength(), c.length);
        EXPECT_EQ(head.chunked(), c.chunked);
        EXPECT_EQ(fed.body, c.body);
    }
}

TEST(AnswerHead, OneOverItsLimitOrNotHttpIsRefused)
{
    const QString tooLong = QStringLiteral("an HTTP head over the 64 KiB limit");
    const QString notHttp = QStringLiteral("not an HTTP answer");
    struct Case {
        const char *what;
        QByteArray bytes;
        qsizetype cut;
        QString error;
    };
    const QList<Case> cases = {
        {"not HTTP", "SSH-2.0-OpenSSH_9.2\r\n\r\n", 0, notHttp},
        {"no status", "HTTP/1.1 OK\r\n\r\n", 0, notHttp},
        {"a byte over, in one piece", headOf(kLimit + 1), 0, tooLong},
        {"a byte over, byte by byte", headOf(kLimit + 1), 1, tooLong},
        {"interim heads share the limit", headOf(kLimit / 2, "HTTP/1.1 100 Continue") + headOf(kLimit / 2 + 1), 1000,
         tooLong},
        {"never ends", QByteArray("HTTP/1.1 200 OK\r\n") + QByteArray(4 * kLimit, 'x'), 1000, tooLong},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        HttpAnswerHead head;
        const Fed fed = feedAll(head, c.bytes, c.cut);
        EXPECT_FALSE(fed.done);
        EXPECT_EQ(fed.error, c.error);
        EXPECT_EQ(head.buffered(), 0) << "a refused head is not kept";
    }
}

TEST(AnswerHead, AFailedHeadStaysFailed)
{
    HttpAnswerHead head;
    EXPECT_TRUE(head.feed("HTTP/1.1 2").error == std::nullopt);
    EXPECT_TRUE(head.feed(QByteArray(kLimit, 'x')).error);
    const HttpAnswerHead::Result later = head.feed("00 OK\r\n\r\n");
    EXPECT_TRUE(later.error);
    EXPECT_FALSE(later.done);
}

} // namespace
