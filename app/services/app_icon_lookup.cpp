/*
 * Asks the host for one application's icon over a method channel, and gives nullopt for a reply of
 * another type or a thrown std::exception.
 */
#include "services/app_icon_lookup.h"

#include "channels/channel_names.h"
#include "channels/method_channel.h"

namespace orvane {

namespace {
namespace names = channels::names::appIcon;
} // namespace

QCoro::Task<std::optional<QByteArray>> appIconFromHost(QString appPath, channels::ChannelMessenger *messenger)
{
    channels::MethodChannel channel(names::channel, messenger);
    QVariantMap argument;
    argument.insert(names::appPath, appPath);
    std::optional<QByteArray> icon;
    try {
        const QVariant value = co_await channel.invokeMethod(names::getAppIcon, argument);
        // The exact type is checked because toByteArray() would also convert a string into bytes
        // that are no picture.
        if (value.typeId() == QMetaType::QByteArray)
            icon = value.toByteArray();
    } catch (const std::exception &) {
        // Any failure of the host counts as no icon.
    }
    co_return icon;
}

} // namespace orvane
