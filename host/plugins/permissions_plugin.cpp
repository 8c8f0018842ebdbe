/*
 * Answers the permissions channel by asking the screen backend whether synthetic input can be
 * posted. registerWith() creates the plug-in as a child of the owner and routes the channel to
 * handle(), which passes false for a plain check and true to allow a prompt.
 */
#include "host/plugins/permissions_plugin.h"

#include "channels/channel_names.h"
#include "host/plugins/plugin_handler.h"
#include <QPointer>

namespace orvane::host {

// handle() dereferences the backend, so it must not be null.
PermissionsPlugin::PermissionsPlugin(std::shared_ptr<ScreenBackend> backend, QObject *parent)
    : QObject(parent), m_backend(std::move(backend))
{}

PermissionsPlugin *PermissionsPlugin::registerWith(channels::ChannelMessenger &messenger,
                                                   std::shared_ptr<ScreenBackend> backend, QObject *owner)
{
    auto *plugin = new PermissionsPlugin(std::move(backend), owner);
    routeChannelTo(messenger, channelName, plugin);
    return plugin;
}

void PermissionsPlugin::handle(const QString &method, const QVariant &, channels::MethodResult result)
{
    if (method == channels::names::permissions::checkAccessibility)
        result.success(m_backend->accessibilityTrusted(false));
    else if (method == channels::names::permissions::requestAccessibility)
        result.success(m_backend->accessibilityTrusted(true));
    else
        result.notImplemented();
}

} // namespace orvane::host
