#include "host/plugins/platform_screen_backend.h"

#include "host/x11/x11_screen_backend.h"

namespace orvane::host {

std::shared_ptr<ScreenBackend> createPlatformScreenBackend()
{
    // Without an X server (a Wayland-only session) the X11 backend reports no
    // displays and no permission, which is what the callers expect there.
    return std::make_shared<X11ScreenBackend>();
}

} // namespace orvane::host
