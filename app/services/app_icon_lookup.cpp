#include "services/mac_server.h"

#include "channels/method_channel.h"

namespace orvane {

namespace {
const QString kAppIconChannel = QStringLiteral("orvane/app_icon");
const QString kGetAppIcon = QStringLiteral("getAppIcon");
const QString kAppPath = QStringLiteral("appPath");
} // namespace

QCoro::Task<std::optional<QByteArray>> appIconFromHost(QString appPath, channels::ChannelMessenger *messenger)
{
    channels::MethodChannel channel(kAppIconChannel, messenger);
    QVariantMap argument;
    argument.insert(kAppPath, appPath);
    std::optional<QByteArray> icon;
    try {
        const QVariant value = co_await channel.invokeMethod(kGetAppIcon, argument);
        if (value.typeId() == QMetaType::QByteArray)
            icon = value.toByteArray();
    } catch (const std::exception &) {
        // Any failure of the host counts as no icon.
    }
    co_return icon;
}

} // namespace orvane
