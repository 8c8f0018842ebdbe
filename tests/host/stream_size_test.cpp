// The picture size a viewer asks of "/stream": read strictly, bounded, fitted to the
// display without growing it, scaled before encoding; and, on a real X server, each
// viewer of one capture gets frames of its own size while viewers that ask nothing
// (or ask nonsense) get the display's.
#include "host/plugins/frame_scaler.h"
#include "host/plugins/stream_size.h"
#include "host_fixture.h"
#include "stream_client.h"
#include "support/private_xvfb.h"
#include "x11_test_window.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace orvane::host;
using orvane::test::HostChannels;
using orvane::test::StreamClient;
using orvane::test::X11TestWindow;

namespace {

struct AskedCase {
    const char *target;
    std::optional<QSize> asked;
};

TEST(StreamSize, AskedSizeIsReadStrictlyAndBounded)
{
    const AskedCase cases[] = {
        {"/stream", std::nullopt},
        {"/stream?", std::nullopt},
        {"/stream?size=1170x2532", QSize(1170, 2532)},
        {"/stream?a=1&size=800x600&b=2", QSize(800, 600)},
        {"/stream?size=1x1", QSize(64, 64)}, // raised to the smallest side
        {"/stream?size=10x900", QSize(64, 900)},
        {"/stream?size=99999x99999", QSize(99999, 99999)}, // larger than any display: native
        {"/stream?size=123456x100", std::nullopt},         // more digits than a screen has
        {"/stream?size=99999999999999999999x1", std::nullopt},
        {"/stream?size=0x100", std::nullopt},
        {"/stream?size=-5x5", std::nullopt},
        {"/stream?size=+5x5", std::nullopt},
        {"/stream?size=800X600", std::nullopt},
        {"/stream?size=800x600x3", std::nullopt},
        {"/stream?size=800", std::nullopt},
        {"/stream?size=x600", std::nullopt},
        {"/stream?size=800x", std::nullopt},
        {"/stream?size=800%78600", std::nullopt},
        {"/stream?size= 800x600", std::nullopt},
        {"/stream?size=800x600&size=400x300", std::nullopt}, // asked twice: neither
        {"/stream?sizes=800x600", std::nullopt},
        {"/stream?size=", std::nullopt},
    };
    for (const AskedCase &c : cases)
        EXPECT_EQ(askedStreamSize(c.target), c.asked) << c.target;
}

struct FitCase {
    QSize native;
    std::optional<QSize> box;
    QSize frame;
};

TEST(StreamSize, FrameFitsTheBoxKeepsTheAspectAndNeverGrows)
{
    const FitCase cases[] = {
        {{3840, 2160}, std::nullopt, {3840, 2160}},
        {{3840, 2160}, QSize(1170, 2532), {1170, 658}},  // a phone held upright
        {{3840, 2160}, QSize(2532, 1170), {2080, 1170}}, // and turned
        {{1920, 1080}, QSize(1920, 1080), {1920, 1080}},
        {{1920, 1080}, QSize(2560, 1600), {1920, 1080}}, // never larger than the display
        {{1920, 1080}, QSize(64, 64), {64, 36}},
        {{1080, 1920}, QSize(390, 844), {390, 693}},
        {{1366, 768}, QSize(800, 10000), {800, 450}},
    };
    for (const FitCase &c : cases)
        EXPECT_EQ(fittedStreamSize(c.native, c.box), c.frame)
            << c.native.width() << "x" << c.native.height() << " into "
            << (c.box ? QString("%1x%2").arg(c.box->width()).arg(c.box->height()).toStdString() : "nothing");
}

// Each result pixel is the mean of the 2 x 2 pixels around its centre, byte by byte.
TEST(FrameScaler, EachPixelIsTheMeanOfTheFourAroundItsCentre)
{
    // 4 x 2 pixels: halved, each result pixel averages one 2 x 2 block.
    const quint32 pixels[] = {0x00000000, 0x04080c10, 0xff000000, 0xff0000ff,
                              0x0000ff00, 0x04080c10, 0xfe000000, 0xff00ff00};
    const RawFrame frame{reinterpret_cast<const unsigned char *>(pixels), 4, 2, 16, RawFrame::Layout::XRGB};
    FrameScaler scaler;
    const RawFrame half = scaler.scaled(frame, QSize(2, 1));
    ASSERT_EQ(half.width, 2);
    ASSERT_EQ(half.height, 1);
    EXPECT_EQ(half.stride, 8);
    EXPECT_EQ(half.layout, RawFrame::Layout::XRGB);
    const auto *out = reinterpret_cast<const quint32 *>(half.pixels);
    // (0 + 4 + 0 + 4) / 4 = 2, (0 + 8 + 0 + 8) / 4 = 4, (0 + 12 + 255 + 12) / 4 = 69.75, rounded 70 ...
    EXPECT_EQ(out[0], 0x02044608u);
    // (255 + 255 + 254 + 255) / 4 = 254.75 -> 255; (0 + 255 + 0 + 0) -> 64; (0 + 0 + 0 + 255) -> 64
    EXPECT_EQ(out[1], 0xff004040u);
    // Its own size is the frame itself.
    EXPECT_EQ(scaler.scaled(frame, QSize(4, 2)).pixels, frame.pixels);
}

QSize frameSize(const QByteArray &jpeg) { return QImage::fromData(jpeg, "JPEG").size(); }

QByteArray streamRequest(const QByteArray &target) { return "GET " + target + " HTTP/1.1\r\nHost: mac\r\n\r\n"; }

class StreamSizeCapture : public ::testing::Test {
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_X();
        // Windows of tests running beside this one would cover the colours looked at.
        ASSERT_TRUE(xvfb.isRunning());
        host = std::make_unique<HostChannels>();
        host->capture("setAllowedViewers", QVariantMap{{"addresses", QVariantList{"127.0.0.1"}}});
        const QVariantMap started = host->capture("startCapture").toMap();
        port = quint16(started["port"].toInt());
        native = QSize(started["width"].toInt(), started["height"].toInt());
        ASSERT_GT(port, 0);
    }
    orvane::test::PrivateXvfb xvfb;
    std::unique_ptr<HostChannels> host;
    quint16 port = 0;
    QSize native;
};

TEST_F(StreamSizeCapture, EachViewerGetsTheSizeItAskedAndTheOthersTheDisplays)
{
    // A red block in the top-left quarter, to see that the scaled picture is the screen's.
    X11TestWindow window(QRect(0, 0, native.width() / 2, native.height() / 2), 0xff0000);
    ASSERT_TRUE(window.isOpen());
    struct Viewer {
        QByteArray target;
        QSize frame; // empty: the display's own
    };
    const Viewer viewers[] = {
        {"/stream", {}}, // a viewer that asks nothing
        {"/stream?size=390x844", fittedStreamSize(native, QSize(390, 844))},
        {"/stream?size=844x390", fittedStreamSize(native, QSize(844, 390))},
        {"/stream?size=1x1", fittedStreamSize(native, QSize(64, 64))},
        {"/stream?size=99999x99999", {}},
        {"/stream?size=0x0", {}},
        {"/stream?size=-1x-1", {}},
        {"/stream?size=390x844&size=1x1", {}},
    };
    std::vector<std::unique_ptr<StreamClient>> clients;
    for (const Viewer &v : viewers)
        clients.push_back(std::make_unique<StreamClient>(port, streamRequest(v.target)));
    const auto showsBlock = [](const QImage &image, QRgb colour) {
        const QColor block = image.pixelColor(image.width() / 4, image.height() / 4);
        const QColor outside = image.pixelColor(image.width() * 3 / 4, image.height() * 3 / 4);
        return std::abs(block.red() - qRed(colour)) < 60 && std::abs(block.green() - qGreen(colour)) < 60
            && std::abs(outside.red() - qRed(colour)) + std::abs(outside.green() - qGreen(colour)) > 120;
    };
    // Every size shows the block, and then its change.
    for (const QRgb colour : {qRgb(255, 0, 0), qRgb(0, 255, 0)}) {
        window.fill(colour & 0xffffff);
        for (size_t i = 0; i < clients.size(); ++i) {
            SCOPED_TRACE(viewers[i].target.toStdString());
            ASSERT_TRUE(orvane::test::waitUntil([&] {
                const QList<QByteArray> parts = clients[i]->parts();
                return !parts.isEmpty() && showsBlock(QImage::fromData(parts.last(), "JPEG"), colour);
            }));
            const QSize expected = viewers[i].frame.isEmpty() ? native : viewers[i].frame;
            EXPECT_EQ(frameSize(clients[i]->parts().last()), expected);
        }
    }
}

// However many sizes are asked for, a grab is encoded for a bounded few: a viewer
// asking yet another gets the display's size.
TEST_F(StreamSizeCapture, AskedSizesAreEncodedForABoundedFew)
{
    std::vector<std::unique_ptr<StreamClient>> sized;
    for (int i = 0; i < StreamSizeLimits::maxSizes; ++i) {
        sized.push_back(std::make_unique<StreamClient>(
            port, streamRequest("/stream?size=" + QByteArray::number(200 + i) + "x2000")));
        ASSERT_TRUE(sized.back()->waitForParts(1));
        EXPECT_EQ(frameSize(sized.back()->parts().last()).width(), 200 + i);
    }
    StreamClient oneMore(port, streamRequest("/stream?size=300x2000"));
    ASSERT_TRUE(oneMore.waitForParts(1));
    EXPECT_EQ(frameSize(oneMore.parts().last()), native);
    StreamClient sameAsAnother(port, streamRequest("/stream?size=200x2000"));
    ASSERT_TRUE(sameAsAnother.waitForParts(1));
    EXPECT_EQ(frameSize(sameAsAnother.parts().last()).width(), 200);
}

} // namespace
