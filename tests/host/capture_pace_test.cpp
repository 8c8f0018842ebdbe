// Capture paced by the screen, on a real X server (Xvfb): a still screen is sent
// again once a second and never encoded anew, while every change is sent on the
// next capture tick.
#include "host_fixture.h"
#include "stream_client.h"
#include "support/private_xvfb.h"
#include "x11_test_window.h"

#include <QImage>
#include <gtest/gtest.h>

using orvane::test::HostChannels;
using orvane::test::StreamClient;
using orvane::test::X11TestWindow;
namespace test = orvane::test;
using namespace std::chrono_literals;

namespace {

const quint32 kColours[] = {0xff0000, 0x00ff00, 0x0000ff};

// The image holds `rgb` at `at`, give or take what JPEG does to a flat area.
bool shows(const QByteArray &jpeg, QPoint at, quint32 rgb)
{
    const QImage image = QImage::fromData(jpeg, "JPEG");
    if (image.isNull() || !image.rect().contains(at))
        return false;
    const QColor seen = image.pixelColor(at);
    const QColor wanted = QColor::fromRgb(QRgb(rgb));
    return std::abs(seen.red() - wanted.red()) < 60 && std::abs(seen.green() - wanted.green()) < 60
        && std::abs(seen.blue() - wanted.blue()) < 60;
}

// A window in a known colour, a running capture at the default 15 fps and one viewer.
class CapturePace : public ::testing::Test {
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_X();
        // Windows of tests running beside this one would make the screen change.
        ASSERT_TRUE(xvfb.isRunning());
        host = std::make_unique<HostChannels>();
        window = std::make_unique<X11TestWindow>(QRect(200, 150, 240, 160), kColours[0]);
        ASSERT_TRUE(window->isOpen());
        host->capture("setAllowedViewers", QVariantMap{{"addresses", QVariantList{"127.0.0.1"}}});
        const QVariantMap started = host->capture("startCapture").toMap();
        for (const QVariant &d : host->capture("getDisplays").toList())
            if (d.toMap().value("isMain").toBool())
                centre = window->geometry().center() - QPoint(d.toMap()["x"].toInt(), d.toMap()["y"].toInt());
        viewer = std::make_unique<StreamClient>(quint16(started["port"].toInt()));
        ASSERT_TRUE(viewer->waitForParts(1));
        ASSERT_TRUE(shows(viewer->parts().last(), centre, kColours[0]));
    }

    test::PrivateXvfb xvfb;
    std::unique_ptr<HostChannels> host;
    std::unique_ptr<X11TestWindow> window;
    std::unique_ptr<StreamClient> viewer;
    QPoint centre; // of the window, in the image
};

struct PaceCase {
    const char *name;
    int paintEveryMs; // 0: the screen stays still
    int minFrames, maxFrames;
};

void PrintTo(const PaceCase &c, std::ostream *out) { *out << c.name; }

class CapturePaceByScreen : public CapturePace, public ::testing::WithParamInterface<PaceCase> {};

// 15 fps for 3 s would be 45 frames; the bounds leave room for a loaded machine.
INSTANTIATE_TEST_SUITE_P(Screens, CapturePaceByScreen,
                         ::testing::Values(PaceCase{"StillScreenIsRepeatedOnceASecond", 0, 2, 5},
                                           PaceCase{"ChangingScreenIsSentAtTheFullRate", 30, 15, 60}),
                         [](const auto &row) { return std::string(row.param.name); });

TEST_P(CapturePaceByScreen, FramesFollowTheScreen)
{
    const PaceCase &c = GetParam();
    QTimer painter;
    int painted = 0;
    painter.callOnTimeout([&] { window->fill(kColours[++painted % 3]); });
    if (c.paintEveryMs > 0)
        painter.start(c.paintEveryMs);
    const qsizetype before = viewer->parts().size();
    test::spin(3s);
    painter.stop();
    const QList<QByteArray> parts = viewer->parts().mid(before);
    EXPECT_GE(parts.size(), c.minFrames);
    EXPECT_LE(parts.size(), c.maxFrames);
    if (c.paintEveryMs == 0) {
        for (const QByteArray &part : parts)
            EXPECT_EQ(part, viewer->parts().first()) << "a still screen repeats its image";
    }
}

// The one-second repeat alone would take up to a second, and would show the old
// image; a change must be grabbed on one of the next few ticks.
TEST_F(CapturePace, ChangeIsSentAtOnce)
{
    test::spin(1500ms); // still: only repeats flow now
    for (const quint32 colour : {kColours[1], kColours[2], kColours[0]}) {
        SCOPED_TRACE(colour);
        const qsizetype before = viewer->parts().size();
        QElapsedTimer clock;
        clock.start();
        window->fill(colour);
        ASSERT_TRUE(test::waitUntil([&] {
            const QList<QByteArray> parts = viewer->parts();
            return parts.size() > before && shows(parts.last(), centre, colour);
        }));
        EXPECT_LT(clock.elapsed(), 700) << "the change waited for the repeat instead of being sent";
    }
}

} // namespace
