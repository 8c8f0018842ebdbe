// The MJPEG server on loopback: the "OK" page, the stream's framing, who may watch,
// which pages may read it, malformed request heads, viewers that are slow, silent or
// gone, and a process that runs out of descriptors for a while.
#include "services/connection_check/lan_addresses.h"
#include "host/plugins/jpeg_encoder.h"
#include "host/plugins/mjpeg_server.h"
#include "services/mjpeg/mjpeg_stream.h"
#include "stream_client.h"
#include "support/test_support.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <QTimer>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace orvane::host;
using orvane::test::StreamClient;
namespace test = orvane::test;

namespace {

// Both constants are in host byte order, the form setAllowedViewers is given here; stalledViewer
// converts with htonl before it fills a socket address.
const quint32 kLoopback = 0x7f000001;  // 127.0.0.1
const quint32 kLoopback2 = 0x7f000002; // 127.0.0.2

// The image is converted first so that its bytes match the BGRX layout named in the RawFrame. The
// frame carries only a pointer to the pixels, so the converted copy is held in a named local that
// lives until encode returns.
QByteArray jpegOf(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32); // B, G, R, X in memory
    JpegEncoder encoder;
    return *encoder.encode(
        {rgb.constBits(), rgb.width(), rgb.height(), int(rgb.bytesPerLine()), RawFrame::Layout::BGRX}, 0.6);
}

QByteArray solidJpeg(QColor color, QSize size = {64, 48})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return jpegOf(image);
}

// Noise barely compresses: big frames that fill socket buffers quickly.
QByteArray noiseJpeg(int seed)
{
    // At four bytes a pixel this is 640 × 480 × 4 = 1,228,800 bytes before encoding. The generator
    // is seeded with the argument, so equal seeds give equal pixels and different seeds give
    // different frames.
    QImage image(640, 480, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    // The fill goes row by row through scanLine and writes one quint32 per pixel, so width() is
    // the count of words in a row.
    for (int y = 0; y < image.height(); ++y)
        random.fillRange(reinterpret_cast<quint32 *>(image.scanLine(y)), image.width());
    return jpegOf(image);
}

// A raw socket from `from`, not yet connected.
int socketFrom(quint32 from)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in source{};
    source.sin_family = AF_INET;
    source.sin_addr.s_addr = htonl(from);
    ::bind(fd, reinterpret_cast<sockaddr *>(&source), sizeof source);
    return fd;
}

// Connects `fd` to the server and sends `request`; takes no new descriptor.
bool connectAndAsk(int fd, quint16 port, QByteArrayView request = "GET /stream HTTP/1.1\r\nHost: mac\r\n\r\n")
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(kLoopback);
    return ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && ::send(fd, request.data(), size_t(request.size()), MSG_NOSIGNAL) == ssize_t(request.size());
}

// A raw viewer that asks for the stream and then never reads.
int stalledViewer(quint16 port, quint32 from = kLoopback)
{
    const int fd = socketFrom(from);
    const int small = 4096;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    if (!connectAndAsk(fd, port)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// While it lives, this process can open no descriptor: the soft limit goes below every
// descriptor open, as when the table is full. Unlike filling the table, no descriptor
// that another thread closes meanwhile (the sanitizers' memory probes open and close
// pipes) can be handed out again.
class DescriptorShortage {
public:
    DescriptorShortage()
    {
        ::getrlimit(RLIMIT_NOFILE, &m_saved);
        for (int fd = 0; fd < int(std::min<rlim_t>(m_saved.rlim_cur, 1 << 16)); ++fd)
            m_open += ::fcntl(fd, F_GETFD) != -1;
        rlimit none = m_saved;
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_NOFILE, &none);
    }
    ~DescriptorShortage() { ::setrlimit(RLIMIT_NOFILE, &m_saved); }
    rlim_t usualLimit() const { return m_saved.rlim_cur; }
    int open() const { return m_open; }
    // Whether a copy of the open descriptor `fd` is refused for want of a number.
    static bool inForce(int fd)
    {
        const int copy = ::dup(fd);
        if (copy >= 0)
            ::close(copy);
        return copy < 0 && errno == EMFILE;
    }

private:
    rlimit m_saved{};
    int m_open = 0;
};

// What arrives on `fd` until `done` holds or `limit` passes.
QByteArray readUntil(int fd, const std::function<bool(const QByteArray &)> &done, std::chrono::milliseconds limit)
{
    QByteArray received;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    char buffer[65536];
    while (!done(received) && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        received.append(buffer, n);
    }
    return received;
}

// GoogleTest builds a new fixture for each test, so each one starts with its own running server,
// no pushed image and only the first loopback address allowed. Tests that need a second address
// call setAllowedViewers again.
class MjpegServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.start();
        server.setAllowedViewers({kLoopback});
    }

    // A client becomes a viewer only after the server has handled its request, which is later than
    // the moment its connect succeeds. Tests wait here before they rely on the count. The
    // comparison is for equality, so the same call also waits for viewers to disappear.
    bool waitForViewers(int count)
    {
        return test::waitUntil([&] { return server.viewerCount() == count; }, std::chrono::seconds(5));
    }

    MJPEGServer server{0};
};

} // namespace

TEST_F(MjpegServerTest, AnyOtherRequestGetsTheOkPageAndIsClosed)
{
    const QByteArray okPage = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nOK";
    ASSERT_EQ(okPage.size(), 40);
    for (const QByteArray &request :
         {QByteArray("GET / HTTP/1.1\r\nHost: mac\r\n\r\n"), QByteArray("POST /stream HTTP/1.1\r\nHost: mac\r\n\r\n"),
          QByteArray("get /stream HTTP/1.1\r\nHost: mac\r\n\r\n"),
          QByteArray("GET /streams HTTP/1.1\r\nHost: mac\r\n\r\n"),
          QByteArray("GET / HTTP/1.1\r\nHost: mac\r\nX-Path: GET /stream\r\n\r\n")}) {
        SCOPED_TRACE(request.toStdString());
        StreamClient client(server.port(), request);
        ASSERT_TRUE(client.connected());
        ASSERT_TRUE(client.waitForClose());
        EXPECT_EQ(client.received(), okPage);
    }
    EXPECT_EQ(server.viewerCount(), 0);
}

TEST_F(MjpegServerTest, StreamHasItsHeaderAndOnePartPerImage)
{
    EXPECT_GT(server.port(), 0) << "port 0 binds a free port and reports it";
    // The query string shows that a path with parameters still counts as the stream.
    StreamClient client(server.port(), "GET /stream?t=1 HTTP/1.1\r\nHost: mac\r\n\r\n");
    ASSERT_TRUE(waitForViewers(1));
    // No image has been pushed yet, so the head has to arrive on its own and cannot be held back
    // until the first part.
    ASSERT_TRUE(test::waitUntil([&] { return !client.head().isEmpty(); }));
    EXPECT_EQ(client.head(),
              "HTTP/1.1 200 OK\r\nContent-Type: multipart/x-mixed-replace; boundary=OrvaneFrame\r\n"
              "Cache-Control: no-cache\r\nConnection: keep-alive\r\n\r\n");
    EXPECT_TRUE(client.parts().isEmpty()) << "no image before the first push";

    const QList<QColor> colors{Qt::red, Qt::green, Qt::blue};
    QList<QByteArray> pushed;
    // Each part is awaited before the next push. A viewer that lags may miss images, and then the
    // exact comparison of the lists below would not hold.
    for (const QColor &color : colors) {
        pushed.append(solidJpeg(color));
        server.pushFrame(pushed.last());
        ASSERT_TRUE(client.waitForParts(int(pushed.size())));
    }
    // The flag starts as true so that the check passes only if parts() actually writes false into
    // it.
    bool malformed = true;
    EXPECT_EQ(client.parts(&malformed), pushed);
    EXPECT_FALSE(malformed);
    for (int i = 0; i < colors.size(); ++i) {
        const QImage image = QImage::fromData(client.parts()[i], "JPEG");
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(64, 48));
        // JPEG is lossy, so the centre pixel of the 64 × 48 image is compared by hue with some
        // slack: for green, whose hue is 120, anything from 111 to 129 passes.
        EXPECT_LT(std::abs(QColor(image.pixel(32, 24)).hue() - colors[i].hue()), 10);
    }
    EXPECT_FALSE(client.closedByPeer());
}

TEST(MjpegServerPageOrigin, OnlyAPageAtAnAddressOfTheDesktopMayReadTheStream)
{
    struct Case {
        const char *what;
        QByteArray headers;
        quint16 pagePort;
        QByteArray allowed;
    };
    const QList<QByteArray> ownHosts{"127.0.0.1", "localhost", "[::1]", "127.0.0.30"};
    const Case cases[] = {
        {"the deck's page at a LAN address", "Host: 127.0.0.30:40001\r\nOrigin: http://127.0.0.30:53117\r\n", 53117,
         "http://127.0.0.30:53117"},
        {"at localhost, names in any case", "host: localhost:40001\r\nORIGIN: http://localhost:53117\r\n", 53117,
         "http://localhost:53117"},
        {"at 127.0.0.1, Host without a port", "Host: 127.0.0.1\r\nOrigin: http://127.0.0.1:53117\r\n", 53117,
         "http://127.0.0.1:53117"},
        {"at the IPv6 loopback", "Host: [::1]:40001\r\nOrigin: http://[::1]:53117\r\n", 53117, "http://[::1]:53117"},
        {"a name rebound to the desktop", "Host: rebound.example:40001\r\nOrigin: http://rebound.example:53117\r\n",
         53117, ""},
        {"a loopback address the desktop is not reached at",
         "Host: 127.0.0.20:40001\r\nOrigin: http://127.0.0.20:53117\r\n", 53117, ""},
        {"an origin at another of its addresses", "Host: 127.0.0.1:40001\r\nOrigin: http://127.0.0.30:53117\r\n", 53117,
         ""},
        {"another port of that host", "Host: 127.0.0.1:40001\r\nOrigin: http://127.0.0.1:3000\r\n", 53117, ""},
        {"the deck's page over https", "Host: 127.0.0.30:40001\r\nOrigin: https://127.0.0.30:53117\r\n", 53117,
         "https://127.0.0.30:53117"},
        {"https on another port", "Host: 127.0.0.30:40001\r\nOrigin: https://127.0.0.30:3000\r\n", 53117, ""},
        {"another scheme", "Host: 127.0.0.30:40001\r\nOrigin: wss://127.0.0.30:53117\r\n", 53117, ""},
        {"an origin with a path", "Host: 127.0.0.1:40001\r\nOrigin: http://127.0.0.1:53117/deck\r\n", 53117, ""},
        {"no origin (the app, an image)", "Host: 127.0.0.1:40001\r\n", 53117, ""},
        {"no page port set", "Host: 127.0.0.1:40001\r\nOrigin: http://127.0.0.1:53117\r\n", 0, ""},
    };
    for (const Case &c : cases) {
        const auto request = parseStreamRequest("GET /stream HTTP/1.1\r\n" + c.headers + "\r\n");
        ASSERT_TRUE(request) << c.what;
        EXPECT_EQ(allowedPageOrigin(*request, c.pagePort, ownHosts), c.allowed) << c.what;
    }
}

TEST_F(MjpegServerTest, TheDesktopsPageGetsTheStreamWithItsOriginAllowed)
{
    server.setPagePort(53117);
    const QStringList lan = orvane::lanIpv4Addresses();
    struct Case {
        QByteArray host;
        bool allowed;
    };
    QList<Case> cases{{"127.0.0.1", true}, {"localhost", true}, {"rebound.example", false}};
    if (!lan.isEmpty())
        cases.append({lan.first().toLatin1(), true});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.host.toStdString());
        const QByteArray origin = "http://" + c.host + ":53117";
        StreamClient client(server.port(),
                            "GET /stream HTTP/1.1\r\nHost: " + c.host + ":9\r\nOrigin: " + origin + "\r\n\r\n");
        ASSERT_TRUE(test::waitUntil([&] { return !client.head().isEmpty(); }));
        EXPECT_TRUE(client.head().startsWith("HTTP/1.1 200 OK\r\nContent-Type: multipart/x-mixed-replace"));
        EXPECT_EQ(client.head().contains("\r\nAccess-Control-Allow-Origin: " + origin + "\r\nVary: Origin\r\n"),
                  c.allowed)
            << client.head().toStdString();
        EXPECT_EQ(client.head().contains("Access-Control"), c.allowed);
    }
}

TEST(MjpegServerHeads, MalformedHeadsGetBadRequestAndAreClosed)
{
    MJPEGServer server(0, {.requestLimit = std::chrono::milliseconds(300)});
    server.start();
    server.setAllowedViewers({kLoopback});
    server.setPagePort(53117);
    const QByteArray get = "GET /stream HTTP/1.1\r\n";
    const QByteArray host = "Host: 127.0.0.1:9\r\n";
    const QByteArray origin = "Origin: http://127.0.0.1:53117";
    const QByteArray filler = get + host + "X-Filler: ";
    struct Case {
        const char *what;
        QByteArray head;
    };
    const Case cases[] = {
        {"a bare CR in Origin", get + host + origin + "\rAccess-Control-Allow-Credentials: true\r\n\r\n"},
        {"a bare CR in Host", get + "Host: 127.0.0.1\r:9\r\n" + origin + "\r\n\r\n"},
        {"a bare CR in the request line", "GET /stream\rX HTTP/1.1\r\n" + host + "\r\n"},
        {"a bare LF", "GET /stream HTTP/1.1\n" + host + "\r\n"},
        {"a tab", get + "Host:\t127.0.0.1:9\r\n\r\n"},
        {"a NUL", get + host + origin + QByteArray(1, '\0') + "\r\n\r\n"},
        {"an escape", get + host + "X-Name: \x1b[2J\r\n\r\n"},
        {"a DEL", get + host + origin + "\x7f\r\n\r\n"},
        {"no Host", get + origin + "\r\n\r\n"},
        {"two Hosts", get + host + "host: rebound.example:9\r\n\r\n"},
        {"an empty Host", get + "Host:\r\n\r\n"},
        {"a Host that names no host", get + "Host: 127.0.0.1:9/x\r\n\r\n"},
        {"two Origins", get + host + origin + "\r\n" + origin + "\r\n\r\n"},
        {"a folded header line", get + host + " " + origin + "\r\n\r\n"},
        {"a space before the colon", get + "Host : 127.0.0.1:9\r\n\r\n"},
        {"a line without a colon", get + host + "Origin\r\n\r\n"},
        {"a request line without a version", "GET /stream\r\n" + host + "\r\n"},
        {"a request line with two spaces", "GET  /stream HTTP/1.1\r\n" + host + "\r\n"},
        {"not HTTP", "\x01\x02 not http\r\n\r\n"},
        {"an empty first line", "\r\n" + get + host + "\r\n"},
        {"a head that never ends", get + host},
        {"4 KiB without an end", filler + QByteArray(4096 - filler.size(), 'a')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        StreamClient client(server.port(), c.head);
        ASSERT_TRUE(client.connected());
        ASSERT_TRUE(client.waitForClose(5000));
        EXPECT_EQ(client.received(), MJPEGServer::badRequestPage());
    }
    EXPECT_EQ(server.viewerCount(), 0);
    StreamClient viewer(server.port(), get + host + origin + "\r\n\r\n");
    ASSERT_TRUE(test::waitUntil([&] { return server.viewerCount() == 1; }, std::chrono::seconds(5)));
    EXPECT_TRUE(test::waitUntil([&] { return viewer.head().contains("Access-Control-Allow-Origin"); }))
        << "the same head without the fault gets the stream";
}

TEST_F(MjpegServerTest, NewViewerGetsTheLatestImageAtOnceAndAllViewersTheSameBytes)
{
    StreamClient early(server.port());
    ASSERT_TRUE(waitForViewers(1));
    const QByteArray first = solidJpeg(Qt::red);
    const QByteArray second = solidJpeg(Qt::yellow);
    server.pushFrame(first);
    server.pushFrame(second);
    // Only the last part is compared, since the first image may have been replaced by the second
    // before it was sent.
    ASSERT_TRUE(test::waitUntil([&] { return !early.parts().isEmpty() && early.parts().last() == second; }));

    // Nothing is pushed between this connect and the check, so the part that arrives can only come
    // from the image the server has kept.
    StreamClient late(server.port());
    ASSERT_TRUE(late.waitForParts(1));
    EXPECT_EQ(late.parts().first(), second);

    const QByteArray third = solidJpeg(Qt::cyan);
    server.pushFrame(third);
    ASSERT_TRUE(test::waitUntil([&] { return early.parts().last() == third && late.parts().last() == third; }));
    // The two viewers have different histories, so only the end of what they received can be
    // equal. Comparing it with framePart covers the part's header and trailer as well as the JPEG.
    const QByteArray part = MJPEGServer::framePart(third);
    EXPECT_TRUE(early.received().endsWith(part));
    EXPECT_TRUE(late.received().endsWith(part));
}

TEST_F(MjpegServerTest, RepeatSendsTheNewestImageAgainToEveryViewer)
{
    StreamClient first(server.port());
    StreamClient second(server.port());
    ASSERT_TRUE(waitForViewers(2));
    server.repeatLatestFrame(); // no image yet: nothing to send
    const QByteArray image = solidJpeg(Qt::magenta);
    server.pushFrame(image);
    // Both viewers must hold the first copy before the repeat, so that the two sends stay separate
    // parts.
    ASSERT_TRUE(first.waitForParts(1));
    ASSERT_TRUE(second.waitForParts(1));
    EXPECT_EQ(first.parts(), QList<QByteArray>{image});

    server.repeatLatestFrame();
    ASSERT_TRUE(first.waitForParts(2));
    ASSERT_TRUE(second.waitForParts(2));
    const QByteArray part = MJPEGServer::framePart(image);
    for (const StreamClient *viewer : {&first, &second}) {
        EXPECT_EQ(viewer->parts(), (QList<QByteArray>{image, image}));
        // Two parts back to back at the end show that a repeated part has the same bytes as the
        // pushed one and that nothing is sent between them.
        EXPECT_TRUE(viewer->received().endsWith(part + part));
    }
}

TEST_F(MjpegServerTest, StreamOnlyForAllowedPeers)
{
    StreamClient stranger(server.port(), "GET /stream HTTP/1.1\r\nHost: mac\r\n\r\n",
                          QHostAddress(QStringLiteral("127.0.0.2")));
    ASSERT_TRUE(stranger.connected());
    ASSERT_TRUE(stranger.waitForClose());
    EXPECT_EQ(stranger.received(), MJPEGServer::okPage());

    server.setAllowedViewers({kLoopback, kLoopback2});
    StreamClient paired(server.port(), "GET /stream HTTP/1.1\r\nHost: mac\r\n\r\n",
                        QHostAddress(QStringLiteral("127.0.0.2")));
    server.pushFrame(solidJpeg(Qt::red));
    ASSERT_TRUE(paired.waitForParts(1));

    // The phone lost its paired link: its stream ends.
    server.setAllowedViewers({kLoopback});
    EXPECT_TRUE(paired.waitForClose());
    EXPECT_TRUE(waitForViewers(0));
}

TEST_F(MjpegServerTest, TakenPortFailsWithBindError)
{
    // The fixture's server already holds this port, so the constructor succeeds and the failure
    // comes from start().
    MJPEGServer second(server.port());
    try {
        second.start();
        FAIL() << "bind on a taken port succeeded";
    } catch (const MJPEGServerError &e) {
        EXPECT_EQ(e.code, -2);
        EXPECT_EQ(e.domain, "MJPEGServer");
        EXPECT_EQ(e.description, QStringLiteral("Failed to bind socket on port %1").arg(server.port()));
        EXPECT_TRUE(e.toString().contains(e.description));
    }
    EXPECT_FALSE(second.isRunning());
}

TEST_F(MjpegServerTest, StopClosesEveryViewerAndStopsListening)
{
    StreamClient a(server.port());
    StreamClient b(server.port());
    // This client sends no request, so it is left out of the viewer count of two below, yet stop()
    // has to close it too.
    StreamClient idle(server.port(), QByteArray()); // connected, request not sent yet
    ASSERT_TRUE(waitForViewers(2));
    const quint16 port = server.port();
    server.stop();
    EXPECT_FALSE(server.isRunning());
    EXPECT_TRUE(a.waitForClose());
    EXPECT_TRUE(b.waitForClose());
    EXPECT_TRUE(idle.waitForClose());
    EXPECT_EQ(server.viewerCount(), 0);

    QTcpSocket late;
    late.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_FALSE(late.waitForConnected(1000));
    server.stop(); // a second stop is harmless
}

TEST_F(MjpegServerTest, GoneViewerIsDroppedAndTheOthersKeepReceiving)
{
    // The client is held by pointer so that it can be destroyed, and its connection closed, in the
    // middle of the test.
    auto leaving = std::make_unique<StreamClient>(server.port());
    StreamClient staying(server.port());
    ASSERT_TRUE(waitForViewers(2));
    leaving.reset();
    // A lost peer may show up only when the server writes to it, so up to five images are pushed,
    // 50 ms apart, until the count falls.
    for (int i = 0; i < 5 && server.viewerCount() > 1; ++i) {
        server.pushFrame(solidJpeg(Qt::red));
        test::spin(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(waitForViewers(1));
    // The colour differs from the red images pushed before, so an older part cannot pass for this
    // one.
    const QByteArray last = solidJpeg(Qt::magenta);
    server.pushFrame(last);
    EXPECT_TRUE(test::waitUntil([&] { return !staying.parts().isEmpty() && staying.parts().last() == last; }));
}

TEST_F(MjpegServerTest, StalledViewerCostsOnlyItselfFrames)
{
    const int stalled = stalledViewer(server.port());
    ASSERT_GE(stalled, 0);
    StreamClient reader(server.port());
    ASSERT_TRUE(waitForViewers(2));

    // Far more than the stalled viewer's socket buffers can take.
    QList<QByteArray> frames;
    for (int i = 0; i < 4; ++i)
        frames.append(noiseJpeg(i));
    // The frames are encoded before the loop so that the 60 pushes follow each other about 5 ms
    // apart without encoding time in between. The stalled viewer falls behind while the other goes
    // on reading.
    const int pushes = 60;
    for (int i = 0; i < pushes; ++i) {
        server.pushFrame(frames[i % frames.size()]);
        test::spin(std::chrono::milliseconds(5));
    }
    // The reader may miss some of the noise frames, but it has to end up with the newest image.
    const QByteArray last = solidJpeg(Qt::green);
    server.pushFrame(last);
    EXPECT_TRUE(test::waitUntil([&] { return !reader.parts().isEmpty() && reader.parts().last() == last; },
                                std::chrono::seconds(10)));
    bool malformed = true;
    reader.parts(&malformed);
    EXPECT_FALSE(malformed) << "dropping frames never cuts one in half";
    EXPECT_EQ(server.viewerCount(), 2) << "a slow viewer is not thrown out";
    ::close(stalled);
}

TEST_F(MjpegServerTest, SilentOrSlowRequestDoesNotHoldUpViewers)
{
    StreamClient silent(server.port(), QByteArray());
    ASSERT_TRUE(silent.connected());
    StreamClient viewer(server.port());
    ASSERT_TRUE(waitForViewers(1));
    server.pushFrame(solidJpeg(Qt::red));
    EXPECT_TRUE(viewer.waitForParts(1, 2000));

    // A request head that arrives in pieces still counts as a stream request.
    QTcpSocket split;
    split.connectToHost(QHostAddress::LocalHost, server.port());
    ASSERT_TRUE(split.waitForConnected(2000));
    split.write("GET /str");
    split.flush();
    test::spin(std::chrono::milliseconds(100));
    split.write("eam HTTP/1.1\r\nHost: mac\r\n\r\n");
    split.flush();
    EXPECT_TRUE(waitForViewers(2));
}

TEST_F(MjpegServerTest, FloodsDoNotKeepAPairedViewerOut)
{
    server.setAllowedViewers({kLoopback, kLoopback2});
    // Each address is used for `count` sockets in a row. With 8 addresses of 8 sockets, index 0 to
    // 7 gives an offset of 0 and index 63 gives 63 / 8 = 7, so the last byte runs from 3 to 10.
    // Each case opens 64 connections in total.
    const quint32 stranger = 0x7f000003; // 127.0.0.3 and up, not paired
    struct Case {
        const char *name;
        quint32 from;
        int addresses;       // from, from + 1, ...
        int count;           // from each
        bool stalledViewers; // ask for the stream and never read; otherwise send nothing at all
    };
    const Case cases[] = {
        {"silent sockets from addresses that are not paired", stranger, 8, 8, false},
        {"silent sockets from a paired address", kLoopback2, 1, 64, false},
        {"stalled viewers from a paired address", kLoopback2, 1, 64, true},
    };
    const QByteArray frame = noiseJpeg(7);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A case fills just one of these: raw descriptors for stalled viewers, Qt sockets for
        // silent ones.
        std::vector<int> flood;
        std::vector<std::unique_ptr<QTcpSocket>> silent;
        for (int i = 0; i < c.addresses * c.count; ++i) {
            const quint32 from = c.from + quint32(i / c.count);
            if (c.stalledViewers) {
                flood.push_back(stalledViewer(server.port(), from));
                continue;
            }
            silent.push_back(std::make_unique<QTcpSocket>());
            silent.back()->bind(QHostAddress(from), 0);
            silent.back()->connectToHost(QHostAddress::LocalHost, server.port());
        }
        // The pause gives the server time to take in the flood before a real viewer tries to
        // connect.
        test::spin(std::chrono::milliseconds(300));
        // Each round uses a new client from the first loopback address, which no flood case uses,
        // and drops it at the end of the round. Getting in once is therefore not enough.
        for (int round = 0; round < 5; ++round) {
            StreamClient viewer(server.port());
            ASSERT_TRUE(viewer.connected());
            server.pushFrame(frame);
            EXPECT_TRUE(viewer.waitForParts(1, 5000)) << "round " << round;
            EXPECT_FALSE(viewer.closedByPeer());
        }
        // This is asked only of strangers. A silent socket from an allowed address may still send
        // a stream request, so the test does not expect it to be closed at once.
        if (c.from == stranger) {
            EXPECT_TRUE(test::waitUntil(
                [&] {
                    return std::all_of(silent.begin(), silent.end(),
                                       [](const auto &s) { return s->state() == QAbstractSocket::UnconnectedState; });
                },
                std::chrono::seconds(2)))
                << "strangers are answered and closed at once, not after the wait for their request";
        }
        for (int fd : flood)
            ::close(fd);
        // The server is shared by the cases, so the flood is closed and given time to drain before
        // the next one starts.
        silent.clear();
        test::spin(std::chrono::milliseconds(200));
    }
}

// The server is built anew for each case instead of using the fixture, because the stall limit is
// passed to its constructor.
TEST(MjpegServerStall, ViewerThatTakesNoFrameIsDropped)
{
    struct Case {
        const char *name;
        bool reads;
        bool framesArrive;
        bool kept;
    };
    // The last two rows differ only in whether images are pushed. Not reading counts as a stall
    // only when there is something to take.
    const Case cases[] = {
        {"a viewer that reads", true, true, true},
        {"a viewer that stopped reading", false, true, false},
        {"a viewer of a still screen (nothing to take)", false, false, true},
    };
    const auto stallLimit = std::chrono::milliseconds(600);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MJPEGServer server(0, {.stallLimit = stallLimit});
        server.start();
        server.setAllowedViewers({kLoopback});
        StreamClient other(server.port());
        // Either this descriptor or the reader below is real, so with the other client each case
        // begins with two viewers.
        const int stalled = c.reads ? -1 : stalledViewer(server.port());
        std::unique_ptr<StreamClient> reader = c.reads ? std::make_unique<StreamClient>(server.port()) : nullptr;
        ASSERT_TRUE(test::waitUntil([&] { return server.viewerCount() == 2; }, std::chrono::seconds(5)));

        // Far more than the socket buffers take, over several times the limit.
        const QByteArray frame = noiseJpeg(3);
        QElapsedTimer clock;
        clock.start();
        // The loop lasts 4 × 600 = 2400 ms with pushes about 50 ms apart, so the limit runs out
        // well before the count is checked.
        while (clock.elapsed() < 4 * stallLimit.count()) {
            if (c.framesArrive)
                server.pushFrame(frame);
            test::spin(std::chrono::milliseconds(50));
        }
        EXPECT_EQ(server.viewerCount(), c.kept ? 2 : 1);
        const QByteArray last = solidJpeg(Qt::green);
        server.pushFrame(last);
        EXPECT_TRUE(test::waitUntil([&] { return !other.parts().isEmpty() && other.parts().last() == last; }))
            << "the other viewer keeps watching";
        if (stalled >= 0)
            ::close(stalled);
    }
}

TEST_F(MjpegServerTest, KeepsAcceptingThroughATimeWithoutDescriptors)
{
    const QByteArray frame = solidJpeg(Qt::red);
    server.pushFrame(frame);
    // A viewer served and a stranger refused first: what runs during the shortage has
    // all run before (the sanitizers need descriptors to check code the first time).
    StreamClient early(server.port());
    ASSERT_TRUE(early.waitForParts(1));
    StreamClient refused(server.port(), "GET /stream HTTP/1.1\r\nHost: mac\r\n\r\n", QHostAddress("127.0.0.2"));
    ASSERT_TRUE(refused.waitForClose());
    // Made beforehand: connecting takes no new descriptor, accepting does.
    const int stranger = socketFrom(kLoopback2);
    const int waiting = socketFrom(kLoopback);
    ASSERT_GE(stranger, 0);
    ASSERT_GE(waiting, 0);
    rlim_t usualLimit = 0;
    int open = 0;
    quint64 pauses = 0;
    {
        DescriptorShortage shortage;
        ASSERT_TRUE(DescriptorShortage::inForce(waiting));
        usualLimit = shortage.usualLimit();
        open = shortage.open();
        // No event loop meanwhile: nothing in this thread may need a descriptor.
        auto waitForPauses = [&](quint64 count) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (server.acceptPauses() < count && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return server.acceptPauses() >= count;
        };
        // A blocked accept already holds the descriptor it will return, so one more
        // connection gets in: the stranger's, answered at once and closed.
        ASSERT_TRUE(connectAndAsk(stranger, server.port()));
        ASSERT_TRUE(waitForPauses(1)) << "accepting failed for want of a descriptor";
        ASSERT_TRUE(connectAndAsk(waiting, server.port(), "GET /stream HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
        ASSERT_TRUE(waitForPauses(3)) << "and was tried again";
        pauses = server.acceptPauses();
        EXPECT_TRUE(server.isRunning());
    }
    QElapsedTimer clock;
    clock.start();
    const QByteArray part = MJPEGServer::framePart(frame);
    const QByteArray received = readUntil(
        waiting, [&](const QByteArray &r) { return r.endsWith(part); }, std::chrono::seconds(5));
    const qint64 servedAfter = clock.elapsed();
    EXPECT_TRUE(received.startsWith("HTTP/1.1 200 OK\r\nContent-Type: multipart/x-mixed-replace"))
        << received.left(200).toStdString();
    EXPECT_TRUE(received.endsWith(part)) << "the viewer that waited in the backlog is served";
    EXPECT_EQ(readUntil(
                  stranger, [](const QByteArray &) { return false; }, std::chrono::seconds(2)),
              MJPEGServer::okPage());
    ::close(waiting);
    ::close(stranger);

    StreamClient late(server.port());
    ASSERT_TRUE(late.waitForParts(1));
    EXPECT_EQ(late.parts().first(), frame) << "a new viewer after the shortage is served too";
    std::printf("descriptors: %d open, limit %llu cut to 0; accept tried %llu times without one; "
                "the waiting viewer served %lld ms after the limit came back\n",
                open, static_cast<unsigned long long>(usualLimit), static_cast<unsigned long long>(pauses),
                static_cast<long long>(servedAfter));
}

TEST(MjpegServerFailure, ABrokenListenerEndsTheServerAndSaysWhyAStopDoesNot)
{
    for (const bool broken : {false, true}) {
        SCOPED_TRACE(broken ? "the listener broke" : "stopped");
        MJPEGServer server(0);
        std::mutex lock;
        QStringList reasons;
        server.setFailureHandler([&](const QString &why) {
            std::lock_guard guard(lock);
            reasons << why;
        });
        server.start();
        server.setAllowedViewers({kLoopback});
        StreamClient viewer(server.port());
        ASSERT_TRUE(test::waitUntil([&] { return server.viewerCount() == 1; }, std::chrono::seconds(5)));
        if (broken) {
            ASSERT_TRUE(test::breakListener(server.port()));
            EXPECT_TRUE(test::waitUntil([&] { return !server.isRunning(); }, std::chrono::seconds(5)));
        }
        server.stop();
        EXPECT_TRUE(viewer.waitForClose());
        std::lock_guard guard(lock);
        if (broken) {
            ASSERT_EQ(reasons.size(), 1);
            EXPECT_EQ(reasons.first(), "Stopped accepting connections: Invalid argument");
        } else {
            EXPECT_TRUE(reasons.isEmpty());
        }
    }
}

namespace {

// A P-256 certificate and key made by the openssl program, as PEM files, and the
// SHA-256 of the certificate's DER form.
struct CertificateFiles {
    CertificateFiles()
    {
        QProcess openssl;
        openssl.start("openssl",
                      {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-keyout",
                       key(), "-out", certificate(), "-days", "2", "-subj", "/CN=stream test"});
        openssl.waitForFinished(20000);
        QFile file(certificate());
        if (file.open(QIODevice::ReadOnly))
            fingerprint = QCryptographicHash::hash(QSslCertificate(file.readAll()).toDer(), QCryptographicHash::Sha256);
    }
    QString certificate() const { return dir.filePath("certificate.pem"); }
    QString key() const { return dir.filePath("key.pem"); }
    QTemporaryDir dir;
    QByteArray fingerprint;
};

} // namespace

TEST(MjpegServerTls, TlsAndPlainViewersGetTheSameStream)
{
    const CertificateFiles files;
    ASSERT_EQ(files.fingerprint.size(), 32);
    MJPEGServer server(0);
    ASSERT_TRUE(server.setTls(files.certificate(), files.key()));
    EXPECT_TRUE(server.servesTls());
    server.start();
    server.setAllowedViewers({kLoopback});
    StreamClient secure(server.port(), "GET /stream HTTP/1.1\r\nHost: mac\r\n\r\n", QHostAddress::LocalHost,
                        files.fingerprint);
    ASSERT_TRUE(secure.encrypted());
    StreamClient plain(server.port());
    ASSERT_TRUE(test::waitUntil([&] { return server.viewerCount() == 2; }));
    QList<QByteArray> pushed;
    for (int i = 0; i < 3; ++i) {
        pushed.append(noiseJpeg(i)); // large: each is written over many TLS records
        server.pushFrame(pushed.last());
        ASSERT_TRUE(secure.waitForParts(i + 1));
        ASSERT_TRUE(plain.waitForParts(i + 1));
    }
    bool malformed = true;
    EXPECT_EQ(secure.parts(&malformed), pushed);
    EXPECT_FALSE(malformed);
    EXPECT_EQ(plain.parts(), pushed);
    EXPECT_EQ(secure.head(), plain.head());

    // A peer that is not allowed is answered at accept, in the clear and before any
    // handshake: no TLS, no slot, nothing of the stream.
    StreamClient stranger(server.port(), "GET /stream HTTP/1.1\r\nHost: mac\r\n\r\n", QHostAddress(kLoopback2),
                          files.fingerprint);
    EXPECT_TRUE(stranger.waitForClose());
    EXPECT_FALSE(stranger.encrypted());
    EXPECT_FALSE(stranger.received().contains("OrvaneFrame"));
}

TEST(MjpegServerTls, AHandshakeThatNeverEndsIsDroppedWithinTheRequestLimit)
{
    const CertificateFiles files;
    MJPEGServer server(0, MJPEGServerLimits{.requestLimit = std::chrono::milliseconds(600)});
    ASSERT_TRUE(server.setTls(files.certificate(), files.key()));
    server.start();
    server.setAllowedViewers({kLoopback});
    struct Case {
        const char *name;
        QByteArray bytes;
    };
    const std::vector<Case> cases{
        {"nothing", {}},
        {"the first byte of a handshake", QByteArray("\x16", 1)},
        {"half a ClientHello", QByteArray("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11)},
    };
    std::vector<std::unique_ptr<StreamClient>> silent;
    for (const Case &c : cases)
        silent.push_back(std::make_unique<StreamClient>(server.port(), c.bytes));
    QElapsedTimer clock;
    clock.start();
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_TRUE(silent[i]->waitForClose(3000)) << cases[i].name;
    EXPECT_LT(clock.elapsed(), 2500);
    // Meanwhile and afterwards, a viewer over TLS is served.
    StreamClient viewer(server.port(), "GET /stream HTTP/1.1\r\nHost: mac\r\n\r\n", QHostAddress::LocalHost,
                        files.fingerprint);
    ASSERT_TRUE(viewer.encrypted());
    server.pushFrame(solidJpeg(Qt::red));
    EXPECT_TRUE(viewer.waitForParts(1));
}

TEST(MjpegServerTls, FilesThatDoNotLoadLeaveTheStreamPlain)
{
    const CertificateFiles files;
    const CertificateFiles other;
    MJPEGServer server(0);
    // A key of another certificate, a file that is not there.
    EXPECT_FALSE(server.setTls(files.certificate(), other.key()));
    EXPECT_FALSE(server.setTls(files.certificate(), files.dir.filePath("missing.pem")));
    EXPECT_FALSE(server.servesTls());
    server.start();
    server.setAllowedViewers({kLoopback});
    StreamClient secure(server.port(), "GET /stream HTTP/1.1\r\nHost: mac\r\n\r\n", QHostAddress::LocalHost,
                        files.fingerprint);
    EXPECT_FALSE(secure.encrypted());
    StreamClient plain(server.port());
    server.pushFrame(solidJpeg(Qt::blue));
    EXPECT_TRUE(plain.waitForParts(1));
}

TEST(MjpegServerTls, ThePhonesReaderTakesOnlyTheCertificateItTrusts)
{
    const CertificateFiles files;
    MJPEGServer server(0);
    ASSERT_TRUE(server.setTls(files.certificate(), files.key()));
    server.start();
    server.setAllowedViewers({kLoopback});
    QTimer frames;
    QObject::connect(&frames, &QTimer::timeout, [&] { server.pushFrame(solidJpeg(Qt::green)); });
    frames.start(50);
    const QUrl url(QString("https://127.0.0.1:%1/stream").arg(server.port()));
    const QByteArray trusted = files.fingerprint;
    struct Case {
        const char *name;
        orvane::MjpegStream::CertificateCheck check;
        bool framesArrive;
    };
    const std::vector<Case> cases{
        {"the pinned certificate",
         [trusted](const QSslCertificate &c) {
             return QCryptographicHash::hash(c.toDer(), QCryptographicHash::Sha256) == trusted;
         },
         true},
        {"another pin", [](const QSslCertificate &) { return false; }, false},
        {"no check at all", {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        orvane::MjpegStream stream;
        int received = 0;
        QString ended;
        QObject::connect(&stream, &orvane::MjpegStream::frameReceived, [&](const QByteArray &) { ++received; });
        QObject::connect(&stream, &orvane::MjpegStream::ended, [&](const QString &text) { ended = text; });
        stream.open(url, std::chrono::seconds(3), c.check);
        test::waitUntil([&] { return received >= 2 || !ended.isEmpty(); }, std::chrono::seconds(8));
        if (c.framesArrive) {
            EXPECT_GE(received, 2) << ended.toStdString();
        } else {
            EXPECT_EQ(received, 0);
            EXPECT_EQ(ended, orvane::MjpegStream::kOtherCertificate);
        }
        stream.close();
    }
}
