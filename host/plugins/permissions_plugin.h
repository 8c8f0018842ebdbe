#pragma once
// "orvane/permissions": whether synthetic input can be posted.
//
//   "checkAccessibility"   -> bool, no prompt
//   "requestAccessibility" -> bool, prompting where the system has a prompt (X11 has none)
#include "channels/channel_names.h"
#include "channels/method_channel.h"
#include "host/plugins/screen_backend.h"

#include <QObject>
#include <memory>

namespace orvane::host {

class PermissionsPlugin : public QObject {
    Q_OBJECT
public:
    static inline const QString channelName = channels::names::permissions::channel;

    explicit PermissionsPlugin(std::shared_ptr<ScreenBackend> backend, QObject *parent = nullptr);

    static PermissionsPlugin *registerWith(channels::ChannelMessenger &messenger,
                                           std::shared_ptr<ScreenBackend> backend, QObject *owner);

    void handle(const QString &method, const QVariant &argument, channels::MethodResult result);

private:
    std::shared_ptr<ScreenBackend> m_backend;
};

} // namespace orvane::host
