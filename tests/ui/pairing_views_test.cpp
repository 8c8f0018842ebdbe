// The pairing views over a real store: the welcome screen and the pairing dialog
// showing one code, its QR code waiting for the LAN address, the dialog closing
// once a phone pairs, and the devices card with its pages and "Forget".
#include "pixel_contrast.h"
#include "accessible_tree.h"
#include "ids.h"
#include "mockup_fixture.h"
#include "module_view.h"
#include "services/certificate_pin.h"
#include "ui_fixture.h"
#include "view_helpers.h"

#include <QQuickWindow>

using namespace orvane;
using namespace orvane::test;

namespace {

// Gives an empty string for an item without an accessible node, and for a null item, so a failed
// lookup shows up as a wrong name in the comparison.
QString accessibleNameOf(QQuickItem *item)
{
    // Accessibility is switched on by hand, as a test run has no screen reader that would do it.
    QAccessible::setActive(true);
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(item);
    return node ? node->text(QAccessible::Name) : QString();
}

Device phone(const QString &id, const QString &name, const QString &model, bool encrypted = false)
{
    return Device{.id = id,
                  .name = name,
                  .platform = "android",
                  .trusted = true,
                  .pairedAt = 1,
                  .lastSeenAt = 1,
                  .model = model,
                  .os = "Android 14",
                  .macAddress = std::nullopt,
                  .encrypted = encrypted};
}

// The welcome screen (no phone paired yet) in the program's root view.
struct WelcomeFixture {
    WelcomeFixture()
    {
        // The document goes in before the store is made, because the store loads it on creation.
        // It lists no phone, and that is what makes the root view show the welcome screen.
        f.storeDocument(uiDocument(true));
        store = f.makeStore(true);
        view = showRootView(store.get(), true, {900, 720});
    }
    // A hidden QR code counts as none: its text may be left over from an earlier code. The view is
    // a parameter so that the same check serves the welcome window and the dialog.
    QString qrText(QQuickView &v) const
    {
        QQuickItem *qr = findItem(v, "pairingQr");
        return qr && qr->isVisible() ? qr->property("text").toString() : QString();
    }
    // Members are destroyed from the last to the first: the view goes while the store it shows
    // still exists, and the store before its fixture. Keep this order.
    UiStoreFixture f;
    std::unique_ptr<AppStore> store;
    std::unique_ptr<QQuickView> view;
};

// The desktop shell with the given phones paired.
struct ShellFixture {
    explicit ShellFixture(const QList<Device> &devices)
    {
        f.storeDocument(uiDocument(true, devices));
        store = f.makeStore(true);
        view = showRootView(store.get(), true, {1100, 760});
        // The card appears only once the shell has loaded. If it does not come in time, card stays
        // null, so tests assert it before they use it.
        waitUntil([&] { return findItem(*view, "devicesCard") != nullptr; });
        card = findItem(*view, "devicesCard");
    }
    QString cardName() const { return accessibleNameOf(card); }
    // Finds the card from the window's accessible tree, as a screen reader would, instead of
    // asking the item itself: the first button whose screen rectangle contains the point 20, 20
    // inside the card. The card must not be null.
    std::optional<AccessibleNode> cardNode() const
    {
        for (const AccessibleNode &node : accessibleTree(view.get()))
            if (node.role == QAccessible::Button && node.rect.contains(card->mapToGlobal(QPointF(20, 20)).toPoint()))
                return node;
        return std::nullopt;
    }
    // The dialog object exists while it is closed too, so dialogOpen() can be asked at any moment.
    QObject *pairingDialog() const { return findNamed(view->rootObject(), "pairingDialog"); }
    bool dialogOpen() const { return pairingDialog()->property("visible").toBool(); }
    // Sets the status directly, without a real connection; the views follow only after announce().
    void setLinked(bool linked)
    {
        store->connectionStatus = linked ? ConnectionStatus::connected : ConnectionStatus::offline;
        store->announce();
    }

    UiStoreFixture f;
    std::unique_ptr<AppStore> store;
    std::unique_ptr<QQuickView> view;
    // Belongs to the view's item tree, so it is valid only as long as the view.
    QQuickItem *card = nullptr;
};

} // namespace

TEST(PairingViews, QrCodeWaitsForTheLanAddress)
{
    UiStoreFixture f;
    f.lanAddress = std::nullopt; // not on a network yet
    f.storeDocument(uiDocument(true));
    auto store = f.makeStore(true);
    auto view = showRootView(store.get(), true, {900, 720});
    ASSERT_TRUE(waitUntil([&] { return store->pairing.has_value(); }));

    QQuickItem *spinner = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (spinner = findItem(*view, "pairingSpinner")) && spinner->isVisible(); }));
    EXPECT_FALSE(findItem(*view, "pairingQr")->isVisible()) << "no QR code with an empty host";
    EXPECT_TRUE(findItem(*view, "pairingDigits")->isVisible()) << "the digits can be typed meanwhile";

    // The laptop joins a network: the open screen picks the address up.
    f.lanAddress = "127.0.0.1";
    store->refreshLanAddress();
    QQuickItem *qr = findItem(*view, "pairingQr");
    ASSERT_TRUE(waitUntil([&] { return qr->isVisible(); }));
    EXPECT_FALSE(spinner->isVisible());
    // The fingerprint last: a phone that knows it accepts only this desktop's certificate.
    ASSERT_FALSE(store->identity().isNull());
    EXPECT_EQ(qr->property("text").toString(),
              QString("orvane://pair?host=127.0.0.1&port=%1&code=%2&fp=%3")
                  .arg(store->serverPort)
                  .arg(store->pairing->code)
                  .arg(fingerprintText(store->identity().fingerprint())));
    // Under it the browser deck: its QR code carries the code, its text is what a person types.
    const QString deck = QString("http://127.0.0.1:%1/deck").arg(store->serverPort);
    EXPECT_EQ(findItem(*view, "browserLinkQr")->property("text").toString(), deck + "#code=" + store->pairing->code);
    EXPECT_EQ(findItem(*view, "browserLinkText")->property("text").toString(), deck);
    // Beside it the encrypted address of the same page, each with its note.
    QQuickItem *secure = findItem(*view, "browserSecureLinkText");
    EXPECT_TRUE(secure->isVisible());
    EXPECT_EQ(secure->property("text").toString(), QString("https://127.0.0.1:%1/deck").arg(store->serverPort));
    EXPECT_TRUE(secure->property("note").toString().contains("signs its own certificate"));
    EXPECT_EQ(findItem(*view, "browserLinkText")->property("note").toString(), "No warning, not encrypted.");
}

TEST(PairingViews, WelcomeAndDialogShowTheSameCodeAndRenewTogether)
{
    WelcomeFixture w;
    ASSERT_TRUE(w.view);
    QTemporaryDir dir;
    auto dialog = showModuleQml(w.store.get(),
                                "import QtQuick\nimport Orvane\nRectangle { color: \"#1C1C1E\"\n"
                                "  PairingDialogContent { anchors.fill: parent; anchors.margins: 24 } }",
                                dir, {420, 600});
    ASSERT_TRUE(waitUntil([&] { return w.store->pairing && w.qrText(*dialog) == w.store->pairingPayload(); }));
    EXPECT_EQ(w.qrText(*w.view), w.qrText(*dialog));

    // "New Code" in the dialog replaces the QR code and digits in both views.
    const QString before = w.store->pairing->code;
    clickItem(*dialog, findItem(*dialog, "pairingDialogNewCode"));
    ASSERT_NE(w.store->pairing->code, before);
    const QString spaced = w.store->pairing->code.left(3) + " " + w.store->pairing->code.mid(3);
    for (QQuickView *v : {w.view.get(), dialog.get()}) {
        EXPECT_TRUE(waitUntil([&] { return w.qrText(*v) == w.store->pairingPayload(); }));
        EXPECT_EQ(findItem(*v, "pairingDigits")->property("text").toString(), spaced);
        EXPECT_EQ(accessibleNameOf(findItem(*v, "pairingDigits")), w.store->pairing->code);
    }

    // Past its expiry both show the expired face; renewing from either gives a code.
    w.store->pairing->expiresAt = _now() - 1;
    w.store->announce();
    for (QQuickView *v : {w.view.get(), dialog.get()}) {
        QQuickItem *countdown = findItem(*v, "pairingCountdown");
        EXPECT_TRUE(waitUntil([&] { return countdown->property("text") == "Code expired \u2014 generate a new one"; }));
        EXPECT_FALSE(findItem(*v, "pairingQr")->isVisible());
        EXPECT_TRUE(findItem(*v, "renewExpiredCode")->isVisible());
        EXPECT_EQ(findItem(*v, "pairingDigits")->property("text").toString(),
                  QStringLiteral("\u2014 \u2014 \u2014  \u2014 \u2014 \u2014"));
    }
    EXPECT_FALSE(findItem(*dialog, "pairingDialogNewCode")->isVisible());
    // The renew button's words and icon read on the white box (WCAG 2.1 AA text).
    for (QQuickView *v : {w.view.get(), dialog.get()}) {
        spin(std::chrono::milliseconds(300));
        const QImage shot = v->grabWindow();
        QQuickItem *renew = findItem(*v, "renewExpiredCode");
        const PixelContrast c = pixelContrast(shot, sceneBox(renew, shot, {0, 0, renew->width(), renew->height()}));
        EXPECT_GE(c.ratio, ui::kTextContrast)
            << c.drawn.name().toStdString() << " on " << c.behind.name().toStdString();
    }
    clickItem(*w.view, findItem(*w.view, "renewExpiredCode"));
    EXPECT_TRUE(
        waitUntil([&] { return w.qrText(*dialog) == w.store->pairingPayload() && !w.qrText(*dialog).isEmpty(); }));
    EXPECT_TRUE(findItem(*dialog, "pairingCountdown")->property("text").toString().startsWith("Expires in "));
}

TEST(PairingViews, DecksFirstOpensTheDesignerWithPairingOneClickAway)
{
    WelcomeFixture w;
    ASSERT_TRUE(w.view);
    QQuickItem *decksFirst = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (decksFirst = findItem(*w.view, "decksFirst")) != nullptr; }));
    spin(std::chrono::milliseconds(100));
    clickItem(*w.view, decksFirst);
    ASSERT_TRUE(waitUntil([&] { return findItem(*w.view, "devicesCard") != nullptr; })) << "the designer is shown";
    EXPECT_EQ(w.store->devices.size(), 0);

    // So at the next start too; the devices card pairs in one click.
    w.view.reset();
    w.store.reset();
    auto store = w.f.makeStore(true);
    auto view = showRootView(store.get(), true, {900, 720});
    QQuickItem *pair = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (pair = findItem(*view, "pairAnotherPhone")) != nullptr; }));
    EXPECT_EQ(accessibleNameOf(pair), "Pair a phone");
    spin(std::chrono::milliseconds(100));
    clickItem(*view, pair);
    QObject *dialog = findNamed(view->rootObject(), "pairingDialog");
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(waitUntil([&] { return dialog->property("visible").toBool() && store->pairing.has_value(); }));
}

TEST(PairingDialog, StaysOpenWhileAPhoneIsLinkedAndClosesOnceOnePairs)
{
    ShellFixture s({pairedPhone()});
    ASSERT_TRUE(s.card);
    s.setLinked(true);
    spin(std::chrono::milliseconds(100));

    clickItem(*s.view, s.card);
    ASSERT_TRUE(waitUntil([&] { return s.dialogOpen(); }));
    ASSERT_TRUE(waitUntil([&] { return s.store->pairing.has_value(); })) << "opening it makes a code";
    spin(std::chrono::milliseconds(300));
    EXPECT_TRUE(s.dialogOpen()) << "a phone linked already leaves it open";

    const Json tablet{{"name", "Tab"}, {"platform", "android"}};
    ASSERT_TRUE(s.store->_handlePair(s.store->pairing->code, tablet, "127.0.0.1").ok);
    EXPECT_TRUE(waitUntil([&] { return !s.dialogOpen(); }));

    // "Close" and the cross close it; a code consumed meanwhile is not replaced behind it.
    s.setLinked(false);
    for (const char *closer : {"pairingDialogClose", "pairingDialogCross"}) {
        clickItem(*s.view, s.card);
        ASSERT_TRUE(waitUntil([&] { return s.dialogOpen(); })) << closer;
        QQuickItem *button = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (button = findItem(*s.view, closer)) && button->isVisible(); })) << closer;
        spin(std::chrono::milliseconds(300)); // the opening transition
        s.store->pairing.reset();
        s.store->announce();
        spin(std::chrono::milliseconds(100));
        EXPECT_FALSE(s.store->pairing) << closer;
        clickItem(*s.view, button);
        EXPECT_TRUE(waitUntil([&] { return !s.dialogOpen(); })) << closer;
    }
}

TEST(DevicesCard, ShowsEachPairedPhoneOnItsOwnPage)
{
    struct Case {
        const char *name;
        QList<Device> devices;
        bool linked;
        QString cardName;
        int markers;
        QStringList details; // "model · os" of each page
    };
    const Case cases[] = {
        {"one",
         {phone("d1", "Pixel", "Pixel 8")},
         true,
         "Pixel, Connected, Not encrypted",
         0,
         {"Pixel 8 \u00B7 Android 14", "Not encrypted"}},
        // An encrypted phone's page names the desktop's verification text, as the phone does.
        {"encrypted",
         {phone("d1", "Pixel", "Pixel 8", true)},
         true,
         "Pixel, Connected, Encrypted \u00B7 %1",
         0,
         {"Pixel 8 \u00B7 Android 14", "Encrypted \u00B7 %1"}},
        {"two",
         {phone("d1", "Pixel", "Pixel 8"), phone("d2", "", "")},
         false,
         "Pixel, Not connected, Not encrypted",
         2,
         {"Pixel 8 \u00B7 Android 14", "Phone \u00B7 Android 14"}},
    };
    for (Case c : cases) {
        ShellFixture s(c.devices);
        ASSERT_TRUE(s.card) << c.name;
        const QString verification = s.store->verificationText();
        ASSERT_EQ(verification.size(), 9);
        c.cardName = c.cardName.arg(verification);
        for (QString &detail : c.details)
            detail = detail.arg(verification);
        s.setLinked(c.linked);
        EXPECT_TRUE(waitUntil([&] { return s.cardName() == c.cardName; }))
            << c.name << ": " << s.cardName().toStdString();
        const auto node = s.cardNode();
        ASSERT_TRUE(node) << c.name;
        EXPECT_EQ(node->name, c.cardName) << c.name;

        QQuickItem *slider = findItem(*s.view, "devicesSlider");
        EXPECT_EQ(slider->property("count").toInt(), c.devices.size()) << c.name;
        // Each page in turn (the arrow keys page), showing its phone's "model · os".
        s.card->forceActiveFocus();
        for (const QString &detail : c.details) {
            const bool pageText = detail.contains("\u00B7 Android");
            EXPECT_TRUE(waitUntil([&] {
                return findItemWhere(slider,
                                     [&](QQuickItem *item) {
                                         const QPointF at = item->mapToItem(slider, QPointF(1, 1));
                                         return item->isVisible() && item->property("text").toString() == detail
                                             && at.x() >= 0 && at.x() < slider->width();
                                     })
                    != nullptr;
            })) << c.name
                << ": " << detail.toStdString();
            if (pageText && c.devices.size() > 1)
                QTest::keyClick(s.view.get(), Qt::Key_Right);
        }
        const int markers = [&] {
            int n = 0;
            findItemWhere(slider, [&](QQuickItem *item) {
                n += item->isVisible() && item->width() == 5 && item->height() == 5;
                return false;
            });
            return n;
        }();
        EXPECT_EQ(markers, c.markers) << c.name;
    }

    // Without a paired phone (the card on its own: the shell is not shown then).
    {
        UiStoreFixture f;
        f.storeDocument(uiDocument(true));
        auto store = f.makeStore(true);
        QTemporaryDir dir;
        auto view = showModuleQml(store.get(), "import QtQuick\nimport Orvane\nDevicesCard { width: 240 }", dir,
                                  {240, 100});
        EXPECT_EQ(accessibleNameOf(view->rootObject()), "Phone, Not connected");
        EXPECT_TRUE(findItemWhere(view->rootObject(), [](QQuickItem *item) {
            return item->isVisible() && item->property("text").toString() == "Phone \u00B7 OS";
        }));
    }

    // The second page, reached from the keyboard, names the second phone ("Phone" for no name).
    ShellFixture s({phone("d1", "Pixel", "Pixel 8"), phone("d2", "", "")});
    s.card->forceActiveFocus();
    QTest::keyClick(s.view.get(), Qt::Key_Right);
    EXPECT_TRUE(waitUntil([&] { return s.cardName() == "Phone, Not connected, Not encrypted"; }))
        << s.cardName().toStdString();
    QTest::keyClick(s.view.get(), Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return s.dialogOpen(); })) << "Enter opens the pairing dialog";
}

TEST(DevicesCard, ForgetsThePhoneShownOnlyAfterConfirmation)
{
    ShellFixture s({phone("d1", "Pixel", "Pixel 8"), phone("d2", "Tab", "Tab S9")});
    ASSERT_TRUE(s.card);
    spin(std::chrono::milliseconds(100));
    auto forgetFromMenu = [&] {
        const QPointF at = s.card->mapToScene(QPointF(s.card->width() / 2, s.card->height() / 2));
        QTest::mouseClick(s.view.get(), Qt::RightButton, {}, at.toPoint());
        QObject *menu = findNamed(s.view->rootObject(), "forgetMenu");
        EXPECT_TRUE(waitUntil([&] { return menu->property("opened").toBool(); }));
        return findAccessible(s.view.get(), QAccessible::MenuItem, "Forget Pixel\u2026");
    };

    auto item = forgetFromMenu();
    ASSERT_TRUE(item) << accessibleNames(s.view.get(), QAccessible::MenuItem).join(" | ").toStdString();
    QTest::mouseClick(s.view.get(), Qt::LeftButton, {}, s.view->mapFromGlobal(item->rect.center()));
    QObject *confirm = findNamed(s.view->rootObject(), "forgetDeviceDialog");
    ASSERT_TRUE(waitUntil([&] { return confirm->property("opened").toBool(); }));
    EXPECT_EQ(confirm->property("title").toString(), "Forget Pixel?");
    QTest::keyClick(s.view.get(), Qt::Key_Escape); // Cancel by keyboard
    ASSERT_TRUE(waitUntil([&] { return !confirm->property("visible").toBool(); }));
    EXPECT_EQ(s.store->devices.size(), 2) << "nothing forgotten without confirming";

    item = forgetFromMenu();
    ASSERT_TRUE(item);
    QTest::mouseClick(s.view.get(), Qt::LeftButton, {}, s.view->mapFromGlobal(item->rect.center()));
    ASSERT_TRUE(waitUntil([&] { return confirm->property("opened").toBool(); }));
    QQuickItem *forget = findItem(*s.view, "forgetDeviceConfirm");
    spin(std::chrono::milliseconds(300));
    clickItem(*s.view, forget);

    ASSERT_TRUE(waitUntil([&] { return s.store->devices.size() == 1; }));
    EXPECT_EQ(s.store->devices[0].id, "d2");
    EXPECT_TRUE(waitUntil([&] { return s.cardName() == "Tab, Not connected, Not encrypted"; }))
        << s.cardName().toStdString();
    // Access taken away stays away: undo does not bring the phone back, and a restart neither.
    QTest::keyClick(s.view.get(), Qt::Key_Z, Qt::ControlModifier);
    spin(std::chrono::milliseconds(100));
    EXPECT_EQ(s.store->devices.size(), 1);
    auto reopened = s.f.makeStore(true);
    EXPECT_EQ(reopened->devices.size(), 1);
}

// A phone paired by the typed code, side by side with the desktop it paired with: the
// desktop's devices card and the phone's banner name the same verification text.
TEST(TypedCodePairing, BothScreensShowTheSameVerificationText)
{
    UiStoreFixture desk;
    desk.withServices = true;
    desk.storeDocument(uiDocument(true));
    auto desktop = desk.makeStore(true);
    ASSERT_TRUE(desktop->server);
    auto deskView = showRootView(desktop.get(), true, {1100, 760});
    ASSERT_TRUE(waitUntil([&] { return desktop->pairing.has_value(); })) << "the welcome screen shows a code";
    QQuickItem *shownOnDesk = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (shownOnDesk = findItem(*deskView, "pairingVerification")) != nullptr; }));
    const QString verification = desktop->verificationText();
    EXPECT_TRUE(shownOnDesk->property("text").toString().contains(verification));

    UiStoreFixture hand;
    hand.withServices = true;
    hand.storeDocument(uiDocument(true));
    auto phone = hand.makeStore(false);
    const PairOutcome paired = test::waitFor(
        phone->submitPairing(desktop->pairing->code, "127.0.0.1", desktop->serverPort));
    ASSERT_TRUE(paired.ok) << paired.error.value_or("").toStdString();
    ASSERT_TRUE(phone->verificationPending);
    auto phoneView = showRootView(phone.get(), false, {390, 844});

    QQuickItem *banner = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (banner = findItem(*phoneView, "verificationBanner")) && banner->isVisible(); }));
    EXPECT_EQ(findItem(*phoneView, "verificationText")->property("text").toString(),
              "Check that " + phone->macName + " shows " + verification + ".");
    QQuickItem *deviceLine = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        deviceLine = findItem(*deskView, "deviceSecurity");
        return deviceLine && deviceLine->isVisible();
    }));
    EXPECT_EQ(deviceLine->property("text").toString(), "Encrypted \u00B7 " + verification);
    spin(std::chrono::milliseconds(400));
    EXPECT_TRUE(deskView->grabWindow().save(screenshotDir() + "/typed-code-desktop.png"));
    EXPECT_TRUE(phoneView->grabWindow().save(screenshotDir() + "/typed-code-phone.png"));

    // "They match": the banner goes, the sheet keeps the text.
    clickItem(*phoneView, findItem(*phoneView, "verificationDone"));
    EXPECT_TRUE(waitUntil([&] { return !banner->isVisible(); }));
    EXPECT_FALSE(phone->verificationPending);
}

TEST(PairingDialog, OnlyEncryptedPhonesIsASettingKeptInThePreferences)
{
    ShellFixture s({pairedPhone()});
    ASSERT_TRUE(s.card);
    spin(std::chrono::milliseconds(100));
    clickItem(*s.view, s.card);
    ASSERT_TRUE(waitUntil([&] { return s.dialogOpen(); }));
    QQuickItem *toggle = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (toggle = findItem(*s.view, "onlyEncryptedPhones")) && toggle->isVisible(); }));
    EXPECT_FALSE(toggle->property("checked").toBool()) << "off by default";
    EXPECT_EQ(accessibleNameOf(toggle), "Only encrypted phones");
    for (const bool on : {true, false}) {
        spin(std::chrono::milliseconds(300));
        clickItem(*s.view, toggle);
        ASSERT_TRUE(waitUntil([&] { return s.store->settings.onlyEncryptedPhones == on; }));
        EXPECT_EQ(toggle->property("checked").toBool(), on);
        s.store->flushPendingSave();
        EXPECT_EQ(s.f.makeStore(true)->settings.onlyEncryptedPhones, on) << "kept across a restart";
    }
}
