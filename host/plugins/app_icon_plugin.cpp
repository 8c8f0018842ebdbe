/*
 * Answers icon requests in three steps: the handler resolves the theme icon on the calling thread,
 * a pool task draws and encodes it, and a queued call brings the bytes back. The result object is
 * copied along the way, so the handler returns before the answer exists.
 */
#include "host/plugins/app_icon_plugin.h"

#include "channels/channel_names.h"
#include "host/plugins/plugin_handler.h"
#include "host/plugins/app_icon_renderer.h"
#include "host/plugins/channel_args.h"
#include "host/plugins/icon_theme_lookup.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

namespace orvane::host {

AppIconPlugin::AppIconPlugin(QObject *parent) : QObject(parent) {}

AppIconPlugin *AppIconPlugin::registerWith(channels::ChannelMessenger &messenger, QObject *owner)
{
    // The search paths and theme must be set before the first lookup.
    useDesktopIconThemes(DesktopSettings::fromEnvironment());
    auto *plugin = new AppIconPlugin(owner);
    routeChannelTo(messenger, channelName, plugin);
    return plugin;
}

void AppIconPlugin::handle(const QString &method, const QVariant &argument, channels::MethodResult result)
{
    const auto appPath = args::text(argument, channels::names::appIcon::appPath);
    if (method != channels::names::appIcon::getAppIcon || !appPath) {
        result.notImplemented();
        return;
    }
    // Theme lookup needs the GUI thread; reading a named file and encoding do not.
    QThreadPool::globalInstance()->start([source = appIconSource(*appPath), result] {
        const QByteArray png = renderIconPng(appIconImage(source));
        // Queued onto the application object, so the answer is given on its thread. An empty PNG
        // becomes a null value.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [png, result] { result.success(png.isEmpty() ? QVariant() : QVariant(png)); },
            Qt::QueuedConnection);
    });
}

} // namespace orvane::host
