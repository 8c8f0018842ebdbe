// The MJPEG server on loopback: the "OK" page, the stream's framing, who may watch,
// and viewers that are slow, silent or gone.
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
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace orvane::host;
using orvane::test::StreamClient;
namespace test = orvane::test;

namespace {

const quint32 kLoopback = 0x7f000001;  // 127.0.0.1
const quint32 kLoopback2 = 0x7f000002; // 127.0.0.2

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
    QImage image(640, 480, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < image.height(); ++y)
        random.fillRange(reinterpret_cast<quint32 *>(image.scanLine(y)), image.width());
    return jpegOf(image);
}

// A raw viewer that asks for the stream and then never reads.
int stalledViewer(quint16 port, quint32 from = kLoopback)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int small = 4096;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in source{};
    source.sin_family = AF_INET;
    source.sin_addr.s_addr = htonl(from);
    ::bind(fd, reinterpret_cast<sockaddr *>(&source), sizeof source);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(kLoopback);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    const char request[] = "GET /stream HTTP/1.1\r\n\r\n";
    ::send(fd, request, sizeof request - 1, MSG_NOSIGNAL);
    return fd;
}

class MjpegServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.start();
        server.setAllowedViewers({kLoopback});
    }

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
         {QByteArray("GET / HTTP/1.1\r\nHost: mac\r\n\r\n"), QByteArray("POST /stream HTTP/1.1\r\n\r\n"),
          QByteArray("get /stream HTTP/1.1\r\n\r\n"), QByteArray("\x01\x02 not http\r\n\r\n")}) {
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
    StreamClient client(server.port(), "GET /stream?t=1 HTTP/1.1\r\nHost: mac\r\n\r\n");
    ASSERT_TRUE(waitForViewers(1));
    ASSERT_TRUE(test::waitUntil([&] { return !client.head().isEmpty(); }));
    EXPECT_EQ(client.head(),
              "HTTP/1.1 200 OK\r\nContent-Type: multipart/x-mixed-replace; boundary=OrvaneFrame\r\n"
              "Cache-Control: no-cache\r\nConnection: keep-alive\r\n\r\n");
    EXPECT_TRUE(client.parts().isEmpty()) << "no image before the first push";

    const QList<QColor> colors{Qt::red, Qt::green, Qt::blue};
    QList<QByteArray> pushed;
    for (const QColor &color : colors) {
        pushed.append(solidJpeg(color));
        server.pushFrame(pushed.last());
        ASSERT_TRUE(client.waitForParts(int(pushed.size())));
    }
    bool malformed = true;
    EXPECT_EQ(client.parts(&malformed), pushed);
    EXPECT_FALSE(malformed);
    for (int i = 0; i < colors.size(); ++i) {
        const QImage image = QImage::fromData(client.parts()[i], "JPEG");
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(64, 48));
        EXPECT_LT(std::abs(QColor(image.pixel(32, 24)).hue() - colors[i].hue()), 10);
    }
    EXPECT_FALSE(client.closedByPeer());
}

TEST(MjpegServerPageOrigin, OnlyTheDesktopsOwnPageMayReadTheStream)
{
    struct Case {
        const char *what;
        QByteArray head;
        quint16 pagePort;
        QByteArray allowed;
    };
    const QByteArray get = "GET /stream HTTP/1.1\r\n";
    const Case cases[] = {
        {"the deck's page", get + "Host: 127.0.0.20:40001\r\nOrigin: http://127.0.0.20:53117\r\n\r\n", 53117,
         "http://127.0.0.20:53117"},
        {"names in any case", get + "host: desk.local:40001\r\nORIGIN: http://desk.local:53117\r\n\r\n", 53117,
         "http://desk.local:53117"},
        {"an IPv6 literal", get + "Host: [::1]:40001\r\nOrigin: http://[::1]:53117\r\n\r\n", 53117,
         "http://[::1]:53117"},
        {"another port of that host", get + "Host: 127.0.0.20:40001\r\nOrigin: http://127.0.0.20:3000\r\n\r\n", 53117,
         ""},
        {"another host", get + "Host: 127.0.0.20:40001\r\nOrigin: http://other.localhost:53117\r\n\r\n", 53117, ""},
        {"the deck's page over https", get + "Host: 127.0.0.20:40001\r\nOrigin: https://127.0.0.20:53117\r\n\r\n",
         53117, "https://127.0.0.20:53117"},
        {"https on another port", get + "Host: 127.0.0.20:40001\r\nOrigin: https://127.0.0.20:3000\r\n\r\n", 53117, ""},
        {"another scheme", get + "Host: 127.0.0.20:40001\r\nOrigin: wss://127.0.0.20:53117\r\n\r\n", 53117, ""},
        {"no origin (the app, an image)", get + "Host: 127.0.0.20:40001\r\n\r\n", 53117, ""},
        {"no host", get + "Origin: http://127.0.0.20:53117\r\n\r\n", 53117, ""},
        {"no page port set", get + "Host: 127.0.0.20:40001\r\nOrigin: http://127.0.0.20:53117\r\n\r\n", 0, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MJPEGServer::pageOriginOf(c.head, c.pagePort), c.allowed) << c.what;
}

TEST_F(MjpegServerTest, TheDesktopsPageGetsTheStreamWithItsOriginAllowed)
{
    server.setPagePort(53117);
    StreamClient client(server.port(),
                        "GET /stream HTTP/1.1\r\nHost: 127.0.0.1:9\r\nOrigin: http://127.0.0.1:53117\r\n\r\n");
    ASSERT_TRUE(waitForViewers(1));
    ASSERT_TRUE(test::waitUntil([&] { return !client.head().isEmpty(); }));
    EXPECT_TRUE(client.head().contains("\r\nAccess-Control-Allow-Origin: http://127.0.0.1:53117\r\nVary: Origin\r\n"))
        << client.head().toStdString();
}

TEST_F(MjpegServerTest, NewViewerGetsTheLatestImageAtOnceAndAllViewersTheSameBytes)
{
    StreamClient early(server.port());
    ASSERT_TRUE(waitForViewers(1));
    const QByteArray first = solidJpeg(Qt::red);
    const QByteArray second = solidJpeg(Qt::yellow);
    server.pushFrame(first);
    server.pushFrame(second);
    ASSERT_TRUE(test::waitUntil([&] { return !early.parts().isEmpty() && early.parts().last() == second; }));

    StreamClient late(server.port());
    ASSERT_TRUE(late.waitForParts(1));
    EXPECT_EQ(late.parts().first(), second);

    const QByteArray third = solidJpeg(Qt::cyan);
    server.pushFrame(third);
    ASSERT_TRUE(test::waitUntil([&] { return early.parts().last() == third && late.parts().last() == third; }));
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
    ASSERT_TRUE(first.waitForParts(1));
    ASSERT_TRUE(second.waitForParts(1));
    EXPECT_EQ(first.parts(), QList<QByteArray>{image});

    server.repeatLatestFrame();
    ASSERT_TRUE(first.waitForParts(2));
    ASSERT_TRUE(second.waitForParts(2));
    const QByteArray part = MJPEGServer::framePart(image);
    for (const StreamClient *viewer : {&first, &second}) {
        EXPECT_EQ(viewer->parts(), (QList<QByteArray>{image, image}));
        EXPECT_TRUE(viewer->received().endsWith(part + part));
    }
}

TEST_F(MjpegServerTest, StreamOnlyForAllowedPeers)
{
    StreamClient stranger(server.port(), "GET /stream HTTP/1.1\r\n\r\n", QHostAddress(QStringLiteral("127.0.0.2")));
    ASSERT_TRUE(stranger.connected());
    ASSERT_TRUE(stranger.waitForClose());
    EXPECT_EQ(stranger.received(), MJPEGServer::okPage());

    server.setAllowedViewers({kLoopback, kLoopback2});
    StreamClient paired(server.port(), "GET /stream HTTP/1.1\r\n\r\n", QHostAddress(QStringLiteral("127.0.0.2")));
    server.pushFrame(solidJpeg(Qt::red));
    ASSERT_TRUE(paired.waitForParts(1));

    // The phone lost its paired link: its stream ends.
    server.setAllowedViewers({kLoopback});
    EXPECT_TRUE(paired.waitForClose());
    EXPECT_TRUE(waitForViewers(0));
}

TEST_F(MjpegServerTest, TakenPortFailsWithBindError)
{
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
    auto leaving = std::make_unique<StreamClient>(server.port());
    StreamClient staying(server.port());
    ASSERT_TRUE(waitForViewers(2));
    leaving.reset();
    for (int i = 0; i < 5 && server.viewerCount() > 1; ++i) {
        server.pushFrame(solidJpeg(Qt::red));
        test::spin(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(waitForViewers(1));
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
    const int pushes = 60;
    for (int i = 0; i < pushes; ++i) {
        server.pushFrame(frames[i % frames.size()]);
        test::spin(std::chrono::milliseconds(5));
    }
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
    split.write("eam HTTP/1.1\r\n\r\n");
    split.flush();
    EXPECT_TRUE(waitForViewers(2));
}

TEST_F(MjpegServerTest, FloodsDoNotKeepAPairedViewerOut)
{
    server.setAllowedViewers({kLoopback, kLoopback2});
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
        test::spin(std::chrono::milliseconds(300));
        for (int round = 0; round < 5; ++round) {
            StreamClient viewer(server.port());
            ASSERT_TRUE(viewer.connected());
            server.pushFrame(frame);
            EXPECT_TRUE(viewer.waitForParts(1, 5000)) << "round " << round;
            EXPECT_FALSE(viewer.closedByPeer());
        }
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
        silent.clear();
        test::spin(std::chrono::milliseconds(200));
    }
}

TEST(MjpegServerStall, ViewerThatTakesNoFrameIsDropped)
{
    struct Case {
        const char *name;
        bool reads;
        bool framesArrive;
        bool kept;
    };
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
        const int stalled = c.reads ? -1 : stalledViewer(server.port());
        std::unique_ptr<StreamClient> reader = c.reads ? std::make_unique<StreamClient>(server.port()) : nullptr;
        ASSERT_TRUE(test::waitUntil([&] { return server.viewerCount() == 2; }, std::chrono::seconds(5)));

        // Far more than the socket buffers take, over several times the limit.
        const QByteArray frame = noiseJpeg(3);
        QElapsedTimer clock;
        clock.start();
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

    // A peer that is not allowed gets the "OK" page whichever way it comes.
    StreamClient stranger(server.port(), "GET /stream HTTP/1.1\r\n\r\n", QHostAddress(kLoopback2), files.fingerprint);
    EXPECT_TRUE(stranger.waitForClose());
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
    StreamClient viewer(server.port(), "GET /stream HTTP/1.1\r\n\r\n", QHostAddress::LocalHost, files.fingerprint);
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
    StreamClient secure(server.port(), "GET /stream HTTP/1.1\r\n\r\n", QHostAddress::LocalHost, files.fingerprint);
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
