#pragma once
// The names of the host's channels and their methods: the one vocabulary the app
// side (callers) and the host side (plug-ins) both speak.
#include <QLatin1String>

namespace orvane::channels::names {

namespace launchAtStartup {
inline constexpr QLatin1String channel{"launch_at_startup"};
inline constexpr QLatin1String isEnabled{"launchAtStartupIsEnabled"};
inline constexpr QLatin1String setEnabled{"launchAtStartupSetEnabled"};
inline constexpr QLatin1String setEnabledValue{"setEnabledValue"}; // argument key of setEnabled
} // namespace launchAtStartup

namespace permissions {
inline constexpr QLatin1String channel{"orvane/permissions"};
inline constexpr QLatin1String checkAccessibility{"checkAccessibility"};
inline constexpr QLatin1String requestAccessibility{"requestAccessibility"};
} // namespace permissions

namespace appIcon {
inline constexpr QLatin1String channel{"orvane/app_icon"};
inline constexpr QLatin1String getAppIcon{"getAppIcon"};
inline constexpr QLatin1String appPath{"appPath"}; // argument key of getAppIcon
} // namespace appIcon

namespace screenCapture {
inline constexpr QLatin1String channel{"orvane/screen_capture"};
inline constexpr QLatin1String startCapture{"startCapture"};
inline constexpr QLatin1String stopCapture{"stopCapture"};
inline constexpr QLatin1String getStatus{"getStatus"};
inline constexpr QLatin1String getDisplays{"getDisplays"};
inline constexpr QLatin1String injectClick{"injectClick"};
inline constexpr QLatin1String injectScroll{"injectScroll"};
inline constexpr QLatin1String injectMove{"injectMove"};
inline constexpr QLatin1String injectText{"injectText"};
inline constexpr QLatin1String setAllowedViewers{"setAllowedViewers"};
inline constexpr QLatin1String waitForCaptureEnd{"waitForCaptureEnd"};
} // namespace screenCapture

// What the actions need from a Wayland session that only an in-process client of the
// compositor or of the desktop portal can do.
namespace desktopSession {
inline constexpr QLatin1String channel{"orvane/desktop_session"};
// → {"available": bool, "appId": text}: the application in front, where the desktop says.
inline constexpr QLatin1String getFrontApp{"getFrontApp"};
// {"keysyms": [int]} → true: pressed in order, released in reverse (modifiers first).
inline constexpr QLatin1String pressKeys{"pressKeys"};
// {"path": text} → true once a PNG of the screen is there.
inline constexpr QLatin1String takeScreenshot{"takeScreenshot"};
inline constexpr QLatin1String available{"available"};
inline constexpr QLatin1String appId{"appId"};
inline constexpr QLatin1String keysyms{"keysyms"};
inline constexpr QLatin1String path{"path"};
} // namespace desktopSession

} // namespace orvane::channels::names
