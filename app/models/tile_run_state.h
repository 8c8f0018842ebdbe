#pragma once
// Where a tile's run stands: Running until the answer comes, then Succeeded or
// Failed (on the phone for a moment, then Idle again). Never stored or sent.
#include <QObject>
#include <QString>

namespace orvane {

namespace tile_run {
Q_NAMESPACE
enum class State { Idle, Running, Succeeded, Failed };
Q_ENUM_NS(State)
} // namespace tile_run

using TileRunState = tile_run::State;

// A finished run by its outcome's status: Succeeded for "success", Failed for any other.
TileRunState finishedRunState(const QString &status);

} // namespace orvane
