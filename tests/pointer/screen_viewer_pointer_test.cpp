// The phone's screen viewer against the real desktop stream: a desktop store whose
// host plug-ins capture and inject on an X server of its own (the desktop's screen),
// a phone store linked to it on loopback, and the viewer in a real X11 window on the
// suite's X server, driven by that server's pointer and keyboard as a hand would.
#include "../ui/module_view.h"
#include "host/plugins/registrar.h"
#include "host/plugins/screen_capture_plugin.h"
#include "pointer_designer.h"
#include "support/private_xvfb.h"
#include "ui/phone/screen_viewer/screen_viewer.h"
#include "x11_test_window.h"

#include <QProcessEnvironment>
#include <QQuickItem>
#include <algorithm>

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono_literals;

namespace {

const QByteArray kViewerQml = "import QtQuick\nimport Orvane\nScreenShareView {}";

// xdotool on one of the two X servers.
bool xdoOn(const QByteArray &display, const QStringList &arguments)
{
    QProcess xdo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", QString::fromLatin1(display));
    xdo.setProcessEnvironment(env);
    xdo.start("xdotool", arguments);
    return xdo.waitForFinished(10000) && xdo.exitCode() == 0;
}

// Where the desktop's own pointer is, as xdotool reads it on its screen.
QString desktopPointer()
{
    QProcess xdo;
    xdo.start("xdotool", {"getmouselocation"});
    xdo.waitForFinished(10000);
    return QString::fromUtf8(xdo.readAllStandardOutput()).section(" screen:", 0, 0).trimmed();
}

struct RealShare {
    RealShare()
    {
        if (!desktopScreen.isRunning())
            return;
        // From here DISPLAY names the desktop's screen: the host's X connection and
        // the test window go there; the Qt windows stay on the suite's server.
        plugins = host::registerHostPlugins(messenger, &owner);
        desk.messenger = &messenger;
        desk.withServices = true;
        desk.storeDocument(uiDocument(true));
        desktop = desk.makeStore(true);
        waitFor(desktop->refreshDisplays());
        hand.withServices = true;
        hand.storeDocument(uiDocument(true));
        phone = hand.makeStore(false);
        const QString code = desktop->generatePairingCode().code;
        EXPECT_TRUE(test::waitFor(phone->submitPairing(code, "127.0.0.1", desktop->serverPort)).ok);
        view = showModuleQml(phone.get(), kViewerQml, dir, {440, 760});
        view->setPosition(0, 0);
        spin(300ms);
    }

    ui::ScreenViewer *viewer() const { return view->rootObject()->findChildren<ui::ScreenViewer *>().value(0); }
    bool live()
    {
        return waitUntil(
            [&] { return viewer()->face() == ui::ScreenViewer::Face::Picture && viewer()->frameRate() > 0; }, 15s);
    }
    // The viewer's screen point that shows the desktop's point `onDesktop`.
    QPoint showing(QPointF onDesktop) const
    {
        const QRectF picture = viewer()->pictureRect();
        const QPointF at(picture.x() + onDesktop.x() / 1280.0 * picture.width(),
                         picture.y() + onDesktop.y() / 720.0 * picture.height());
        return view->mapToGlobal(at.toPoint());
    }
    // Where on the desktop the viewer's screen point `onPhone` lands.
    QPointF landing(QPoint onPhone) const
    {
        const QRectF picture = viewer()->pictureRect();
        const QPointF local = view->mapFromGlobal(onPhone);
        return {(local.x() - picture.x()) / picture.width() * 1280.0,
                (local.y() - picture.y()) / picture.height() * 720.0};
    }
    bool phoneXdo(const QStringList &arguments) { return xdoOn(phoneDisplay, arguments); }
    void clickOnPhone(QPoint at)
    {
        phoneXdo({"mousemove", QString::number(at.x()), QString::number(at.y())});
        spin(80ms);
        phoneXdo({"click", "1"});
    }
    void press(const QString &name) { clickOnPhone(centreOfAccessible(view.get(), QAccessible::Button, name)); }
    void saveShot(const QString &name)
    {
        spin(300ms);
        EXPECT_TRUE(view->grabWindow().save(screenshotPath(name)));
    }

    QByteArray phoneDisplay = qgetenv("DISPLAY");
    PrivateXvfb desktopScreen; // 1280 x 720
    channels::ChannelMessenger messenger;
    QObject owner;
    host::HostPlugins plugins;
    UiStoreFixture desk, hand;
    std::unique_ptr<AppStore> desktop, phone;
    QTemporaryDir dir;
    std::unique_ptr<QQuickView> view;
};

} // namespace

TEST(ScreenViewerPointer, ClicksScrollsAndTypesOnTheRealDesktop)
{
    RealShare share;
    ASSERT_TRUE(share.desktopScreen.isRunning());
    ASSERT_TRUE(share.view);
    ASSERT_EQ(share.desktop->displays.size(), 1);
    EXPECT_EQ(share.viewer()->face(), ui::ScreenViewer::Face::Connecting);
    share.saveShot("viewer-connecting");
    share.view->resize(760, 440);
    share.saveShot("viewer-connecting-landscape");
    share.view->resize(440, 760);

    X11TestWindow window(QRect(760, 380, 400, 260), 0x2266aa);
    ASSERT_TRUE(window.isOpen());
    window.focus();

    share.phone->requestScreenShare();
    ASSERT_TRUE(share.live());
    EXPECT_TRUE(share.desktop->isSharingScreen);
    EXPECT_EQ(share.viewer()->statusText(), QString("Live · %1 fps").arg(share.viewer()->frameRate()));
    // The desktop's 1280 x 720, scaled down to the phone window's 440 pixels across.
    EXPECT_EQ(share.viewer()->image().size(), QSize(440, 248));
    share.saveShot("viewer-live");
    share.view->resize(760, 440);
    share.saveShot("viewer-live-landscape");
    share.view->resize(440, 760);
    spin(300ms);

    // A tap on the black bar above the picture (or below it) is on nothing of the
    // desktop's: nothing is sent, the desktop's pointer does not move.
    const QString before = desktopPointer();
    ASSERT_FALSE(before.isEmpty());
    const QRectF shown = share.viewer()->pictureRect();
    ASSERT_GT(shown.top(), 100) << "a bar above the picture";
    share.clickOnPhone(share.view->mapToGlobal(QPoint(int(shown.center().x()), int(shown.top()) - 30)));
    share.clickOnPhone(share.view->mapToGlobal(QPoint(int(shown.center().x()), int(shown.bottom()) + 30)));
    spin(500ms);
    window.pump();
    EXPECT_TRUE(window.buttonPresses().isEmpty());
    EXPECT_EQ(desktopPointer(), before) << "the desktop's pointer stayed";
    EXPECT_FALSE(share.viewer()->rippleShown());

    // A tap on the picture clicks that point of the desktop.
    const QPoint tap = share.showing({960, 500});
    const QPointF expected = share.landing(tap);
    share.clickOnPhone(tap);
    ASSERT_TRUE(waitUntil([&] {
        window.pump();
        return !window.buttonPresses().isEmpty();
    }));
    EXPECT_EQ(window.buttonPresses().first().button, 1);
    const QPoint at = window.buttonPresses().first().at + window.geometry().topLeft();
    EXPECT_NEAR(at.x(), expected.x(), 2);
    EXPECT_NEAR(at.y(), expected.y(), 2);
    EXPECT_NE(desktopPointer(), before);

    // A long press right-clicks where it started.
    const QPoint hold = share.showing({860, 450});
    share.phoneXdo({"mousemove", QString::number(hold.x()), QString::number(hold.y())});
    spin(80ms);
    share.phoneXdo({"mousedown", "1"});
    spin(900ms); // held past the long-press time
    share.phoneXdo({"mouseup", "1"});
    ASSERT_TRUE(waitUntil([&] {
        window.pump();
        return window.buttonPresses().size() >= 2;
    }));
    EXPECT_EQ(window.buttonPresses()[1].button, 3);

    // One notch of the wheel toward the user scrolls the desktop down, where its
    // pointer is (over the test window since the last click).
    share.phoneXdo({"click", "5"});
    ASSERT_TRUE(waitUntil([&] {
        window.pump();
        return std::any_of(window.buttonPresses().begin(), window.buttonPresses().end(),
                           [](const X11TestWindow::Button &b) { return b.button == 5; });
    }));

    // Typed text arrives in the focused window.
    window.focus();
    share.press("Keyboard");
    ASSERT_TRUE(waitUntil(
        [&] { return findAccessible(share.view.get(), QAccessible::StaticText, "Type on Mac").has_value(); }));
    spin(300ms);
    share.phoneXdo({"type", "--delay", "40", "Hello desk"});
    share.phoneXdo({"key", "Return"});
    EXPECT_TRUE(waitUntil([&] {
        window.pump();
        return window.typed() == "Hello desk";
    })) << window.typed().toStdString();

    // "Back" stops the share on the desktop.
    share.press("Back");
    EXPECT_TRUE(waitUntil([&] { return !share.desktop->isSharingScreen; }));
    EXPECT_FALSE(share.phone->isViewingScreen);
}

TEST(ScreenViewerPointer, ReconnectAfterTheStreamServerWentAwayShowsFramesAgain)
{
    RealShare share;
    ASSERT_TRUE(share.desktopScreen.isRunning());
    ASSERT_TRUE(share.view);
    share.phone->requestScreenShare();
    ASSERT_TRUE(share.live());
    const int firstPort = share.plugins.screenCapture->capturePort();

    // The desktop stops sharing: its stream server goes away with the stream.
    waitFor(share.desktop->toggleScreenShare());
    ASSERT_TRUE(waitUntil([&] { return share.viewer()->face() == ui::ScreenViewer::Face::Failed; }));
    EXPECT_TRUE(findAccessible(share.view.get(), QAccessible::StaticText, "Disconnected"));
    xdoOn(share.phoneDisplay, {"mousemove", "430", "750"}); // the pointer off the button
    share.saveShot("viewer-failed");

    share.press("Reconnect");
    ASSERT_TRUE(share.live());
    EXPECT_TRUE(share.desktop->isSharingScreen);
    EXPECT_NE(share.plugins.screenCapture->capturePort(), firstPort) << "a new stream server";
}
