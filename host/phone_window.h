#pragma once
#include "cli_options.h"

namespace orvane {

// The phone side in a phone-shaped window (390 × 844, smaller on a short
// screen) with a phone store.
int runPhone(const CliOptions &options);

} // namespace orvane
