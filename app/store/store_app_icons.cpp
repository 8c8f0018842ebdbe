// Application icons: from the host on the desktop, over the link on the phone.
#include "store/app_store.h"

#include "services/app_icon_lookup.h"
#include "services/mac_server.h"
#include "services/phone_client.h"
#include "services/protocol.h"

namespace orvane {

// Gets an app's icon bytes from wherever this side can reach them: the desktop asks its own host,
// a connected phone asks over the link, and otherwise the result is nullopt; a phone's request is
// answered through the same lookup, with its request id and path sent back.
QCoro::Task<std::optional<QByteArray>> AppStore::getAppIcon(QString appPath)
{
    if (isMac)
        co_return co_await appIconFromHost(appPath, m_env.messenger);
    if (client && connectionStatus == ConnectionStatus::connected)
        co_return co_await client->fetchAppIcon(appPath);
    co_return std::nullopt;
}

QCoro::Task<MacServer::Reply> AppStore::_answerAppIcon(Json message)
{
    const AppIconRequest request = readGetAppIcon(message);
    const std::optional<QByteArray> bytes = co_await getAppIcon(request.appPath);
    co_return dumpJson(Msg::appIconResult(request.requestId, request.appPath, bytes));
}

} // namespace orvane
