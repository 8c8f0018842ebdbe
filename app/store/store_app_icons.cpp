// Application icons: from the host on the desktop, over the link on the phone.
#include "store/app_store.h"

#include "services/mac_server.h"
#include "services/phone_client.h"

namespace orvane {

QCoro::Task<std::optional<QByteArray>> AppStore::getAppIcon(QString appPath)
{
    if (isMac)
        co_return co_await appIconFromHost(appPath, m_env.messenger);
    if (client && connectionStatus == QLatin1String("connected"))
        co_return co_await client->fetchAppIcon(appPath);
    co_return std::nullopt;
}

} // namespace orvane
