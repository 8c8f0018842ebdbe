#pragma once
// "orvane/app_icon": application icons as 128 × 128 PNG bytes, from the user's icon
// theme. The theme lookup runs on the main thread; reading files and encoding run on
// the global thread pool; the answer is given on the main thread.
//
//   "getAppIcon" {"appPath": text} -> PNG bytes, or null when nothing could be encoded.
//   Without a map or a text "appPath": not implemented.
#include "channels/channel_names.h"
#include "channels/method_channel.h"

#include <QObject>

namespace orvane::host {

class AppIconPlugin : public QObject {
    Q_OBJECT
public:
    static inline const QString channelName = channels::names::appIcon::channel;

    explicit AppIconPlugin(QObject *parent = nullptr);

    // Creates the one instance (child of `owner`) and installs it on the channel.
    static AppIconPlugin *registerWith(channels::ChannelMessenger &messenger, QObject *owner);

    void handle(const QString &method, const QVariant &argument, channels::MethodResult result);
};

} // namespace orvane::host
