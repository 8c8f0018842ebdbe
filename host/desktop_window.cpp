#include "desktop_window.h"

#include "desktop_lock.h"
#include "quit_on_signals.h"

#include "channels/method_channel.h"
#include "host/plugins/registrar.h"
#include "screenshot_hook.h"
#include "store/app_store.h"
#include "ui/app/root_view.h"
#include "ui/desktop/shell/startup_channels.h"
#include "ui/desktop/shell/tray_status.h"
#include "ui/desktop/shell/window_geometry.h"
#include "ui/bridge/store_bridge.h"
#include "ui/tiles/web_deck_looks.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>
#include <QQuickView>
#include <QSystemTrayIcon>
#include <QTextStream>

namespace orvane {

namespace {

const QSize kWindowSize(900, 720);

// The window's close button hides the window while the tray can bring it back,
// and ends the program when there is no tray.
class CloseToTray : public QObject {
public:
    CloseToTray(QQuickView *view, QSystemTrayIcon *tray) : QObject(view), m_view(view), m_tray(tray)
    {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_view && event->type() == QEvent::Close && m_tray) {
            event->ignore();
            m_view->hide();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QQuickView *m_view;
    QSystemTrayIcon *m_tray;
};

void showAndFocus(QQuickView *view)
{
    view->setWindowStates(view->windowStates() & ~Qt::WindowMinimized); // a maximised window stays so
    view->show();
    view->raise();
    view->requestActivate();
}

// The tray item "Orvane": the link's status line, "Show Orvane" and "Quit Orvane";
// a click on the icon itself shows the window too.
QSystemTrayIcon *initTray(QQuickView *view, AppStore *store, QObject *owner)
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return nullptr;
    auto *tray = new QSystemTrayIcon(QIcon(QStringLiteral(":/assets/app_icon.png")), owner);
    tray->setToolTip(QStringLiteral("Orvane"));
    auto *menu = new QMenu;
    QObject::connect(tray, &QObject::destroyed, menu, &QObject::deleteLater);
    QAction *status = menu->addAction(ui::trayStatusText(*store));
    status->setObjectName(QStringLiteral("status"));
    status->setEnabled(false);
    QObject::connect(store, &AppStore::changed, status,
                     [status, store] { status->setText(ui::trayStatusText(*store)); });
    menu->addSeparator();
    QAction *show = menu->addAction(QStringLiteral("Show Orvane"));
    show->setObjectName(QStringLiteral("show_window"));
    QObject::connect(show, &QAction::triggered, view, [view] { showAndFocus(view); });
    QAction *quit = menu->addAction(QStringLiteral("Quit Orvane"));
    quit->setObjectName(QStringLiteral("quit_app"));
    QObject::connect(quit, &QAction::triggered, tray, [tray] {
        tray->hide();
        QCoreApplication::quit();
    });
    QObject::connect(tray, &QSystemTrayIcon::activated, view, [view](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            showAndFocus(view);
    });
    tray->setContextMenu(menu);
    tray->show();
    return tray;
}

QCoro::Task<> hostStartupCalls()
{
    co_await ui::enableLaunchAtLogin();
    co_await ui::checkAccessibility();
}

} // namespace

int runDesktopWindow(const CliOptions &options)
{
    // Started from the menu while the user service runs, it has no terminal to say why it ends.
    const auto lock = lockDesktopConfiguration([](const QString &why) {
        const QString platform = QGuiApplication::platformName();
        if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
            QMessageBox::warning(nullptr, QStringLiteral("Orvane"), why);
    });
    if (!lock)
        return kExitAnotherDesktop;

    quitOnSignals();

    // The host's channels exist before the app logic calls them.
    host::registerHostPlugins(channels::ChannelMessenger::instance(), qApp);
    hostStartupCalls(); // runs on the event loop; failures only log

    AppStoreEnvironment env;
    if (options.port)
        env.linkPorts = {*options.port};
    env.webDeckLooks = ui::webDeckLooksJson();
    auto store = std::make_unique<AppStore>(true, env);
    ui::StoreBridge::setStore(store.get());

    QString error;
    std::unique_ptr<QQuickView> view = ui::createRootView(true, &error);
    if (!view) {
        QTextStream(stderr) << "The window could not be built:\n" << error << "\n";
        return 1;
    }
    // The size and maximised state the user left it in come back (900 × 720 at first).
    auto *geometry = new ui::WindowGeometryKeeper(view.get(), store->prefs(), kWindowSize);

    QSystemTrayIcon *tray = initTray(view.get(), store.get(), view.get());
    // With a tray the program lives on in the menu bar; without one, closing the
    // window ends it, since nothing could bring the window back.
    QApplication::setQuitOnLastWindowClosed(tray == nullptr);
    new CloseToTray(view.get(), tray);

    geometry->show();
    view->raise();
    view->requestActivate();
    armScreenshotHook(view.get());
    const int code = QCoreApplication::exec();
    view.reset(); // the views go before the store they read
    return code;
}

} // namespace orvane
