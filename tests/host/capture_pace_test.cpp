// Capture paced by the screen, on a real X server (Xvfb): a still screen is sent
// again once a second and never encoded anew, while every change is sent at once;
// a change the backend reports is grabbed without waiting for a tick of the rate.
#include "host/x11/x11_screen_backend.h"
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

// A still screen whose changes the test reports, as DAMAGE or PipeWire would.
class ReportingBackend : public orvane::host::ScreenBackend {
public:
    QList<orvane::host::DisplayInfo> displays() override { return {{1, QRect(0, 0, 64, 64), true}}; }
    bool screenRecordingAllowed() override { return true; }
    bool accessibilityTrusted(bool) override { return true; }
    std::optional<orvane::host::RawFrame> grab(quint32) override
    {
        ++grabs;
        return orvane::host::RawFrame{pixels.data(), 64, 64, 64 * 4};
    }
    bool screenMayHaveChanged() override { return std::exchange(changed, false); }
    bool watchChanges(std::function<void()> onChange) override
    {
        report = std::move(onChange);
        return true;
    }
    void click(QPointF, int) override {}
    void move(QPointF) override {}
    void scroll(int, int) override {}
    void typeText(const QString &) override {}

    void change()
    {
        changed = true;
        if (report)
            report();
    }

    std::vector<unsigned char> pixels = std::vector<unsigned char>(64 * 64 * 4, 0x80);
    std::function<void()> report;
    bool changed = false;
    int grabs = 0;
};

// Runs what the event loop has due now, without waiting for any timer to come due.
void runDueEvents()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// At 1 fps a tick-paced capture would look a second later; a reported change is
// grabbed on the event loop's next turn (once the rate allows: the last grab was
// long enough ago).
TEST(CapturePaceReported, AReportedChangeIsGrabbedWithoutWaitingForATick)
{
    auto backend = std::make_shared<ReportingBackend>();
    HostChannels host(backend);
    host.capture("setAllowedViewers", QVariantMap{{"addresses", QVariantList{"127.0.0.1"}}});
    const QVariantMap started = host.capture("startCapture", QVariantMap{{"fps", 1}}).toMap();
    ASSERT_TRUE(backend->report) << "the capture watches for reported changes";
    ASSERT_TRUE(test::waitUntil([&] { return backend->grabs == 1; })) << "the first image is grabbed at once";
    StreamClient viewer(quint16(started["port"].toInt()));
    ASSERT_TRUE(viewer.waitForParts(1));
    test::spin(1100ms); // the rate allows the next grab now; a still screen is not grabbed
    EXPECT_EQ(backend->grabs, 1);

    backend->change();
    runDueEvents();
    EXPECT_EQ(backend->grabs, 2) << "the change waited for a tick";

    host.capture("stopCapture");
    EXPECT_FALSE(backend->report) << "a stopped capture stops watching";
}

// DAMAGE tells of a change through the connection's socket: nobody has to ask.
TEST_F(CapturePace, XDamageReportsAChangeByItself)
{
    orvane::host::X11ScreenBackend backend;
    int reports = 0;
    ASSERT_TRUE(backend.watchChanges([&] { ++reports; }));
    backend.screenMayHaveChanged();
    window->fill(kColours[1]);
    ASSERT_TRUE(test::waitUntil([&] { return reports > 0; }));
    EXPECT_TRUE(backend.screenMayHaveChanged());
    EXPECT_FALSE(backend.screenMayHaveChanged()) << "reported once";

    backend.watchChanges({});
    const int before = reports;
    window->fill(kColours[2]);
    test::spin(300ms);
    EXPECT_EQ(reports, before) << "no report after watching stopped";
}

} // namespace
