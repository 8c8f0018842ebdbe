#include "ui/bridge/first_run_gate.h"

#include "store/app_store.h"

namespace orvane::ui {

QString firstRunGate(const AppStore *store)
{
    if (!store || !store->ready)
        return QStringLiteral("loading");
    if (!store->settings.hasSeenOnboarding)
        return QStringLiteral("onboarding");
    if (store->isMac && store->devices.isEmpty())
        return QStringLiteral("welcome");
    return QStringLiteral("shell");
}

} // namespace orvane::ui
