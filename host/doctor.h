#pragma once
#include "cli_options.h"

namespace orvane {

// `orvane --doctor`: prints the connection check; 0 when nothing is wrong, 1 otherwise.
int runDoctor(const CliOptions &options);

} // namespace orvane
