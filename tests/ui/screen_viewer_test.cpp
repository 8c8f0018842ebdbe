// The phone's screen viewer: its zoom, click and scroll rules as tables, and the
// real view over a phone store linked to a desktop store on loopback, whose capture
// channel answers with the port of a stand-in stream server.
#include "channels/channel_names.h"
#include "share_card_fixture.h"
#include "support/fake_mjpeg_server.h"
#include "ui/phone/screen_viewer/frame_decoder.h"
#include "ui/phone/screen_viewer/screen_viewer.h"
#include "ui/phone/screen_viewer/scroll_steps.h"
#include "ui/phone/screen_viewer/view_transform.h"
#include "ui/phone/screen_viewer/window_orientation.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QWheelEvent>

using namespace orvane;
using namespace orvane::test;
using namespace orvane::ui;
using namespace std::chrono_literals;

namespace {

// ---- rules ----

// A 1280 x 720 desktop in a 390 x 700 phone view: the picture is 390 wide and
// 219.375 tall, 240.3125 from the top.
const QSizeF kDesktop(1280, 720);
const QSizeF kViewer(390, 700);

struct ClickCase {
    const char *what;
    ViewTransform transform;
    QPointF tap; // in the viewer
    QPointF fraction;
};

void PrintTo(const ClickCase &c, std::ostream *os) { *os << c.what; }

class ClickMapping : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ClickMapping, TapsBecomeFractionsOfThePicture)
{
    const ClickCase &c = GetParam();
    const QRectF picture = fitInside(kDesktop, kViewer);
    const QPointF got = clickFraction(c.transform.toLayer(c.tap) - picture.topLeft(), picture.size());
    EXPECT_NEAR(got.x(), c.fraction.x(), 1e-9) << c.what;
    EXPECT_NEAR(got.y(), c.fraction.y(), 1e-9) << c.what;
}

const double kTop = (700 - 390 * 720.0 / 1280) / 2;
const double kBottom = kTop + 390 * 720.0 / 1280;

INSTANTIATE_TEST_SUITE_P(Taps, ClickMapping,
                         ::testing::Values(ClickCase{"top_left", {}, {0, kTop}, {0, 0}},
                                           ClickCase{"bottom_right", {}, {390, kBottom}, {1, 1}},
                                           ClickCase{"centre", {}, {195, 350}, {0.5, 0.5}},
                                           ClickCase{"above_the_picture_is_clamped", {}, {97.5, 10}, {0.25, 0}},
                                           ClickCase{"below_and_right_is_clamped", {}, {500, 690}, {1, 1}},
                                           // Zoomed 2x about the layer's origin: the viewer's centre shows the
                                           // layer's point (97.5, 175), left of the picture's centre and above it.
                                           ClickCase{"zoomed_in", {2.0, {0, 0}}, {195, 350}, {0.25, 0}},
                                           ClickCase{"zoomed_and_panned", {2.0, {-195, -350}}, {195, 350}, {0.5, 0.5}}),
                         [](const ::testing::TestParamInfo<ClickCase> &param) {
                             return std::string(param.param.what);
                         });

// Only a point on the picture is a click: the black beside it is on nothing.
TEST(ViewTransformRules, OnlyPointsOnThePictureAreClicks)
{
    const QSizeF picture(390, 219.375);
    struct Case {
        const char *what;
        QPointF at; // in the picture's own coordinates
        std::optional<QPointF> fraction;
    };
    const Case cases[] = {
        {"top left corner", {0, 0}, QPointF(0, 0)},     {"bottom right corner", {390, 219.375}, QPointF(1, 1)},
        {"middle", {195, 109.6875}, QPointF(0.5, 0.5)}, {"the bar above", {97.5, -10}, std::nullopt},
        {"the bar below", {97.5, 230}, std::nullopt},   {"left of it", {-0.5, 100}, std::nullopt},
        {"right of it", {391, 100}, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pictureFraction(c.at, picture), c.fraction) << c.what;
    EXPECT_EQ(pictureFraction({0, 0}, {}), std::nullopt) << "no picture yet";
}

// The zoom buttons keep the point at the viewer's centre where it is.
TEST(ViewTransformRules, ZoomButtonsZoomAboutTheCentre)
{
    const QPointF centre(195, 350);
    for (const ViewTransform start : {ViewTransform{}, ViewTransform{2.0, {-100, -40}}}) {
        ViewTransform t = start;
        const QPointF shown = t.toLayer(centre);
        for (double factor : {1.5, 1.5, 0.666}) {
            t.scaleAbout(centre, factor);
            EXPECT_NEAR(t.toLayer(centre).x(), shown.x(), 1e-9);
            EXPECT_NEAR(t.toLayer(centre).y(), shown.y(), 1e-9);
        }
        EXPECT_NEAR(t.scale, start.scale * 1.5 * 1.5 * 0.666, 1e-12);
    }
}

TEST(ViewTransformRules, ZoomButtonsMultiplyWithoutLimits)
{
    struct Case {
        const char *what;
        QList<double> presses;
        double scale;
    };
    const Case cases[] = {
        {"in_in_out_out", {1.5, 1.5, 0.666, 0.666}, 0.998001},
        {"in_out", {1.5, 0.666}, 0.999},
        {"far_in", QList<double>(20, 1.5), std::pow(1.5, 20)},
        {"far_out", QList<double>(20, 0.666), std::pow(0.666, 20)},
    };
    for (const Case &c : cases) {
        ViewTransform t;
        for (double factor : c.presses)
            t.multiplyScale(factor);
        EXPECT_NEAR(t.scale, c.scale, c.scale * 1e-12) << c.what;
    }
}

TEST(ViewTransformRules, PinchStaysWithinItsLimitsAndPanningWithinThePicture)
{
    const QRectF picture = fitInside(kDesktop, kViewer);
    ViewTransform t;
    t.zoomAbout({195, 350}, 20, 1.0);
    EXPECT_EQ(t.scale, ViewTransform::kMaxPinchScale);
    t.zoomAbout({195, 350}, 0.01, t.scale);
    EXPECT_EQ(t.scale, ViewTransform::kMinPinchScale);

    ViewTransform small{0.5, {}};
    small.zoomAbout({0, 0}, 0.5, small.scale);
    EXPECT_EQ(small.scale, 0.5) << "a pinch from below its limits does not shrink further";
    small.keepInView(picture, kViewer);
    EXPECT_EQ(small.toViewer(picture).center(), QPointF(195, 350)) << "a small picture is centred";

    // Zoomed 2x: the picture is 780 wide and 438.75 tall; it covers the width with no
    // gap, and is centred down the (taller) viewer.
    ViewTransform big{2.0, {}};
    const QPointF rest = big.panBy({100, 40}, picture, kViewer);
    EXPECT_EQ(big.toViewer(picture).left(), 0);
    EXPECT_EQ(big.toViewer(picture).center().y(), 350);
    EXPECT_EQ(rest.x(), 100) << "the picture's left edge was already at the viewer's";
    EXPECT_EQ(big.panBy({-1000, 0}, picture, kViewer).x(), -1000 + 390);
    EXPECT_EQ(big.toViewer(picture).right(), 390);
}

TEST(ScrollStepsRules, ANotchOrFortyPixelsIsOneStep)
{
    struct Move {
        bool wheel;
        QPointF delta;
        QPoint steps;
    };
    struct Case {
        const char *what;
        QList<Move> moves;
    };
    const Case cases[] = {
        {"notch_toward_the_user_scrolls_down", {{true, {0, -120}, {0, 1}}}},
        {"notch_away_scrolls_up", {{true, {0, 120}, {0, -1}}}},
        {"horizontal_notch", {{true, {-120, 0}, {1, 0}}}},
        {"half_notches_add_up", {{true, {0, -60}, {0, 0}}, {true, {0, -60}, {0, 1}}}},
        {"fingers_up_scroll_down", {{false, {0, -40}, {0, 1}}, {false, {0, -100}, {0, 2}}, {false, {0, -20}, {0, 1}}}},
        {"fingers_left_scroll_right", {{false, {-85, 0}, {2, 0}}}},
        {"a_flood_is_capped", {{true, {0, -120e6}, {0, 100}}}},
    };
    for (const Case &c : cases) {
        ScrollSteps steps;
        for (const Move &m : c.moves)
            EXPECT_EQ(m.wheel ? steps.wheel(m.delta) : steps.drag(m.delta), m.steps) << c.what;
    }
}

TEST(WindowOrientationRules, LocksTurnTheWindowsSize)
{
    EXPECT_EQ(WindowOrientation::turned({390, 844}, WindowOrientation::Lock::landscape), QSize(844, 390));
    EXPECT_EQ(WindowOrientation::turned({844, 390}, WindowOrientation::Lock::portrait), QSize(390, 844));
    EXPECT_EQ(WindowOrientation::turned({390, 844}, WindowOrientation::Lock::portrait), QSize(390, 844));

    // A window that fills a phone's screen keeps its size.
    QWindow window;
    window.resize(390, 844);
    window.setWindowStates(Qt::WindowFullScreen);
    const QSize filled = window.size();
    WindowOrientation orientation;
    orientation.setWindow(&window);
    orientation.lock(WindowOrientation::Lock::landscape);
    EXPECT_EQ(window.size(), filled);
    orientation.release();
    EXPECT_EQ(window.size(), filled);
}

// A JPEG of a plain picture of that width and height.
QByteArray jpegOfSize(int side) { return FakeMjpegServer::jpeg(QSize(side, side), Qt::darkCyan); }

TEST(FrameDecoderRules, TheNewestFrameWinsAndAClearedOneNeverShows)
{
    FrameDecoder decoder;
    QList<int> shown;
    QObject::connect(&decoder, &FrameDecoder::decoded, [&](const QImage &image) { shown.append(image.width()); });

    // Three frames at once: the first is decoded, the third replaces the second.
    decoder.decode(jpegOfSize(10));
    decoder.decode(jpegOfSize(20));
    decoder.decode(jpegOfSize(30));
    EXPECT_TRUE(waitUntil([&] { return shown.size() == 2; }));
    spin(50ms);
    EXPECT_EQ(shown, QList<int>({10, 30}));

    // A frame that is no JPEG shows nothing; the next one shows.
    shown.clear();
    decoder.decode("not a picture");
    decoder.decode(jpegOfSize(40));
    EXPECT_TRUE(waitUntil([&] { return shown == QList<int>({40}); })) << shown.size();

    // Cleared while it decodes or waits (a new stream): it never turns up.
    shown.clear();
    decoder.decode(jpegOfSize(50));
    decoder.decode(jpegOfSize(60));
    decoder.clear();
    spin(100ms);
    EXPECT_TRUE(shown.isEmpty()) << shown.size();
    decoder.decode(jpegOfSize(70));
    EXPECT_TRUE(waitUntil([&] { return shown == QList<int>({70}); })) << shown.size();
}

// ---- the view ----

void pressAccessibly(QObject *control)
{
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(control);
    ASSERT_TRUE(node && node->actionInterface());
    node->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// The view in a Loader, so that a test can take it away (and, loading it later,
// show it in a window that already has its size).
QByteArray viewerQml(bool active = true)
{
    return QByteArray("import QtQuick\nimport Orvane\n"
                      "Item { Loader { objectName: \"viewerLoader\"; anchors.fill: parent; active: ")
        + (active ? "true" : "false") + "\n  sourceComponent: Component { ScreenShareView {} } } }";
}

// A phone store paired with a desktop store on loopback; the desktop's capture
// channel is a fake that answers starts with the stand-in server's port.
struct ViewerRig {
    ViewerRig()
    {
        capture.startPort = stream.port();
        desk.messenger = &messenger;
        desk.withServices = true;
        desk.storeDocument(uiDocument(true));
        desktop = desk.makeStore(true);
        hand.withServices = true;
        hand.storeDocument(uiDocument(true));
        phone = hand.makeStore(false);
        const QString code = desktop->generatePairingCode().code;
        const PairOutcome paired = test::waitFor(phone->submitPairing(code, "127.0.0.1", desktop->serverPort));
        EXPECT_TRUE(paired.ok);
        view = showModuleQml(phone.get(), viewerQml(), dir, {390, 700});
    }

    ScreenViewer *viewer() const
    {
        const auto found = view->rootObject()->findChildren<ScreenViewer *>();
        return found.isEmpty() ? nullptr : found.first();
    }
    QQuickItem *item(const QString &name) const { return findItem(*view, name); }
    void click(const QString &name) { clickItem(*view, item(name)); }
    void tapAt(QPointF at) { QTest::mouseClick(view.get(), Qt::LeftButton, {}, at.toPoint()); }
    QStringList calls(const QString &method) const
    {
        QStringList found;
        for (const QString &c : capture.calls)
            if (c == method)
                found << c;
        return found;
    }
    QVariantMap lastArguments(const QString &method) const
    {
        for (qsizetype i = capture.calls.size() - 1; i >= 0; --i)
            if (capture.calls[i] == method)
                return capture.arguments[i].toMap();
        return {};
    }
    bool live()
    {
        return waitUntil([&] { return viewer() && viewer()->face() == ScreenViewer::Face::Picture; });
    }

    FakeMjpegServer stream;
    channels::ChannelMessenger messenger;
    FakeCapture capture{messenger};
    UiStoreFixture desk, hand;
    std::unique_ptr<AppStore> desktop, phone;
    QTemporaryDir dir;
    std::unique_ptr<QQuickView> view;
};

namespace names = channels::names::screenCapture;

TEST(ScreenViewerView, ShowsTheStreamAndSendsClicksScrollsAndText)
{
    ViewerRig rig;
    ASSERT_TRUE(rig.viewer());
    EXPECT_EQ(rig.viewer()->face(), ScreenViewer::Face::Connecting);
    EXPECT_TRUE(accessibleNames(rig.view.get(), QAccessible::StaticText).contains("Connecting…"));
    // While it waits, it says what a Wayland desktop asks and what to do when it was refused.
    const QString askNote = rig.viewer()->desktopAskNote();
    EXPECT_TRUE(askNote.contains("\u201cAllow remote interaction\u201d") && askNote.contains("refused"))
        << askNote.toStdString();
    EXPECT_TRUE(accessibleNames(rig.view.get(), QAccessible::StaticText).contains(askNote));
    rig.phone->requestScreenShare();
    ASSERT_TRUE(rig.live());
    ASSERT_TRUE(waitUntil([&] { return rig.viewer()->frameRate() > 0; }));
    EXPECT_EQ(rig.viewer()->statusText(), QString("Live · %1 fps").arg(rig.viewer()->frameRate()));

    // Every HUD control can be found by its role and name.
    for (const char *name : {"Back", "Landscape", "Zoom out", "Zoom in", "Keyboard", "Control On"})
        EXPECT_TRUE(findAccessible(rig.view.get(), QAccessible::Button, name)) << name;

    // The picture (320 x 180 frames) fills the width: its bottom-right pixel is 1, 1.
    const QRectF picture = rig.viewer()->pictureRect();
    EXPECT_EQ(picture.width(), 390);
    rig.tapAt(picture.bottomRight() - QPointF(1, 1));
    ASSERT_TRUE(waitUntil([&] { return !rig.calls(names::injectClick).isEmpty(); }));
    QVariantMap click = rig.lastArguments(names::injectClick);
    EXPECT_NEAR(click["x"].toDouble(), 1, 0.01);
    EXPECT_NEAR(click["y"].toDouble(), 1, 0.01);
    EXPECT_EQ(click["button"].toInt(), 0);
    EXPECT_TRUE(rig.viewer()->rippleShown());
    EXPECT_TRUE(waitUntil([&] { return !rig.viewer()->rippleShown(); })) << "the ripple goes after 400 ms";

    // Below the picture, on the black, and above it: nothing is sent, no ripple drawn.
    {
        QSignalSpy offPicture(rig.viewer(), &ScreenViewer::rippleStarted);
        rig.tapAt({97, picture.bottom() + 20});
        rig.tapAt({97, picture.top() - 20});
        spin(300ms);
        EXPECT_EQ(rig.calls(names::injectClick).size(), 1);
        EXPECT_EQ(offPicture.size(), 0);
    }

    // A wheel notch toward the user: one step down.
    const QPointF at = picture.center();
    QWheelEvent wheel(at, rig.view->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QGuiApplication::sendEvent(rig.view.get(), &wheel);
    ASSERT_TRUE(waitUntil([&] { return !rig.calls(names::injectScroll).isEmpty(); }));
    EXPECT_EQ(rig.lastArguments(names::injectScroll), (QVariantMap{{"dx", 0.0}, {"dy", 1.0}}));

    // Two fingers moving up together 120 px: three steps down.
    QPointingDevice *touch = QTest::createTouchDevice();
    const QPoint a = picture.center().toPoint() - QPoint(40, 0), b = picture.center().toPoint() + QPoint(40, 0);
    QTest::touchEvent(rig.view.get(), touch).press(0, a).press(1, b);
    for (int dy = 10; dy <= 160; dy += 10)
        QTest::touchEvent(rig.view.get(), touch).move(0, a - QPoint(0, dy)).move(1, b - QPoint(0, dy));
    QTest::touchEvent(rig.view.get(), touch).release(0, a - QPoint(0, 160)).release(1, b - QPoint(0, 160));
    ASSERT_TRUE(waitUntil([&] {
        double down = 0;
        for (qsizetype i = 0; i < rig.capture.calls.size(); ++i)
            if (rig.capture.calls[i] == names::injectScroll)
                down += rig.capture.arguments[i].toMap()["dy"].toDouble();
        return down >= 3;
    }));
    EXPECT_EQ(rig.viewer()->zoom(), 1.0) << "a drag of two fingers is no pinch";

    // Typing: an empty text sends nothing and closes the dialog; a text is sent whole.
    auto *dialog = findNamed(rig.view->rootObject(), "keyboardInputDialog");
    ASSERT_TRUE(dialog);
    rig.click("keyboardButton");
    ASSERT_TRUE(waitUntil([&] { return dialog->property("opened").toBool(); }));
    EXPECT_TRUE(accessibleNames(rig.view.get(), QAccessible::StaticText).contains("Type on Mac"));
    QTest::keyClick(rig.view.get(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !dialog->property("visible").toBool(); }));
    rig.click("keyboardButton");
    ASSERT_TRUE(waitUntil([&] { return dialog->property("opened").toBool(); }));
    for (char c : std::string("Hi, Mac!"))
        QTest::keyClick(rig.view.get(), c);
    clickItem(*rig.view, qobject_cast<QQuickItem *>(findItemWhere(rig.view->contentItem(), [](QQuickItem *i) {
        return i->inherits("QQuickButton") && i->property("text").toString() == "Send";
    })));
    ASSERT_TRUE(waitUntil([&] { return !rig.calls(names::injectText).isEmpty(); }));
    EXPECT_EQ(rig.lastArguments(names::injectText)["text"].toString(), "Hi, Mac!");
    EXPECT_EQ(rig.calls(names::injectText).size(), 1);

    // View only: taps send nothing and draw no ripple.
    // The control pill is past the HUD's right edge (the row scrolls): pressed as a
    // screen reader would.
    pressAccessibly(rig.item("controlButton"));
    EXPECT_EQ(rig.viewer()->controlText(), "View Only");
    EXPECT_TRUE(findAccessible(rig.view.get(), QAccessible::Button, "View Only"));
    const qsizetype clicks = rig.calls(names::injectClick).size();
    QSignalSpy ripples(rig.viewer(), &ScreenViewer::rippleStarted);
    rig.tapAt(picture.center());
    EXPECT_EQ(ripples.size(), 0);
    spin(300ms); // what a click would have done on the desktop by now
    EXPECT_EQ(rig.calls(names::injectClick).size(), clicks);

    // Zoom in, in, out, out: about the centre, which keeps showing the same point.
    const QPointF middle(rig.viewer()->viewportSize().width() / 2, rig.viewer()->viewportSize().height() / 2);
    const QPointF middleAt = middle - rig.viewer()->pictureRect().topLeft();
    rig.click("zoomInButton");
    const QRectF zoomed = rig.viewer()->pictureRect();
    EXPECT_NEAR(zoomed.width(), 390 * 1.5, 0.01);
    EXPECT_NEAR((middle - zoomed.topLeft()).x(), middleAt.x() * 1.5, 0.01) << "not about the corner";
    for (const char *button : {"zoomInButton", "zoomOutButton", "zoomOutButton"})
        rig.click(button);
    EXPECT_NEAR(rig.viewer()->zoom(), 0.998, 0.0001);

    // "Back" stops the share on the desktop and closes the view.
    QObject *shown = rig.item("screenShareView");
    QSignalSpy closed(shown, SIGNAL(closed()));
    rig.click("backButton");
    EXPECT_EQ(closed.size(), 1);
    EXPECT_FALSE(rig.phone->isViewingScreen);
    EXPECT_TRUE(waitUntil([&] { return !rig.calls(names::stopCapture).isEmpty(); }));
    EXPECT_TRUE(waitUntil([&] { return rig.stream.openConnections() == 0; })) << "the stream's connection is closed";
}

TEST(ScreenViewerView, APinchZoomsAboutTheFingersAndScrollsNothing)
{
    ViewerRig rig;
    rig.phone->requestScreenShare();
    ASSERT_TRUE(rig.live());
    const QPoint centre = rig.viewer()->pictureRect().center().toPoint();
    QPointingDevice *touch = QTest::createTouchDevice();
    QTest::touchEvent(rig.view.get(), touch).press(0, centre - QPoint(30, 0)).press(1, centre + QPoint(30, 0));
    for (int spread = 35; spread <= 120; spread += 5)
        QTest::touchEvent(rig.view.get(), touch)
            .move(0, centre - QPoint(spread, 0))
            .move(1, centre + QPoint(spread, 0));
    QTest::touchEvent(rig.view.get(), touch).release(0, centre - QPoint(120, 0)).release(1, centre + QPoint(120, 0));
    EXPECT_GT(rig.viewer()->zoom(), 2.0); // counted from where the pinch took hold
    EXPECT_LE(rig.viewer()->zoom(), ViewTransform::kMaxPinchScale);
    // The point between the fingers stayed where it was.
    const QRectF picture = rig.viewer()->pictureRect();
    EXPECT_NEAR(picture.center().x(), centre.x(), 2);
    spin(200ms); // what a scroll would have done on the desktop by now
    EXPECT_TRUE(rig.calls(names::injectScroll).isEmpty());
}

// Zoomed in, one finger drags the picture: it follows the finger, and nothing is
// clicked or scrolled on the desktop.
TEST(ScreenViewerView, OneFingerDragsAZoomedPicture)
{
    ViewerRig rig;
    rig.phone->requestScreenShare();
    ASSERT_TRUE(rig.live());
    rig.click("zoomInButton");
    rig.click("zoomInButton");
    const QRectF before = rig.viewer()->pictureRect();
    ASSERT_GT(before.width(), 390 * 2);
    const QPoint from = before.center().toPoint();
    QPointingDevice *touch = QTest::createTouchDevice();
    QTest::touchEvent(rig.view.get(), touch).press(0, from);
    for (int dx = 10; dx <= 120; dx += 10)
        QTest::touchEvent(rig.view.get(), touch).move(0, from - QPoint(dx, 0));
    QTest::touchEvent(rig.view.get(), touch).release(0, from - QPoint(120, 0));
    const QRectF after = rig.viewer()->pictureRect();
    EXPECT_LT(after.left(), before.left() - 60) << "the picture followed the finger";
    spin(200ms);
    EXPECT_TRUE(rig.calls(names::injectClick).isEmpty());
    EXPECT_TRUE(rig.calls(names::injectScroll).isEmpty());
}

TEST(ScreenViewerView, ReconnectAfterTheStreamEndedShowsFramesAgain)
{
    ViewerRig rig;
    rig.phone->requestScreenShare();
    ASSERT_TRUE(rig.live());
    rig.stream.closeStreams();
    ASSERT_TRUE(waitUntil([&] { return rig.viewer()->failed(); }));
    EXPECT_EQ(rig.viewer()->errorText(), "Stream ended.");
    EXPECT_EQ(rig.viewer()->statusText(), "Disconnected");
    EXPECT_TRUE(rig.viewer()->hasFrame()) << "the last frame stays until a reconnect";
    EXPECT_TRUE(findAccessible(rig.view.get(), QAccessible::Button, "Reconnect"));

    const int served = rig.stream.streamsServed();
    rig.click("reconnectButton");
    EXPECT_EQ(rig.viewer()->face(), ScreenViewer::Face::Connecting);
    EXPECT_FALSE(rig.viewer()->hasFrame());
    ASSERT_TRUE(rig.live());
    EXPECT_EQ(rig.stream.streamsServed(), served + 1);
    EXPECT_GE(rig.calls(names::startCapture).size(), 2) << "the desktop was asked to share again";
}

// A hostile stream server: an answer head that never ends is refused at its limit,
// one that trickles is given up at the connect limit, and "Back" while it trickles
// closes the connection too. Each time the server sees the close.
TEST(ScreenViewerView, AnswerHeadsThatNeverEndCloseTheConnection)
{
    ViewerRig rig;
    rig.stream.endlessHeadBytes = 256 * 1024; // per 40 ms: about 6 MB/s
    rig.phone->requestScreenShare();
    ASSERT_TRUE(waitUntil([&] { return rig.viewer()->failed(); }));
    EXPECT_EQ(rig.viewer()->errorText(), "Stream error: an HTTP head over the 64 KiB limit");
    EXPECT_TRUE(waitUntil([&] { return rig.stream.openConnections() == 0; }, 2s));
    const qint64 sent = rig.stream.headBytesSent();
    spin(1s);
    EXPECT_EQ(rig.stream.headBytesSent(), sent);
    const qint64 peak = statusKiB(0, "VmHWM");
    std::printf("phone against an endless answer head: %.1f MB sent before the close, peak RSS %.1f MB\n", sent / 1e6,
                peak / 1024.0);
    EXPECT_LT(sent, 8'000'000);
    EXPECT_LT(peak, 1024 * 1024); // unbounded, it grew about 2.2 MB a second for as long as the server sent

    rig.stream.endlessHeadBytes = 16; // 400 bytes a second: the head limit is minutes away
    QElapsedTimer clock;
    clock.start();
    rig.click("reconnectButton");
    ASSERT_TRUE(waitUntil([&] { return rig.stream.openConnections() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return rig.viewer()->failed(); }, MjpegStream::kConnectLimit + 5s));
    EXPECT_TRUE(rig.viewer()->errorText().startsWith("Cannot connect: Connection timed out after 5 seconds"))
        << rig.viewer()->errorText().toStdString();
    EXPECT_GE(clock.elapsed(), 4000);
    EXPECT_TRUE(waitUntil([&] { return rig.stream.openConnections() == 0; }, 2s)) << "the time-out closes it";

    rig.click("reconnectButton");
    ASSERT_TRUE(waitUntil([&] { return rig.stream.openConnections() == 1; }));
    spin(200ms);
    rig.click("backButton");
    EXPECT_TRUE(waitUntil([&] { return rig.stream.openConnections() == 0; }, 2s)) << "Back closes it";
    EXPECT_FALSE(rig.phone->isViewingScreen);
}

TEST(ScreenViewerView, EachFailureHasItsText)
{
    UiStoreFixture hand;
    hand.storeDocument(uiDocument(true));
    auto phone = hand.makeStore(false);
    phone->isViewingScreen = true;
    QTemporaryDir dir;
    auto view = showModuleQml(phone.get(), viewerQml(), dir, {390, 700});
    auto viewer = [&] { return view->rootObject()->findChildren<ScreenViewer *>().value(0); };
    ASSERT_TRUE(viewer());
    EXPECT_EQ(viewer()->errorText(), "Computer IP not found.") << "no desktop said what it is";
    EXPECT_EQ(viewer()->face(), ScreenViewer::Face::Failed);

    FakeMjpegServer refusing;
    refusing.status = 503;
    phone->foundMac = FoundMac{.name = "Desk", .host = "127.0.0.1"};
    phone->screenSharePort = refusing.port();
    viewer()->reconnect(); // the phone has no link: the request to share goes nowhere
    ASSERT_TRUE(waitUntil([&] { return viewer()->failed(); }));
    EXPECT_EQ(viewer()->errorText(), "Server error 503");
    EXPECT_FALSE(viewer()->showsPortNote());

    // Nothing listens on the old port: the note about restarting the desktop shows.
    refusing.stop();
    phone->screenSharePort = 63380;
    viewer()->reconnect();
    ASSERT_TRUE(waitUntil([&] { return viewer()->failed(); }));
    EXPECT_TRUE(viewer()->errorText().startsWith("Cannot connect: ")) << viewer()->errorText().toStdString();
    EXPECT_TRUE(viewer()->showsPortNote());
    EXPECT_TRUE(accessibleNames(view.get(), QAccessible::StaticText).contains(viewer()->portNote()));
}

// The desktop scales its picture to what the phone's screen can show: the stream is
// asked for at the window's pixels, and again at the turned size when it turns.
TEST(ScreenViewerView, AsksForItsScreensPixelsAndAgainWhenItTurns)
{
    ViewerRig rig;
    rig.phone->requestScreenShare();
    ASSERT_TRUE(rig.live());
    const qreal ratio = rig.view->devicePixelRatio();
    const auto asked = [ratio](int width, int height) {
        return QByteArray("GET /stream?size=") + QByteArray::number(qRound(width * ratio)) + "x"
            + QByteArray::number(qRound(height * ratio)) + " HTTP/1.1";
    };
    ASSERT_EQ(rig.stream.requestLines.size(), 1);
    EXPECT_EQ(rig.stream.requestLines.last(), asked(390, 700));
    rig.click("landscapeButton");
    ASSERT_TRUE(waitUntil([&] { return rig.stream.requestLines.size() == 2; }));
    EXPECT_EQ(rig.stream.requestLines.last(), asked(700, 390));
    ASSERT_TRUE(rig.live()) << "the picture stays up while it is asked for again";
}

TEST(ScreenViewerView, TheWindowTurnsWhileShownAndTurnsBackAfter)
{
    UiStoreFixture hand;
    hand.storeDocument(uiDocument(true));
    auto phone = hand.makeStore(false);
    QTemporaryDir dir;
    auto view = showModuleQml(phone.get(), viewerQml(false), dir, {844, 390});
    findNamed(view->rootObject(), "viewerLoader")->setProperty("active", true);
    auto *viewer = view->rootObject()->findChildren<ScreenViewer *>().value(0);
    ASSERT_TRUE(viewer);
    EXPECT_EQ(view->size(), QSize(390, 844)) << "the viewer locks to portrait";
    clickItem(*view, findItem(*view, "landscapeButton"));
    EXPECT_TRUE(viewer->landscape());
    EXPECT_EQ(view->size(), QSize(844, 390));
    EXPECT_TRUE(findAccessible(view.get(), QAccessible::Button, "Portrait"));
    clickItem(*view, findItem(*view, "landscapeButton"));
    EXPECT_EQ(view->size(), QSize(390, 844));

    findNamed(view->rootObject(), "viewerLoader")->setProperty("active", false);
    EXPECT_TRUE(waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the Loader's item goes
        return view->size() == QSize(844, 390);
    })) << "back as it was before the view";
}

} // namespace
