#pragma once
#include "cli_options.h"

namespace orvane {

// The desktop without window or tray: store, link server, discovery, executor,
// poll and the host plug-ins. Prints where phones connect; with --pair, or at a
// terminal before any phone is paired, pairing codes (Enter for a new one).
int runHeadless(const CliOptions &options);

} // namespace orvane
