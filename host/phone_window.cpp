#include "phone_window.h"

#include "quit_on_signals.h"

#include "screenshot_hook.h"
#include "store/app_store.h"
#include "ui/phone/common/feedbackd_haptics.h"
#include "ui/phone/common/haptics.h"
#include "ui/phone/shell/phone_window_size.h"
#include "ui/app/root_view.h"
#include "ui/bridge/store_bridge.h"
#include "ui/phone/pairing/pairing_link.h"
#include "logging.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QQuickView>
#include <QTextStream>

namespace orvane {

namespace {

// A pairing link the phone was opened with (as a system opens the app for a link or a
// scanned QR code): paired with as if the scanner had read it. The link holds the
// code, so it is never printed.
QCoro::Task<> pairWithLink(QPointer<AppStore> store, QString text)
{
    const ui::ScannedPairing scanned = ui::readScannedPairing(text);
    const auto *link = std::get_if<ui::ScannedPairingLink>(&scanned);
    if (!link) {
        qCWarning(lcUi).noquote() << "The pairing link the phone was opened with does not read";
        co_return;
    }
    const ui::ScannedPairingLink target = *link;
    co_await store->whenReady();
    if (!store)
        co_return;
    const PairOutcome outcome = co_await store->submitPairing(target.code, target.host, target.port.value_or(kLinkPort),
                                                              target.fingerprint);
    if (!store)
        co_return;
    if (outcome.ok)
        qCInfo(lcUi).noquote() << "Paired with" << store->macName << "by the pairing link";
    else
        qCWarning(lcUi).noquote() << "Pairing by the link failed:" << outcome.error.value_or(QString());
}

} // namespace

int runPhone(const CliOptions &options)
{
    quitOnSignals();

    auto store = std::make_unique<AppStore>(false);
    ui::StoreBridge::setStore(store.get());
    if (!options.pairingLink.isEmpty())
        pairWithLink(store.get(), options.pairingLink);

    QString error;
    std::unique_ptr<QQuickView> view = ui::createRootView(false, &error);
    if (!view) {
        QTextStream(stderr) << "The window could not be built:\n" << error << "\n";
        return 1;
    }
    const QScreen *screen = view->screen() ? view->screen() : QGuiApplication::primaryScreen();
    if (screen && ui::phoneFillsScreen(screen->size(), screen->physicalSize())) {
        view->showFullScreen();
    } else {
        // The frame of a window manager takes its share too: the title bar must not
        // push the bottom row off a 1280 × 800 screen.
        const QMargins frame = view->frameMargins();
        const QSize available = screen ? screen->availableGeometry().size().shrunkBy(frame) : QSize();
        view->resize(ui::phoneWindowSize(available));
        view->show();
    }
    armScreenshotHook(view.get());
    // A Linux phone's vibration motor answers through feedbackd; elsewhere taps stay silent.
    auto haptics = std::make_shared<ui::FeedbackdHaptics>();
    ui::Haptics::setBackend(haptics);
    const int code = QCoreApplication::exec();
    ui::Haptics::setBackend(nullptr); // the backend's bus watcher goes with the application
    view.reset();                     // the views go before the store they read
    return code;
}

} // namespace orvane
