#include "host/plugins/platform_screen_backend.h"

#include "host/wayland/wayland_screen_backend.h"
#include "host/x11/x11_screen_backend.h"
#include "logging.h"

#include <QDebug>

namespace orvane::host {

std::shared_ptr<ScreenBackend> createScreenBackendFor(DisplayServer server)
{
    // A Wayland session uses the portal even when XWayland gives it a DISPLAY: X11 capture
    // there sees only the X clients, and XTest reaches only them. Without any display the
    // X11 backend reports no displays and no permission, as the callers expect.
    if (server == DisplayServer::wayland)
        return std::make_shared<WaylandScreenBackend>();
    return std::make_shared<X11ScreenBackend>();
}

std::shared_ptr<ScreenBackend> createPlatformScreenBackend()
{
    const DisplayServer server = currentDisplayServer();
    static bool logged = false;
    if (!std::exchange(logged, true))
        qCInfo(lcHost).noquote() << (server == DisplayServer::wayland
                                         ? "Screen sharing: Wayland session, through the desktop portal and PipeWire"
                                         : "Screen sharing: X11 session, through the X server");
    return createScreenBackendFor(server);
}

} // namespace orvane::host
