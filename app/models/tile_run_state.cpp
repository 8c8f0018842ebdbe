#include "models/tile_run_state.h"

#include "models/outcomes.h"

namespace orvane {

TileRunState finishedRunState(const QString &status)
{
    return status == kSuccess ? TileRunState::Succeeded : TileRunState::Failed;
}

} // namespace orvane
