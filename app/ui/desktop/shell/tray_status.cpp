#include "ui/desktop/shell/tray_status.h"

#include "store/app_store.h"

namespace orvane::ui {

QString trayStatusText(const AppStore &store)
{
    if (store.connectionStatus != ConnectionStatus::connected)
        return QStringLiteral("\U0001F534 Not connected");
    const QString phone = store.devices.isEmpty() ? QStringLiteral("Phone") : store.devices.first().name;
    return QStringLiteral("\U0001F7E2 Connected \u2014 ") + phone;
}

} // namespace orvane::ui
