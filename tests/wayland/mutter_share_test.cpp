// Screen sharing on a headless GNOME mutter session: the RemoteDesktop portal puts capture
// and input behind one dialog, which the test answers through mutter's own interface as a
// user would (the screen, "Allow remote interaction", Share). Then frames reach the phone,
// and its click and text reach a Qt window on Wayland.
#include "services/protocol.h"
#include "stream_client.h"
#include "support/test_support.h"
#include "wayland_share_fixture.h"

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono_literals;

namespace {

constexpr QRgb kGreen = 0xff30b050;
// xdg-desktop-portal-gnome 43's dialog, centred on a 1280 x 720 monitor.
const QString kAllowRemoteInteraction = "830,432";
const QString kShareButton = "852,232";
const QString kCancelButton = "430,232";

class MutterShare : public WaylandShareSuite {
protected:
    static void SetUpTestSuite() { startSuite(WaylandSession::Compositor::mutter); }
    static void TearDownTestSuite() { stopSuite(); }

    // Asks for the share and answers the dialog: once it had time to show, and again
    // should the first answer have come too early.
    // `allowInput`: turn on "Allow remote interaction" before pressing Share.
    static std::optional<ShareRun> startShareThroughTheDialog(bool allowInput = true)
    {
        suite->phone->send(Msg::requestScreenShare());
        const QStringList presses = allowInput ? QStringList{kAllowRemoteInteraction, kShareButton}
                                               : QStringList{kShareButton};
        for (int attempt = 0; attempt < 2; ++attempt) {
            spin(3s);
            suite->session->run(ORVANE_MUTTER_PRESS, presses, 20000);
            if (const auto started = suite->phone->next("screenShareStarted", 10s))
                return ShareRun{(*started)["port"].get<int>(),
                                QSize((*started)["width"].get<int>(), (*started)["height"].get<int>())};
        }
        return std::nullopt;
    }
};

} // namespace

TEST_F(MutterShare, ACancelledDialogEndsTheStartAsRefused)
{
    suite->phone->send(Msg::requestScreenShare());
    auto refused = [] { return suite->desktop->errors().contains("ScreenCaptureException(SHARE_REFUSED)"); };
    // Pressed again should the first press have come before the dialog showed (a press
    // after it closed lands harmlessly in the test window).
    for (int attempt = 0; attempt < 2 && !refused(); ++attempt) {
        spin(3s);
        suite->session->run(ORVANE_MUTTER_PRESS, {kCancelButton}, 20000);
        waitUntil(refused, 6s);
    }
    EXPECT_TRUE(refused()) << suite->desktop->errors().toStdString();
    EXPECT_FALSE(suite->phone->next("screenShareStarted", 500ms));
}

TEST_F(MutterShare, TheRemoteDesktopPortalGivesFramesAndInput)
{
    ASSERT_TRUE(suite->window->setColour(kGreen));
    const auto share = startShareThroughTheDialog();
    ASSERT_TRUE(share) << suite->desktop->errors().toStdString();
    EXPECT_EQ(share->size, QSize(1280, 720));
    EXPECT_TRUE(waitUntil([] { return suite->desktop->errors().contains("through the RemoteDesktop portal"); }))
        << suite->desktop->errors().toStdString();

    StreamClient viewer{quint16(share->port)};
    ASSERT_TRUE(viewer.waitForParts(1, 10000));
    QImage frame;
    QRect window;
    // The window is where mutter placed it; its colour shows where.
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto parts = viewer.parts();
            frame.loadFromData(parts.last(), "JPEG");
            window = areaOf(frame, kGreen);
            return window.width() > 500 && window.height() > 300;
        },
        10s))
        << "window area " << window.width() << "x" << window.height();

    // Each message at its own point of the window; the window's coordinates plus where it
    // sits give the point the phone aimed at.
    const QSizeF screen = frame.size();
    auto at = [&](double fx, double fy) {
        return QPoint(window.x() + int(fx * window.width()), window.y() + int(fy * window.height()));
    };
    struct Case {
        const char *name;
        QPoint target;
        int button; // -1: a move
        const char *expected;
    };
    const Case cases[] = {
        {"click", at(0.5, 0.5), 0, "PRESS left"},
        {"right click (long press)", at(0.25, 0.75), 1, "PRESS right"},
        {"move", at(0.75, 0.25), -1, "MOVE"},
    };
    for (const Case &c : cases) {
        suite->window->forget();
        const double x = c.target.x() / screen.width(), y = c.target.y() / screen.height();
        suite->phone->send(c.button < 0 ? OrvaneProcess::Json{{"type", "remoteMove"}, {"x", x}, {"y", y}}
                                        : Msg::remoteClick(x, y, c.button));
        ASSERT_TRUE(waitUntil([&] { return !suite->window->lines(c.expected).isEmpty(); }, 10s))
            << c.name << ": " << suite->window->lines("").join(" | ").toStdString()
            << suite->desktop->errors().toStdString();
        const QStringList words = suite->window->lines(c.expected).last().split(' ');
        const int xAt = words[words.size() - 2].toInt(), yAt = words.last().toInt();
        EXPECT_NEAR(xAt + window.x(), c.target.x(), 3) << c.name;
        EXPECT_NEAR(yAt + window.y(), c.target.y(), 3) << c.name;
    }

    // Three steps up for dy -1, as on X11 and sway (mutter sends them one by one).
    suite->window->forget();
    suite->phone->send(Msg::remoteScroll(0, -1));
    auto scrolledUp = [] {
        int total = 0;
        for (const QString &line : suite->window->lines("WHEEL "))
            total += line.split(' ')[1].toInt();
        return total;
    };
    EXPECT_TRUE(waitUntil([&] { return scrolledUp() == 360; }, 10s))
        << suite->window->lines("").join(" | ").toStdString();

    // mutter types only what its keyboard layout holds (US here): no é or ✓ through the portal.
    const QString text = "Hi, GNOME 43!";
    suite->phone->send(Msg::remoteText(text));
    EXPECT_TRUE(waitUntil([&] { return suite->window->typed() == text; }, 10s)) << suite->window->typed().toStdString();

    ASSERT_TRUE(stopShare());
    EXPECT_TRUE(viewer.waitForClose(5000));
}

TEST_F(MutterShare, WithoutRemoteInteractionThePhoneWatchesOnly)
{
    const qsizetype logged = suite->desktop->errors().size();
    const auto share = startShareThroughTheDialog(false);
    ASSERT_TRUE(share) << suite->desktop->errors().toStdString();
    EXPECT_TRUE(waitUntil([&] {
        return suite->desktop->errors().mid(logged).contains("did not allow remote interaction");
    })) << suite->desktop->errors().toStdString();
    StreamClient viewer{quint16(share->port)};
    ASSERT_TRUE(viewer.waitForParts(1, 10000));
    suite->window->forget();
    suite->phone->send(Msg::remoteClick(0.5, 0.5, 0));
    suite->phone->send(Msg::remoteText("no"));
    spin(1500ms);
    EXPECT_TRUE(suite->window->lines("PRESS").isEmpty());
    EXPECT_TRUE(suite->window->typed().isEmpty());
    ASSERT_TRUE(stopShare());
}
