// The share card and the phone's screen viewer as Qt windows on a Wayland session (run by
// the sway suite inside its session, as its user): a desktop store with the real host
// plug-ins (so the Wayland backend), a phone store paired with it on loopback, a share
// started from the card, and the viewer showing the stream. Each view is grabbed into
// $ORVANE_SCREENSHOT_DIR.
#include "host/plugins/registrar.h"
#include "module_view.h"
#include "store/app_store.h"
#include "support/test_support.h"
#include "ui/phone/screen_viewer/screen_viewer.h"
#include "ui_fixture.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickItem>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono_literals;

namespace {

QString shotPath(const char *name) { return QDir(qEnvironmentVariable("ORVANE_SCREENSHOT_DIR")).filePath(name); }

QObject *childInheriting(QQuickView &view, const char *className)
{
    for (QObject *o : view.rootObject()->findChildren<QObject *>())
        if (o->inherits(className))
            return o;
    return nullptr;
}

} // namespace

TEST(WaylandViews, TheShareCardAndThePhonesViewerOnTheSession)
{
    ASSERT_EQ(QGuiApplication::platformName(), "wayland");
    channels::ChannelMessenger messenger;
    QObject pluginOwner;
    host::registerHostPlugins(messenger, &pluginOwner);

    UiStoreFixture desk;
    desk.messenger = &messenger;
    desk.withServices = true;
    desk.storeDocument(uiDocument(true));
    auto desktop = desk.makeStore(true);
    UiStoreFixture hand;
    hand.withServices = true;
    hand.storeDocument(uiDocument(true));
    auto phone = hand.makeStore(false);
    const QString code = desktop->generatePairingCode().code;
    ASSERT_TRUE(test::waitFor(phone->submitPairing(code, "127.0.0.1", desktop->serverPort)).ok);
    ASSERT_TRUE(waitUntil([&] { return desktop->connectionStatus == ConnectionStatus::connected; }));

    // The card, started as a user starts it; it says what the desktop asks.
    QTemporaryDir cardDir;
    auto card = showModuleQml(desktop.get(),
                              "import QtQuick\nimport Orvane\nRectangle { color: \"#16171d\"\n"
                              "  MacScreenShareTile { x: 20; y: 20; width: 280 } }",
                              cardDir, {320, 300});
    QObject *tile = childInheriting(*card, "orvane::ui::ScreenShareTile");
    ASSERT_TRUE(tile);
    EXPECT_FALSE(tile->property("askNote").toString().isEmpty());
    QMetaObject::invokeMethod(tile, "toggle");
    ASSERT_TRUE(waitUntil([&] { return desktop->isSharingScreen; }, 30s));
    spin(500ms);
    EXPECT_TRUE(card->grabWindow().save(shotPath("wayland-share-card.png")));

    // The phone's viewer, on the same session, watching the stream of this screen: the
    // started share was announced to it.
    ASSERT_TRUE(waitUntil([&] { return phone->isViewingScreen; }, 30s));
    QTemporaryDir viewerDir;
    auto viewerView = showModuleQml(phone.get(), "import QtQuick\nimport Orvane\nScreenShareView {}", viewerDir,
                                    {390, 700});
    auto *viewer = qobject_cast<ui::ScreenViewer *>(childInheriting(*viewerView, "orvane::ui::ScreenViewer"));
    ASSERT_TRUE(viewer);
    ASSERT_TRUE(waitUntil([&] { return viewer->hasFrame() && viewer->frameRate() > 0; }, 20s))
        << "face " << int(viewer->face());
    EXPECT_TRUE(viewerView->grabWindow().save(shotPath("wayland-phone-viewer.png")));
    // Hidden before they go: a window destroyed while shown can be handed a size it no
    // longer has.
    viewerView->hide();
    card->hide();
    spin(200ms);
    test::waitFor(desktop->toggleScreenShare());
}
