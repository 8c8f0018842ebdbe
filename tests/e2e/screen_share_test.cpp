// Screen sharing under Xvfb with a phone on a real link: the store asks the host to
// capture, the phone hears of it, only paired addresses get the stream, and remote
// clicks and text reach the display.
#include "channels/method_channel.h"
#include "host/plugins/registrar.h"
#include "desktop_environment.h"
#include "services/protocol.h"
#include "store/app_store.h"
#include "store/preferences_store.h"
#include "stream_client.h"
#include "support/test_support.h"
#include "support/ws_peer.h"
#include "support/x_display_turn.h"
#include "x11_test_window.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono_literals;

namespace {

// Gives each test a ready desktop store and a phone already paired over the link. The store works
// through pointers to the messenger and the preferences, so both are declared before it and
// outlive it.
class ScreenShare : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping leaves SetUp early and the test body does not run, but TearDown still does;
        // resetting the empty store there does nothing.
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs an X display (run under scripts/with-xvfb)";
        // The plugins are registered before the store is created with the same messenger, so its
        // calls find their handlers.
        host::registerHostPlugins(messenger, &pluginOwner);
        store = std::make_unique<AppStore>(true, desktopEnvironment(&prefs, &messenger));
        ASSERT_TRUE(waitUntil([&] { return store->ready; }));
        ASSERT_FALSE(store->displays.isEmpty());

        ASSERT_TRUE(phone.open(QString("ws://127.0.0.1:%1").arg(store->serverPort)));
        ASSERT_TRUE(phone.next("hello"));
        phone.send(Msg::pair(store->generatePairingCode().code, {{"name", "Ann"}}));
        ASSERT_EQ((*phone.next("pairResult"))["ok"], true);
    }

    void TearDown() override { store.reset(); }

    // The origin is kept as well as the size, because a display need not start at (0, 0) and
    // windows are placed in absolute coordinates.
    QRect displayBounds() const
    {
        const QVariantMap d = store->displays.first().toMap();
        return QRect(d["x"].toInt(), d["y"].toInt(), d["width"].toInt(), d["height"].toInt());
    }

    channels::ChannelMessenger messenger;
    QObject pluginOwner;
    QTemporaryDir dir;
    PreferencesStore prefs{dir.path()};
    std::unique_ptr<AppStore> store;
    WsPeer phone;
};

} // namespace

TEST_F(ScreenShare, PhoneGetsTheStreamStrangersDoNot)
{
    phone.send(Msg::requestScreenShare());
    auto started = phone.next("screenShareStarted", 10s);
    ASSERT_TRUE(started);
    const QRect bounds = displayBounds();
    EXPECT_EQ((*started)["width"], bounds.width());
    EXPECT_EQ((*started)["height"], bounds.height());
    const int port = (*started)["port"];
    ASSERT_GT(port, 0);
    EXPECT_TRUE(store->isSharingScreen);

    // A still screen is only sent again once a second: keep a corner changing.
    X11TestWindow corner(QRect(bounds.topLeft(), QSize(64, 64)), 0x000000);
    ASSERT_TRUE(corner.isOpen());
    QTimer painter;
    quint32 shade = 0;
    // Each tick adds a fixed step, giving 0x030507, then 0x060a0e and so on, and the mask keeps
    // the sum within 24 bits. Every repaint thus differs from the one before, 50 times a second,
    // faster than the stream samples it.
    painter.callOnTimeout([&] { corner.fill((shade += 0x030507) & 0xffffff); });
    painter.start(20);

    StreamClient viewer{quint16(port)};
    ASSERT_TRUE(viewer.waitForParts(1, 10000));
    QElapsedTimer clock;
    clock.start();
    // Parts that arrived before the clock started are left out of the rate. Fifteen new ones in
    // 1000 ms give 15.0, while a still screen at one a second would already miss the 10 s limit.
    const qsizetype first = viewer.parts().size();
    ASSERT_TRUE(viewer.waitForParts(int(first) + 15, 10000));
    const double fps = double(viewer.parts().size() - first) * 1000.0 / double(clock.elapsed());
    EXPECT_GT(fps, 7.0); // about 15 a second; the machine may be busy
    EXPECT_TRUE(viewer.head().contains("multipart/x-mixed-replace"));
    QImage frame;
    ASSERT_TRUE(frame.loadFromData(viewer.parts().last(), "JPEG"));
    // The decoded picture has the full size of the display, so frames are not scaled down.
    EXPECT_EQ(frame.size(), bounds.size());

    StreamClient stranger(quint16(port), "GET /stream HTTP/1.1\r\nHost: mac\r\n\r\n", QHostAddress("127.0.0.2"));
    ASSERT_TRUE(stranger.waitForClose(5000));
    EXPECT_FALSE(stranger.received().contains("multipart"));
    EXPECT_TRUE(stranger.received().endsWith("OK"));

    phone.send(Msg::stopScreenShare());
    EXPECT_TRUE(phone.next("screenShareStopped", 10s));
    // Stopping the share also has to end viewers that are still connected.
    EXPECT_TRUE(viewer.waitForClose(5000));
    EXPECT_FALSE(store->isSharingScreen);
}

TEST_F(ScreenShare, AStreamServerThatCannotGoOnEndsTheShare)
{
    phone.send(Msg::requestScreenShare());
    auto started = phone.next("screenShareStarted", 10s);
    ASSERT_TRUE(started);
    const int port = (*started)["port"];
    StreamClient viewer{quint16(port)};
    ASSERT_TRUE(viewer.waitForParts(1, 10000));

    ConsoleCapture console;
    ASSERT_TRUE(breakListener(quint16(port)));
    EXPECT_TRUE(phone.next("screenShareStopped", 10s)) << "the phone hears the share ended";
    EXPECT_FALSE(store->isSharingScreen);
    EXPECT_TRUE(viewer.waitForClose(5000));
    EXPECT_TRUE(console.contains("ScreenShare ended: Stopped accepting connections: Invalid argument"));

    phone.send(Msg::requestScreenShare());
    auto again = phone.next("screenShareStarted", 10s);
    ASSERT_TRUE(again) << "a new share starts";
    EXPECT_TRUE(store->isSharingScreen);
    StreamClient next{quint16(int((*again)["port"]))};
    EXPECT_TRUE(next.waitForParts(1, 10000));
}

TEST_F(ScreenShare, RemoteClicksAndTextReachTheDisplay)
{
    XDisplayTurn turn;
    const QRect bounds = displayBounds();
    // The same point as the click fractions 0.25 and 0.75 sent below. On a 1280x800 display at the
    // origin it is (320, 600), and the window around it starts at (220, 540).
    const QPoint target(bounds.x() + bounds.width() / 4, bounds.y() + bounds.height() * 3 / 4);
    X11TestWindow window(QRect(target - QPoint(100, 60), QSize(200, 120)), 0x2266aa);
    ASSERT_TRUE(window.isOpen());
    window.focus();

    phone.send(Msg::requestScreenShare());
    ASSERT_TRUE(phone.next("screenShareStarted", 10s));

    phone.send(Msg::remoteClick(0.25, 0.75, 0));
    ASSERT_TRUE(waitUntil([&] {
        window.pump();
        return !window.buttonPresses().isEmpty();
    }));
    const auto press = window.buttonPresses().first();
    // Button 0 in the phone's message arrives as X button 1, since X counts buttons from 1.
    EXPECT_EQ(press.button, 1);
    // Presses are relative to the window, so its origin is added back: (100, 60) in a window at
    // (220, 540) is (320, 600). One pixel of slack covers rounding of the fractions.
    EXPECT_NEAR(press.at.x() + window.geometry().x(), target.x(), 1);
    EXPECT_NEAR(press.at.y() + window.geometry().y(), target.y(), 1);

    // Typed keys go to the window that has the focus, so it is taken again after the click.
    window.focus();
    phone.send(Msg::remoteText("Hi, Orvane!"));
    EXPECT_TRUE(waitUntil([&] {
        window.pump();
        // Comparing the whole text checks order, capitals and punctuation, and that no key arrives
        // twice.
        return window.typed() == "Hi, Orvane!";
    })) << window.typed().toStdString();

    phone.send(Msg::stopScreenShare());
    EXPECT_TRUE(phone.next("screenShareStopped", 10s));
}
