#pragma once
// Picks the screen backend of the session this program runs in; the one place that
// knows which backends exist (X11 and Wayland; macOS would be a sibling).
#include "host/plugins/screen_backend.h"
#include "models/desktop_session.h"

#include <memory>

namespace orvane::host {

// The backend for the session the environment describes; the choice is logged once.
std::shared_ptr<ScreenBackend> createPlatformScreenBackend();
std::shared_ptr<ScreenBackend> createScreenBackendFor(DisplayServer server);

} // namespace orvane::host
