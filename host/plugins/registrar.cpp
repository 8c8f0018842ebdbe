#include "host/plugins/registrar.h"

#include "host/plugins/app_icon_plugin.h"
#include "host/plugins/launch_at_startup.h"
#include "host/plugins/permissions_plugin.h"
#include "host/plugins/platform_screen_backend.h"
#include "host/plugins/screen_capture_plugin.h"
#include "host/wayland/desktop_session_plugin.h"

namespace orvane::host {

HostPlugins registerHostPlugins(channels::ChannelMessenger &messenger, QObject *owner,
                                std::shared_ptr<ScreenBackend> backend)
{
    if (!backend)
        backend = createPlatformScreenBackend();
    registerLaunchAtStartup(messenger);
    HostPlugins plugins;
    plugins.appIcon = AppIconPlugin::registerWith(messenger, owner);
    plugins.permissions = PermissionsPlugin::registerWith(messenger, backend, owner);
    plugins.screenCapture = ScreenCapturePlugin::registerWith(messenger, backend, owner);
    plugins.desktopSession = DesktopSessionPlugin::registerWith(messenger, owner);
    return plugins;
}

} // namespace orvane::host
