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

struct HeadCase {
    const char *what;
    QByteArray bytes;
    qsizetype cut; // fed in pieces of this many bytes; 0: whole
    bool done;
    int status;
    std::optional<qint64> length;
    bool chunked;
    QByteArray body;
    QString error; // empty: none
};

void PrintTo(const HeadCase &c, std::ostream *os) { *os << c.what; }

class AnswerHeads : public ::testing::TestWithParam<HeadCase> {};

TEST_P(AnswerHeads, AreReadAsTheyArrive)
{
    const HeadCase &c = GetParam();
    HttpAnswerHead head;
    bool done = false;
    QByteArray body;
    QString error;
    const qsizetype step = c.cut > 0 ? c.cut : c.bytes.size();
    for (qsizetype at = 0; at < c.bytes.size(); at += step) {
        const HttpAnswerHead::Result r = head.feed(QByteArrayView(c.bytes).sliced(at, std::min(step, c.bytes.size() - at)));
        if (done)
            body += r.body;
        if (r.done) {
            EXPECT_FALSE(done) << "the end is told once";
            done = true;
            body += r.body;
        }
        if (r.error && error.isEmpty())
            error = *r.error;
    }
    EXPECT_EQ(done, c.done);
    EXPECT_EQ(error, c.error);
    if (c.done) {
        EXPECT_EQ(head.status(), c.status);
        EXPECT_EQ(head.contentLength(), c.length);
        EXPECT_EQ(head.chunked(), c.chunked);
        EXPECT_EQ(body, c.body);
    }
    if (!c.error.isEmpty()) {
        EXPECT_EQ(head.buffered(), 0) << "a refused head is not kept";
    }
}

const QByteArray kStream = "HTTP/1.1 200 OK\r\nContent-Type: multipart/x-mixed-replace; boundary=OrvaneFrame\r\n"
                           "Cache-Control: no-cache\r\n\r\n--OrvaneFrame\r\n";
const QString kTooLong = QStringLiteral("an HTTP head over the 64 KiB limit");

INSTANTIATE_TEST_SUITE_P(
    Heads, AnswerHeads,
    ::testing::Values(
        HeadCase{"stream", kStream, 0, true, 200, std::nullopt, false, "--OrvaneFrame\r\n", {}},
        HeadCase{"byte_by_byte", kStream, 1, true, 200, std::nullopt, false, "--OrvaneFrame\r\n", {}},
        HeadCase{"bare_line_feeds", "HTTP/1.0 404 Not Found\nContent-Length: 9\n\nnot found", 3, true, 404, 9, false,
                 "not found", {}},
        HeadCase{"length_and_coding_in_any_case",
                 "HTTP/1.1 200 OK\r\ncOnTeNt-LeNgTh:  12 \r\nTRANSFER-ENCODING: gzip, Chunked\r\n\r\n", 0, true, 200,
                 12, true, {}, {}},
        HeadCase{"first_length_counts_and_a_bad_one_is_none",
                 "HTTP/1.1 200 OK\r\nContent-Length: x1\r\nContent-Length: 5\r\n\r\n", 0, true, 200, std::nullopt,
                 false, {}, {}},
        HeadCase{"interim_heads_are_passed_over",
                 "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 103 Early Hints\r\nLink: x\r\n\r\nHTTP/1.1 503 Busy\r\n\r\n", 7,
                 true, 503, std::nullopt, false, {}, {}},
        HeadCase{"switching_protocols_is_the_answer", "HTTP/1.1 101 Switching\r\n\r\n", 0, true, 101, std::nullopt,
                 false, {}, {}},
        HeadCase{"not_http", "SSH-2.0-OpenSSH_9.2\r\n\r\n", 0, false, 0, std::nullopt, false, {},
                 "not an HTTP answer"},
        HeadCase{"no_status", "HTTP/1.1 OK\r\n\r\n", 0, false, 0, std::nullopt, false, {}, "not an HTTP answer"},
        HeadCase{"at_the_limit", headOf(kLimit) + "body", 4096, true, 200, std::nullopt, false, "body", {}},
        HeadCase{"a_byte_over_in_one_piece", headOf(kLimit + 1), 0, false, 0, std::nullopt, false, {}, kTooLong},
        HeadCase{"a_byte_over_by_the_byte", headOf(kLimit + 1), 1, false, 0, std::nullopt, false, {}, kTooLong},
        HeadCase{"interim_heads_share_the_limit",
                 headOf(kLimit / 2, "HTTP/1.1 100 Continue") + headOf(kLimit / 2 + 1), 1000, false, 0, std::nullopt,
                 false, {}, kTooLong},
        HeadCase{"never_ends", QByteArray("HTTP/1.1 200 OK\r\n") + QByteArray(4 * kLimit, 'x'), 1000, false, 0,
                 std::nullopt, false, {}, kTooLong}),
    [](const ::testing::TestParamInfo<HeadCase> &param) { return std::string(param.param.what); });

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
