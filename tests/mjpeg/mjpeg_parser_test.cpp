// The MJPEG body parser over the ways a body can arrive, and the stream request
// against a stand-in stream server on loopback.
#include "services/mjpeg/mjpeg_parser.h"
#include "services/mjpeg/mjpeg_stream.h"
#include "support/fake_mjpeg_server.h"
#include "support/test_support.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <functional>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono_literals;

namespace {

QByteArray part(const QByteArray &body, const QByteArray &lengthHeader = "Content-Length: ")
{
    QByteArray head = "--OrvaneFrame\r\nContent-Type: image/jpeg\r\n";
    if (!lengthHeader.isEmpty())
        head += lengthHeader + QByteArray::number(body.size()) + "\r\n";
    return head + "\r\n" + body + "\r\n";
}

// Bodies hold the boundary's and a header block's bytes too: only lengths cut them.
const QByteArray kFirst = "\xff\xd8 first \r\n\r\n--OrvaneFrame\r\n \xff\xd9";
const QByteArray kSecond = "\xff\xd8 second Content-Length: 99 \xff\xd9";
const QByteArray kThird = "\xff\xd8 third \xff\xd9";

struct Chunking {
    const char *what;
    QByteArray body;
    std::function<QList<QByteArray>(const QByteArray &)> cut;
    QList<QByteArray> frames;
    QString error; // empty: none
};

void PrintTo(const Chunking &c, std::ostream *os) { *os << c.what; }

QList<QByteArray> whole(const QByteArray &b) { return {b}; }
QList<QByteArray> byteByByte(const QByteArray &b)
{
    QList<QByteArray> chunks;
    for (char c : b)
        chunks << QByteArray(1, c);
    return chunks;
}
// Cut in the middle of the CR LF CR LF and of the length's digits.
QList<QByteArray> awkward(const QByteArray &b)
{
    QList<QByteArray> chunks;
    const QList<qsizetype> cuts{b.indexOf("\r\n\r\n") + 1, b.indexOf("th: ") + 5, b.indexOf("\r\n\r\n") + 3};
    qsizetype from = 0;
    for (qsizetype at : cuts) {
        chunks << b.mid(from, at - from);
        from = at;
    }
    chunks << b.mid(from);
    return chunks;
}

class MjpegChunkings : public ::testing::TestWithParam<Chunking> {};

TEST_P(MjpegChunkings, YieldTheFramesInOrder)
{
    const Chunking &c = GetParam();
    MjpegParser parser;
    QList<QByteArray> frames;
    QString error;
    for (const QByteArray &chunk : c.cut(c.body)) {
        const MjpegParser::Result r = parser.feed(chunk);
        frames += r.frames;
        if (r.error && error.isEmpty())
            error = *r.error;
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(error, c.error);
}

const QByteArray kThree = part(kFirst) + part(kSecond) + part(kThird);

INSTANTIATE_TEST_SUITE_P(
    Bodies, MjpegChunkings,
    ::testing::Values(Chunking{"whole", kThree, whole, {kFirst, kSecond, kThird}, {}},
                      Chunking{"byte_by_byte", kThree, byteByByte, {kFirst, kSecond, kThird}, {}},
                      Chunking{"split_in_separators_and_digits", part(kFirst), awkward, {kFirst}, {}},
                      Chunking{"two_parts_in_one_chunk",
                               part(kFirst) + part(kSecond),
                               [](const QByteArray &b) {
                                   return QList<QByteArray>{b, part(kThird)};
                               },
                               {kFirst, kSecond, kThird},
                               {}},
                      Chunking{"length_in_any_case_and_spacing",
                               part(kFirst, "cOnTeNt-LeNgTh:\t  ") + part(kSecond, "CONTENT-LENGTH:"),
                               whole,
                               {kFirst, kSecond},
                               {}},
                      // A part without a length is skipped: its bytes become the start of the next
                      // header text, and the frame after it comes with the next chunk.
                      Chunking{"part_without_length",
                               part(kThird, {}) + part(kSecond),
                               [](const QByteArray &b) {
                                   return QList<QByteArray>{b, part(kFirst)};
                               },
                               {kSecond, kFirst},
                               {}},
                      Chunking{"empty_part", part({}) + part(kThird), whole, {QByteArray(), kThird}, {}},
                      Chunking{"oversize_part",
                               "--OrvaneFrame\r\nContent-Length: 33554433\r\n\r\n" + QByteArray(64, 'x') + part(kThird),
                               whole,
                               {},
                               "a part over the 32 MiB limit"},
                      Chunking{"absurd_length",
                               part(kFirst) + "Content-Length: 99999999999999999999999999\r\n\r\n" + part(kThird),
                               whole,
                               {kFirst},
                               "a part over the 32 MiB limit"}),
    [](const ::testing::TestParamInfo<Chunking> &param) { return std::string(param.param.what); });

TEST(MjpegParser, ALengthAtTheLimitIsTakenAndAHeaderThatNeverEndsIsRefused)
{
    MjpegParser parser;
    const QByteArray head = "Content-Length: " + QByteArray::number(MjpegParser::kMaxPartBytes) + "\r\n\r\n";
    EXPECT_FALSE(parser.feed(head).error);
    EXPECT_EQ(parser.expectedLength(), MjpegParser::kMaxPartBytes);
    const auto done = parser.feed(QByteArray(MjpegParser::kMaxPartBytes, 'j'));
    ASSERT_EQ(done.frames.size(), 1);
    EXPECT_EQ(done.frames.first().size(), MjpegParser::kMaxPartBytes);
    EXPECT_EQ(parser.buffered(), 0);

    MjpegParser endless;
    const QByteArray noise(1024 * 1024, '-');
    std::optional<QString> error;
    for (int i = 0; i < 40 && !error; ++i)
        error = endless.feed(noise).error;
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->startsWith("no part header in"));
    EXPECT_EQ(endless.buffered(), 0);
    EXPECT_TRUE(endless.feed("Content-Length: 1\r\n\r\nx").error) << "a failed stream stays failed";
}

// ---- the request ----

struct StreamRun {
    QList<QByteArray> frames;
    bool answered = false;
    QString ended;
};

StreamRun runStream(MjpegStream &stream, const QUrl &url, int framesWanted, std::chrono::milliseconds limit = 10s)
{
    StreamRun run;
    QObject::connect(&stream, &MjpegStream::answered, [&] { run.answered = true; });
    QObject::connect(&stream, &MjpegStream::frameReceived, [&](const QByteArray &f) { run.frames << f; });
    QObject::connect(&stream, &MjpegStream::ended, [&](const QString &t) { run.ended = t; });
    stream.open(url, 2s);
    waitUntil([&] { return !run.ended.isEmpty() || run.frames.size() >= framesWanted; }, limit);
    return run;
}

QUrl streamUrl(quint16 port) { return QUrl(QString("http://127.0.0.1:%1/stream").arg(port)); }

TEST(MjpegStream, FramesArriveUntilTheServerEndsTheStream)
{
    FakeMjpegServer server;
    MjpegStream stream;
    StreamRun run = runStream(stream, streamUrl(server.port()), 3);
    EXPECT_TRUE(run.answered);
    ASSERT_GE(run.frames.size(), 3);
    EXPECT_EQ(run.frames.first(), server.frame);
    server.closeStreams();
    EXPECT_TRUE(waitUntil([&] { return !run.ended.isEmpty(); }));
    EXPECT_EQ(run.ended, "Stream ended.");
}

TEST(MjpegStream, EachFailureEndsWithItsText)
{
    {
        FakeMjpegServer server;
        server.status = 404;
        MjpegStream stream;
        EXPECT_EQ(runStream(stream, streamUrl(server.port()), 1).ended, "Server error 404");
    }
    {
        FakeMjpegServer gone;
        const quint16 port = gone.port();
        gone.stop();
        MjpegStream stream;
        const QString text = runStream(stream, streamUrl(port), 1).ended;
        EXPECT_TRUE(text.startsWith("Cannot connect: ")) << text.toStdString();
        EXPECT_TRUE(text.contains(QString("127.0.0.1:%1").arg(port))) << text.toStdString();
    }
    {
        FakeMjpegServer silent;
        silent.silent = true;
        MjpegStream stream;
        const QString text = runStream(stream, streamUrl(silent.port()), 1).ended;
        EXPECT_TRUE(text.startsWith("Cannot connect: Connection timed out after 2 seconds")) << text.toStdString();
    }
    {
        // A part that claims more than the limit ends the stream.
        MjpegStream stream;
        StreamRun run;
        QObject::connect(&stream, &MjpegStream::ended, [&](const QString &t) { run.ended = t; });
        QTcpServer raw;
        ASSERT_TRUE(raw.listen(QHostAddress::LocalHost));
        QObject::connect(&raw, &QTcpServer::newConnection, [&] {
            QTcpSocket *s = raw.nextPendingConnection();
            s->write("HTTP/1.1 200 OK\r\nContent-Type: multipart/x-mixed-replace; boundary=b\r\n\r\n"
                     "--b\r\nContent-Length: 999999999\r\n\r\n");
        });
        stream.open(streamUrl(raw.serverPort()), 2s);
        EXPECT_TRUE(waitUntil([&] { return !run.ended.isEmpty(); }));
        EXPECT_EQ(run.ended, "Stream error: a part over the 32 MiB limit");
    }
}

TEST(MjpegStream, CloseIsSilent)
{
    FakeMjpegServer server;
    MjpegStream stream;
    QSignalSpy ended(&stream, &MjpegStream::ended);
    QSignalSpy frames(&stream, &MjpegStream::frameReceived);
    stream.open(streamUrl(server.port()));
    ASSERT_TRUE(frames.wait(5000));
    stream.close();
    spin(200ms);
    EXPECT_EQ(ended.size(), 0);
}

} // namespace
