#pragma once
// Picks the screen backend of the platform this build runs on; the one place that
// knows which backends exist (X11 today; Wayland and macOS would be siblings).
#include "host/plugins/screen_backend.h"

#include <memory>

namespace orvane::host {

std::shared_ptr<ScreenBackend> createPlatformScreenBackend();

} // namespace orvane::host
