#include "host/plugins/app_icon_plugin.h"

#include "host/plugins/plugin_handler.h"
#include "host/plugins/app_icon_renderer.h"
#include "host/plugins/channel_args.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

namespace orvane::host {

AppIconPlugin::AppIconPlugin(QObject *parent) : QObject(parent) {}

AppIconPlugin *AppIconPlugin::registerWith(channels::ChannelMessenger &messenger, QObject *owner)
{
    auto *plugin = new AppIconPlugin(owner);
    routeChannelTo(messenger, channelName, plugin);
    return plugin;
}

void AppIconPlugin::handle(const QString &method, const QVariant &argument, channels::MethodResult result)
{
    const auto appPath = args::text(argument, QStringLiteral("appPath"));
    if (method != QLatin1String("getAppIcon") || !appPath) {
        result.notImplemented();
        return;
    }
    const IconThemeSearch search = IconThemeSearch::fromQt();
    QThreadPool::globalInstance()->start([path = *appPath, search, result] {
        const QByteArray png = renderIconPng(appIconImage(path, search));
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [png, result] { result.success(png.isEmpty() ? QVariant() : QVariant(png)); }, Qt::QueuedConnection);
    });
}

} // namespace orvane::host
