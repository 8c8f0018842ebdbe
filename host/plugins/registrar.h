#pragma once
// Installs the host's channels on a messenger: "launch_at_startup", then one instance
// each of AppIconPlugin ("orvane/app_icon"), PermissionsPlugin ("orvane/permissions"),
// ScreenCapturePlugin ("orvane/screen_capture") and DesktopSessionPlugin
// ("orvane/desktop_session"). The plug-ins are children of
// `owner` and live as long as it does. Call once, on the main thread, after the
// application object exists.
#include "channels/method_channel.h"
#include "host/plugins/screen_backend.h"

#include <QObject>
#include <memory>

namespace orvane::host {

class AppIconPlugin;
class PermissionsPlugin;
class ScreenCapturePlugin;
class DesktopSessionPlugin;

struct HostPlugins {
    AppIconPlugin *appIcon = nullptr;
    PermissionsPlugin *permissions = nullptr;
    ScreenCapturePlugin *screenCapture = nullptr;
    DesktopSessionPlugin *desktopSession = nullptr;
};

// `backend` null means the platform's own (X11).
HostPlugins registerHostPlugins(channels::ChannelMessenger &messenger, QObject *owner,
                                std::shared_ptr<ScreenBackend> backend = nullptr);

} // namespace orvane::host
