#include "ui/bridge/run_states.h"

#include "models/outcomes.h"

namespace orvane::ui {

RunOutcome runOutcomeFrom(const QString &status)
{
    if (status == kSuccess)
        return RunOutcome::Succeeded;
    return status == kOffline ? RunOutcome::Offline : RunOutcome::Failed;
}

} // namespace orvane::ui
