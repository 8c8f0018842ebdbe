// Screen sharing on a headless sway session, end to end: the real desktop program captures
// through the ScreenCast portal and PipeWire, a paired phone on loopback watches the MJPEG
// stream, and its remote input reaches a Qt window on Wayland through wlroots' virtual
// pointer and keyboard.
#include "services/protocol.h"
#include "stream_client.h"
#include "support/test_support.h"
#include "wayland_share_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono_literals;

namespace {

constexpr QRgb kBlue = 0xff2080d0, kOrange = 0xffe07020;

class SwayShare : public WaylandShareSuite {
protected:
    static void SetUpTestSuite() { startSuite(WaylandSession::Compositor::sway); }
    static void TearDownTestSuite() { stopSuite(); }

    // The newest frame of the stream, decoded.
    static QImage lastFrame(const StreamClient &viewer)
    {
        QImage image;
        const auto parts = viewer.parts();
        if (!parts.isEmpty())
            image.loadFromData(parts.last(), "JPEG");
        return image;
    }

    // Whether the PipeWire graph holds our capture stream.
    static bool pipeWireHasOurStream() { return suite->session->run("pw-dump", {}).contains("\"orvane-screen\""); }
};

} // namespace

TEST_F(SwayShare, TheDesktopTakesTheWaylandPathEvenWithAnXDisplay)
{
    // The suite runs under the tests' Xvfb: DISPLAY is set, as XWayland would set it.
    EXPECT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY"));
    EXPECT_EQ(suite->desktop->errors().count("Screen sharing: Wayland session"), 1)
        << suite->desktop->errors().toStdString();
    EXPECT_TRUE(waitUntil([] { return suite->desktop->errors().contains("virtual pointer and keyboard"); }))
        << suite->desktop->errors().toStdString();
}

TEST_F(SwayShare, FramesShowTheWindowAndFollowItsChanges)
{
    ASSERT_TRUE(suite->window->setColour(kBlue));
    const auto share = startShare();
    ASSERT_TRUE(share) << suite->desktop->errors().toStdString();
    EXPECT_EQ(share->size, QSize(1280, 720));

    StreamClient viewer{quint16(share->port)};
    ASSERT_TRUE(viewer.waitForParts(1, 10000));
    QImage frame = lastFrame(viewer);
    ASSERT_EQ(frame.size(), QSize(1280, 720));
    // sway tiles the only window over the whole output.
    EXPECT_TRUE(near(frame.pixel(640, 360), kBlue)) << std::hex << frame.pixel(640, 360);
    EXPECT_GE(areaOf(frame, kBlue).width(), 1200);

    ASSERT_TRUE(suite->window->setColour(kOrange));
    EXPECT_TRUE(waitUntil([&] { return near(lastFrame(viewer).pixel(640, 360), kOrange); }, 5s));

    ASSERT_TRUE(stopShare());
}

TEST_F(SwayShare, AStillScreenCostsOneFrameASecond)
{
    ASSERT_TRUE(suite->window->setColour(kBlue));
    const auto share = startShare();
    ASSERT_TRUE(share) << suite->desktop->errors().toStdString();
    StreamClient viewer{quint16(share->port)};
    ASSERT_TRUE(viewer.waitForParts(1, 10000));
    spin(1500ms); // the change to blue has gone out
    const qsizetype before = viewer.parts().size();
    spin(4000ms);
    const qsizetype sent = viewer.parts().size() - before;
    EXPECT_GE(sent, 3); // the newest picture again, once a second
    EXPECT_LE(sent, 5);
    const auto parts = viewer.parts();
    for (qsizetype i = before; i < parts.size(); ++i)
        EXPECT_EQ(parts[i], parts[before]) << "part " << i << " is a new encoding of a still screen";
    ASSERT_TRUE(stopShare());
}

TEST_F(SwayShare, RemoteInputReachesTheWindowWhereThePhoneAimed)
{
    const auto share = startShare();
    ASSERT_TRUE(share) << suite->desktop->errors().toStdString();
    // The window covers the output from 0,0: its coordinates are the display's.
    struct Case {
        const char *name;
        nlohmann::ordered_json message;
        QString expected;
    };
    const Case cases[] = {
        {"move", {{"type", "remoteMove"}, {"x", 0.5}, {"y", 0.5}}, "MOVE 640 360"},
        {"click", Msg::remoteClick(0.25, 0.75, 0), "PRESS left 320 540"},
        {"right click (long press)", Msg::remoteClick(0.75, 0.25, 1), "PRESS right 960 180"},
        // dy -1: three wheel steps up, as on X11.
        {"scroll up", Msg::remoteScroll(0, -1), "WHEEL 360 0"},
        {"scroll down", Msg::remoteScroll(0, 1), "WHEEL -360 0"},
        {"scroll sideways", Msg::remoteScroll(1, 0), "WHEEL 0 -360"},
    };
    for (const Case &c : cases) {
        suite->window->forget();
        suite->phone->send(c.message);
        EXPECT_TRUE(waitUntil([&] { return !suite->window->lines(c.expected).isEmpty(); }, 5s))
            << c.name << ": " << suite->window->lines("").join(" | ").toStdString();
    }

    suite->window->forget();
    const QString text = "Hi, Orvane! é € ✓ Ünïcödé";
    suite->phone->send(Msg::remoteText(text));
    EXPECT_TRUE(waitUntil([&] { return suite->window->typed() == text; }, 10s)) << suite->window->typed().toStdString();
    ASSERT_TRUE(stopShare());
}

TEST_F(SwayShare, StoppingEndsThePipeWireStream)
{
    const auto share = startShare();
    ASSERT_TRUE(share) << suite->desktop->errors().toStdString();
    StreamClient viewer{quint16(share->port)};
    ASSERT_TRUE(viewer.waitForParts(1, 10000));
    EXPECT_TRUE(pipeWireHasOurStream());
    ASSERT_TRUE(stopShare());
    EXPECT_TRUE(viewer.waitForClose(5000));
    EXPECT_TRUE(waitUntil([] { return !pipeWireHasOurStream(); }, 5s));
}

TEST_F(SwayShare, ThePortalsRestoreTokenIsKeptForTheNextShare)
{
    const auto share = startShare();
    ASSERT_TRUE(share) << suite->desktop->errors().toStdString();
    ASSERT_TRUE(stopShare());
    const QString preferences = QDir(suite->desktop->configDir).filePath("preferences.json");
    auto storedToken = [&] {
        QFile file(preferences);
        file.open(QIODevice::ReadOnly);
        return QJsonDocument::fromJson(file.readAll()).object().value("orvane.screenShare.restoreToken").toString();
    };
    ASSERT_TRUE(waitUntil([&] { return !storedToken().isEmpty(); })) << preferences.toStdString();
    const QString first = storedToken();
    // The next share hands it back (the portal then shows no chooser) and keeps the answer.
    ASSERT_TRUE(startShare());
    ASSERT_TRUE(stopShare());
    EXPECT_FALSE(storedToken().isEmpty());
    EXPECT_FALSE(suite->desktop->errors().contains(first)) << "the token must not be logged";
}

TEST_F(SwayShare, WithoutAPortalTheDesktopStartsAndSaysWhy)
{
    OrvaneProcess desktop(suite->session->ownedFolder("no-portal-config"));
    desktop.launcher = suite->session->launcher();
    desktop.program = suite->session->reachable(ORVANE_EXE);
    desktop.environment = suite->session->environment();
    desktop.environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    ASSERT_TRUE(desktop.start({"--headless", "--pair"})) << desktop.errors().toStdString();
    EXPECT_TRUE(waitUntil([&] { return desktop.errors().contains("Wayland screen sharing: unavailable"); }))
        << desktop.errors().toStdString();

    WsPeer phone;
    ASSERT_TRUE(phone.open(desktop.url()));
    ASSERT_TRUE(phone.next("hello"));
    ASSERT_EQ(pairWithCode(phone, desktop.nextPairingCode())["ok"], true);
    phone.send(Msg::requestScreenShare());
    EXPECT_TRUE(waitUntil([&] { return desktop.errors().contains("PORTAL_UNAVAILABLE"); }))
        << desktop.errors().toStdString();
    EXPECT_FALSE(phone.next("screenShareStarted", 1s));
    EXPECT_TRUE(desktop.stop());
}

TEST_F(SwayShare, TheShareCardAndTheViewerOnTheSessionAreGrabbed)
{
    // The views run as Qt windows in the session (tests/wayland/views), grabbed there.
    const QString shots = suite->session->ownedFolder("screenshots");
    QProcessEnvironment extra;
    extra.insert("ORVANE_SCREENSHOT_DIR", shots);
    extra.insert("QT_QUICK_BACKEND", "software"); // no GPU here
    // The views' test entry point gives them a private runtime folder: the compositor's
    // socket is named by its full path.
    extra.insert("WAYLAND_DISPLAY", suite->session->environment().value("XDG_RUNTIME_DIR") + "/wayland-1");
    auto views = suite->session->spawn(ORVANE_WL_VIEWS_TEST, {}, extra);
    ASSERT_TRUE(views->waitForFinished(120000));
    EXPECT_EQ(views->exitCode(), 0) << views->readAllStandardOutput().toStdString()
                                    << views->readAllStandardError().toStdString();
    const QDir target(QFileInfo(ORVANE_EXE).absoluteDir().filePath("screenshots"));
    QDir().mkpath(target.path());
    for (const char *name : {"wayland-share-card.png", "wayland-phone-viewer.png"}) {
        QImage shot(QDir(shots).filePath(name));
        EXPECT_FALSE(shot.isNull()) << name;
        QFile::remove(target.filePath(name));
        EXPECT_TRUE(shot.save(target.filePath(name))) << name;
    }
}

// The tiles on a wlroots desktop (wtype, wl-copy, grim), run by the paired phone.
TEST_F(SwayShare, AHotkeyTileAndASnippetTileTypeIntoTheWindow)
{
    auto keys = runTile("tile_hotkey");
    ASSERT_TRUE(keys) << suite->desktop->errors().toStdString();
    EXPECT_EQ((*keys)["status"], "success") << keys->dump();
    EXPECT_TRUE(waitUntil([] { return !suite->window->lines("KEY Ctrl+Shift+K").isEmpty(); }, 5s))
        << suite->window->lines("").join(" | ").toStdString();

    auto paste = runTile("tile_snippet");
    ASSERT_TRUE(paste);
    EXPECT_EQ((*paste)["message"], "Pasted 21 characters") << paste->dump();
    EXPECT_TRUE(waitUntil([] { return suite->window->pasted() == QStringList{"Snippet ✓ é € Ünïcödé"}; }, 5s))
        << suite->window->lines("").join(" | ").toStdString();
}

TEST_F(SwayShare, TheScreenshotTileWritesAPngOfTheScreen)
{
    ASSERT_TRUE(suite->window->setColour(kOrange));
    // The compositor shows the new colour a frame or so after the window painted it.
    ASSERT_TRUE(waitUntil([] {
        const QImage screen = QImage::fromData(suite->session->run("grim", {"-"}), "PNG");
        return !screen.isNull() && near(screen.pixel(640, 360), kOrange);
    }));
    auto shot = runTile("tile_shot");
    ASSERT_TRUE(shot);
    EXPECT_EQ((*shot)["message"], "Screenshot saved to Desktop") << shot->dump();
    const QStringList files = QDir(suite->desktopFolder).entryList({"Screenshot_*.png"}, QDir::Files);
    ASSERT_EQ(files.size(), 1) << files.join(" ").toStdString();
    const QImage image(QDir(suite->desktopFolder).filePath(files.first()), "PNG");
    EXPECT_EQ(image.size(), QSize(1280, 720));
    EXPECT_TRUE(near(image.pixel(640, 360), kOrange)) << QColor(image.pixel(640, 360)).name().toStdString();
}

TEST_F(SwayShare, ADeckWithATargetAppIsShownWhenItsWindowIsActivated)
{
    auto forcedTo = [](const char *deckId) {
        return waitUntil(
            [&] {
                const auto forced = suite->phone->next("forceDeck", 100ms);
                return forced && (*forced)["deckId"] == deckId;
            },
            8s);
    };
    // A new window takes the focus: the page that names its installed application's Name.
    {
        WaylandTestWindow notes(*suite->session, "org.orvane.TestNotes");
        ASSERT_TRUE(notes.waitShown()) << notes.errors().toStdString();
        EXPECT_TRUE(forcedTo("deck_notes")) << suite->desktop->errors().toStdString();
        // Back to the first window: the page that names its app id.
        const QByteArray focus = suite->session->run(
            "sh",
            {"-c",
             "SWAYSOCK=$(ls \"$XDG_RUNTIME_DIR\"/sway-ipc.*.sock) swaymsg '[app_id=org.orvane.TestWindow] focus'"});
        EXPECT_TRUE(forcedTo("deck_window")) << focus.toStdString();
    }
    EXPECT_TRUE(waitUntil([] { return suite->desktop->savedDocument()["activeDeckId"] == "deck_window"; }));
}
