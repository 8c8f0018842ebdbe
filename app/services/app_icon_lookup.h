#pragma once
// The desktop's application icons come from the host, which knows the icon themes.
#include <QByteArray>
#include <QString>
#include <QCoro/QCoroTask>
#include <optional>

namespace orvane {

namespace channels {
class ChannelMessenger;
}

// The PNG of an application's icon through the host's "orvane/app_icon" channel; none
// when it has none or the host fails. `messenger` null: the process's messenger.
QCoro::Task<std::optional<QByteArray>> appIconFromHost(QString appPath,
                                                       channels::ChannelMessenger *messenger = nullptr);

} // namespace orvane
