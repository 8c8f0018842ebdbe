#pragma once
#include "cli_options.h"

namespace orvane {

// The desktop with its window (900 × 720, also the minimum) and, where the
// session has one, the "Orvane" tray item. Needs a QApplication (the tray's menu).
int runDesktopWindow(const CliOptions &options);

} // namespace orvane
