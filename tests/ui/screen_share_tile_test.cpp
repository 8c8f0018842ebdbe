// The side bar's screen-share card: what it says and offers in each state of the
// store, the display picker, and the dialog for a refused share.
#include "share_card_fixture.h"
#include "ui/desktop/screen_share/screen_share_tile.h"
#include "ui/desktop/screen_share/share_failure_text.h"

#include <QQmlProperty>

using namespace orvane;
using namespace orvane::test;

namespace {

const QString kMacPermissionText =
    "Orvane needs Screen Recording permission to stream your Mac screen to your Phone. Please enable it in "
    "System Settings \u2192 Privacy & Security \u2192 Screen Recording, then try again.";
const QString kLinuxPermissionText =
    "Orvane could not capture the screen: no X display could be reached. Start Orvane inside your desktop session "
    "(X11, or Wayland with its screen-sharing portal), then try again.";
const QString kRefusedText =
    "Screen sharing was not allowed. When you press Start Sharing, your desktop asks which screen to share: choose "
    "it and press Share. On GNOME and KDE, also turn on \u201cAllow remote interaction\u201d, or the phone can watch "
    "but not click or type. Press Start Sharing to be asked again.";
const QString kNoPortalText =
    "This Wayland desktop offers no screen sharing. Install xdg-desktop-portal with your desktop's portal "
    "(xdg-desktop-portal-gnome, xdg-desktop-portal-kde or xdg-desktop-portal-wlr) and PipeWire, log in again, then "
    "try again.";

// ORVANE_TOOLS set for the scope of a case, restored after it.
struct ToolsVariable {
    // The old state is read in the initialisers, before the body overwrites the variable. Both
    // members are needed: qgetenv gives an empty value for an unset variable as well as for an
    // empty one, and the destructor must tell them apart.
    explicit ToolsVariable(const QByteArray &value)
        : m_old(qgetenv("ORVANE_TOOLS")), m_wasSet(qEnvironmentVariableIsSet("ORVANE_TOOLS"))
    {
        qputenv("ORVANE_TOOLS", value);
    }
    ~ToolsVariable()
    {
        if (m_wasSet)
            qputenv("ORVANE_TOOLS", m_old);
        else
            qunsetenv("ORVANE_TOOLS");
    }
    QByteArray m_old;
    bool m_wasSet;
};

} // namespace

TEST(ShareFailureText, NamesTheCauseForEachCommandSet)
{
    struct Case {
        const char *name;
        QString error;
        QString commandSet;
        QString expected;
    };
    const QString denied = "ScreenCaptureException(PERMISSION_DENIED): Screen Recording permission not granted";
    const QString serverError = "ScreenCaptureException(SERVER_ERROR): Failed to start MJPEG server: in use";
    const Case cases[] = {
        {"mac permission", denied, "mac", kMacPermissionText},
        {"linux permission", denied, "linux", kLinuxPermissionText},
        {"code inside other text", "stop failed: PERMISSION_DENIED", "mac", kMacPermissionText},
        {"mac server error", serverError, "mac", "Failed to start screen share: " + serverError},
        {"linux server error", serverError, "linux", "Failed to start screen share: " + serverError},
        {"lower-case code is not the code", "permission_denied", "mac",
         "Failed to start screen share: permission_denied"},
        {"any other failure", "channel closed", "linux", "Failed to start screen share: channel closed"},
        {"wayland dialog cancelled", "ScreenCaptureException(SHARE_REFUSED): Start: cancelled", "linux", kRefusedText},
        {"wayland dialog refused", "ScreenCaptureException(SHARE_REFUSED): Start: refused", "linux", kRefusedText},
        {"no portal", "ScreenCaptureException(PORTAL_UNAVAILABLE): no ScreenCast portal", "linux", kNoPortalText},
        {"stream failed", "ScreenCaptureException(CAPTURE_FAILED): the PipeWire stream did not start", "linux",
         "Failed to start screen share: ScreenCaptureException(CAPTURE_FAILED): the PipeWire stream did not start"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ui::shareFailureText(c.error, c.commandSet), c.expected) << c.name;
    }
    EXPECT_EQ(ui::shareFailureTitle(), "Permission Required");
}

TEST(ShareFailureText, TheCardSaysWhatAWaylandDesktopAsks)
{
    const QString note = "Your desktop asks before it shares: pick the screen and press Share. On GNOME and KDE, also "
                         "turn on \u201cAllow remote interaction\u201d so the phone can click and type.";
    struct Case {
        const char *commandSet;
        DisplayServer server;
        QString expected;
    } const cases[] = {
        {"linux", DisplayServer::wayland, note},
        {"linux", DisplayServer::x11, ""},
        {"mac", DisplayServer::wayland, ""},
        {"mac", DisplayServer::x11, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ui::shareAskNote(c.commandSet, c.server), c.expected) << c.commandSet << int(c.server);
}

TEST(ShareCard, FollowsTheStoreInEveryState)
{
    using Look = ui::ScreenShareTile::ButtonLook;
    struct Case {
        const char *name;
        bool connectedAtStart; // when the share is started (if it is)
        bool share;
        bool connected; // when the card is read
        QString title;
        QString subtitle;
        QString button;
        Look look;
        bool enabled;
        bool pressToggles; // clicking the button starts or stops the share
    };
    const Case cases[] = {
        {"no phone", false, false, false, "Screen Share", "Connect a phone first", "Start Sharing", Look::Idle, false,
         false},
        {"phone, not sharing", true, false, true, "Screen Share", "Stream this Mac's screen to Phone", "Start Sharing",
         Look::Start, true, true},
        {"sharing", true, true, true, "Sharing Screen", "Phone can see & control this Mac", "Stop Sharing", Look::Stop,
         true, true},
        {"sharing, phone gone", true, true, false, "Sharing Screen", "Phone can see & control this Mac", "Stop Sharing",
         Look::Stop, false, false},
    };
    for (const Case &c : cases) {
        ShareCard card(c.connectedAtStart);
        ASSERT_TRUE(card.view) << c.name;
        if (c.share) {
            waitFor(card.store->toggleScreenShare());
        }
        card.setConnected(c.connected);
        ASSERT_EQ(card.store->isSharingScreen, c.share) << c.name;

        QObject *tile = card.tile();
        ASSERT_TRUE(tile) << c.name;
        EXPECT_EQ(tile->property("buttonLook").value<Look>(), c.look) << c.name;
        const QStringList texts = card.texts();
        EXPECT_TRUE(texts.contains(c.title)) << c.name << ": " << texts.join(" | ").toStdString();
        EXPECT_TRUE(texts.contains(c.subtitle)) << c.name << ": " << texts.join(" | ").toStdString();
        EXPECT_EQ(texts.contains("LIVE"), c.share) << c.name;
        const auto button = findAccessible(card.view.get(), QAccessible::Button, c.button);
        ASSERT_TRUE(button) << c.name;
        EXPECT_EQ(card.item("shareButton")->isEnabled(), c.enabled) << c.name;

        const qsizetype callsBefore = card.capture.calls.size();
        card.clickShareButton();
        if (c.pressToggles) {
            EXPECT_TRUE(waitUntil([&] { return card.store->isSharingScreen != c.share; })) << c.name;
        } else {
            spin(std::chrono::milliseconds(100));
            EXPECT_EQ(card.store->isSharingScreen, c.share) << c.name;
            EXPECT_EQ(card.capture.calls.size(), callsBefore) << c.name;
        }
    }
}

// Space starts the share and Return stops it, which covers both keys. The wait between them
// matters: Return should meet a running share, not one still starting.
TEST(ShareCard, KeyboardReachesAndPressesTheShareButton)
{
    ShareCard card(true);
    ASSERT_TRUE(card.view);
    QQuickItem *button = card.item("shareButton");
    ASSERT_TRUE(button);
    EXPECT_FALSE(card.item("shareFocusRing")->isVisible());

    // The number of stops before the button is not part of the test, so the loop tabs until the
    // button has the focus and gives up after four.
    for (int tabs = 0; tabs < 4 && !button->hasActiveFocus(); ++tabs)
        QTest::keyClick(card.view.get(), Qt::Key_Tab);

    ASSERT_TRUE(button->hasActiveFocus());
    EXPECT_TRUE(card.item("shareFocusRing")->isVisible());
    QTest::keyClick(card.view.get(), Qt::Key_Space);
    EXPECT_TRUE(waitUntil([&] { return card.store->isSharingScreen; }));
    QTest::keyClick(card.view.get(), Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return !card.store->isSharingScreen; }));
}

// A running animation redraws the whole window on every frame: the dot pulses only
// while a share runs (and the window is in front), and holds still otherwise.
TEST(ShareCard, StatusDotPulsesOnlyWhileSharing)
{
    ShareCard card(true);
    ASSERT_TRUE(card.view);
    card.view->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(card.view.get()));
    QQuickItem *root = card.item("screenShareTile");
    ASSERT_TRUE(root);
    const double still = root->property("pulse").toDouble();
    spin(std::chrono::milliseconds(300));
    EXPECT_EQ(root->property("pulse").toDouble(), still) << "not sharing: nothing moves";

    waitFor(card.store->toggleScreenShare());
    ASSERT_TRUE(card.store->isSharingScreen);
    QList<double> seen;
    waitUntil([&] {
        seen << root->property("pulse").toDouble();
        return seen.size() > 1 && seen.last() != seen.first();
    });
    ASSERT_GT(seen.size(), 1);
    EXPECT_NE(seen.last(), seen.first());
    for (double value : seen) {
        EXPECT_GE(value, 0.5);
        EXPECT_LE(value, 1.0);
    }
}

// The picker item exists in both cases and is merely hidden for one display, so the lookup must
// succeed either way. The accessibility tree is checked separately: a hidden picker must not be
// offered to a screen reader.
TEST(ShareCard, PickerShowsOnlyWithSeveralDisplays)
{
    struct Case {
        const char *name;
        QVariantList displays;
        QStringList labels; // empty: no picker
    };
    const Case cases[] = {
        {"one display", {fakeDisplay(1, "Display 1", 1920, 1080)}, {}},
        {"two displays",
         {fakeDisplay(7, "Built-in", 1512, 982), fakeDisplay(9, "DELL U2720Q", 3840, 2160)},
         {"Built-in (1512x982)", "DELL U2720Q (3840x2160)"}},
    };
    for (const Case &c : cases) {
        ShareCard card(true, c.displays);
        ASSERT_TRUE(card.view) << c.name;
        QQuickItem *picker = card.item("displayPicker");
        ASSERT_TRUE(picker) << c.name;
        EXPECT_EQ(picker->isVisible(), !c.labels.isEmpty()) << c.name;
        EXPECT_EQ(findAccessible(card.view.get(), QAccessible::ComboBox, "Display to share").has_value(),
                  !c.labels.isEmpty())
            << c.name;
        // Labels are built from name and size: Built-in with 1512 by 982 becomes "Built-in
        // (1512x982)". They are read from the card's model, in the order the displays were given.
        QStringList labels;
        for (const QVariant &entry : card.tile()->property("displayEntries").toList())
            labels << entry.toMap().value("label").toString();
        if (!c.labels.isEmpty()) {
            EXPECT_EQ(labels, c.labels) << c.name;
            // The first display is chosen when none was.
            EXPECT_EQ(QQmlProperty::read(picker, "displayText").toString(), c.labels.first()) << c.name;
        }
    }
}

// The share starts on display 7, the first in the list, since none was chosen before.
TEST(ShareCard, ChoosingAnotherDisplayWhileSharingRestartsTheShareOnIt)
{
    ShareCard card(true, {fakeDisplay(7, "Built-in", 1512, 982), fakeDisplay(9, "DELL U2720Q", 3840, 2160)});
    ASSERT_TRUE(card.view);
    card.clickShareButton();
    ASSERT_TRUE(waitUntil([&] { return card.store->isSharingScreen; }));

    // The argument is a position in the list, not a display id: 1 means the second entry, whose id
    // is 9.
    QMetaObject::invokeMethod(card.tile(), "chooseDisplay", Q_ARG(int, 1));

    // The restart is complete once a second start is recorded; reading the calls earlier could
    // catch it halfway.
    ASSERT_TRUE(waitUntil([&] { return card.capture.startedDisplays().size() == 2; }));
    EXPECT_EQ(card.capture.startedDisplays(), (QList<int>{7, 9}));
    // Cuts off what was recorded up to the first stop. What remains must be one stop followed by
    // one start, so the old capture ends before the new one begins.
    EXPECT_EQ(card.capture.calls.mid(card.capture.calls.indexOf("stopCapture")),
              (QStringList{"stopCapture", "startCapture"}));
    EXPECT_TRUE(card.store->isSharingScreen);
    EXPECT_EQ(card.store->selectedDisplayId, 9);
    EXPECT_EQ(card.tile()->property("selectedIndex").toInt(), 1);
    EXPECT_EQ(QQmlProperty::read(card.item("displayPicker"), "displayText").toString(), "DELL U2720Q (3840x2160)");
}

TEST(ShareCard, ChoiceWithoutADisplayIdIsIgnored)
{
    QVariantMap noId = fakeDisplay(0, "Projector", 1024, 768);
    // Removes the key altogether, so the entry has no id at all, which is not the same as an id of
    // 0.
    noId.remove("id");
    ShareCard card(true, {fakeDisplay(7, "Built-in", 1512, 982), noId});
    ASSERT_TRUE(card.view);
    // With two displays, 1 is the entry without an id, 2 is just past the end and -1 is before the
    // start. None of them may move the choice away from display 7.
    for (int index : {1, 2, -1}) {
        QMetaObject::invokeMethod(card.tile(), "chooseDisplay", Q_ARG(int, index));
    }
    spin(std::chrono::milliseconds(100));
    EXPECT_EQ(card.store->selectedDisplayId, 7);
    EXPECT_EQ(card.tile()->property("selectedIndex").toInt(), 0);
}

TEST(ShareCard, RefusedStartOpensTheDialog)
{
    struct Case {
        const char *name;
        QByteArray tools;
        QString code;
        QString message;
        QString expected;
    };
    const Case cases[] = {
        {"permission, mac", "mac", "PERMISSION_DENIED", "Screen Recording permission not granted", kMacPermissionText},
        {"permission, linux", "linux", "PERMISSION_DENIED", "Screen Recording permission not granted",
         kLinuxPermissionText},
        {"server error", "linux", "SERVER_ERROR", "Failed to start MJPEG server: address in use",
         "Failed to start screen share: ScreenCaptureException(SERVER_ERROR): Failed to start MJPEG server: "
         "address in use"},
    };
    for (const Case &c : cases) {
        // Declared before the card so that the variable is in place while the card is built and
        // used, and is put back after the card is destroyed.
        ToolsVariable tools(c.tools);
        ShareCard card(true);
        ASSERT_TRUE(card.view) << c.name;
        // The fake capture must know its refusal before the click, since the click is what asks it
        // to start. Code and message come back joined as ScreenCaptureException(code): message,
        // which the server error case shows in full.
        card.capture.refusal = c.code;
        card.capture.refusalMessage = c.message;

        card.clickShareButton();

        // The dialog being open and its text being readable are waited for separately, as the text
        // may reach the accessibility tree a little later.
        ASSERT_TRUE(waitUntil([&] { return card.dialogOpen(); })) << c.name;
        EXPECT_TRUE(waitUntil([&] { return card.texts().contains("Permission Required"); })) << c.name;
        EXPECT_TRUE(card.texts().contains(c.expected)) << c.name << ": " << card.texts().join(" | ").toStdString();
        // The card stays as the store says: nothing started.
        EXPECT_FALSE(card.store->isSharingScreen) << c.name;
        EXPECT_TRUE(findAccessible(card.view.get(), QAccessible::Button, "Start Sharing")) << c.name;

        const auto ok = findAccessible(card.view.get(), QAccessible::Button, "OK");
        ASSERT_TRUE(ok) << c.name;
        // OK must close the dialog; the card behind it already offers Start Sharing again, so the
        // user can retry.
        clickAccessible(card.view.get(), *ok);
        EXPECT_TRUE(waitUntil([&] { return !card.dialogOpen(); })) << c.name;
    }
}

TEST(ShareCard, FailureAfterTheCardIsGoneOpensNoDialog)
{
    ConsoleCapture console;
    // The card sits in a Loader so that it can be destroyed while the window and the store live
    // on. The console capture is declared first, so it records from the card's creation onwards.
    ShareCard card(true, {fakeDisplay(1, "Display 1", 1920, 1080)},
                   "import QtQuick\nimport Orvane\n"
                   "Item { Loader { objectName: \"cardLoader\"; width: 280; sourceComponent: Component { "
                   "MacScreenShareTile {} } } }");
    ASSERT_TRUE(card.view);
    // Keeps the start request unanswered until the test replies to it, which opens the gap in
    // which the card can be removed.
    card.capture.holdStarts = true;
    card.capture.refusal = "PERMISSION_DENIED";
    card.clickShareButton();
    ASSERT_TRUE(waitUntil([&] { return card.capture.held.has_value(); }));

    // A QPointer turns null when its object is deleted, so it can tell that the card is really
    // gone and not just detached from the window.
    QPointer<QObject> tile = card.tile();
    ASSERT_TRUE(tile);
    findNamed(card.view->rootObject(), "cardLoader")->setProperty("active", false);
    // The Loader deletes the card later; a test's wait loop must deliver that itself.
    ASSERT_TRUE(waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return tile.isNull();
    }));

    // The refusal arrives with no card left to show it. It must end quietly: no dialog, no share
    // marked as running, and no QML warning from a handler reaching for the deleted card.
    card.capture.held->error("PERMISSION_DENIED", "Screen Recording permission not granted");
    spin(std::chrono::milliseconds(200));

    EXPECT_FALSE(card.texts().contains("Permission Required"));
    EXPECT_FALSE(card.store->isSharingScreen);
    EXPECT_FALSE(console.contains("qrc:/Orvane/")) << console.lines().join("\n").toStdString();
}
