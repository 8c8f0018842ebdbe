#pragma once
// How runs reach QML: a tile's run state as the store follows it (TileRunState),
// and how a run ended for the one who asked (RunOutcome). The store and the wire
// keep an outcome as text; it becomes an enum here.
#include "models/tile_run_state.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane::ui {

namespace tile_run_foreign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(orvane::tile_run)
QML_NAMED_ELEMENT(TileRunState)
} // namespace tile_run_foreign

namespace run_outcome {
Q_NAMESPACE
QML_NAMED_ELEMENT(RunOutcome)
// Offline: the run never reached the desktop.
enum class Outcome { Succeeded, Failed, Offline };
Q_ENUM_NS(Outcome)
} // namespace run_outcome

using RunOutcome = run_outcome::Outcome;

// "success" and "offline" as the store reports them; any other status is a failure.
RunOutcome runOutcomeFrom(const QString &status);

} // namespace orvane::ui
