#include "ui/bridge/first_run_gate.h"

#include "store/app_store.h"

namespace orvane::ui {

GateStage firstRunGate(const AppStore *store)
{
    if (!store || !store->ready)
        return GateStage::Loading;
    if (!store->settings.hasSeenOnboarding)
        return GateStage::Onboarding;
    if (store->isMac && store->devices.isEmpty() && !store->decksBeforePairing())
        return GateStage::Welcome;
    return GateStage::Shell;
}

QString gateStageText(GateStage stage)
{
    switch (stage) {
    case GateStage::Loading: return QStringLiteral("loading");
    case GateStage::Onboarding: return QStringLiteral("onboarding");
    case GateStage::Welcome: return QStringLiteral("welcome");
    case GateStage::Shell: break;
    }
    return QStringLiteral("shell");
}

} // namespace orvane::ui
