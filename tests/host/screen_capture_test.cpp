// The screen-capture channel on a real X server (Xvfb): displays, capture into the
// stream, and input that lands where it was aimed.
#include "host/plugins/screen_capture_plugin.h"
#include "host/x11/x11_screen_backend.h"
#include "host_fixture.h"
#include "stream_client.h"
#include "x11_test_window.h"

#include <QImage>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <xcb/xcb.h>

using namespace orvane::host;
using orvane::test::HostChannels;
using orvane::test::StreamClient;
using orvane::test::X11TestWindow;
namespace test = orvane::test;

namespace {

const QVariantMap kAllowLoopback{{"addresses", QVariantList{"127.0.0.1"}}};

// The size is asked of the X server directly, without going through the plugin, so it can serve as
// an independent check. The screen data belongs to the connection, so the size is copied out
// before the disconnect.
QSize rootSize()
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const QSize size(screen->width_in_pixels, screen->height_in_pixels);
    xcb_disconnect(c);
    return size;
}

// The answer to "waitForCaptureEnd" for `capture`, once it comes; asked at once.
std::shared_ptr<std::optional<QVariantMap>> watchCaptureEnd(HostChannels &host, int capture)
{
    auto answer = std::make_shared<std::optional<QVariantMap>>();
    [](orvane::channels::ChannelMessenger *messenger, int number,
       std::shared_ptr<std::optional<QVariantMap>> out) -> QCoro::Task<> {
        const QVariantMap argument{{"capture", number}};
        const auto reply = co_await messenger->send("orvane/screen_capture", "waitForCaptureEnd", argument);
        *out = reply.value.toMap();
    }(&host.messenger, capture, answer);
    return answer;
}

// An empty map comes back when no display is marked as main, and its lookups then read as zero.
QVariantMap mainDisplay(HostChannels &host)
{
    for (const QVariant &d : host.capture("getDisplays").toList())
        if (d.toMap().value("isMain").toBool())
            return d.toMap();
    return {};
}

// Fractions of the main display that aim at a window point.
QVariantMap aimAt(const QVariantMap &display, QPoint global, int button = 0)
{
    // The half aims at the middle of the pixel, so a small rounding error cannot tip the result to
    // a neighbour. For a display at x 1920 and 1280 wide, point 2560 gives 640.5 / 1280 =
    // 0.500390625, which maps back to 1920 + 640.5 = 2560.5, still within pixel 2560.
    return {{"x", (global.x() + 0.5 - display["x"].toInt()) / display["width"].toDouble()},
            {"y", (global.y() + 0.5 - display["y"].toInt()) / display["height"].toDouble()},
            {"button", button}};
}

class ScreenCaptureX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The check comes before the channels are built, so they are set up only when there is an
        // X server to talk to.
        SKIP_WITHOUT_X();
        host = std::make_unique<HostChannels>();
    }
    std::unique_ptr<HostChannels> host;
};

} // namespace

TEST(ScreenCaptureMapping, FractionsMapOntoTheDisplayBounds)
{
    // The result is the display's corner plus the fraction times its size. In the third row 1920 +
    // 1 × 1280 = 3200, one past the last column, because 1 means the far edge and not the last
    // pixel. In the fourth, 1.5 × 1920 = 2880 and -0.25 × 1080 = -270.
    struct Case {
        QRect bounds;
        double x, y;
        QPointF expected;
    } cases[] = {
        {{0, 0, 1920, 1080}, 0.5, 0.5, {960, 540}},
        {{1920, 0, 1280, 1024}, 0, 0, {1920, 0}},
        {{1920, 0, 1280, 1024}, 1, 1, {3200, 1024}},
        {{0, 0, 1920, 1080}, 1.5, -0.25, {2880, -270}}, // not clamped
    };
    for (const Case &c : cases)
        EXPECT_EQ(ScreenCapturePlugin::mapToDisplay(c.bounds, c.x, c.y), c.expected);
}

TEST(ScreenCaptureMapping, ScrollAmountsBecomeWheelValues)
{
    using Wheels = std::pair<int, int>; // vertical, horizontal
    const double inf = std::numeric_limits<double>::infinity();
    // The arguments are dx then dy, but the result has the vertical value first. Each amount is
    // multiplied by -3 and cut toward zero: -2.5 gives 7.5 and then 7. A dy of -1e12 would give
    // 3e12, beyond 32 bits, and stops at the largest value. Infinity and not-a-number give 0.
    EXPECT_EQ(ScreenCapturePlugin::wheelValues(0, 1), Wheels(-3, 0));
    EXPECT_EQ(ScreenCapturePlugin::wheelValues(-2.5, 0), Wheels(0, 7));
    EXPECT_EQ(ScreenCapturePlugin::wheelValues(0, 0.2), Wheels(0, 0)); // -0.6 truncates to 0
    EXPECT_EQ(ScreenCapturePlugin::wheelValues(0, -1e12), Wheels(std::numeric_limits<qint32>::max(), 0));
    EXPECT_EQ(ScreenCapturePlugin::wheelValues(std::nan(""), inf), Wheels(0, 0));
}

TEST(ScreenCaptureWithoutDisplay, StartIsRefusedAndEverythingElseIsHarmless)
{
    // The backend is passed in by hand with its own display name, so this test takes no notice of
    // the environment and runs without an X server.
    HostChannels host(std::make_shared<X11ScreenBackend>(":4999")); // no such display
    // The capture has to exist before the call, since the two log lines checked below are written
    // during it.
    test::ConsoleCapture console;
    try {
        host.capture("startCapture", QVariantMap{{"fps", 30}, {"quality", 80}});
        // This is reached only if no exception was thrown. It ends the test, because the checks
        // that follow assume a refused start.
        FAIL() << "start without a display succeeded";
    } catch (const orvane::channels::PlatformError &e) {
        EXPECT_EQ(e.code, "PERMISSION_DENIED");
        EXPECT_EQ(e.message,
                  "Screen Recording permission is required. Please enable Orvane in System Settings → "
                  "Privacy & Security → Screen Recording, then try again.");
        EXPECT_FALSE(e.details.isValid());
    }
    EXPECT_TRUE(console.contains("ScreenCapturePlugin: CGPreflightScreenCaptureAccess() = false"));
    EXPECT_TRUE(console.contains("ScreenCapturePlugin: CGRequestScreenCaptureAccess() = false"));
    // The arguments were taken before the check.
    EXPECT_EQ(host.plugins.screenCapture->captureFps(), 30);
    // Quality comes in as a percentage and is kept as a fraction, so 80 becomes 0.8.
    EXPECT_DOUBLE_EQ(host.plugins.screenCapture->captureQuality(), 0.8);

    EXPECT_EQ(host.capture("getStatus"),
              QVariant(QVariantMap{{"running", false}, {"port", 0}, {"width", 0}, {"height", 0}}));
    EXPECT_EQ(host.capture("getDisplays"), QVariant(QVariantList{}));
    // One argument map serves all the methods. Each must return an empty value and not throw, even
    // though there is no display to act on.
    for (const char *method : {"injectClick", "injectMove", "injectScroll", "injectText", "stopCapture"})
        EXPECT_EQ(host.capture(method, QVariantMap{{"text", "x"}, {"dy", 1}}), QVariant()) << method;
    EXPECT_EQ(host.call("orvane/permissions", "checkAccessibility"), QVariant(false));
    EXPECT_EQ(host.call("orvane/permissions", "requestAccessibility"), QVariant(false));
    // reply() is used here instead of capture(), because an unknown method is told apart by the
    // kind of its reply and not by a value.
    EXPECT_EQ(host.reply("orvane/screen_capture", "zoom").kind,
              orvane::channels::ChannelMessenger::Reply::NotImplemented);
    EXPECT_EQ(host.reply("orvane/permissions", "prompt").kind,
              orvane::channels::ChannelMessenger::Reply::NotImplemented);
}

TEST_F(ScreenCaptureX11, DisplaysAreListedWithOneMain)
{
    const QVariantList displays = host->capture("getDisplays").toList();
    ASSERT_FALSE(displays.isEmpty());
    // The flags are added up so that both no main display and more than one fail the check.
    int mains = 0;
    for (int i = 0; i < displays.size(); ++i) {
        const QVariantMap d = displays[i].toMap();
        // Names count from 1 in list order, so the first entry is "Display 1".
        EXPECT_EQ(d["name"], QStringLiteral("Display %1").arg(i + 1));
        EXPECT_GT(d["id"].toLongLong(), 0);
        EXPECT_GT(d["width"].toInt(), 0);
        EXPECT_GT(d["height"].toInt(), 0);
        mains += d["isMain"].toBool();
    }
    EXPECT_EQ(mains, 1);
    const QVariantMap main = mainDisplay(*host);
    // This holds only when the main display covers the whole root window, as it does with a single
    // Xvfb screen.
    EXPECT_EQ(QSize(main["width"].toInt(), main["height"].toInt()), rootSize());
    EXPECT_EQ(host->call("orvane/permissions", "checkAccessibility"), QVariant(true));
    EXPECT_EQ(host->call("orvane/permissions", "requestAccessibility"), QVariant(true));
}

TEST_F(ScreenCaptureX11, CaptureStreamsJpegsOfTheDisplay)
{
    EXPECT_EQ(host->capture("getStatus").toMap()["running"], false);
    EXPECT_EQ(host->capture("getStatus").toMap()["port"], 0);
    // The rectangle is in global coordinates, and its solid red is what the captured frame is
    // searched for below.
    const QRect marker(300, 200, 200, 150);
    X11TestWindow window(marker, 0xff0000);
    ASSERT_TRUE(window.isOpen());

    // The allowed viewers are set before the start, so the server knows them by the time the
    // viewer connects.
    host->capture("setAllowedViewers", kAllowLoopback);
    // No arguments are given, so the rate of 15 and the quality of 0.6 checked below are the
    // defaults.
    const QVariantMap started = host->capture("startCapture").toMap();
    const QVariantMap main = mainDisplay(*host);
    EXPECT_GT(started["port"].toInt(), 0);
    EXPECT_EQ(started["width"], main["width"]);
    EXPECT_EQ(started["height"], main["height"]);
    EXPECT_EQ(host->plugins.screenCapture->captureFps(), 15);
    EXPECT_DOUBLE_EQ(host->plugins.screenCapture->captureQuality(), 0.6);
    const QVariantMap status = host->capture("getStatus").toMap();
    EXPECT_EQ(status["running"], true);
    EXPECT_EQ(status["port"], started["port"]);

    StreamClient viewer(quint16(started["port"].toInt()));
    // Waiting for a second part shows that images keep coming after the first one.
    ASSERT_TRUE(viewer.waitForParts(2));
    const QImage frame = QImage::fromData(viewer.parts().last(), "JPEG");
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(frame.size(), QSize(started["width"].toInt(), started["height"].toInt()));
    // The frame starts at the display's corner, so the display's position is taken off the global
    // point. The centre of the marker is (399, 274), which is also the pixel in the frame when the
    // display sits at 0, 0.
    const QColor centre = frame.pixelColor(marker.center() - QPoint(main["x"].toInt(), main["y"].toInt()));
    // The limits leave room for what JPEG does to a pure red.
    EXPECT_GT(centre.red(), 200);
    EXPECT_LT(centre.green(), 60);
    EXPECT_LT(centre.blue(), 60);
}

TEST_F(ScreenCaptureX11, SecondStartReplacesTheServerAndStopEndsIt)
{
    host->capture("setAllowedViewers", kAllowLoopback);
    const int firstPort = host->capture("startCapture").toMap()["port"].toInt();
    // The braces matter: with round brackets this line would declare a function that takes a
    // quint16 named firstPort.
    StreamClient first{quint16(firstPort)};
    ASSERT_TRUE(first.waitForParts(1));

    // The second start comes without a stop in between. The allowed viewers are not set again
    // either, so the later viewer gets its image only if the list carries over to the new server.
    const int secondPort =
        host->capture("startCapture", QVariantMap{{"fps", 30}, {"quality", 80}}).toMap()["port"].toInt();
    EXPECT_TRUE(first.waitForClose()) << "the first server's viewers are disconnected";
    EXPECT_EQ(host->capture("getStatus").toMap()["port"], secondPort);
    EXPECT_EQ(host->plugins.screenCapture->httpServer()->port(), secondPort);
    StreamClient second{quint16(secondPort)};
    ASSERT_TRUE(second.waitForParts(1));

    EXPECT_EQ(host->capture("stopCapture"), QVariant());
    EXPECT_TRUE(second.waitForClose());
    EXPECT_EQ(host->plugins.screenCapture->httpServer(), nullptr);
    const QVariantMap status = host->capture("getStatus").toMap();
    EXPECT_EQ(status["running"], false);
    // A port other than zero therefore does not mean that capture is on; "running" has to be read
    // for that.
    EXPECT_EQ(status["port"], secondPort) << "the port of the last capture stays";
    EXPECT_EQ(host->capture("stopCapture"), QVariant()) << "stopping twice is harmless";
}

TEST_F(ScreenCaptureX11, TheEndOfACaptureIsToldToWhoeverWaitsForIt)
{
    struct Case {
        const char *name;
        std::function<void(quint16 port)> end;
        bool failed;
    };
    const Case cases[] = {
        {"stopped", [&](quint16) { host->capture("stopCapture"); }, false},
        {"replaced by another", [&](quint16) { host->capture("startCapture"); }, false},
        {"its stream server broke", [](quint16 port) { ASSERT_TRUE(test::breakListener(port)); }, true},
    };
    host->capture("setAllowedViewers", kAllowLoopback);
    int previous = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QVariantMap started = host->capture("startCapture").toMap();
        const int capture = started["capture"].toInt();
        EXPECT_GT(capture, previous) << "each capture has a number of its own";
        previous = capture;
        const auto port = quint16(started["port"].toInt());
        StreamClient viewer(port);
        ASSERT_TRUE(viewer.waitForParts(1));
        const auto end = watchCaptureEnd(*host, capture);
        test::spin(std::chrono::milliseconds(100));
        EXPECT_FALSE(end->has_value()) << "no answer while the capture runs";

        c.end(port);
        ASSERT_TRUE(test::waitUntil([&] { return end->has_value(); }));
        EXPECT_EQ((**end)["failed"], c.failed);
        EXPECT_EQ((**end)["message"], c.failed ? "Stopped accepting connections: Invalid argument" : "");
        if (c.failed) {
            EXPECT_TRUE(viewer.waitForClose()) << "the capture was stopped";
            EXPECT_EQ(host->capture("getStatus").toMap()["running"], false);
            EXPECT_EQ(host->plugins.screenCapture->httpServer(), nullptr);
        }
        const QVariantMap again = host->capture("waitForCaptureEnd", QVariantMap{{"capture", capture}}).toMap();
        EXPECT_EQ(again["failed"], c.failed) << "asked once it ended: answered at once, the same way";
        host->capture("stopCapture");
    }
}

TEST_F(ScreenCaptureX11, StrangersGetNoStream)
{
    // Neither the malformed string nor the number may spoil the rest of the list: the first
    // address must still be let in, which the second client checks.
    host->capture("setAllowedViewers", QVariantMap{{"addresses", QVariantList{"127.0.0.1", "not an address", 7}}});
    const int port = host->capture("startCapture").toMap()["port"].toInt();
    StreamClient stranger(quint16(port), "GET /stream HTTP/1.1\r\n\r\n", QHostAddress(QStringLiteral("127.0.0.2")));
    ASSERT_TRUE(stranger.waitForClose());
    // A refused viewer gets the same answer as any other request, with nothing in it about the
    // stream.
    EXPECT_EQ(stranger.received(), "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nOK");

    StreamClient paired{quint16(port)};
    ASSERT_TRUE(paired.waitForParts(1));
    // An empty list allows nobody, and it applies to viewers already connected as well as to new
    // ones.
    host->capture("setAllowedViewers", QVariantMap{{"addresses", QVariantList{}}});
    EXPECT_TRUE(paired.waitForClose()) << "a viewer whose link went away loses the stream";
}

TEST_F(ScreenCaptureX11, ProgressIsLoggedEverySixtiethFrame)
{
    test::ConsoleCapture console;
    // Frames are grabbed by direct calls with no capture running, so the count is exactly 120 and
    // does not depend on timing. One log line in 60 gives 120 / 60 = 2 of each kind.
    for (int i = 0; i < 120; ++i)
        ASSERT_TRUE(host->plugins.screenCapture->grabFrameJpeg(0.6).has_value());
    EXPECT_EQ(host->plugins.screenCapture->grabCount(), 120);
    const QVariantMap main = mainDisplay(*host);
    const QString grabbed = QStringLiteral("ScreenCapturePlugin: Grabbed image %1x%2 for display %3")
                                .arg(main["width"].toInt())
                                .arg(main["height"].toInt())
                                .arg(main["id"].toLongLong());
    EXPECT_EQ(console.lines().filter(grabbed).size(), 2);
    // The text stops before the size of the JPEG, which depends on the content of the screen.
    EXPECT_EQ(console.lines().filter("ScreenCapturePlugin: Successfully encoded JPEG of ").size(), 2);
}

// One test for everything that moves the pointer, so that no two of them run at once.
TEST_F(ScreenCaptureX11, PointerInputLandsWhereItIsAimed)
{
    const QVariantMap main = mainDisplay(*host);
    const QPoint centre(main["x"].toInt() + main["width"].toInt() / 2, main["y"].toInt() + main["height"].toInt() / 2);
    // Half of 320 × 200 is taken off the centre, so the middle of the display falls inside the
    // window and a click without arguments can be observed.
    X11TestWindow window(QRect(centre - QPoint(160, 100), QSize(320, 200)), 0x3366cc);
    ASSERT_TRUE(window.isOpen());
    // The origin is read back from the window, so the targets follow from where it really is and
    // not from where it was asked to be.
    const QPoint origin = window.geometry().topLeft();
    // Presses reach the list only when the window's events are pumped, so the condition pumps on
    // each try. It compares with an earlier count because the list keeps growing through the test.
    auto pressesAfter = [&](qsizetype before, qsizetype count) {
        return test::waitUntil([&] {
            window.pump();
            return window.buttonPresses().size() >= before + count;
        });
    };

    // Channel buttons 0 and 1 become X buttons 1 and 3, and other numbers fall back to 1. In the
    // last row the text, the boolean and the 1.0 have the wrong types, so the defaults apply: the
    // centre and the left button. If 1.0 were converted, X button 3 would arrive instead.
    struct Case {
        const char *name;
        QVariant argument;
        int x11Button;
        QPoint at; // in the window
    } clicks[] = {
        {"left", aimAt(main, origin + QPoint(37, 41), 0), 1, {37, 41}},
        {"right", aimAt(main, origin + QPoint(300, 10), 1), 3, {300, 10}},
        {"other buttons click left", aimAt(main, origin + QPoint(5, 190), 2), 1, {5, 190}},
        {"no argument clicks the centre", QVariant(), 1, centre - origin},
        {"mistyped values take defaults", QVariantMap{{"x", "left"}, {"y", true}, {"button", 1.0}}, 1, centre - origin},
    };
    for (const Case &c : clicks) {
        SCOPED_TRACE(c.name);
        const qsizetype before = window.buttonPresses().size();
        EXPECT_EQ(host->capture("injectClick", c.argument), QVariant());
        ASSERT_TRUE(pressesAfter(before, 1));
        EXPECT_EQ(window.buttonPresses().last().button, c.x11Button);
        EXPECT_EQ(window.buttonPresses().last().at, c.at);
    }

    const QPoint target = origin + QPoint(50, 60);
    EXPECT_EQ(host->capture("injectMove", aimAt(main, target)), QVariant());
    // A move causes no press, so the pointer's position is polled, in global coordinates like the
    // target.
    EXPECT_TRUE(test::waitUntil([&] { return window.pointer() == target; }));

    const qsizetype before = window.buttonPresses().size();
    host->capture("injectScroll", QVariantMap{{"dy", 1}}); // -3: three steps down
    host->capture("injectScroll", QVariantMap{{"dx", 1}}); // -3: three steps right
    // X reports wheel steps as button presses, 5 for down and 7 for right, so two scrolls of three
    // steps make six presses. Their order in the list must match the order of the calls.
    ASSERT_TRUE(pressesAfter(before, 6));
    QList<int> wheels;
    for (qsizetype i = before; i < window.buttonPresses().size(); ++i)
        wheels.append(window.buttonPresses()[i].button);
    EXPECT_EQ(wheels, (QList<int>{5, 5, 5, 7, 7, 7}));
}

TEST_F(ScreenCaptureX11, TextIsTypedIncludingCharactersNotOnTheKeyboard)
{
    const QVariantMap main = mainDisplay(*host);
    // The window ends 1300 + 200 = 1500 pixels from the display's left edge, so the display has to
    // be at least that wide to show all of it.
    X11TestWindow window(QRect(main["x"].toInt() + 1300, main["y"].toInt() + 100, 200, 100), 0xeeeeee);
    ASSERT_TRUE(window.isOpen());
    // Key events go to the window with the focus, so this has to come before anything is typed.
    window.focus();

    // A missing text and a number in its place must type nothing. Anything they did type would end
    // up in front of the real text and break the comparison below.
    EXPECT_EQ(host->capture("injectText", QVariantMap{}), QVariant());
    EXPECT_EQ(host->capture("injectText", QVariantMap{{"text", 42}}), QVariant());

    // Plain keys, shifted keys, and more unusual characters than there are spare keycodes.
    const QString text = QStringLiteral("Hello, World! (a+b)=3\n"
                                        "Grüße € ✓ αβγδεζηθικλμνξοπρστυφχψω 日本");
    EXPECT_EQ(host->capture("injectText", QVariantMap{{"text", text}}), QVariant());
    EXPECT_TRUE(test::waitUntil(
        [&] {
            window.pump();
            // Both sizes count UTF-16 units. The characters used take one unit each, so the wait
            // ends when as many have arrived as were sent.
            return window.typed().size() >= text.size();
        },
        std::chrono::seconds(10)));
    EXPECT_EQ(window.typed(), text);

    // The borrowed keycodes are given back once typing is idle.
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    // The keyboard is read over a separate connection, so the answer is the server's own mapping.
    // The setup data belongs to that connection and is used until the disconnect at the end.
    const xcb_setup_t *setup = xcb_get_setup(c);
    auto unicodeKeysymsMapped = [&] {
        auto *reply = xcb_get_keyboard_mapping_reply(
            c, xcb_get_keyboard_mapping(c, setup->min_keycode, quint8(setup->max_keycode - setup->min_keycode + 1)),
            nullptr);
        int count = 0;
        const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(reply);
        // X writes a Unicode character as keysym 0x01000000 plus its code point, so α (0x3b1) is
        // 0x010003b1. Only the range from α to ω (0x3c9) is counted, as a sample of the characters
        // that had to borrow a keycode.
        for (int i = 0; i < xcb_get_keyboard_mapping_keysyms_length(reply); ++i)
            count += (syms[i] & 0xff000000) == 0x01000000 && (syms[i] & 0xffffff) >= 0x3b1
                && (syms[i] & 0xffffff) <= 0x3c9;
        // The keysyms lie inside the reply, so it is freed only after the loop. xcb hands replies
        // over to the caller, and each poll asks for a new one.
        std::free(reply);
        return count;
    };
    // The keycodes come back some time after the last character, so zero is waited for and not
    // expected at once.
    EXPECT_TRUE(test::waitUntil([&] { return unicodeKeysymsMapped() == 0; }, std::chrono::seconds(5)));
    xcb_disconnect(c);
}
