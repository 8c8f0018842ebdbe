#pragma once
// Routes a channel's calls to a plug-in's handle(method, argument, result) for as
// long as the plug-in lives; afterwards calls are answered "not implemented".
#include "channels/method_channel.h"

#include <QPointer>

namespace orvane::host {

template<typename Plugin>
void routeChannelTo(channels::ChannelMessenger &messenger, const QString &channel, Plugin *plugin)
{
    messenger.setHandler(channel,
                         [plugin = QPointer<Plugin>(plugin)](const QString &method, const QVariant &argument,
                                                             channels::MethodResult result) {
                             if (plugin)
                                 plugin->handle(method, argument, std::move(result));
                             else
                                 result.notImplemented();
                         });
}

} // namespace orvane::host
