// A person's first minutes on a real X11 window: the onboarding clicked through,
// the welcome screen's QR code read back from the screen and used by a phone to
// pair once it has renewed itself, then a second phone paired from the side bar's
// pairing dialog (its code renewed too) while the first stays connected.
#include "pointer_designer.h"
#include "services/protocol.h"
#include "support/ws_peer.h"

#include <QUrlQuery>
#include <ZXing/ReadBarcode.h>

using namespace orvane;
using namespace orvane::test;

namespace {

// The text of the one QR code in the window, "" when none can be read.
// Every QR code on the window, as a camera would read them.
QStringList readQrCodes(QQuickWindow *window)
{
    const QImage shot = window->grabWindow().convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView image(shot.constBits(), shot.width(), shot.height(), ZXing::ImageFormat::Lum,
                                 int(shot.bytesPerLine()));
    QStringList texts;
    for (const ZXing::Result &result :
         ZXing::ReadBarcodes(image, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode)))
        if (result.isValid())
            texts << QString::fromStdString(result.text());
    return texts;
}

// The app's pairing link among them (its scanner takes no other), or "".
QString readQrCode(QQuickWindow *window)
{
    for (const QString &text : readQrCodes(window))
        if (text.startsWith("orvane://"))
            return text;
    return {};
}

struct PairingLink {
    QString host;
    int port = 0;
    QString code;
    QByteArray fingerprint; // of the desktop's certificate ("fp")
};

std::optional<PairingLink> parsePairingLink(const QString &text)
{
    const QUrl url(text);
    if (url.scheme() != "orvane" || url.host() != "pair")
        return std::nullopt;
    const QUrlQuery query(url);
    return PairingLink{query.queryItemValue("host"), query.queryItemValue("port").toInt(), query.queryItemValue("code"),
                       QByteArray::fromHex(query.queryItemValue("fp").toLatin1())};
}

// A phone pairing over the link with what the QR code says; `tls`: over wss://,
// taking only the certificate the QR code names.
std::unique_ptr<WsPeer> pairPhone(const PairingLink &link, const char *name, const char *model, bool tls = false)
{
    auto peer = std::make_unique<WsPeer>();
    peer->pin = link.fingerprint;
    EXPECT_TRUE(peer->open(QString(tls ? "wss://%1:%2" : "ws://%1:%2").arg(link.host).arg(link.port)));
    EXPECT_TRUE(peer->next("hello"));
    peer->send(Msg::pair(link.code, {{"name", name}, {"platform", "android"}, {"model", model}, {"os", "Android 14"}}));
    const auto answer = peer->next("pairResult");
    EXPECT_TRUE(answer && (*answer)["ok"] == true) << (answer ? answer->dump() : "no answer");
    return peer;
}

} // namespace

TEST(PairingWithPointer, FromFirstStartToTwoPairedPhones)
{
    UiStoreFixture f; // a fresh configuration folder
    f.withServices = true;
    f.pairingLifetime = std::chrono::seconds(3); // the code runs out while someone looks
    auto store = f.makeStore(true);
    ASSERT_TRUE(store->server);
    auto view = showRootView(store.get(), true, {900, 720});
    ASSERT_TRUE(view);
    QQuickWindow *window = view.get();
    auto centre = [&](QAccessible::Role role, const QString &name) { return centreOfAccessible(window, role, name); };

    // Three slides: Enter at once (no click first), "Next", "Get Started".
    ASSERT_TRUE(
        waitUntil([&] { return findAccessible(window, QAccessible::Heading, "Wireless Control").has_value(); }));
    spin(std::chrono::milliseconds(500));
    EXPECT_TRUE(window->grabWindow().save(screenshotPath("onboarding")));
    EXPECT_TRUE(findAccessible(window, QAccessible::Button, "Skip"));
    ASSERT_TRUE(xdotool({"windowfocus", "--sync", QString::number(view->winId())}));
    xdotool({"key", "Return"});
    spin(std::chrono::milliseconds(400));
    clickWithPointer(centre(QAccessible::Button, "Next"));
    spin(std::chrono::milliseconds(400));
    EXPECT_FALSE(store->settings.hasSeenOnboarding);
    clickWithPointer(centre(QAccessible::Button, "Get Started"));
    EXPECT_TRUE(waitUntil([&] { return store->settings.hasSeenOnboarding; }));

    // The welcome screen's QR code, as a phone camera would read it; once it runs
    // out, the screen shows the next one by itself.
    ASSERT_TRUE(waitUntil([&] { return findAccessible(window, QAccessible::Graphic, "Pairing QR code").has_value(); }));
    spin(std::chrono::milliseconds(400));
    QString text;
    ASSERT_TRUE(waitUntil([&] { return !(text = readQrCode(window)).isEmpty(); }));
    const QString expiring = text;
    ASSERT_TRUE(
        waitUntil([&] { return !(text = readQrCode(window)).isEmpty() && text != expiring; }, std::chrono::seconds(5)));
    EXPECT_FALSE(findAccessible(window, QAccessible::StaticText, "Code expired")) << "never left expired";
    EXPECT_TRUE(window->grabWindow().save(screenshotPath("welcome")));
    const auto link = parsePairingLink(text);
    ASSERT_TRUE(link) << text.toStdString();
    EXPECT_EQ(link->host, "127.0.0.1");
    EXPECT_EQ(link->port, store->serverPort);
    ASSERT_TRUE(store->pairing);
    EXPECT_EQ(link->code, store->pairing->code);
    EXPECT_TRUE(findAccessible(window, QAccessible::StaticText, link->code)) << "the digits read as the code";
    // Beside it, the browser deck's address with the same code.
    EXPECT_TRUE(readQrCodes(window).contains(
        QString("http://127.0.0.1:%1/deck#code=%2").arg(store->serverPort).arg(link->code)))
        << readQrCodes(window).join(" | ").toStdString();

    auto first = pairPhone(*link, "Pixel 8", "Pixel 8");
    const QPoint card = centre(QAccessible::Button, "Pixel 8, Connected, Not encrypted");
    EXPECT_TRUE(findAccessible(window, QAccessible::Button, "New Page")) << "the shell is shown";

    // With the first phone connected, "Pair another phone" opens the dialog, which
    // stays open, renews its code by itself and pairs a second phone.
    clickWithPointer(centre(QAccessible::Button, "Pair another phone"));
    ASSERT_TRUE(waitUntil([&] { return findAccessible(window, QAccessible::Heading, "Pair Phone").has_value(); }));
    QString dialogText;
    ASSERT_TRUE(waitUntil([&] {
        dialogText = readQrCode(window);
        return !dialogText.isEmpty() && dialogText != text;
    }));
    const QString dialogExpiring = dialogText;
    ASSERT_TRUE(waitUntil([&] { return !(dialogText = readQrCode(window)).isEmpty() && dialogText != dialogExpiring; },
                          std::chrono::seconds(5)));
    EXPECT_TRUE(findAccessible(window, QAccessible::Heading, "Pair Phone")) << "open while a phone is connected";
    EXPECT_TRUE(window->grabWindow().save(screenshotPath("pairing-dialog")));
    const auto second = parsePairingLink(dialogText);
    ASSERT_TRUE(second);
    ASSERT_EQ(second->fingerprint, store->identity().fingerprint());
    const QString verification = store->verificationText();
    auto tablet = pairPhone(*second, "Galaxy Tab", "Tab S9", /*tls=*/true);
    EXPECT_TRUE(waitUntil([&] { return !findAccessible(window, QAccessible::Heading, "Pair Phone").has_value(); }))
        << "the dialog closes once the phone pairs";
    EXPECT_TRUE(first->isOpen()) << "the first phone is still linked";

    // Two phones: two pages with markers; the card keeps showing the phone it showed,
    // and a sideways drag towards the other page shows the other phone.
    ASSERT_TRUE(waitUntil(
        [&] { return findAccessible(window, QAccessible::Button, "Pixel 8, Connected, Not encrypted").has_value(); }));
    ASSERT_EQ(store->devices.size(), 2);
    const QPoint towardsTablet(store->devices[0].name == "Galaxy Tab" ? 40 : -40, 0);
    dragWithPointer(card - towardsTablet, card + towardsTablet);
    EXPECT_TRUE(waitUntil([&] {
        return findAccessible(window, QAccessible::Button, "Galaxy Tab, Connected, Encrypted \u00B7 " + verification)
            .has_value();
    })) << accessibleNames(window, QAccessible::Button).join(" | ").toStdString();
    spin(std::chrono::milliseconds(400));
    EXPECT_TRUE(window->grabWindow().save(screenshotPath("devices-two-phones")));
}
