/*
 * Builds the phone store and its view, runs the event loop and returns its exit code, or 1 when
 * the view cannot be built.
 */
#include "phone_window.h"

#include "quit_on_signals.h"

#include "screenshot_hook.h"
#include "store/app_store.h"
#include "ui/root_view.h"
#include "ui/store_bridge.h"

#include <QCoreApplication>
#include <QQuickView>
#include <QTextStream>

namespace orvane {

namespace {
const QSize kPhoneSize(390, 844);

} // namespace

int runPhone(const CliOptions &)
{
    quitOnSignals();

    auto store = std::make_unique<AppStore>(false);
    // The bridge gets a plain pointer while ownership stays here, so it is set before the view is
    // created.
    ui::StoreBridge::setStore(store.get());

    QString error;
    std::unique_ptr<QQuickView> view = ui::createRootView(false, &error);
    if (!view) {
        QTextStream(stderr) << "The window could not be built:\n" << error << "\n";
        return 1;
    }
    view->resize(kPhoneSize);
    view->show();
    armScreenshotHook(view.get());
    const int code = QCoreApplication::exec();
    view.reset(); // the views go before the store they read
    return code;
}

} // namespace orvane
