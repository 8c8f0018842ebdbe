#pragma once

namespace orvane {

// Ctrl-C and kill (SIGINT, SIGTERM) end the event loop normally, so the store is
// disposed and its last change reaches the disk. Call once the application exists.
void quitOnSignals();

} // namespace orvane
