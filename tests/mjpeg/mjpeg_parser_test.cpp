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
}

// A server that answers the first request on each connection with `answer`, as it is.
struct RawServer {
    explicit RawServer(QByteArray text) : answer(std::move(text))
    {
        EXPECT_TRUE(server.listen(QHostAddress::LocalHost));
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            QTcpSocket *s = server.nextPendingConnection();
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                request += s->readAll();
                if (request.contains("\r\n\r\n") && !s->property("answered").toBool()) {
                    s->setProperty("answered", true);
                    s->write(answer);
                }
            });
        });
    }
    QByteArray answer;
    QByteArray request;
    QTcpServer server;
};

TEST(MjpegStream, AnswersItDoesNotStreamEndItWithTheirText)
{
    const QByteArray ok = "HTTP/1.1 200 OK\r\nContent-Type: multipart/x-mixed-replace; boundary=b\r\n";
    struct Case {
        const char *what;
        QByteArray answer;
        QString ended;
        QList<QByteArray> frames;
    };
    const QList<Case> cases = {
        {"part over the limit", ok + "\r\n--b\r\nContent-Length: 999999999\r\n\r\n",
         "Stream error: a part over the 32 MiB limit"},
        {"redirect", "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.2/stream\r\nContent-Length: 0\r\n\r\n",
         "Server error 302"},
        {"chunked", ok + "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n", "Stream error: a chunked answer"},
        {"not HTTP", "SSH-2.0-OpenSSH_9.2\r\n\r\n", "Stream error: not an HTTP answer"},
        // A body of a given length ends there: what follows is not read.
        {"sized body",
         ok + "Content-Length: " + QByteArray::number(part(kFirst).size()) + "\r\n\r\n" + part(kFirst) + part(kSecond),
         "Stream ended.",
         {kFirst}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RawServer raw(c.answer);
        MjpegStream stream;
        const StreamRun run = runStream(stream, streamUrl(raw.server.serverPort()), 99);
        EXPECT_EQ(run.ended, c.ended);
        EXPECT_EQ(run.frames, c.frames);
        EXPECT_TRUE(raw.request.startsWith("GET /stream HTTP/1.1\r\n")) << raw.request.toStdString();
        EXPECT_TRUE(
            raw.request.contains(QString("\r\nHost: 127.0.0.1:%1\r\n").arg(raw.server.serverPort()).toLatin1()));
    }

    MjpegStream stream;
    EXPECT_EQ(runStream(stream, QUrl("ftp://127.0.0.1:1/stream"), 1).ended, "Cannot connect: Not an http address");
}

TEST(MjpegStream, AnEndlessAnswerHeadIsRefusedAndItsConnectionClosed)
{
    FakeMjpegServer server;
    server.endlessHeadBytes = 256 * 1024; // per 40 ms: about 6 MB/s
    MjpegStream stream;
    const qint64 before = statusKiB(0, "VmRSS");
    const StreamRun run = runStream(stream, streamUrl(server.port()), 1);
    EXPECT_FALSE(run.answered);
    EXPECT_EQ(run.ended, "Stream error: an HTTP head over the 64 KiB limit");
    EXPECT_TRUE(waitUntil([&] { return server.openConnections() == 0; }, 5s)) << "the phone closes the connection";
    const qint64 sent = server.headBytesSent();
    spin(500ms);
    EXPECT_EQ(server.headBytesSent(), sent) << "nothing more goes to a closed connection";
    const qint64 after = statusKiB(0, "VmRSS");
    std::printf("stream reader against an endless head: %.1f MB sent before the close, RSS %.1f MB before, "
                "%.1f MB after, peak %.1f MB\n",
                sent / 1e6, before / 1024.0, after / 1024.0, statusKiB(0, "VmHWM") / 1024.0);
    // Read on and on, the head took about 24 MB from the server in 9 seconds here.
    EXPECT_LT(sent, 8'000'000);
    EXPECT_LT(after - before, 128 * 1024); // generous: sanitizers' own memory counts too
}

// The connect limit and close() both close the connection: the server sees it go.
TEST(MjpegStream, TheConnectLimitAndCloseCloseTheConnection)
{
    struct Case {
        const char *what;
        bool silent;
        int headBytes; // per 40 ms, of a head that never ends
        bool closeWhenLive;
    };
    const QList<Case> cases = {
        {"never answered, timed out", true, 0, false},
        {"head trickling, timed out", false, 16, false},
        {"head trickling, closed", false, 16, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FakeMjpegServer server;
        server.silent = c.silent;
        server.endlessHeadBytes = c.headBytes;
        MjpegStream stream;
        QSignalSpy ended(&stream, &MjpegStream::ended);
        stream.open(streamUrl(server.port()), 1s);
        ASSERT_TRUE(waitUntil([&] { return server.openConnections() == 1; }));
        if (c.closeWhenLive) {
            spin(200ms);
            stream.close();
        } else {
            ASSERT_TRUE(ended.wait(5000));
            EXPECT_TRUE(ended.first().first().toString().startsWith("Cannot connect: Connection timed out after 1 "
                                                                    "seconds"))
                << ended.first().first().toString().toStdString();
        }
        EXPECT_TRUE(waitUntil([&] { return server.openConnections() == 0; }, 2s));
        spin(100ms);
        EXPECT_EQ(ended.size(), c.closeWhenLive ? 0 : 1) << "close() is silent; a time-out is told once";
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
    EXPECT_TRUE(waitUntil([&] { return server.openConnections() == 0; }, 2s)) << "the connection is closed";
    spin(200ms);
    EXPECT_EQ(ended.size(), 0);
}

} // namespace
