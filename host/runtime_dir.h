#pragma once

namespace orvane {

// Qt warns on every start when XDG_RUNTIME_DIR is unset (ssh sessions, containers,
// services): give it a private folder, as a login session would. Call before the
// application object exists.
void usePrivateRuntimeDir();

} // namespace orvane
